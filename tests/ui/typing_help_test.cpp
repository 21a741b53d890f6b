// Help while typing: the input line's highlighting, completion of names, and
// the panel of variables.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QLabel>
#include <QMap>
#include <QTest>
#include <QTreeWidget>

#include "tests/ui/ui_test_support.h"
#include "ui/calc_view.h"
#include "ui/input_highlight.h"
#include "ui/main_frame.h"
#include "ui/name_completer.h"
#include "ui/names_panel.h"
#include "ui/output_lines.h"
#include "ui/sheet_names.h"

// Tests the help given while a line is typed, first through plain functions and then through a
// whole MainFrame. The function tests pass text, caret and error columns to input_formats, call_at
// and syntax_error_column and compare the answers. The window tests show a frame, type or paste
// into its view, wait for evaluation to settle, and then read the layout, the completion list or
// the names panel. The order matters there: variables and functions can be completed or listed
// after the line that defines them has been evaluated. Columns count from 0, and -1 stands for no
// caret or no error.
Q_DECLARE_METATYPE(InputPart)

namespace {

// The parts whose formats cover a column.
QList<InputPart> parts_at(const QList<QTextLayout::FormatRange>& formats, int column) {
    // Overlapping ranges are expected: a parenthesis can carry Operator and Unmatched at once. The
    // result follows the order of the list in the loop, not that of the ranges, and names each
    // part once, so expected lists must be written in the same order.
    QList<InputPart> parts;
    for (InputPart part : {InputPart::Number, InputPart::Builtin, InputPart::Variable,
                           InputPart::Operator, InputPart::Comment, InputPart::Unknown,
                           InputPart::Unmatched, InputPart::Partner, InputPart::ErrorMark}) {
        // A part is recognised by comparing whole formats, so the formats under test have to be
        // built from the same palette. Two parts drawn identically would both be reported.
        const QTextCharFormat format = input_part_format(part, QApplication::palette());
        for (const QTextLayout::FormatRange& range : formats)
            if (range.format == format && column >= range.start &&
                column < range.start + range.length && !parts.contains(part))
                parts.append(part);
    }
    return parts;
}

// Found as a QObject child of the view; the result is null if the view has none.
NameCompleter* completer_of(MainFrame& frame) {
    return frame.view()->findChild<NameCompleter*>();
}

// Reads the completion model, which holds just the rows matching the current prefix, rather than
// the completer's full source model. The rows come in the order the popup shows them.
QStringList listed(NameCompleter* completion) {
    QStringList shown;
    QAbstractItemModel* model = completion->completer()->completionModel();
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, 0).data().toString();
    return shown;
}

}   // namespace

class TypingHelpTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so a setting left by one
    // test, such as the names panel being shown, does not change the defaults the next one
    // expects. Settings still carry over between two frames inside one test.
    void init() { clear_settings(); }

    void inputLinesAreHighlighted_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("errorColumn");
        QTest::addColumn<int>("column");
        // A test column needs a type known to the meta-type system. QList of InputPart qualifies
        // because its element type is declared with Q_DECLARE_METATYPE.
        QTest::addColumn<QList<InputPart>>("parts");
        using P = QList<InputPart>;
        // Columns in this line: x is 0, SQR covers 4 to 6, the digit 2 is at 8, the plus at 11, y
        // at 13, and the comment runs from 15. x is not among the names the test supplies; it
        // counts as a variable because the line assigns it.
        const QString line = QStringLiteral("x = SQR(2) + y # note");
        QTest::newRow("assigned name") << line << -1 << -1 << 0 << P{InputPart::Variable};
        QTest::newRow("built-in") << line << -1 << -1 << 5 << P{InputPart::Builtin};
        QTest::newRow("number") << line << -1 << -1 << 8 << P{InputPart::Number};
        QTest::newRow("operator") << line << -1 << -1 << 11 << P{InputPart::Operator};
        QTest::newRow("variable") << line << -1 << -1 << 13 << P{InputPart::Variable};
        QTest::newRow("comment") << line << -1 << -1 << 18 << P{InputPart::Comment};
        // Column 8 is the minus sign of the exponent. It belongs to the number and must not be
        // taken for an operator.
        QTest::newRow("number with marks")
            << QStringLiteral("1'234.5e-3") << -1 << -1 << 8 << P{InputPart::Number};
        QTest::newRow("unknown name")
            << QStringLiteral("zz + 1") << -1 << -1 << 1 << P{InputPart::Unknown};
        // The caret at 2 touches the end of zz, so the name may still be unfinished and is not yet
        // marked unknown. In the row before, with no caret, the same name is marked.
        QTest::newRow("name being typed") << QStringLiteral("zz") << 2 << -1 << 1 << P{};
        // The closing parenthesis at 6 pairs with the nearest open one, at 4, which leaves the
        // outer one at 3 without a partner.
        QTest::newRow("unclosed parenthesis") << QStringLiteral("SQR((2)") << -1 << -1 << 3
                                              << P{InputPart::Operator, InputPart::Unmatched};
        QTest::newRow("its closed partner")
            << QStringLiteral("SQR((2)") << -1 << -1 << 4 << P{InputPart::Operator};
        QTest::newRow("stray closing parenthesis") << QStringLiteral("1+2)") << -1 << -1 << 3
                                                   << P{InputPart::Operator, InputPart::Unmatched};
        // The caret at 7 stands just after the parenthesis at 6, whose partner is at 0. Both ends
        // get the Partner mark, as this row and the next check.
        QTest::newRow("partner of the caret's parenthesis")
            << QStringLiteral("(1+(2))") << 7 << -1 << 0
            << P{InputPart::Operator, InputPart::Partner};
        QTest::newRow("the caret's parenthesis") << QStringLiteral("(1+(2))") << 7 << -1 << 6
                                                 << P{InputPart::Operator, InputPart::Partner};
        QTest::newRow("syntax error's column") << QStringLiteral("2**3") << -1 << 2 << 2
                                               << P{InputPart::Operator, InputPart::ErrorMark};
    }

    void inputLinesAreHighlighted() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, errorColumn);
        QFETCH(int, column);
        QFETCH(QList<InputPart>, parts);
        SheetNames names;
        // The name is stored as Y while the tested line has y, so the lookup has to ignore case.
        names.setVariables(
            {{SheetName::Kind::Variable, QStringLiteral("Y"), QStringLiteral("2"), QString()}});
        const QList<QTextLayout::FormatRange> formats =
            input_formats({text, caret, errorColumn}, names, QApplication::palette());
        QCOMPARE(parts_at(formats, column), parts);
    }

    // Each built-in is listed with its call and a line on what it gives.
    void everyBuiltinIsDescribed() {
        SheetNames names;
        QVERIFY(names.builtins().size() >= 38);
        for (const SheetName& builtin : names.builtins())
            QVERIFY2(!builtin.description.isEmpty(), qPrintable(builtin.name));
        QCOMPARE(names.builtins().first().detail, QStringLiteral("ABS(x)"));
    }

    // The arguments of the call that holds the caret, innermost first.
    void theCallAtTheCaretIsShown() {
        SheetNames names;
        // Each caret below is at the end of its text. The call is found by skipping closed
        // parentheses and plain grouping: in ROUND(1, (2+3)*4 and in ROUND(1, (2+3 the answer is
        // still ROUND. A call already closed, or one inside a comment, gives an empty string.
        const QString round = QStringLiteral("ROUND(x, n) — 小数 n 桁に四捨五入");
        QCOMPARE(call_at(QStringLiteral("round(1"), 7, names), round);
        QCOMPARE(call_at(QStringLiteral("ROUND(1, MAX(2"), 14, names),
                 QStringLiteral("MAX(x, y) — 大きい方"));
        QCOMPARE(call_at(QStringLiteral("ROUND(1, (2+3)*4"), 16, names), round);
        QCOMPARE(call_at(QStringLiteral("ROUND(1, (2+3"), 13, names), round);
        QCOMPARE(call_at(QStringLiteral("ROUND(1, 2) + 3"), 15, names), QString());
        QCOMPARE(call_at(QStringLiteral("1 # ROUND(1"), 11, names), QString());

        MainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        auto* shown = frame.findChild<QLabel*>(QStringLiteral("call"));
        QVERIFY(shown->isHidden());
        QTest::keyClicks(frame.view(), QStringLiteral("1+sqr("));
        QCOMPARE(shown->text(), QStringLiteral("SQR(x) — 平方根"));
        QVERIFY(!shown->isHidden());
        QTest::keyClicks(frame.view(), QStringLiteral("2)"));
        QVERIFY(shown->isHidden());
    }

    void syntaxErrorColumns() {
        // The message counts from 1 and the result from 0, so column 3 becomes 2. Digits later in
        // the message, as in 2^3, must not be picked up. The Japanese text for the end of the line
        // gives the last column of the given length, 5 - 1 = 4, and an error without a column
        // gives -1.
        QCOMPARE(syntax_error_column(QStringLiteral("ERR1: syntax error: column 3"), 4), 2);
        QCOMPARE(syntax_error_column(
                     QStringLiteral("ERR1: syntax error: column 3 (a power is written ^: 2^3)"), 4),
                 2);
        QCOMPARE(syntax_error_column(QStringLiteral("ERR1: 構文エラー: 12文字目"), 20), 11);
        QCOMPARE(syntax_error_column(QStringLiteral("ERR1: 構文エラー: 行末"), 5), 4);
        QCOMPARE(syntax_error_column(QStringLiteral("ERR3001: 0除算"), 5), -1);
    }

    // The console draws its input lines so; a result keeps its colour.
    void theConsoleDrawsTheHighlighting() {
        MainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.view()->pasteText(QStringLiteral("SQR((2)\n"));
        QVERIFY(settle(frame.view()));
        const QTextBlock input = frame.view()->document()->firstBlock();
        QCOMPARE(input.next().text().left(5), QStringLiteral("ERR1:"));
        // repaint() paints at once instead of waiting for the event loop, so the formats read next
        // are those of a finished paint.
        frame.view()->viewport()->repaint();
        QVERIFY(parts_at(input.layout()->formats(), 3).contains(InputPart::Unmatched));
        // The error's column, at the end of the line, is marked under it.
        QVERIFY(parts_at(input.layout()->formats(), 6).contains(InputPart::ErrorMark));
    }

    void namesCompleteFromTheListOrAtOnce() {
        MainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        CalcView* view = frame.view();
        NameCompleter* completion = completer_of(frame);
        QAbstractItemView* popup = completion->completer()->popup();

        // Two letters open the list; Enter, with no name chosen in it,
        // evaluates the line as always.
        QTest::keyClicks(view, QStringLiteral("pi"));
        QTRY_VERIFY(popup->isVisible());
        // The key is sent to the popup, since an open completer popup receives the keyboard input.
        // Nothing is chosen in it, so Enter must reach the line, which keeps pi as typed.
        QTest::keyClick(popup, Qt::Key_Return);
        QVERIFY(settle(view));
        QVERIFY(!popup->isVisible());
        QCOMPARE(view->toPlainText(), QStringLiteral("pi\n3.14159265358979\n"));
        view->clear();

        // The list holds the built-ins with their arguments and what they
        // give.
        QTest::keyClicks(view, QStringLiteral("si"));
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(listed(completion), (QStringList{QStringLiteral("SIN(x) — 正弦"),
                                                  QStringLiteral("SINH(x) — 双曲線正弦")}));
        // Esc closes the list and leaves the window and the text alone.
        QTest::keyClick(popup, Qt::Key_Escape);
        QVERIFY(!popup->isVisible());
        QVERIFY(frame.isVisible());
        QCOMPARE(view->toPlainText(), QStringLiteral("si"));
        // Tab lists them again; Enter takes the chosen one with its "(".
        QTest::keyClick(view, Qt::Key_Tab);
        QTRY_VERIFY(popup->isVisible());
        // One step down ends on the second row, SINH. The inserted name replaces the typed si
        // rather than being added after it.
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(view->toPlainText(), QStringLiteral("SINH("));
        QVERIFY(settle(view));

        // One name that fits goes in at once; a variable too, once defined.
        view->selectAll();
        view->pasteText(QStringLiteral("alpha = 7\n"));
        QVERIFY(settle(view));
        // Polls with the event loop running until the name is known; before that, Tab would have
        // nothing of the user's to complete. The lookup uses capitals, although the list and the
        // inserted text keep the spelling of the definition.
        QTRY_VERIFY(frame.names()->isUserName(QStringLiteral("ALPHA")));
        QTest::keyClick(view, Qt::Key_A);
        QTest::keyClick(view, Qt::Key_L);
        QTRY_COMPARE(listed(completion), QStringList{QStringLiteral("alpha = 7")});
        QTest::keyClick(popup, Qt::Key_Escape);
        // With the popup closed and a single match, Tab inserts without opening a list. A variable
        // goes in bare, whereas TRUNCATE and area below get an opening parenthesis because they
        // take arguments.
        QTest::keyClick(view, Qt::Key_Tab);
        QCOMPARE(view->textCursor().block().text(), QStringLiteral("alpha"));
        QTest::keyClicks(view, QStringLiteral("+trun"));
        QTRY_VERIFY(popup->isVisible());
        QTest::keyClick(popup, Qt::Key_Escape);
        QTest::keyClick(view, Qt::Key_Tab);
        QCOMPARE(view->textCursor().block().text(), QStringLiteral("alpha+TRUNCATE("));

        // A user function, with its parameters and body.
        view->selectAll();
        view->pasteText(QStringLiteral("area(r) = PI*r^2\n"));
        QVERIFY(settle(view));
        QTRY_VERIFY(frame.names()->isUserName(QStringLiteral("AREA")));
        QTest::keyClicks(view, QStringLiteral("are"));
        QTRY_COMPARE(listed(completion), QStringList{QStringLiteral("area(r) = PI*r^2")});
        QTest::keyClick(popup, Qt::Key_Escape);
        QTest::keyClick(view, Qt::Key_Tab);
        QCOMPARE(view->textCursor().block().text(), QStringLiteral("area("));
    }

    void thePanelListsTheVariablesAndInsertsANameKeptShownOrNot() {
        {
            // The inner scope destroys this frame before the second one is built, so the panel's
            // state can reach the second frame only through what was stored.
            MainFrame frame;
            frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            NamesPanel* panel = frame.namesPanel();
            QVERIFY(!panel->isVisible());   // hidden by default
            // The third line shows 1, which sets ANS; definitions print nothing. The document's
            // blocks are therefore 0 and 1 for the assignments, 2 for third*3 and 3 for its
            // result, the numbers used further down.
            frame.view()->pasteText(
                QStringLiteral("third = 1/3\nn = 2^10\nthird*3\ntriple(x) = x*3\n"));
            QVERIFY(settle(frame.view()));
            QTreeWidget* list = panel->list();
            // ANS too, since a line showed a value, and the definition.
            QTRY_COMPARE(list->topLevelItemCount(), 4);
            QMap<QString, QString> shown;
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                shown[list->topLevelItem(row)->text(0)] = list->topLevelItem(row)->text(1);
            QCOMPARE(shown, (QMap<QString, QString>{
                                {QStringLiteral("third"), QStringLiteral("0.333333333333333")},
                                {QStringLiteral("n"), QStringLiteral("1'024")},
                                {QStringLiteral("ANS"), QStringLiteral("1")},
                                {QStringLiteral("triple"), QStringLiteral("triple(x) = x*3")}}));

            frame.namesPanel()->toggleViewAction()->trigger();
            QVERIFY(panel->isVisible());
            QTreeWidgetItem* n = list->findItems(QStringLiteral("n"), Qt::MatchExactly).value(0);
            emit list->itemActivated(n, 0);   // a double-click
            QCOMPARE(frame.view()->textCursor().block().text(), QStringLiteral("n"));
            // With the caret on a result, the name goes to the end of its line.
            QTextCursor on_result(frame.view()->document()->findBlockByNumber(3));
            QCOMPARE(on_result.block().text(), QStringLiteral("1"));
            frame.view()->setTextCursor(on_result);
            emit list->itemActivated(n, 0);
            QCOMPARE(frame.view()->document()->findBlockByNumber(2).text(),
                     QStringLiteral("third*3n"));
            // on_result is a separate cursor that the document moves along with edits. It still
            // stands on the result after the insertion in the line above, and shows that the
            // result's text was left alone.
            QCOMPARE(on_result.block().text(), QStringLiteral("1"));
        }
        MainFrame again;
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QVERIFY(again.namesPanel()->isVisible());
    }

    void thePanelMarksAnUndecidedVariableAsTheConsoleDoes() {
        MainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // SIN(PI) is displayed as 0, but its value is known only to lie below a bound, so it is
        // undecided; n is the plain case for comparison. Neither line shows a value, so there is
        // no ANS and the list has two rows.
        frame.view()->pasteText(QStringLiteral("zero = SIN(PI)\nn = 2\n"));
        QVERIFY(settle(frame.view()));
        QTreeWidget* list = frame.namesPanel()->list();
        QTRY_COMPARE(list->topLevelItemCount(), 2);
        QTreeWidgetItem* zero = list->findItems(QStringLiteral("zero"), Qt::MatchExactly).value(0);
        QTreeWidgetItem* n = list->findItems(QStringLiteral("n"), Qt::MatchExactly).value(0);
        // value(0) gives a null pointer when nothing matches, so this check has to come before
        // either item is used.
        QVERIFY(zero && n);
        QCOMPARE(zero->text(1), QStringLiteral("0"));
        QVERIFY(zero->font(1).italic() && zero->font(1).underline());
        QVERIFY2(zero->toolTip(1).startsWith(QStringLiteral("|x| < 1e-")),
                 qPrintable(zero->toolTip(1)));
        QVERIFY(zero->toolTip(1).endsWith(undecided_note(QString())));
        QVERIFY(!n->font(1).italic() && !n->font(1).underline());
        QCOMPARE(n->toolTip(1), QStringLiteral("2"));
    }
};

QTEST_MAIN(TypingHelpTest)
#include "typing_help_test.moc"
