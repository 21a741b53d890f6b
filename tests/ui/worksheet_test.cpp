// The worksheet: the model on a text document of its own, and the console's
// cases that once showed a number as a fresh result that was not the value
// of its line.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QRandomGenerator>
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

    // The marks kept up to date from the lines a change reaches are those
    // of a walk over the whole sheet, after random edits of a sheet whose
    // lines read and write a few names: text typed and taken back, records
    // replaced, lines inserted and removed, undo, another precision or
    // base, a line running, more than one change between refreshes, the
    // document cleared.
    void staleMarksFollowTheChangesAsAWholeWalkMarks() {
        QTextDocument document;
        document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
        worksheet::StaleMarks marks(document, 4);
        QRandomGenerator random(20270104);
        const auto name = [&] {
            const char* const names[] = {"a", "b", "c", "ANS"};
            return std::string(names[random.bounded(4)]);
        };
        const auto value = [&] { return std::to_string(random.bounded(3)); };
        // A line entered: it reads a name as the records above leave it,
        // and writes one.
        const auto enter = [&](QTextCursor& at) {
            variable_record seen{name(), ""};
            for (const variable_record& v : worksheet::values_before(document, at.block()))
                if (QString::fromStdString(v.name).toUpper() ==
                    QString::fromStdString(seen.name).toUpper())
                    seen = v;
            const line_effects effects{{seen}, {{name(), value()}}};
            worksheet::set_record(at, LineRecord::of(at.block().text(), 15, effects));
        };
        const auto fill = [&] {
            QTextCursor cursor(&document);
            for (int i = 0; i < 40; ++i) {
                if (i > 0) cursor.insertBlock(line_format(LineKind::Input));
                cursor.insertText(QString::number(i));
                enter(cursor);
                if (random.bounded(2) == 0) continue;
                cursor.insertBlock(line_format(LineKind::Result));
                cursor.insertText(QStringLiteral("r"));
            }
        };
        fill();
        const auto states = [&] {
            QString text;
            for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
                if (is_output(b)) text += QString::number(int(worksheet::state(b)));
            return text;
        };
        qsizetype fresh = 0;   // results compared fresh
        for (int step = 0; step < 3000; ++step) {
            QTextBlock line = document.findBlockByNumber(random.bounded(document.blockCount()));
            QTextCursor at(line);
            int digits = 15;
            if (!worksheet::base(document).empty()) worksheet::set_base(document, {});
            if (step % 50 == 0) {   // F9: every line entered again
                for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
                    if (!is_output(b)) {
                        QTextCursor entered(b);
                        enter(entered);
                    }
            }
            switch (random.bounded(10)) {
            case 0:   // typed into, at its start or end
                if (random.bounded(2) == 0) at.movePosition(QTextCursor::EndOfBlock);
                at.insertText(random.bounded(2) == 0 ? QStringLiteral("+c")
                                                     : QString(1 + random.bounded(3), u'1'));
                break;
            case 1:   // taken back
                if (const LineRecord* kept = worksheet::record(line)) {
                    at.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                    at.insertText(kept->text);
                }
                break;
            case 2:   // entered again
            case 3:
                if (!is_output(line)) enter(at);
                break;
            case 4:   // a new line that names a variable
                at.movePosition(QTextCursor::EndOfBlock);
                at.insertBlock(line_format(LineKind::Input));
                at.insertText(QString::fromStdString(name()));
                break;
            case 5:   // a line removed
                at.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
                at.removeSelectedText();
                break;
            case 6:
                document.undo();
                break;
            case 7:   // for one step
                if (random.bounded(2) == 0)
                    digits = 20;
                else
                    worksheet::set_base(document, {{name(), value()}});
                break;
            case 8:   // now and then, the sheet cleared and filled again
                if (random.bounded(20) == 0) {
                    document.clear();
                    fill();
                }
                break;
            default:
                break;
            }
            // Now and then two changes come before a refresh.
            if (random.bounded(4) == 0) continue;
            const QTextBlock running = is_output(line) ? line : QTextBlock();
            marks.refresh(digits, running);
            const QString incremental = states();
            worksheet::refresh(document, digits, running);
            QVERIFY2(states() == incremental,
                     qPrintable(QStringLiteral("step %1: %2, a whole walk %3")
                                    .arg(step)
                                    .arg(incremental, states())));
            fresh += incremental.count(u'0');
            if (running.isValid()) worksheet::set_state(running, ResultState::Running);
        }
        QVERIFY2(fresh > 1000, qPrintable(QString::number(fresh)));
    }

    // A run marks each line it computes as running and may stop before any
    // refresh saw it (Esc as F9 begins): the next refresh marks those lines
    // again.
    void aLineMarkedRunningIsMarkedAgainOnceItIsNot() {
        QTextDocument document;
        document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
        QTextCursor cursor(&document);
        for (const QString& text : {QStringLiteral("1"), QStringLiteral("2")}) {
            if (!document.isEmpty()) cursor.insertBlock(line_format(LineKind::Input));
            cursor.insertText(text);
            worksheet::set_record(cursor, LineRecord::of(text, 15, {}));
            cursor.insertBlock(line_format(LineKind::Result));
            cursor.insertText(text);
        }
        worksheet::StaleMarks marks(document);
        marks.refresh(15);
        const QTextBlock first = document.findBlockByNumber(1);
        const QTextBlock second = document.findBlockByNumber(3);
        marks.markRunning(first);
        marks.markRunning(second);
        marks.refresh(15, second);
        QCOMPARE(worksheet::state(first), ResultState::Fresh);
        QCOMPARE(worksheet::state(second), ResultState::Running);
        marks.markRunning(first);
        marks.refresh(15);
        QCOMPARE(worksheet::state(first), ResultState::Fresh);
        QCOMPARE(worksheet::state(second), ResultState::Fresh);
    }

    // A key walks the lines it can reach, not the sheet: at its end, or on
    // a line whose values no line below reads.
    void aKeyWalksOnlyTheLinesItCanReach() {
        QTextDocument document;
        document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
        QTextCursor cursor(&document);
        for (int i = 0; i < 2000; ++i) {
            if (i > 0) cursor.insertBlock(line_format(LineKind::Input));
            cursor.insertText(QString::number(i));
            const line_effects effects{{}, {{"v" + std::to_string(i % 10), "1"}}};
            worksheet::set_record(cursor, LineRecord::of(cursor.block().text(), 15, effects));
        }
        worksheet::StaleMarks marks(document);
        marks.refresh(15);
        QCOMPARE(marks.walked(), 2000);
        for (const QTextBlock& line : {document.lastBlock(), document.firstBlock()}) {
            QTextCursor(line).insertText(QStringLiteral("1"));
            marks.refresh(15);
            QVERIFY2(marks.walked() <= 128, qPrintable(QString::number(marks.walked())));
        }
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

    // A value that becomes undecided, however alike its digits, reaches the
    // lines that read it: they are evaluated again and carry its mark.
    void anUndecidedMarkAloneReachesTheLinesThatReadIt() {
        QVERIFY(enter_lines(view, {"x = 0", "x+1", "7*6"}));
        QCOMPARE(view->toPlainText(), QStringLiteral("x = 0\nx+1\n1\n7*6\n42\n"));
        QVERIFY(undecided_bound(view->document()->findBlockByNumber(2)).isEmpty());
        change_line(view, 0, QStringLiteral("x = SIN(PI)"));
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("x = SIN(PI)\nx+1\n1\n7*6\n42\n"));
        const QString bound = undecided_bound(view->document()->findBlockByNumber(2));
        QVERIFY2(bound.startsWith(QStringLiteral("x: |x| < 1e-")), qPrintable(bound));
        QVERIFY(undecided_bound(view->document()->findBlockByNumber(4)).isEmpty());
        QCOMPARE(states(view), QStringLiteral("ff"));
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

    // Joining a line that printed nothing to the line below it puts that
    // line's result below the joined line: never fresh there, nor after the
    // joined line is entered and the Enter undone.
    void aJoinedLineDoesNotTakeTheResultBelowIt() {
        QVERIFY(enter_lines(view, {"c = 5", "c*2"}));
        QTextCursor caret(view->document()->firstBlock());
        caret.movePosition(QTextCursor::EndOfBlock);
        view->setTextCursor(caret);
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(view->toPlainText(), QStringLiteral("c = 5c*2\n10\n"));
        QCOMPARE(states(view), QStringLiteral("s"));
        change_line(view, 0, QStringLiteral("c = 7"));
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("c = 7\n"));
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(settle(view));
        QCOMPARE(states(view), QStringLiteral("s"));

        // An emptied line joined by Backspace: its stale result stays stale.
        view->clear();
        QVERIFY(enter_lines(view, {"c = 5", "c*2"}));
        QTextCursor line(view->document()->findBlockByNumber(1));
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        line.removeSelectedText();
        caret_on(view, 1);
        QTest::keyClick(view, Qt::Key_Backspace);
        QCOMPARE(view->toPlainText(), QStringLiteral("c = 5\n10\n"));
        QCOMPARE(states(view), QStringLiteral("s"));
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
    // undone, the sheet is as it was, and nothing is left to recalculate,
    // so redo brings the step back.
    void undoOfAnEnterTakesBackTheLinesItChanged() {
        QVERIFY(enter_lines(view, {"x = 2", "x*3"}));
        change_line(view, 0, QStringLiteral("x = 5"));
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("x = 5\nx*3\n15\n"));
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("x = 2\nx*3\n6\n"));
        QCOMPARE(states(view), QStringLiteral("f"));
        QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), QStringLiteral("x = 5\nx*3\n15\n"));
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

    // What is typed while a paste runs is a step of its own after the
    // paste, which stays one step: undone one at a time, the typing comes
    // off first, then the whole paste.
    void typingDuringAPasteIsAStepOfItsOwn() {
        QVERIFY(enter_lines(view, {"1+1"}));
        view->setPrecision(2000);
        QVERIFY(settle(view));
        const QString before = view->toPlainText();
        view->moveCursor(QTextCursor::End);
        view->pasteText("2+2\n" + slow_line() + "\n3+3\n");
        QTRY_VERIFY(view->document()->blockCount() > 4);   // the slow line computes
        QVERIFY(view->isBusy());
        view->setTextCursor(QTextCursor(view->document()->firstBlock()));
        QTest::keyClicks(view, "7");
        QVERIFY(settle(view));
        QVERIFY(view->toPlainText().startsWith(QStringLiteral("71+1\n2\n")));
        QVERIFY(view->toPlainText().endsWith(QStringLiteral("\n3+3\n6\n")));

        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText().left(6), QStringLiteral("1+1\n2\n"));
        QVERIFY(view->toPlainText().endsWith(QStringLiteral("\n3+3\n6\n")));
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(settle(view));
        QCOMPARE(view->toPlainText(), before);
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
