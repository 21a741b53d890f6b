// The worksheet: the model on a text document of its own, and the console's
// cases that once showed a number as a fresh result that was not the value
// of its line.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "tests/ui/ui_test_support.h"
#include "ui/calc_view.h"
#include "ui/output_lines.h"
#include "ui/worksheet.h"

namespace {

QString slow_line() {
    return QStringList(1500, QStringLiteral("3^.3")).join(u'+');
}

bool enter_lines(CalcView* view, const QStringList& lines) {
    for (const QString& line : lines) {
        QTest::keyClicks(view, line);
        QTest::keyClick(view, Qt::Key_Return);
    }
    return settle(view);
}

// Retypes a line and enters it.
void change_line(CalcView* view, int number, const QString& text) {
    QTextCursor line(view->document()->findBlockByNumber(number));
    line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    view->setTextCursor(line);
    QTest::keyClicks(view, text);
    QTest::keyClick(view, Qt::Key_Return);
}

void caret_on(CalcView* view, int number) {
    view->setTextCursor(QTextCursor(view->document()->findBlockByNumber(number)));
}

// The states of the output lines, top to bottom: "f" fresh, "s" stale.
QString states(CalcView* view) {
    view->refreshNow();
    QString marks;
    for (QTextBlock line = view->document()->begin(); line.isValid(); line = line.next())
        if (is_output(line)) marks += worksheet::state(line) == ResultState::Fresh ? u'f' : u's';
    return marks;
}

}   // namespace

class WorksheetTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        clear_settings();
        view = new CalcView;
    }
    void cleanup() { delete view; }

    void recordsSurviveTheirTextAndRefuseDamage() {
        line_effects effects;
        effects.seen = {{"x", "0.000000002e9"}, {"ANS", ""}};
        effects.wrote = {{"y", "0.000000000333333333333333333e0", "0.000000001e9/0.000000003e9"}};
        const LineRecord record = LineRecord::of(QStringLiteral("y = 1/(x+1) : ok"), 15, effects);
        QCOMPARE(LineRecord::decode(record.encode()), std::optional<LineRecord>(record));
        for (const QString& damaged :
             {QString(), QStringLiteral("15\n\n"), QStringLiteral("5\n\n\nx"),
              QStringLiteral("15\nX\n\nx"), QStringLiteral("15\n\ny:1\nx")})
            QVERIFY2(!LineRecord::decode(damaged), qPrintable(damaged));
    }

    // The model alone: a record that no longer matches its line, or the
    // values above it, makes its result stale, and the lines that read
    // what a stale line wrote.
    void refreshMarksWhatTheRecordsDoNotVouchFor() {
        QTextDocument document;
        document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
        const auto line = [&](const QString& text, const line_effects& effects, bool output) {
            QTextCursor cursor(&document);
            cursor.movePosition(QTextCursor::End);
            if (!document.isEmpty()) cursor.insertBlock(line_format(LineKind::Input));
            cursor.insertText(text);
            worksheet::set_record(cursor, LineRecord::of(text, 15, effects));
            if (!output) return;
            cursor.insertBlock(line_format(LineKind::Result));
            cursor.insertText(QStringLiteral("r"));
        };
        const variable_record two{"x", "0.000000002e9"};
        line(QStringLiteral("x = 2"), {{{"x", ""}}, {two}}, false);
        line(QStringLiteral("x*3"), {{two}, {{"ANS", "0.000000006e9"}}}, true);
        line(QStringLiteral("1+1"), {{}, {{"ANS", "0.000000002e9"}}}, true);
        const auto marks = [&] {
            worksheet::refresh(document, 15);
            QString text;
            for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
                if (is_output(b)) text += worksheet::state(b) == ResultState::Fresh ? u'f' : u's';
            return text;
        };
        QCOMPARE(marks(), QStringLiteral("ff"));
        QCOMPARE(worksheet::role(document.findBlockByNumber(2)), LineRole::Result);

        // The first line edited and not entered: what reads x is stale.
        QTextCursor(document.firstBlock()).insertText(QStringLiteral("1"));
        QCOMPARE(marks(), QStringLiteral("sf"));
        // Another precision: every record is out of date.
        worksheet::refresh(document, 20);
        QCOMPARE(worksheet::state(document.lastBlock()), ResultState::Stale);
    }

    // x = 2, y = 1/x, y*10: x changed to 0 makes y fail, and y*10 with it.
    void aChangeReachesTheLinesThatDependOnIt() {
        QVERIFY(enter_lines(view, {"x = 2", "y = 1/x", "y*10", "7*6"}));
        QCOMPARE(view->toPlainText(), QStringLiteral("x = 2\ny = 1/x\ny*10\n5\n7*6\n42\n"));
        change_line(view, 0, QStringLiteral("x = 0"));
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(),
                 QStringLiteral("x = 0\ny = 1/x\nERR3001: 0除算\ny*10\n"
                                "ERR3101: 初期化されていない変数: y\n7*6\n42\n"));
        QCOMPARE(states(view), QStringLiteral("fff"));
    }

    // ANS is the nearest value above, not the last value computed anywhere.
    void ansIsTheValueOfTheLineAbove() {
        QVERIFY(enter_lines(view, {"5", "ANS+1", "ANS+1"}));
        change_line(view, 0, QStringLiteral("10"));
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("10\n10\nANS+1\n11\nANS+1\n12\n"));
        view->setTextCursor(QTextCursor(view->document()->findBlockByNumber(2)));
        QTest::keyClick(view, Qt::Key_F9, Qt::ShiftModifier);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("10\n10\nANS+1\n11\nANS+1\n12\n"));
    }

    // Esc during a recalculation, automatic recalculation off and a change
    // of precision each leave the lines not made true marked stale.
    void linesNotRecalculatedAreMarkedStale() {
        QVERIFY(enter_lines(view, {"x = 3", "x*2", "1/3"}));
        QCOMPARE(states(view), QStringLiteral("ff"));

        view->setAutoRecalculates(false);
        change_line(view, 0, QStringLiteral("x = 4"));
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("x = 4\nx*2\n6\n1/3\n0.333333333333333\n"));
        QCOMPARE(states(view), QStringLiteral("sf"));
        QSignalSpy notices(view, &CalcView::notice);
        caret_on(view, 1);
        view->copyValue();   // the stale 6: copied, and said to be stale
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("6"));
        QCOMPARE(notices.count(), 1);
        view->setPrecision(20);
        QCOMPARE(states(view), QStringLiteral("ss"));
        QTest::keyClick(view, Qt::Key_F9);
        QVERIFY(settle(view));
        QCOMPARE(states(view), QStringLiteral("ff"));
        QCOMPARE(view->toPlainText(),
                 QStringLiteral("x = 4\nx*2\n8\n1/3\n0.33333333333333333333\n"));

        // Stopped while the slow line computes: the line below it is stale.
        view->setAutoRecalculates(true);
        view->setPrecision(2000);
        QVERIFY(settle(view));
        QTextCursor caret(view->document()->findBlockByNumber(1));
        caret.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        caret.insertText(slow_line() + "+x");
        view->setTextCursor(QTextCursor(view->document()->firstBlock()));
        QTest::keyClick(view, Qt::Key_F9);
        QVERIFY(view->isBusy());
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(settle(view));
        // Whether the worker had begun the changed line when Esc came decides
        // whether an interruption's error line is shown at all; either way
        // the changed line's result is stale and 1/3's, which reads nothing,
        // is fresh.
        const QString marks = states(view);
        QVERIFY2(marks.endsWith(u'f') && !marks.chopped(1).contains(u'f'), qPrintable(marks));
    }

    // Cut a line with its result and paste it back: the input line goes in
    // and is evaluated, the result once.
    void linesCopiedWithinTarvixKeepWhichAreResults() {
        QVERIFY(enter_lines(view, {"10/4", "1+1"}));
        QTextCursor selection(view->document()->firstBlock());
        selection.setPosition(view->document()->findBlockByNumber(2).position(),
                              QTextCursor::KeepAnchor);
        view->setTextCursor(selection);
        QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(view->toPlainText(), QStringLiteral("1+1\n2\n"));
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(
            QStringLiteral("application/x-tarvix-lines")));
        view->moveCursor(QTextCursor::End);
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("1+1\n2\n10/4\n2.5\n"));

        // The same ending on the result itself.
        selection.setPosition(view->document()->findBlockByNumber(2).position());
        selection.setPosition(view->document()->findBlockByNumber(4).position() - 1,
                              QTextCursor::KeepAnchor);
        view->setTextCursor(selection);
        QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
        view->moveCursor(QTextCursor::End);
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("1+1\n2\n10/4\n2.5\n"));

        // Plain text from elsewhere is input, results and all.
        QGuiApplication::clipboard()->setText(QStringLiteral("3*3\n9\n"));
        view->moveCursor(QTextCursor::End);
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(settle(view));
        QVERIFY(view->toPlainText().endsWith(QStringLiteral("3*3\n9\n9\n9\n")));
    }

    // A user's function: a change of its definition reaches its calls.
    void aDefinitionReachesItsCalls() {
        QVERIFY(enter_lines(view, {"f(x) = x*2", "f(3)"}));
        QCOMPARE(view->toPlainText(), QStringLiteral("f(x) = x*2\nf(3)\n6\n"));
        change_line(view, 0, QStringLiteral("f(x) = x*10"));
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("f(x) = x*10\nf(3)\n30\n"));
        QCOMPARE(states(view), QStringLiteral("f"));
    }

    // A paste is one undo step with its results: undone, the sheet is as
    // before, its records too; redone, the paste is back with its results
    // fresh, as F9 prints them.
    void aPasteIsOneUndoStep() {
        QVERIFY(enter_lines(view, {"x = 2", "x*3"}));
        const QString before = view->toPlainText();
        view->moveCursor(QTextCursor::End);
        view->pasteText(QStringLiteral("x = 5\nx+1\n"));
        QVERIFY(settle(view));
        const QString pasted = before + QStringLiteral("x = 5\nx+1\n6\n");
        QCOMPARE(view->toPlainText(), pasted);

        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), before);
        QCOMPARE(states(view), QStringLiteral("f"));
        QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), pasted);
        QCOMPARE(states(view), QStringLiteral("ff"));
        QTest::keyClick(view, Qt::Key_F9);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), pasted);

        // A paste cut short by Esc is one step too.
        view->moveCursor(QTextCursor::End);
        view->pasteText(QStringLiteral("x = 9\n") + slow_line() + QStringLiteral("\nx*2\n"));
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(settle(view));
        QVERIFY(view->toPlainText().startsWith(pasted + QStringLiteral("x = 9\n")));
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), pasted);
    }

    // An edit held while a paste runs is applied after the paste and the
    // recalculation of the lines below it, which are one undo step: undone
    // one at a time, each comes off alone.
    void anEditHeldDuringAPasteIsAStepOfItsOwn() {
        QVERIFY(enter_lines(view, {"", "x*2"}));
        QTest::keyClicks(view, "7");
        const QString before = view->toPlainText();
        caret_on(view, 0);
        view->pasteText(QStringLiteral("x = 3\n"));
        QVERIFY(view->isBusy());
        view->moveCursor(QTextCursor::End);
        QTest::keyClick(view, Qt::Key_Return);   // held until the work ends
        QVERIFY(settle(view));
        const QString pasted = QStringLiteral("x = 3\nx*2\n6\n7");
        QCOMPARE(view->toPlainText(), pasted + QStringLiteral("\n7\n"));

        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), pasted);
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), before);
        QCOMPARE(states(view), QStringLiteral("f"));
    }

    // An Enter and the lines below it that it changed are one undo step:
    // undone, the sheet is as it was, and nothing is left to recalculate.
    void undoOfAnEnterTakesBackTheLinesItChanged() {
        QVERIFY(enter_lines(view, {"x = 2", "x*3"}));
        change_line(view, 0, QStringLiteral("x = 5"));
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("x = 5\nx*3\n15\n"));
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("x = 2\nx*3\n6\n"));
        QCOMPARE(states(view), QStringLiteral("f"));
    }

    // Undo of an Enter brings back the line as it was evaluated, with its
    // result, even when other lines were edited between the typing and the
    // Enter; a change above it since then is taken in, as F9 would.
    void undoOfAnEnterBringsBackTheLineEvenAfterOtherEdits() {
        QVERIFY(enter_lines(view, {"x = 2", "x*3"}));
        QTextCursor line(view->document()->findBlockByNumber(1));
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        view->setTextCursor(line);
        QTest::keyClicks(view, "x*4");   // not entered yet
        change_line(view, 0, QStringLiteral("x = 5"));
        QVERIFY(settle(view));
        QCOMPARE(states(view), QStringLiteral("s"));
        view->setTextCursor(QTextCursor(view->document()->findBlockByNumber(1)));
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("x = 5\nx*4\n20\n"));

        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("x = 5\nx*3\n15\n"));
        QCOMPARE(states(view), QStringLiteral("f"));
        // One more brings back the sheet as it was before the Enter.
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(settle(view));
        QCOMPARE(view->document()->findBlockByNumber(1).text(), QStringLiteral("x*4"));
        QCOMPARE(states(view), QStringLiteral("s"));
    }

    // A word typed while the caret stands where a paste goes on stays
    // together on the line it was typed on, however many lines come in
    // after it.
    void aWordTypedDuringAPasteStaysTogether() {
        view->setPrecision(2000);
        const QString slow = QStringList(300, QStringLiteral("3^.3")).join(u'+');
        view->pasteText("1+1\n" + slow + "\n2+2\n" + slow_line() + "\n");
        QTRY_COMPARE(view->document()->findBlockByNumber(1).text(), QStringLiteral("2"));
        QTest::keyClicks(view, "X");   // at the end of the line being computed
        QTRY_VERIFY_WITH_TIMEOUT(view->document()->blockCount() > 5, 60000);
        QTest::keyClicks(view, "YZ");
        view->cancel();
        QVERIFY(settle(view));
        QCOMPARE(view->document()->findBlockByNumber(2).text(), slow + "XYZ");
        QCOMPARE(view->toPlainText().count(u'X') + view->toPlainText().count(u'Y'), 2);
    }

    // A paste that splits a line or starts with a line break: each result
    // lands under its own input line, and the line the paste pushed down
    // keeps its record, so it is recalculated with the pasted values.
    void aPasteKeepsEachLineWithItsResult_data() {
        QTest::addColumn<int>("column");   // of the caret in "x = 2\nx*3\n6\n"
        QTest::addColumn<QString>("paste");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("states");   // of its results, as states() gives them
        const QString pushedDown = QStringLiteral("x = 2\nx = 5\nx+1\n6\nx*3\n15\n");
        QTest::newRow("at a line's start")
            << 6 << QStringLiteral("x = 5\nx+1\n") << pushedDown << QStringLiteral("ff");
        QTest::newRow("a break first")
            << 5 << QStringLiteral("\nx = 5\nx+1\n") << pushedDown << QStringLiteral("ff");
        QTest::newRow("a break first, no variable")
            << 5 << QStringLiteral("\nx+1\n") << QStringLiteral("x = 2\nx+1\n3\nx*3\n6\n")
            << QStringLiteral("ff");
        // "x*" takes the 5; the "3" left on a line of its own is not what
        // gave the 6 below it.
        QTest::newRow("in a line")
            << 8 << QStringLiteral("5\nx+1\n") << QStringLiteral("x = 2\nx*5\n10\nx+1\n3\n3\n6\n")
            << QStringLiteral("ffs");
    }
    void aPasteKeepsEachLineWithItsResult() {
        QFETCH(int, column);
        QFETCH(QString, paste);
        QFETCH(QString, sheet);
        QFETCH(QString, states);
        QVERIFY(enter_lines(view, {"x = 2", "x*3"}));
        QTextCursor caret(view->document());
        caret.setPosition(column);
        view->setTextCursor(caret);
        view->pasteText(paste);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), sheet);
        QCOMPARE(::states(view), states);
    }

    // A paste into a result is refused, with the reason on the status line.
    void nothingIsPastedIntoAResult() {
        QVERIFY(enter_lines(view, {"5*5"}));
        QSignalSpy notices(view, &CalcView::notice);
        view->setTextCursor(QTextCursor(view->document()->findBlockByNumber(1)));
        view->pasteText(QStringLiteral("1\n"));
        QCOMPARE(view->toPlainText(), QStringLiteral("5*5\n25\n"));
        QCOMPARE(notices.count(), 1);
    }

private:
    CalcView* view = nullptr;
};

QTEST_MAIN(WorksheetTest)
#include "worksheet_test.moc"
