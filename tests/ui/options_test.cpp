// The options dialog: when OK may be pressed, what it confirms, and how the
// frame applies and stores the options.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "number/lfloat.h"
#include "platform/platform.h"
#include "tests/ui/ui_test_support.h"
#include "ui/calc_view.h"
#include "ui/color_scheme.h"
#include "ui/main_frame.h"
#include "ui/option_dlg.h"
#include "ui/settings.h"

namespace {

// These helpers find controls by object name, so the names here have to match those the dialog
// sets; findChild() gives null for a name that is not there.
QLineEdit* field(QWidget* dialog, const char* name) {
    return dialog->findChild<QLineEdit*>(QLatin1String(name));
}

QCheckBox* check_box(QWidget* dialog, const char* name) {
    return dialog->findChild<QCheckBox*>(QLatin1String(name));
}

QComboBox* combo(QWidget* dialog, const char* name) {
    return dialog->findChild<QComboBox*>(QLatin1String(name));
}

QPushButton* ok_button(QWidget* dialog) {
    return dialog->findChild<QPushButton*>(QStringLiteral("ok"));
}

// All four boxes are set, so a modifier missing from `bits` is cleared and not left at the
// dialog's default: 9 ticks alt and super and clears ctrl and shift.
void set_modifiers(QWidget* dialog, int bits) {
    dialog->findChild<QCheckBox*>(QStringLiteral("alt"))->setChecked(bits & HOTKEY_ALT);
    dialog->findChild<QCheckBox*>(QStringLiteral("ctrl"))->setChecked(bits & HOTKEY_CTRL);
    dialog->findChild<QCheckBox*>(QStringLiteral("shift"))->setChecked(bits & HOTKEY_SHIFT);
    dialog->findChild<QCheckBox*>(QStringLiteral("super"))->setChecked(bits & HOTKEY_SUPER);
}

QString evaluate_in(CalcView* view, const QString& line) {
    view->clear();
    QTest::keyClicks(view, line);
    QTest::keyClick(view, Qt::Key_Return);
    // The text returned here cannot equal a number, so a calculation that does not finish shows up
    // as a readable mismatch.
    if (!settle(view)) return QStringLiteral("(still computing)");
    return view->toPlainText().section(u'\n', 1, 1);
}

// A hot key service that refuses the keys in `taken` and `missing` (no key
// on the keyboard makes the letter).
struct FakeHotKeys {
    // Each pair is the modifier bits and the letter, as the frame passes them: {3, 'T'} is
    // Alt+Ctrl+T.
    QList<QPair<int, int>> taken;
    QList<QPair<int, int>> missing;
    // Holds accepted keys only, in order; a refused attempt leaves no trace here.
    QList<QPair<int, int>> registered;
    int releases = 0;
    // The lambdas point at this very object, so the counts must be read from the instance the
    // hooks came from, not from a copy.
    HotKeyHooks hooks() {
        return {[this](int mod, int ch) {
                    if (taken.contains({mod, ch})) return HotKeyResult::Taken;
                    if (missing.contains({mod, ch})) return HotKeyResult::NoKey;
                    registered.append({mod, ch});
                    return HotKeyResult::Registered;
                },
                [this] { ++releases; }};
    }
};

}   // namespace

class OptionsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row. Settings and number precision outlive a
    // single test, so both are put back here; otherwise 30 digits set by one test would carry over
    // into the next.
    void init() {
        clear_settings();
        lf_set_precision(LF_DEFAULT_DIGITS);
    }

    void opensWithTheCurrentValues() {
        Options current;
        // The precision and the key differ from the 15 and Alt+Ctrl+A that other tests here find
        // by default, so a dialog that ignored its argument would be noticed.
        current.precision = 40;
        current.hotKey = {HOTKEY_CTRL | HOTKEY_SHIFT, 'Q'};
        current.colorScheme = ColorScheme::Dark;
        current.autostart = true;
        current.keepSession = false;
        current.language = settings::language_choice::english;
        OptionDlg dialog(current);
        QVERIFY(!dialog.findChild<QCheckBox*>(QStringLiteral("alt"))->isChecked());
        QVERIFY(dialog.findChild<QCheckBox*>(QStringLiteral("ctrl"))->isChecked());
        QVERIFY(dialog.findChild<QCheckBox*>(QStringLiteral("shift"))->isChecked());
        QVERIFY(!dialog.findChild<QCheckBox*>(QStringLiteral("super"))->isChecked());
        QCOMPARE(field(&dialog, "key")->text(), QStringLiteral("Q"));
        QCOMPARE(field(&dialog, "precision")->text(), QStringLiteral("40"));
        // The index is compared with the enum value, so the entries of the list must stand in the
        // order of ColorScheme.
        QCOMPARE(combo(&dialog, "colorScheme")->currentIndex(), int(ColorScheme::Dark));
        QVERIFY(check_box(&dialog, "autostart")->isChecked());
        QVERIFY(!check_box(&dialog, "keepSession")->isChecked());
        QCOMPARE(combo(&dialog, "language")->currentText(), QStringLiteral("English"));
        QVERIFY(ok_button(&dialog)->isEnabled());

        // What it confirms unchanged is what it was given.
        ModalScript script({[](QWidget* d) { ok_button(d)->click(); }});
        // exec() returns only when the dialog is done, so the script that presses OK is set up
        // before it.
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        const Options confirmed = dialog.options();
        QCOMPARE(confirmed.precision, 40);
        QCOMPARE(confirmed.hotKey.modifiers, HOTKEY_CTRL | HOTKEY_SHIFT);
        QCOMPARE(confirmed.hotKey.key, int('Q'));
        QCOMPARE(confirmed.colorScheme, ColorScheme::Dark);
        QVERIFY(confirmed.autostart);
        QVERIFY(!confirmed.keepSession);
        QCOMPARE(confirmed.language, settings::language_choice::english);
    }

    // Each row spoils at most one input and keeps the others valid. Modifiers 3 is Alt (1) plus
    // Ctrl (2). The precision rows sit on both sides of the limits 6 and 2000, which are
    // themselves allowed.
    void okEnabledOnlyForValidInput_data() {
        QTest::addColumn<QString>("precision");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("enabled");

        QTest::newRow("precision 5") << "5"
                                     << "A" << 3 << false;
        QTest::newRow("precision 6") << "6"
                                     << "A" << 3 << true;
        QTest::newRow("precision 2000") << "2000"
                                        << "A" << 3 << true;
        QTest::newRow("precision 2001") << "2001"
                                        << "A" << 3 << false;
        QTest::newRow("precision empty") << ""
                                         << "A" << 3 << false;
        // Too large for an int: the value must not wrap round to a number that happens to lie
        // between 6 and 2000.
        QTest::newRow("precision beyond int") << "99999999999999999999"
                                              << "A" << 3 << false;
        QTest::newRow("key a") << "15"
                               << "a" << 3 << true;
        // The key rows fit a comparison of the whole text with A and Z: QX sorts between them and
        // passes, Z equals the upper end and passes, ZA sorts after it and fails.
        QTest::newRow("key QX") << "15"
                                << "QX" << 3 << true;
        QTest::newRow("key Z") << "15"
                               << "Z" << 3 << true;
        QTest::newRow("key ZA") << "15"
                                << "ZA" << 3 << false;
        QTest::newRow("key 1") << "15"
                               << "1" << 3 << false;
        QTest::newRow("key empty") << "15"
                                   << "" << 3 << false;
        QTest::newRow("key non-ASCII") << "15"
                                       << "あ" << 3 << false;
        // A hot key needs at least one modifier; the next two rows show that a single one is
        // enough.
        QTest::newRow("no modifier") << "15"
                                     << "A" << 0 << false;
        QTest::newRow("Shift alone") << "15"
                                     << "A" << 4 << true;
        QTest::newRow("Super alone") << "15"
                                     << "A" << 8 << true;
    }

    void okEnabledOnlyForValidInput() {
        QFETCH(QString, precision);
        QFETCH(QString, key);
        QFETCH(int, modifiers);
        QFETCH(bool, enabled);

        OptionDlg dialog(Options{});
        // No events are processed between these changes and the check, so the button has to follow
        // each change directly.
        field(&dialog, "precision")->setText(precision);
        field(&dialog, "key")->setText(key);
        set_modifiers(&dialog, modifiers);
        QCOMPARE(ok_button(&dialog)->isEnabled(), enabled);
        // A greyed-out 適用 is explained beside the field at fault.
        QStringList reasons;
        for (const char* name : {"precisionProblem", "keyProblem"}) {
            const auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
            // The dialog is never shown here, so isVisible() would be false for every label;
            // isHidden() tells whether the label itself was hidden.
            if (!label->isHidden()) reasons << label->text();
        }
        // Either OK is enabled and no reason is shown, or it is greyed out and at least one is.
        QCOMPARE(reasons.isEmpty(), enabled);
        if (modifiers == 0) QVERIFY(reasons.join(u' ').contains(QStringLiteral("Ctrl")));
        // With precision 15 and a modifier set, only the key can be at fault, as in the row with
        // key 1, so the reason must name the allowed letters. The precision rows use other values
        // and skip this.
        if (precision == QStringLiteral("15") && modifiers != 0 && !enabled)
            QVERIFY(reasons.join(u' ').contains(QStringLiteral("A～Z")));
    }

    void leadingIntegerReadsLikeAtoi_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("digits") << "2000" << 2000;
        QTest::newRow("blanks and sign") << "  -12" << -12;
        QTest::newRow("stops at a non-digit") << "30x" << 30;
        QTest::newRow("none") << "" << 0;
        // The value is above INT_MAX and has to stop there, a case in which the C function
        // promises nothing.
        QTest::newRow("saturates") << "123456789012345" << INT_MAX;
    }

    void leadingIntegerReadsLikeAtoi() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(OptionDlg::leadingInteger(text), value);
    }

    void okConfirmsTheFirstLetterInUpperCase() {
        OptionDlg dialog(Options{});
        field(&dialog, "key")->setText(QStringLiteral("qx"));
        field(&dialog, "precision")->setText(QStringLiteral("40"));
        set_modifiers(&dialog, HOTKEY_CTRL | HOTKEY_SHIFT);
        ModalScript script({[](QWidget* d) { ok_button(d)->click(); }});
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.options().hotKey.key, int('Q'));
        // Written as a number to pin the bits themselves: Ctrl is 2 and Shift is 4.
        QCOMPARE(dialog.options().hotKey.modifiers, 6);
        QCOMPARE(dialog.options().precision, 40);
    }

    void confirmedOptionsApplyAtOnceAndAreStored() {
        MainFrame frame;
        FakeHotKeys keys;
        // Set before the options run, so that the key chosen in the dialog goes to the fake and
        // not to the desktop's real hot keys.
        frame.setHotKeyHooks(keys.hooks());
        ModalScript script({[](QWidget* d) {
            field(d, "precision")->setText(QStringLiteral("30"));
            field(d, "key")->setText(QStringLiteral("b"));
            set_modifiers(d, HOTKEY_ALT | HOTKEY_SUPER);
            combo(d, "colorScheme")->setCurrentIndex(int(ColorScheme::Dark));
            check_box(d, "keepSession")->setChecked(false);
            // The language is chosen by its text, so the test does not depend on its place in the
            // list.
            combo(d, "language")->setCurrentIndex(combo(d, "language")->findText("English"));
            ok_button(d)->click();
        }});
        frame.runOptions();
        QVERIFY(frame.colorScheme()->dark());
        QCOMPARE(stored_int(settings::key::color_scheme), int(ColorScheme::Dark));

        // Evaluated in the same window, so the new precision must have reached the view without a
        // restart: thirty threes after the point.
        QCOMPARE(evaluate_in(frame.view(), QStringLiteral("1/3")), "0." + QString(30, u'3'));
        QCOMPARE(stored_int(settings::key::precision), 30);
        // Alt (1) plus Super (8).
        QCOMPARE(stored_int(settings::key::hot_key_mod), 9);
        QCOMPARE(stored_int(settings::key::hot_key_char), int('B'));
        QCOMPARE(keys.registered, (QList<QPair<int, int>>{{9, 'B'}}));
        // One release and one registration: the frame lets go of a key once while it changes over
        // to the new one.
        QCOMPARE(keys.releases, 1);
        QVERIFY(!frame.keepsSession());
        QCOMPARE(settings::read_bool(settings::key::keep_session), false);
        QCOMPARE(settings::read_language(), settings::language_choice::english);

        // Read back by the next window, as after a restart.
        lf_set_precision(LF_DEFAULT_DIGITS);
        // The number library was just set back to its default, so the 30 digits found below must
        // come from the stored settings.
        MainFrame next;
        QCOMPARE(next.precision(), 30);
        QCOMPARE(next.view()->precision(), 30);
        QCOMPARE(next.hotKeyMod(), 9);
        QCOMPARE(next.hotKeyChar(), int('B'));
        QCOMPARE(next.colorScheme()->choice(), ColorScheme::Dark);
        next.colorScheme()->setChoice(ColorScheme::Light);   // for the tests after this one
    }

    void cancelChangesNothing() {
        MainFrame frame;
        ModalScript script({[](QWidget* d) {
            field(d, "precision")->setText(QStringLiteral("30"));
            combo(d, "language")->setCurrentIndex(combo(d, "language")->findText("English"));
            // Closing the dialog counts as cancelling, whatever was typed before.
            d->close();
        }});
        frame.runOptions();
        QCOMPARE(frame.view()->precision(), 15);
        // init() emptied the settings, and stored_int() answers -1 for a value that is not there,
        // so this shows that nothing was written, not even the old value.
        QCOMPARE(stored_int(settings::key::precision), -1);
        QVERIFY(!settings::stored(settings::key::language).isValid());
    }

    void refusedKeyReopensTheDialogAndCancelRestoresTheOldKey_data() {
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("said");
        QTest::newRow("taken") << true
                               << QStringLiteral("指定された呼び出しキーは既に使われています。");
        QTest::newRow("no key makes the letter")
            << false
            << QStringLiteral(
                   "指定された呼び出しキーの文字を打つキーがこのキーボードにありません。");
    }

    void refusedKeyReopensTheDialogAndCancelRestoresTheOldKey() {
        QFETCH(bool, taken);
        QFETCH(QString, said);
        MainFrame frame;
        FakeHotKeys keys;
        (taken ? keys.taken : keys.missing) = {{3, 'T'}};
        frame.setHotKeyHooks(keys.hooks());
        QString message;
        QString reopened_key;
        // The steps answer the windows in the order they open: the dialog, the message about the
        // refused key, and the dialog again.
        ModalScript script({
            [](QWidget* d) {
                // Only the letter is changed. The modifiers stay at their default of 3, which
                // makes the pair {3, 'T'} that the fake refuses.
                field(d, "key")->setText(QStringLiteral("T"));
                field(d, "precision")->setText(QStringLiteral("50"));
                combo(d, "language")->setCurrentIndex(combo(d, "language")->findText("English"));
                ok_button(d)->click();
            },
            [&message](QWidget* box) {
                message = message_text(box);
                box->close();
            },
            [&reopened_key](QWidget* d) {
                // Read before closing: the dialog must come back with the letter just typed, not
                // with the old key.
                reopened_key = field(d, "key")->text();
                d->close();
            },
        });
        frame.runOptions();

        // Makes sure all three windows appeared; a step left over would mean that the dialog was
        // not opened again.
        QCOMPARE(script.pending(), std::size_t(0));
        QCOMPARE(message, said);
        QCOMPARE(reopened_key, QStringLiteral("T"));
        // The precision was valid, but it was confirmed together with a refused key, so none of
        // that input may be applied or stored.
        QCOMPARE(frame.view()->precision(), 15);
        QCOMPARE(stored_int(settings::key::precision), -1);
        QVERIFY(!settings::stored(settings::key::language).isValid());
        // The refused T is not recorded. The one entry is the old key Alt+Ctrl+A, registered again
        // after the cancel.
        QCOMPARE(keys.registered, (QList<QPair<int, int>>{{3, 'A'}}));
    }
};

QTEST_MAIN(OptionsTest)
#include "options_test.moc"
