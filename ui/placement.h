// Where the window goes: a stored placement is checked against the screen
// before it is used, since a hand-edited or stale file may hold anything
// (a 50000 x 40000 window would ask for gigabytes of backing store).
#pragma once

#include <QMargins>
#include <QRect>

// The stored edges as they are in the settings: the frame's top-left corner
// and the far edges of the content (right = left + width).
struct StoredPlacement {
    long long left, top, right, bottom;
    bool operator==(const StoredPlacement&) const = default;
};

// The window inside `available`: a size that is not positive (inverted or
// empty) becomes `fallback`, a size larger than the area shrinks to it, and
// the window is moved, as little as needed, to lie wholly inside with its
// frame (`frame`: the decoration around the content, as far as known).
// Computed in 64 bits, so the extremes of the integer range cannot overflow.
// The result is the frame's top-left corner and the content's size.
QRect fit_placement(const StoredPlacement& stored, const QRect& available, const QSize& fallback,
                    const QMargins& frame = {});

// A first start: `size` (shrunk to the area if need be) in the middle of
// `available`, away from its corners.
QRect first_placement(const QSize& size, const QRect& available);

// What window managers commonly draw around a window (borders and a title
// bar), for placing a window before its real frame is known.
inline constexpr QMargins FRAME_ALLOWANCE(8, 32, 8, 8);
