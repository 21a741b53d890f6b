#include "ui/font_zoom.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "ui/settings.h"

namespace {

// One notch of a mouse wheel, in eighths of a degree.
constexpr int WHEEL_STEP = 120;

}   // namespace

FontZoom::FontZoom(QWidget* view) : QObject(view), m_view(view) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(view))
        area->viewport()->installEventFilter(this);
    else
        view->installEventFilter(this);
}

qreal FontZoom::points(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() * 0.75 : font.pointSizeF();
}

void FontZoom::zoomIn() {
    QFont font = m_view->font();
    font.setPointSizeF(std::min(std::floor(points(font)) + 1, qreal(settings::MAX_FONT_POINTS)));
    setFont(font);
}

void FontZoom::zoomOut() {
    QFont font = m_view->font();
    font.setPointSizeF(std::max(std::ceil(points(font)) - 1, qreal(settings::MIN_FONT_POINTS)));
    setFont(font);
}

void FontZoom::reset() {
    QFont font = m_view->font();
    const QFont standard = settings::default_font();
    if (standard.pixelSize() > 0)
        font.setPixelSize(standard.pixelSize());
    else
        font.setPointSizeF(standard.pointSizeF());
    setFont(font);
}

void FontZoom::setFont(QFont font) {
    if (font == m_view->font()) return;   // at a limit: nothing to store
    m_view->setFont(font);
    settings::write_font(font);
}

bool FontZoom::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
    // A touchpad sends many small turns: a step for each notch's worth.
    m_wheelAngle += wheel->angleDelta().y();
    for (; m_wheelAngle >= WHEEL_STEP; m_wheelAngle -= WHEEL_STEP) zoomIn();
    for (; m_wheelAngle <= -WHEEL_STEP; m_wheelAngle += WHEEL_STEP) zoomOut();
    return true;   // the text edit's own zoom would neither stop at the limits nor be kept
}
