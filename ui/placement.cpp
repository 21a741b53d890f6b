#include "placement.h"

#include <algorithm>

namespace {

// Places a span of `length` starting at `start` inside [low, low + room),
// with length <= room.
long long fit_span(long long start, long long length, long long low, long long room) {
    return std::clamp(start, low, low + room - length);
}

}  // namespace

QRect fit_placement(const StoredPlacement& stored, const QRect& available, const QSize& fallback) {
    long long width = stored.right - stored.left;
    long long height = stored.bottom - stored.top;
    if (width <= 0 || height <= 0) {
        width = fallback.width();
        height = fallback.height();
    }
    width = std::min<long long>(width, available.width());
    height = std::min<long long>(height, available.height());
    const long long x = fit_span(stored.left, width, available.left(), available.width());
    const long long y = fit_span(stored.top, height, available.top(), available.height());
    return QRect(int(x), int(y), int(width), int(height));
}

QRect first_placement(const QSize& size, const QRect& available) {
    const QSize fitted = size.boundedTo(available.size());
    QRect placement(QPoint(0, 0), fitted);
    placement.moveCenter(available.center());
    return placement;
}
