// Every dialog can be used by keyboard alone: Tab reaches each of its
// controls in turn, and comes round to the first again.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/ui/ui_test_support.h"
#include "ui/about_dlg.h"
#include "ui/option_dlg.h"

namespace {

// The widgets that hold the focus as Tab is pressed, from the first one,
// until the focus comes back to it from another (a label's Tab may first
// move between its links).
QList<QWidget*> tab_round(QWidget* dialog) {
    QList<QWidget*> reached;
    QWidget* first = QApplication::focusWidget();
    for (QWidget* at = first; at != nullptr && dialog->isAncestorOf(at) && reached.size() < 40;) {
        if (!reached.contains(at)) reached.append(at);
        QTest::keyClick(at, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        if (next == first && at != first) break;
        at = next;
    }
    return reached;
}

// Whether every enabled control that takes input is in the round.
void check_round(QWidget* dialog) {
    const QList<QWidget*> reached = tab_round(dialog);
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
        if (!control->isVisible() || !control->isEnabled() ||
            !(control->focusPolicy() & Qt::TabFocus) || control->focusProxy() != nullptr)
            continue;
        QVERIFY2(reached.contains(control),
                 qPrintable(QString::fromLatin1(control->metaObject()->className()) + u' ' +
                            control->objectName()));
    }
}

}   // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void init() { clear_settings(); }

    void theOptionsGoRoundByTab() {
        OptionDlg dialog(Options{});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        check_round(&dialog);
    }

    void theAboutBoxGoesRoundByTabLinkIncluded() {
        CAboutDlg about;
        about.show();
        QVERIFY(QTest::qWaitForWindowActive(&about));
        // The box opens on its default button; Tab reaches the link too.
        auto* ok = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QVERIFY(ok != nullptr && ok->isDefault());
        auto* note = about.findChild<QLabel*>(QStringLiteral("IDC_ABOUT_NOTE"));
        QVERIFY(note->focusPolicy() & Qt::TabFocus);
        check_round(&about);
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
