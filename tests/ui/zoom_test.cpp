// Zooming the console's font: the keys of the View menu and Ctrl+wheel, a
// point at a time, stopping at 6 and 72 points, kept for the next start.
#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

#include "tests/ui/ui_test_support.h"
#include "ui/calc_view.h"
#include "ui/font_zoom.h"
#include "ui/main_frame.h"

namespace {

qreal shown_points(const MainFrame& frame) {
    return FontZoom::points(frame.view()->font());
}

// Sends the event straight to the viewport, aimed at its centre. sendEvent() returns once the
// event is handled, so a caller can check the font on the next line.
void turn_wheel(QWidget* viewport, int angle, Qt::KeyboardModifiers modifiers) {
    const QPointF at = viewport->rect().center();
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

}   // namespace

class ZoomTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function, so a size stored by one test is not the
    // starting size of the next.
    void init() { clear_settings(); }

    void keysZoomAPointAtATimeWithinTheLimits() {
        MainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        const qreal standard = shown_points(frame);
        QTest::keyClick(frame.view(), Qt::Key_Plus, Qt::ControlModifier);
        // The standard size may be fractional, and a step lands on a whole point: from 9.75 one
        // step up gives 10, then two steps down give 8, which is floor(9.75) - 1.
        QCOMPARE(shown_points(frame), std::floor(standard) + 1);
        QTest::keyClick(frame.view(), Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(frame.view(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(shown_points(frame), std::floor(standard) - 1);
        // From 6 to 72 is 66 steps, so 80 presses reach either limit and go on pressing against
        // it.
        for (int i = 0; i < 80; ++i)
            QTest::keyClick(frame.view(), Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(shown_points(frame), qreal(settings::MAX_FONT_POINTS));
        for (int i = 0; i < 80; ++i)
            QTest::keyClick(frame.view(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(shown_points(frame), qreal(settings::MIN_FONT_POINTS));
        // Read while the window is still open: the size must be stored by the zoom itself, not
        // when the window closes.
        QCOMPARE(settings::read_font().pointSizeF(), qreal(settings::MIN_FONT_POINTS));
        QTest::keyClick(frame.view(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(frame.view()->font().pixelSize(), settings::default_font().pixelSize());
        // Typing was not disturbed: no key went into the text.
        QCOMPARE(frame.view()->toPlainText(), QString());
    }

    void ctrlWheelZoomsAndTheSizeIsKept() {
        qreal zoomed = 0;
        {
            // This frame is destroyed at the end of the block, before the second one is built, so
            // the size can pass between them only through the settings.
            MainFrame frame;
            frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            QWidget* viewport = frame.view()->viewport();
            const qreal standard = shown_points(frame);
            turn_wheel(viewport, 120, Qt::ControlModifier);
            QCOMPARE(shown_points(frame), std::floor(standard) + 1);
            // A touchpad's small turns add up to one step.
            turn_wheel(viewport, 60, Qt::ControlModifier);
            QCOMPARE(shown_points(frame), std::floor(standard) + 1);
            turn_wheel(viewport, 60, Qt::ControlModifier);
            QCOMPARE(shown_points(frame), std::floor(standard) + 2);
            // Without Ctrl the wheel scrolls.
            turn_wheel(viewport, 120, Qt::NoModifier);
            zoomed = shown_points(frame);
            QCOMPARE(zoomed, std::floor(standard) + 2);
        }
        MainFrame again;
        // The second window is never shown: its view must already have the stored font when
        // constructed.
        QCOMPARE(shown_points(again), zoomed);
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the moc output has to be included after
// it.
QTEST_MAIN(ZoomTest)
#include "zoom_test.moc"
