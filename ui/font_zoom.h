// Zooming the console's font from the keyboard and the wheel: Ctrl+plus
// and Ctrl+minus (or Ctrl+wheel) a point at a time between 6 and 72
// points, Ctrl+0 back to the default size. Each size is kept in the settings
// as a font chosen in the font dialog is.
#pragma once

#include <QObject>

class QFont;
class QWidget;

class FontZoom : public QObject {
    Q_OBJECT
public:
    // Zooms `view`'s font; the wheel over its viewport, when it has one
    // (a scroll area), zooms with Ctrl held.
    explicit FontZoom(QWidget* view);

    // A font's size in points; a size in pixels counts at 96 dpi, as the
    // settings read it.
    static qreal points(const QFont& font);

public slots:
    void zoomIn();
    void zoomOut();
    // The default font's size, in the font the user chose.
    void reset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setFont(QFont font);

    QWidget* m_view;
    // Wheel turns smaller than a step, kept until they make one.
    int m_wheelAngle = 0;
};
