/*
 * Computes window rectangles that fit the screen area, from a stored placement or for a first
 * start. Sizes are settled before positions, because the room left for moving depends on the final
 * size.
 */
#include "ui/placement.h"

#include <algorithm>

namespace {

// Places a span of `length` starting at `start` inside [low, low + room),
// with length <= room.
long long fit_span(long long start, long long length, long long low, long long room) {
    // The far limit leaves room for the whole span: with low 0, room 1920 and length 816, a start
    // of 1500 becomes 1104.
    return std::clamp(start, low, low + room - length);
}

}   // namespace

QRect fit_placement(const StoredPlacement& stored, const QRect& available, const QSize& fallback,
                    const QMargins& frame) {
    const long long frame_width = frame.left() + frame.right();
    const long long frame_height = frame.top() + frame.bottom();
    long long width = stored.right - stored.left;
    long long height = stored.bottom - stored.top;
    // One bad dimension discards both, so a stored width is never paired with the fallback's
    // height.
    if (width <= 0 || height <= 0) {
        width = fallback.width();
        height = fallback.height();
    }
    // The frame is taken off the room first, since the width is the content's alone.
    width = std::max(std::min(width, available.width() - frame_width), 1LL);
    height = std::max(std::min(height, available.height() - frame_height), 1LL);
    const long long x =
        fit_span(stored.left, width + frame_width, available.left(), available.width());
    const long long y =
        fit_span(stored.top, height + frame_height, available.top(), available.height());
    return QRect(int(x), int(y), int(width), int(height));
}

QRect first_placement(const QSize& size, const QRect& available) {
    const QRect inside = available.marginsRemoved(FRAME_ALLOWANCE);
    QRect placement(QPoint(0, 0), size.boundedTo(inside.size()));
    placement.moveCenter(available.center());
    return placement;
}
