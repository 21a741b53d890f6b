// The console: Enter, paste, undo and Esc, typed and pressed as a user would.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

#include "language/language.h"
#include "number/lfloat.h"
#include "tests/ui/ui_test_support.h"
#include "ui/calc_view.h"
#include "ui/font_choice.h"
#include "ui/main_frame.h"
#include "ui/output_lines.h"
#include "ui/settings.h"
#include "ui/worksheet.h"

namespace {

const QString TOO_LONG = QStringLiteral("ERR2: 行が長すぎる(7998バイトまで)");
const QString INTERRUPTED = QStringLiteral("ERR9001: 計算を中断した");

// 1500 fractional powers, each an EXP and a LOG: seconds of work at 2000
// digits, in a line just under the byte limit.
QString slow_line() {
    // 1500 calls of 4 characters and 1499 plus signs make 7499 bytes, so the line passes the
    // 7998-byte limit and is computed rather than refused.
    QStringList calls(1500, QStringLiteral("3^.3"));
    return calls.join(u'+');
}

// Lines count from 0, and results and errors count as lines of their own. A wrapped line is still
// one block.
LineKind kind_of_line(const QPlainTextEdit* view, int number) {
    return line_kind(view->document()->findBlockByNumber(number));
}

// Types each line and presses Enter after it, then waits for the results.
bool enter_lines(CalcView* view, const QStringList& lines) {
    for (const QString& line : lines) {
        QTest::keyClicks(view, line);
        QTest::keyClick(view, Qt::Key_Return);
    }
    return settle(view);
}

// Puts the caret at the end of a line, as the user would go back to it.
void caret_to_end_of_line(QPlainTextEdit* view, int number) {
    QTextCursor cursor(view->document()->findBlockByNumber(number));
    cursor.movePosition(QTextCursor::EndOfBlock);
    view->setTextCursor(cursor);
}

}   // namespace

class CalcViewTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        clear_settings();
        // Several tests raise the precision to 2000; this puts it back before the next view is
        // built.
        lf_set_precision(LF_DEFAULT_DIGITS);
        view = new CalcView;
        view->resize(120, 200);   // narrow, so long lines wrap
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
    }
    // Runs after each test function and data row, so text, undo history and unfinished work do not
    // reach the next one.
    void cleanup() { delete view; }

    void enterEvaluatesTheLineHoldingTheSelection_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionEnd");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");

        QTest::newRow("typed on an empty console") << "1+2" << 3 << 3 << "1+2\n3\n" << 6;
        QTest::newRow("caret in the middle takes the whole line") << "1+2" << 1 << 1 << "1+2\n3\n"
                                                                  << 6;
        QTest::newRow("earlier line gets its result below it, no empty line added")
            << "1+2\n5*5" << 0 << 0 << "1+2\n3\n5*5" << 6;
        QTest::newRow("empty last line adds only a new line") << "1+2\n3\n"
                                                              << 6 << 6 << "1+2\n3\n\n"
                                                              << 7;
        QTest::newRow("selection over lines: the line of its start, text kept")
            << "1+2\n4*4\n"
            << 1 << 6 << "1+2\n3\n4*4\n"
            << 6;
        QTest::newRow("selection made backwards counts from its start") << "1+2\n4*4\n"
                                                                        << 6 << 1 << "1+2\n3\n4*4\n"
                                                                        << 6;
        QTest::newRow("error line") << "1/0" << 3 << 3 << "1/0\nERR3001: 0除算\n" << 17;
        QTest::newRow("assignment writes nothing") << "v = 5" << 5 << 5 << "v = 5\n" << 6;
        const QString wrapped = QStringLiteral("1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1");
        QTest::newRow("wrapped line is one line") << wrapped << 0 << 0 << wrapped + "\n20\n"
                                                  << int(wrapped.size()) + 4;

        // 1, blanks, +2: whole at 7998 bytes; one more blank pushes the 2
        // past the limit and leaves "1 ... +", a syntax error.
        const QString whole = "1" + QString(7995, u' ') + "+2";
        QTest::newRow("7998 bytes evaluated whole") << whole << 0 << 0 << whole + "\n3\n"
                                                    << int(whole.size()) + 3;
        const QString longer = "1" + QString(7996, u' ') + "+2";
        QTest::newRow("beyond 7998 bytes not evaluated, the line kept whole")
            << longer << 0 << 0 << longer + "\n" + TOO_LONG + "\n"
            << int(longer.size() + 1 + TOO_LONG.size() + 1);
        // 2666 three-byte characters: 7998 bytes whole, "#" and them one more.
        const QString comment = QString(2666, QChar(0x3042));
        QTest::newRow("7998 bytes of three-byte characters")
            << "#" + comment << 0 << 0 << "#" + comment + "\n" + TOO_LONG + "\n"
            << int(comment.size() + 2 + TOO_LONG.size() + 1);
        QTest::newRow("full-width forms")
            << QStringLiteral("１＋２×３") << 0 << 0 << QStringLiteral("１＋２×３\n7\n") << 8;
    }

    void enterEvaluatesTheLineHoldingTheSelection() {
        QFETCH(QString, text);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionEnd);
        QFETCH(QString, expected);
        QFETCH(int, caret);

        view->setPlainText(text);
        QTextCursor cursor = view->textCursor();
        // The first call sets both ends of the selection and the second moves only the caret, so
        // the row with 6 and 1 makes a selection whose anchor lies after its caret.
        cursor.setPosition(selectionStart);
        cursor.setPosition(selectionEnd, QTextCursor::KeepAnchor);
        view->setTextCursor(cursor);
        // The wrapped row means something only if the line really takes more than one row on
        // screen, which depends on the font and the width set in init().
        if (QByteArray(QTest::currentDataTag()).startsWith("wrapped"))
            QVERIFY(view->document()->firstBlock().layout()->lineCount() > 1);

        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(settle(view));

        QCOMPARE(view->toPlainText(), expected);
        QCOMPARE(view->textCursor().position(), caret);
        QVERIFY(!view->textCursor().hasSelection());
    }

    void keypadEnterAndTypingWorkLikeReturn() {
        QTest::keyClicks(view, "2*3");
        // There is no wait before the next keys, so they may arrive while the first line is still
        // computing. They must then be held and applied in order, as if typed afterwards.
        QTest::keyClick(view, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClicks(view, "1+1");
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("2*3\n6\n1+1\n2\n"));
    }

    void paste_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("expected");

        const QString three_lines = QStringLiteral("2*3\n6\n4\n4\n5");
        QTest::newRow("CR LF") << ""
                               << "2*3\r\n4\r\n5" << three_lines;
        QTest::newRow("lone LF") << ""
                                 << "2*3\n4\n5" << three_lines;
        QTest::newRow("lone CR") << ""
                                 << "2*3\r4\r5" << three_lines;
        QTest::newRow("mixed breaks") << ""
                                      << "2*3\r4\n5" << three_lines;
        QTest::newRow("two breaks evaluate the empty line between") << ""
                                                                    << "1\n\n2"
                                                                    << "1\n1\n\n2";
        QTest::newRow("final break evaluates the last line") << ""
                                                             << "7\r\n"
                                                             << "7\n7\n";
        QTest::newRow("replaces the selection") << "9+9"
                                                << "1+1\n"
                                                << "1+1\n2\n";
        QTest::newRow("U+2028 and U+2029 break lines")
            << "" << QStringLiteral("2*3\u20284\u20295") << three_lines;
        // The document takes these two as block ends: one line on screen
        // is one line evaluated.
        QTest::newRow("U+FDD0 and U+FDD1 break lines")
            << "" << QStringLiteral("2*3\uFDD04\uFDD15") << three_lines;
        // A line longer than the evaluator takes is cut at once to one
        // character more, with its error, never laid out whole.
        const QString ten_megabytes(10 << 20, u'7');
        const QString cut(MAX_LINE_BYTES + 1, u'7');
        QTest::newRow("a 10 MB line")
            << "" << ten_megabytes + QStringLiteral("\n3")
            << cut + QStringLiteral("\nERR2: 行が長すぎる(7998バイトまで)\n3");
        QTest::newRow("a 10 MB line without a break") << "" << ten_megabytes << cut;
    }

    // The case that once evaluated 2*3700: the caret at the start of an
    // old result. Text after the caret keeps a line of its own.
    void pasteBeforeTextOnTheCaretsLine_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caretAfter");

        QTest::newRow("line before an old result") << "a*100\n700\n"
                                                   << 6 << "2*3\n"
                                                   << "a*100\n2*3\n6\n700\n"
                                                   << 12;
        QTest::newRow("unfinished last segment") << "a*100\n700\n"
                                                 << 6 << "2*3\n4"
                                                 << "a*100\n2*3\n6\n4\n700\n"
                                                 << 13;
        QTest::newRow("middle of a line: the part before the caret goes with the paste")
            << "1+2+3" << 2 << "5\n"
            << "1+5\n6\n2+3" << 6;
        QTest::newRow("no line break: an ordinary insertion") << "1+3" << 2 << "2+"
                                                              << "1+2+3" << 4;
    }

    void pasteBeforeTextOnTheCaretsLine() {
        QFETCH(QString, before);
        QFETCH(int, caret);
        QFETCH(QString, clipboard);
        QFETCH(QString, expected);
        QFETCH(int, caretAfter);

        view->setPlainText(before);
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(caret);
        view->setTextCursor(cursor);
        // Takes the text directly, without the clipboard; paste() covers the way through Ctrl+V.
        view->pasteText(clipboard);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), expected);
        QCOMPARE(view->textCursor().position(), caretAfter);
    }

    // Re-entering a line replaces the output below it (value or error, or
    // takes it away when the line now gives nothing); one undo step brings
    // the old output back. The caret goes past the output.
    void reenteringALineReplacesItsOutput_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("appended");
        QTest::addColumn<QString>("expected");

        QTest::newRow("value for value") << "3*3"
                                         << "*3"
                                         << "3*3*3\n27\nv=1\n";
        QTest::newRow("value for error") << "1/0"
                                         << "+1"
                                         << "1/0+1\nERR3001: 0除算\nv=1\n";
        QTest::newRow("error for value") << "1"
                                         << "/0"
                                         << "1/0\nERR3001: 0除算\nv=1\n";
        QTest::newRow("nothing takes the old output away") << "w"
                                                           << "=1"
                                                           << "w=1\nv=1\n";
    }

    void reenteringALineReplacesItsOutput() {
        QFETCH(QString, first);
        QFETCH(QString, appended);
        QFETCH(QString, expected);

        QVERIFY(enter_lines(view, {first, "v=1"}));
        const QString before = view->toPlainText();
        const LineKind oldKind = kind_of_line(view, 1);
        caret_to_end_of_line(view, 0);
        QTest::keyClicks(view, appended);
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), expected);
        QCOMPARE(view->textCursor().block().text(), QStringLiteral("v=1"));
        QCOMPARE(view->textCursor().positionInBlock(), 0);
        for (int i = 0; i < view->document()->blockCount(); ++i) {
            const QString text = view->document()->findBlockByNumber(i).text();
            const LineKind kind = text.startsWith("ERR")    ? LineKind::Error
                                  : i == 1 && text != "v=1" ? LineKind::Result
                                                            : LineKind::Input;
            QCOMPARE(kind_of_line(view, i), kind);
        }

        // One undo step: the line as it was with its output.
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), before);
        QCOMPARE(kind_of_line(view, 1), oldKind);
    }

    // The sequence that once printed 170 for 5*3: the caret lands past the
    // new 8, on a new last line, never at the start of a result.
    void caretTrapSequenceGives15() {
        QVERIFY(enter_lines(view, {"a=2", "a*a"}));
        caret_to_end_of_line(view, 1);
        QTest::keyClicks(view, "*a");
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClicks(view, "5*3");
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("a=2\na*a*a\n8\n5*3\n15\n"));
    }

    // Whatever line Enter is pressed on, in either mode, the caret ends on
    // a line the program did not insert.
    void enterNeverLeavesTheCaretAtAnOutputLine_data() {
        QTest::addColumn<bool>("replace");
        QTest::newRow("results replaced") << true;
        QTest::newRow("results pile up") << false;
    }

    void enterNeverLeavesTheCaretAtAnOutputLine() {
        QFETCH(bool, replace);
        view->setReplacesResults(replace);
        QRandomGenerator random(17);
        const QStringList lines{"1+1", "1/0", "k=3", "k*2", "", "# note"};
        for (int step = 0; step < 60; ++step) {
            const int line = int(random.bounded(view->document()->blockCount()));
            QTextCursor cursor(view->document()->findBlockByNumber(line));
            view->setTextCursor(cursor);
            if (random.bounded(2) == 0 && !is_output(cursor.block()))
                QTest::keyClicks(view, lines.at(int(random.bounded(lines.size()))));
            QTest::keyClick(view, Qt::Key_Return);
            QVERIFY(settle(view));
            QVERIFY2(!is_output(view->textCursor().block()),
                     qPrintable(QStringLiteral("step %1, line %2:\n%3")
                                    .arg(step)
                                    .arg(line)
                                    .arg(view->toPlainText())));
        }
    }

    // A result whose digits the work budget left undecided carries its bound,
    // which the view draws in a style of its own and shows as a tooltip; so
    // does an error raised at a pole that the last ball still held.
    void anUndecidedResultCarriesItsBound() {
        QVERIFY(enter_lines(view, {"SIN(PI)", "SQR(2)", "TAN(PI/2)"}));
        QCOMPARE(view->toPlainText(),
                 QStringLiteral("SIN(PI)\n0\nSQR(2)\n1.4142135623731\nTAN(PI/2)\nERR11: "
                                "tan()の評価\n"));
        const QString bound = undecided_bound(view->document()->findBlockByNumber(1));
        QVERIFY2(bound.startsWith(QStringLiteral("|x| < 1e-")), qPrintable(bound));
        QVERIFY(undecided_bound(view->document()->findBlockByNumber(3)).isEmpty());
        const QString pole = undecided_bound(view->document()->findBlockByNumber(5));
        QVERIFY2(pole.startsWith(QStringLiteral("|x - 1.5707963267948966")), qPrintable(pole));
    }

    void pilingResultsKeepsTheOldOne() {
        view->setReplacesResults(false);
        QVERIFY(enter_lines(view, {"2*2"}));
        caret_to_end_of_line(view, 0);
        QTest::keyClicks(view, "*2");
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("2*2*2\n8\n4\n"));
        QCOMPARE(view->textCursor().position(), view->toPlainText().size());
    }

    // F9 evaluates every input line from the top; Shift+F9 from the caret's
    // line down, each line seeing the lines above it, not the line entered
    // last. Comments and empty lines give nothing; one undo step brings the
    // old results back.
    void recalculateFromTheTopAndFromTheCaret() {
        QVERIFY(enter_lines(view, {"r=2", "r*3", "# note", "", "r+1", "ANS*2"}));
        QCOMPARE(view->toPlainText(), QStringLiteral("r=2\nr*3\n6\n# note\n\nr+1\n3\nANS*2\n6\n"));
        QVERIFY(enter_lines(view, {"r=10"}));   // a later line, evaluated last

        // From the caret (on r+1): r is 2 there, whatever was entered last.
        caret_to_end_of_line(view, 5);
        QTest::keyClick(view, Qt::Key_F9, Qt::ShiftModifier);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(),
                 QStringLiteral("r=2\nr*3\n6\n# note\n\nr+1\n3\nANS*2\n6\nr=10\n"));

        // From the top with the first line changed: in order, r from line 1.
        QTextCursor cursor(view->document()->firstBlock());
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.deletePreviousChar();
        cursor.insertText("5");
        QTest::keyClick(view, Qt::Key_F9);
        QVERIFY(settle(view));
        const QString recalculated =
            QStringLiteral("r=5\nr*3\n15\n# note\n\nr+1\n6\nANS*2\n12\nr=10\n");
        QCOMPARE(view->toPlainText(), recalculated);
        QCOMPARE(kind_of_line(view, 2), LineKind::Result);

        view->undo();
        QCOMPARE(view->toPlainText(),
                 QStringLiteral("r=5\nr*3\n6\n# note\n\nr+1\n3\nANS*2\n6\nr=10\n"));
        view->redo();
        QCOMPARE(view->toPlainText(), recalculated);

        // The variables were removed first: a line that uses one defined
        // only further down fails.
        cursor.setPosition(0);
        cursor.insertText("q\n");
        QTest::keyClick(view, Qt::Key_F9);
        QVERIFY(settle(view));
        QVERIFY(view->toPlainText().startsWith(
            QStringLiteral("q\nERR3101: 初期化されていない変数: q\nr=5\n")));
    }

    // A call reads its function's definition: after the definition changes,
    // the call's result is not left as if fresh, and F9 gives the new one.
    void aChangedDefinitionReachesItsCalls() {
        QVERIFY(enter_lines(view, {"f(x)=x*2", "f(3)"}));
        QCOMPARE(view->toPlainText(), QStringLiteral("f(x)=x*2\nf(3)\n6\n"));
        QTextCursor cursor(view->document()->firstBlock());
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.deletePreviousChar();
        cursor.insertText("3");
        view->setTextCursor(cursor);
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(settle(view));
        const QTextBlock result = view->document()->findBlockByNumber(2);
        QVERIFY(result.text() == QStringLiteral("9") ||
                worksheet::state(result) == ResultState::Stale);
        QTest::keyClick(view, Qt::Key_F9);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("f(x)=x*3\nf(3)\n9\n"));
    }

    // Ctrl+C with nothing selected copies the value on the caret's line, or
    // the one below an input line, without group marks or line break.
    void copyingAValue_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<QString>("copied");

        QTest::newRow("from the input line") << "SQR(8)" << 0 << "2.82842712474619";
        QTest::newRow("from the result line") << "SQR(8)" << 1 << "2.82842712474619";
        QTest::newRow("group marks dropped") << "1234567" << 0 << "1234567";
        QTest::newRow("sign and exponent") << "-2/3*1e-20" << 1 << "-6.66666666666667e-21";
        QTest::newRow("an error line has no value") << "1/0" << 1 << "before";
        QTest::newRow("no result below") << "v=1" << 0 << "before";
    }

    void copyingAValue() {
        QFETCH(QString, line);
        QFETCH(int, caretLine);
        QFETCH(QString, copied);

        QVERIFY(enter_lines(view, {line}));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        caret_to_end_of_line(view, caretLine);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);

        // With a selection Ctrl+C copies the selection.
        view->selectAll();
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), view->toPlainText());
    }

    void doubleClickSelectsAWholeNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("selected");

        QTest::newRow("group marks and point") << "1'234'567.891" << 8 << "1'234'567.891";
        QTest::newRow("sign and exponent")
            << "-6.6666666666667e-21" << 14 << "-6.6666666666667e-21";
        QTest::newRow("a signed operand") << "x = -2.5e-3*2" << 6 << "-2.5e-3";
        QTest::newRow("a minus between operands is no sign") << "3-4" << 2 << "4";
        QTest::newRow("nor with spaces around it") << "3 - 4" << 4 << "4";
        QTest::newRow("nor after a closing parenthesis") << "(3) - 4" << 6 << "4";
        QTest::newRow("a sign after an operator") << "2 * -4" << 5 << "-4";
    }

    void doubleClickSelectsAWholeNumber() {
        QFETCH(QString, text);
        QFETCH(int, column);
        QFETCH(QString, selected);

        view->resize(600, 200);
        view->setPlainText(text);
        QTextCursor cursor(view->document()->firstBlock());
        cursor.setPosition(column);
        const QPoint at = view->cursorRect(cursor).center() + QPoint(2, 0);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(view->textCursor().selectedText(), selected);
    }

    // Results and errors carry a mark of their own in the block format;
    // the text stays plain and the mark follows edits and undo.
    void outputLinesAreMarkedAndTheMarkFollowsEdits() {
        QTest::keyClicks(view, "1+2");
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClicks(view, "1/0");
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("1+2\n3\n1/0\nERR3001: 0除算\n"));
        const QList<LineKind> kinds{LineKind::Input, LineKind::Result, LineKind::Input,
                                    LineKind::Error, LineKind::Input};
        for (int i = 0; i < kinds.size(); ++i) QCOMPARE(kind_of_line(view, i), kinds[i]);
        // Drawn apart: the result's characters have a colour of their own.
        const QTextBlock result = view->document()->findBlockByNumber(1);
        const QColor resultColour = output_color(LineKind::Result, QGuiApplication::palette());
        QVERIFY(resultColour != view->palette().text().color());
        QTRY_COMPARE(shown_color(result), resultColour);
        QTRY_COMPARE(shown_color(view->document()->findBlockByNumber(3)),
                     output_color(LineKind::Error, QGuiApplication::palette()));
        QCOMPARE(shown_color(view->document()->findBlockByNumber(2)), QColor());

        // A result is not text to edit: typing on it types at the end of
        // its line, whose result is then stale; the result alone cannot be
        // deleted; Enter on it evaluates its line, once.
        QTextCursor cursor(result);
        cursor.movePosition(QTextCursor::EndOfBlock);
        view->setTextCursor(cursor);
        QTest::keyClicks(view, "4");
        QCOMPARE(view->toPlainText(), QStringLiteral("1+24\n3\n1/0\nERR3001: 0除算\n"));
        QCOMPARE(kind_of_line(view, 1), LineKind::Result);
        QTRY_COMPARE(worksheet::state(result), ResultState::Stale);
        cursor.setPosition(result.position());
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        view->setTextCursor(cursor);
        QTest::keyClick(view, Qt::Key_Delete);
        QTest::keyClick(view, Qt::Key_Backspace);
        QCOMPARE(view->toPlainText(), QStringLiteral("1+24\n3\n1/0\nERR3001: 0除算\n"));
        view->setTextCursor(QTextCursor(result));
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("1+24\n25\n1/0\nERR3001: 0除算\n"));
        QTRY_COMPARE(worksheet::state(view->document()->findBlockByNumber(1)), ResultState::Fresh);
        QTRY_COMPARE(shown_color(view->document()->findBlockByNumber(1)), resultColour);

        // A copy is the plain text.
        view->selectAll();
        view->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), view->toPlainText());
    }

    // Cancelling a paste: the line computing ends in the interruption's
    // error line, the lines after it stay as pasted, and the variables and
    // precision are those the evaluated lines left.
    void cancelledPasteLeavesTheRestUnevaluated() {
        view->setPrecision(2000);
        // Five lines, with the slow one third: x is set and used before it, and two more lines
        // wait behind it.
        view->pasteText("x = 7\nx*3\n" + slow_line() + "\nx*2\nx*5\n");
        QVERIFY(view->isBusy());
        // Waiting for the result 21 and then for two of five lines done makes sure that the cancel
        // hits the slow line, not one of the quick ones before it.
        QTRY_VERIFY(view->toPlainText().contains(QStringLiteral("\n21\n")));
        QTRY_VERIFY(view->statusText().contains(QStringLiteral("2 / 5")));
        view->cancel();
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(),
                 "x = 7\nx*3\n21\n" + slow_line() + "\n" + INTERRUPTED + "\nx*2\nx*5\n");
        QCOMPARE(view->statusText(), QString());

        QTextCursor cursor(view->document()->findBlockByNumber(5));
        view->setTextCursor(cursor);
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(settle(view));
        QCOMPARE(view->document()->findBlockByNumber(6).text(), QStringLiteral("14"));
    }

    // A cancel early in a long paste: far more lines than are handed out
    // ahead go in unevaluated, and the tail stays on the input line.
    void cancelledLongPasteKeepsEveryLine() {
        view->setPrecision(2000);
        QString rest;
        for (int i = 0; i < 500; ++i) rest += QStringLiteral("k%1\n").arg(i);
        view->pasteText(slow_line() + "\n" + rest + "tail");
        QVERIFY(view->isBusy());
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(settle(view));
        const QString expected = slow_line() + "\n" + INTERRUPTED + "\n" + rest + "tail";
        QCOMPARE(view->toPlainText(), expected);
        QCOMPARE(view->textCursor().position(), int(expected.size()));
        QCOMPARE(kind_of_line(view, 2), LineKind::Input);
    }

    // A paste far longer than the window: a caret moved up while it goes
    // in stays where it was put, and lines are drawn in their colours when
    // they come into view.
    void longPasteLeavesAMovedCaretAndColoursWhatComesIntoView() {
        view->setPrecision(2000);
        QString paste;
        for (int i = 0; i < 3000; ++i) paste += QStringLiteral("%1+1\n").arg(i);
        view->pasteText(paste + slow_line() + "\n1+1\n");
        // The quick lines are in, the slow one computes.
        QTRY_COMPARE(view->document()->findBlockByNumber(6000).text(), slow_line());
        const QTextCursor following = view->textCursor();
        QCOMPARE(following.blockNumber(), 6000);
        QVERIFY(following.atBlockEnd());
        // Up one row of the wrapped line.
        QTest::keyClick(view, Qt::Key_Up);
        const QTextCursor moved = view->textCursor();
        QCOMPARE(moved.blockNumber(), 6000);
        QVERIFY(moved.position() < following.position());
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(settle(view));
        QCOMPARE(view->document()->blockCount(), 6004);
        QCOMPARE(view->textCursor().position(), moved.position());

        view->verticalScrollBar()->setValue(0);
        QTRY_COMPARE(shown_color(view->document()->findBlockByNumber(1)),
                     output_color(LineKind::Result, QGuiApplication::palette()));
        QCOMPARE(shown_color(view->document()->firstBlock()), QColor());
    }

    // The window's thread stays free while lines compute: a timer that
    // should fire every 10 ms is never held up for long. The bound is far
    // above what is seen (the figure is printed) so a loaded machine passes.
    void windowAnswersWhileAPasteComputes() {
        view->setPrecision(2000);
        // The variable sets a longer run for measuring. Unset or not a number it reads as 0, and 6
        // lines are used.
        const int lines = qEnvironmentVariableIntValue("TARVIX_PROBE_LINES");
        QStringList paste;
        for (int i = 0; i < (lines > 0 ? lines : 6); ++i)
            paste.append(QStringList{"ARCTAN(0.5)", "EXP(1.1)", "LOG(3)"}.at(i % 3));
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longest = 0;
        QTimer probe;
        probe.setInterval(10);
        connect(&probe, &QTimer::timeout, [&] {
            // A timer fires only when this thread gets back to its event loop, so any stretch in
            // which the thread is held up shows as a larger gap at the next tick. The first gap is
            // counted from the start of the clock.
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
        });
        clock.start();
        probe.start();
        view->pasteText(paste.join(u'\n') + u'\n');
        QVERIFY(settle(view));
        probe.stop();
        qInfo("%lld lines in %lld ms; the longest gap between 10 ms ticks: %lld ms",
              qsizetype(paste.size()), clock.elapsed(), longest);
        QVERIFY2(longest < 1000, qPrintable(QString::number(longest)));
    }

    // While a line computes, typing goes into the input line at once;
    // Enter waits and is applied once the work is done; selecting and
    // copying work at once.
    void editsWhileBusyAreHeldThenApplied() {
        view->setPrecision(2000);
        view->setPlainText(slow_line());
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(view->isBusy());
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), slow_line() + "\n");
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(view, "2*4");
        QCOMPARE(view->toPlainText(), slow_line() + "\n2*4");
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(view->toPlainText(), slow_line() + "\n2*4");
        QVERIFY(view->statusText().contains(QStringLiteral("反映")));

        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), slow_line() + "\n" + INTERRUPTED + "\n2*4\n8\n");
    }

    void paste() {
        QFETCH(QString, before);
        QFETCH(QString, clipboard);
        QFETCH(QString, expected);

        view->setPlainText(before);
        // Selecting everything makes the paste replace the old text. Where the row starts empty
        // there is nothing to select and the paste simply goes in.
        view->selectAll();
        QGuiApplication::clipboard()->setText(clipboard);
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(settle(view));

        QCOMPARE(view->toPlainText(), expected);
        // The caret ends behind all the text, also when the last line was left unevaluated.
        QCOMPARE(view->textCursor().position(), int(expected.size()));
    }

    void pasteWithoutTextChangesNothing() {
        view->setPlainText(QStringLiteral("1+2"));
        QGuiApplication::clipboard()->clear();
        // Both ways in are tried, the key and the command; with an empty clipboard neither may
        // change the text or evaluate the line.
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        view->pasteClipboard();
        QCOMPARE(view->toPlainText(), QStringLiteral("1+2"));
    }

    // Keys typed while a paste computes go into an input line, even after a
    // click into a result.
    void typingWhileBusyNeverLandsInAResult() {
        view->setPrecision(2000);
        view->pasteText("1+1\n" + slow_line() + "\n");
        QTRY_COMPARE(view->document()->findBlockByNumber(1).text(), QStringLiteral("2"));
        QVERIFY(view->isBusy());
        QTest::keyClicks(view, "XYZ");
        view->setTextCursor(QTextCursor(view->document()->findBlockByNumber(1)));
        QTest::keyClicks(view, "77");
        QCOMPARE(view->document()->findBlockByNumber(0).text(), QStringLiteral("1+177"));
        QCOMPARE(view->document()->findBlockByNumber(1).text(), QStringLiteral("2"));
        view->cancel();
        QVERIFY(settle(view));
        QVERIFY(view->toPlainText().contains(QStringLiteral("XYZ")));
        for (QTextBlock line = view->document()->begin(); line.isValid(); line = line.next())
            if (is_output(line)) QVERIFY2(!line.text().contains(u'7'), qPrintable(line.text()));
    }

    // Undo after changing a line and entering it brings back the line with
    // its result, as they were, in one step; redo the new line with its new
    // result.
    void undoRestoresALineWithItsResult_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("a value") << "1/3\n0.333333333333333\n"
                                 << "1/7\n0.142857142857143\n";
        QTest::newRow("a value to an assignment") << "1+1\n2\n"
                                                  << "b = 4\n";
    }

    void undoRestoresALineWithItsResult() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QVERIFY(enter_lines(view, {before.section(u'\n', 0, 0)}));
        QCOMPARE(view->toPlainText(), before);
        QTextCursor line(view->document()->firstBlock());
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        view->setTextCursor(line);
        QTest::keyClicks(view, after.section(u'\n', 0, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), after);
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), before);
        view->refreshNow();
        QCOMPARE(worksheet::state(view->document()->findBlockByNumber(1)), ResultState::Fresh);
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), after);
        view->refreshNow();
        if (view->document()->blockCount() > 2)
            QCOMPARE(worksheet::state(view->document()->findBlockByNumber(1)), ResultState::Fresh);
    }

    // An Enter is one undo step, its line and result together, and so is a
    // paste with its lines and results.
    void undoTakesBackAnEnterAndAPaste() {
        QTest::keyClicks(view, "1+2");
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(settle(view));
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(view->toPlainText(), QStringLiteral("1+2"));
        QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(view->toPlainText(), QStringLiteral("1+2\n3\n"));
        view->moveCursor(QTextCursor::End);

        QGuiApplication::clipboard()->setText(QStringLiteral("4*4\n"));
        view->pasteClipboard();
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("1+2\n3\n4*4\n16\n"));
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(view->toPlainText(), QStringLiteral("1+2\n3\n"));
        QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(view->toPlainText(), QStringLiteral("1+2\n3\n4*4\n16\n"));
    }

    void fontCommandSetsAndStoresThePlainFont() {
        QFont chosen(QStringLiteral("DejaVu Sans Mono"));
        chosen.setPointSize(15);
        chosen.setUnderline(true);   // the dialog offers no effects
        ModalScript script({[chosen](QWidget* dialog) {
            auto* fonts = qobject_cast<QFontDialog*>(dialog);
            QVERIFY(fonts != nullptr);
            fonts->setCurrentFont(chosen);
            fonts->accept();
        }});
        choose_console_font(view);

        QCOMPARE(view->font().family(), chosen.family());
        QCOMPARE(view->font().pointSize(), 15);
        QVERIFY(!view->font().underline());
        QCOMPARE(settings::read_font().toString(), view->font().toString());
    }

    void cancelledFontCommandChangesNothing() {
        const QFont before = view->font();
        ModalScript script({[](QWidget* dialog) { dialog->close(); }});
        choose_console_font(view);
        QCOMPARE(view->font(), before);
        QCOMPARE(settings::read_font(), settings::default_font());
    }

    void escHidesTheWindowWithItsTextKept() {
        MainFrame frame;
        frame.setTrayIconCheck([] { return true; });
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QTest::keyClicks(frame.view(), "1+2");
        QTest::keyClick(frame.view(), Qt::Key_Return);
        QVERIFY(settle(frame.view()));

        QTest::keyClick(frame.view(), Qt::Key_Escape);
        QTRY_VERIFY(!frame.isVisible());

        frame.showAndActivate();
        QVERIFY(frame.isVisible());
        QCOMPARE(frame.view()->toPlainText(), QStringLiteral("1+2\n3\n"));
    }

    // Esc while busy stops the work and keeps the window; the status line
    // shows the work and offers a button that stops it too.
    void escWhileBusyCancelsAndTheStatusLineShowsTheWork() {
        MainFrame frame;
        frame.setTrayIconCheck([] { return true; });
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.view()->setPrecision(2000);
        frame.view()->setPlainText(slow_line());
        QTest::keyClick(frame.view(), Qt::Key_Return);
        auto* busy = frame.statusBar()->findChild<QLabel*>(QStringLiteral("busy"));
        auto* stop = frame.statusBar()->findChild<QPushButton*>(QStringLiteral("stop"));
        QTRY_VERIFY(busy->isVisible() && stop->isVisible());
        QVERIFY(busy->text().startsWith(QStringLiteral("計算中: ")));
        QTest::keyClick(frame.view(), Qt::Key_Escape);
        QVERIFY(settle(frame.view()));
        QVERIFY(frame.isVisible());
        QVERIFY(!busy->isVisible() && !stop->isVisible());
        QVERIFY(frame.view()->toPlainText().endsWith(INTERRUPTED + "\n"));

        frame.view()->moveCursor(QTextCursor::Start);
        QTest::keyClick(frame.view(), Qt::Key_Return);
        QTRY_VERIFY(stop->isVisible());
        stop->click();
        QVERIFY(settle(frame.view()));
        QCOMPARE(frame.view()->document()->findBlockByNumber(1).text(), INTERRUPTED);
    }

    void closingWithoutTrayIconMinimises() {
        MainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // close() returns false because the frame refuses the close event; it minimises itself and
        // stays alive, ready for showAndActivate().
        QVERIFY(!frame.close());
        QVERIFY(frame.isMinimized());
        frame.showAndActivate();
        QVERIFY(!frame.isMinimized());
    }

private:
    // Made by init() and deleted by cleanup(). Tests that build a MainFrame work on the frame's
    // own view and leave this one idle.
    CalcView* view = nullptr;
};

QTEST_MAIN(CalcViewTest)
#include "calc_view_test.moc"
