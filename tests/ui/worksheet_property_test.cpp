// The worksheet's rule, tried on random sessions: after any sequence of
// typing, Enter on any line, paste, typing and Enter while a paste runs,
// cut, joining lines, undo, redo, Esc during a run, New, a save and restore, F9 and changes of precision, with
// automatic recalculation on or off, every result the console shows as
// fresh is what a fresh evaluation of its text from the top prints for its
// line; the others are marked stale, as a walk over the whole sheet marks
// them.
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <memory>

#include "language/language.h"
#include "tests/ui/ui_test_support.h"
#include "ui/calc_view.h"
#include "ui/evaluation_thread.h"
#include "ui/main_frame.h"
#include "ui/output_lines.h"
#include "ui/session_keeper.h"
#include "ui/worksheet.h"

namespace {

// Lines that read and write each other's variables, ANS and RND, lines
// that fail, and one slow enough at 2000 digits for Esc to stop it.
const QStringList VOCABULARY = {
    "a = 1/3",    "a = 2",     "b = a*3",      "INT(a*3)",    "a",
    "b + ANS",    "ANS*2",     "c = RND",      "c + RND",     "1/0",
    "x",          "x = b - 1", "big = 2^200",  "MOD(big, 7)", "",
    "SQR(a) + b", "ANS",       "EXP(1.1)+a*0", "y = x*x",     "y",
};

// settle() without its polling: each wait ends with the event that ends
// the work.
bool quick_settle(CalcView* view) {
    QDeadlineTimer deadline(60000);
    while (view->isBusy() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    QCoreApplication::processEvents();
    return !view->isBusy();
}

struct Sheet {
    explicit Sheet(const QString& file) : keeper(frame.view(), file, true) {}
    MainFrame frame;
    SessionKeeper keeper;
    CalcView* view() { return frame.view(); }
};

// What the text gives evaluated from the top: for each block, the output
// of its input line (empty for an output block or a line that gives none).
// On the worker's thread, to which the language's state belongs, with an
// evaluator of its own.
QStringList reference_outputs(CalcView* view) {
    QStringList lines;
    for (QTextBlock line = view->document()->begin(); line.isValid(); line = line.next())
        lines << (is_output(line) ? QString() : line.text());
    QStringList outputs;
    const int digits = view->precision();
    view->evaluationThread()->withEvaluator(
        [&](evaluator& worker) {
            {
                evaluator calc;
                calc.set_precision(digits);
                calc.restore_variables({{RANDOM_STATE_NAME, "1"}});   // RND as at the top
                // A stop asked of the console's work stands until cleared.
                evaluator::clear_cancel();
                for (const QString& line : lines)
                    outputs << (line.isNull() ? QString()
                                              : QString::fromStdString(
                                                    calc.evaluate(line.toStdString()).text));
            }
            worker.set_precision(digits);
        },
        true);
    return outputs;
}

QList<ResultState> result_states(const QTextDocument& document) {
    QList<ResultState> states;
    for (QTextBlock line = document.begin(); line.isValid(); line = line.next())
        if (is_output(line)) states.append(worksheet::state(line));
    return states;
}

// "f", "s", "r" for fresh, stale, running: the states in a failure's message.
QString states_text(const QList<ResultState>& states) {
    QString text;
    for (ResultState state : states) text += QStringLiteral("fsr")[static_cast<int>(state)];
    return text;
}

}   // namespace

class WorksheetPropertyTest : public QObject {
    Q_OBJECT

private slots:
    void init() { clear_settings(); }

    void freshResultsAreWhatTheSheetGivesFromTheTop() {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("session.json"));
        QRandomGenerator random(qEnvironmentVariableIntValue("WORKSHEET_SEED") + 20270104);
        constexpr int SEQUENCES = 2000;
        int checkedFresh = 0;
        int checkedStale = 0;
        for (int sequence = 0; sequence < SEQUENCES; ++sequence) {
            settings::write_bool(settings::key::auto_recalculate, random.bounded(4) != 0);
            auto sheet = std::make_unique<Sheet>(file);
            QStringList done;
            const int actions = 1 + random.bounded(10);
            for (int step = 0; step < actions; ++step) {
                const QString action = act(*sheet, random, file);
                done << action;
                QVERIFY2(quick_settle(sheet->view()), qPrintable(done.join(" | ")));
            }
            sheet->view()->refreshNow();
            QTextDocument& document = *sheet->view()->document();
            // The view brings the marks up to date from the lines a change
            // reached: they are those of a walk over the whole sheet.
            const QList<ResultState> kept = result_states(document);
            worksheet::refresh(document, sheet->view()->precision());
            QVERIFY2(
                result_states(document) == kept,
                qPrintable(QStringLiteral("sequence %1: %2\nmarked %3, a whole walk marks %4\n%5")
                               .arg(sequence)
                               .arg(done.join(" | "), states_text(kept),
                                    states_text(result_states(document)), document.toPlainText())));
            const QStringList expected = reference_outputs(sheet->view());
            int number = 0;
            QString owner;
            for (QTextBlock line = document.begin(); line.isValid(); line = line.next(), ++number) {
                if (!is_output(line)) {
                    owner = expected[number];
                    continue;
                }
                if (worksheet::state(line) != ResultState::Fresh) {
                    ++checkedStale;
                    continue;
                }
                ++checkedFresh;
                QVERIFY2(
                    line.text() == owner,
                    qPrintable(QStringLiteral("sequence %1: %2\nline %3 shows %4, F9 gives %5\n%6")
                                   .arg(sequence)
                                   .arg(done.join(" | "))
                                   .arg(number)
                                   .arg(line.text(), owner, document.toPlainText()) +
                               expected.join(u'|')));
                owner.clear();   // a second output line below it is never fresh
            }
        }
        qInfo("%d fresh and %d stale results checked", checkedFresh, checkedStale);
        QVERIFY(checkedFresh > SEQUENCES);
        QVERIFY(checkedStale > 0);
    }

private:
    // One random action, done as the user would; returns what it was.
    QString act(Sheet& sheet, QRandomGenerator& random, const QString& file) {
        CalcView* view = sheet.view();
        QTextDocument* document = view->document();
        const auto someLine = [&] {
            return document->findBlockByNumber(random.bounded(document->blockCount()));
        };
        const QString text = VOCABULARY[random.bounded(VOCABULARY.size())];
        switch (random.bounded(15)) {
        case 0:
        case 1: {   // type a line at the end and enter it
            view->moveCursor(QTextCursor::End);
            QTest::keyClicks(view, text);
            QTest::keyClick(view, Qt::Key_Return);
            return "enter " + text;
        }
        case 2:
        case 3: {   // change a line and enter it
            QTextCursor caret(someLine());
            caret.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            view->setTextCursor(caret);
            QTest::keyClicks(view, text.isEmpty() ? QStringLiteral("1") : text);
            if (random.bounded(3) != 0) QTest::keyClick(view, Qt::Key_Return);
            return "edit line to " + text;
        }
        case 4: {   // Enter on any line
            view->setTextCursor(QTextCursor(someLine()));
            QTest::keyClick(view, Qt::Key_Return);
            return QStringLiteral("enter again");
        }
        case 5: {   // paste two lines at a line's end or start, or a break and two lines
            QTextCursor caret(someLine());
            const int where = random.bounded(3);
            if (where != 1) caret.movePosition(QTextCursor::EndOfBlock);
            view->setTextCursor(caret);
            const QString lines =
                text + u'\n' + VOCABULARY[random.bounded(VOCABULARY.size())] + u'\n';
            view->pasteText(where == 2 ? u'\n' + lines : lines);
            const char* const places[] = {"end", "start", "end after a break"};
            return QStringLiteral("paste %1 at a line's %2").arg(text, places[where]);
        }
        case 6:
            QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
            return QStringLiteral("undo");
        case 7:
            QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
            return QStringLiteral("redo");
        case 8: {   // F9, stopped at once or not
            QTest::keyClick(view, Qt::Key_F9);
            if (random.bounded(2) == 0) QTest::keyClick(view, Qt::Key_Escape);
            return QStringLiteral("F9 (Esc)");
        }
        case 9: {
            const int digits = random.bounded(2) == 0 ? 15 : 30;
            view->setPrecision(digits);
            return QStringLiteral("precision %1").arg(digits);
        }
        case 10:
            sheet.frame.newConsole();
            return QStringLiteral("new");
        case 11: {   // cut a stretch of lines and paste it at the end
            QTextCursor selection(someLine());
            selection.setPosition(someLine().position(), QTextCursor::KeepAnchor);
            view->setTextCursor(selection);
            QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
            if (!quick_settle(view)) return QStringLiteral("cut (still busy)");
            view->moveCursor(QTextCursor::End);
            QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
            return QStringLiteral("cut and paste");
        }
        case 12: {   // Backspace at the start of a line, or Delete at its end
            QTextCursor caret(someLine());
            if (random.bounded(2) == 0) caret.movePosition(QTextCursor::EndOfBlock);
            view->setTextCursor(caret);
            QTest::keyClick(view, caret.atBlockStart() ? Qt::Key_Backspace : Qt::Key_Delete);
            return QStringLiteral("join lines");
        }
        case 13: {   // paste, and while it runs type at the caret or on another line, and Enter
            QTextCursor caret(someLine());
            caret.movePosition(QTextCursor::EndOfBlock);
            view->setTextCursor(caret);
            view->pasteText(text + u'\n' + VOCABULARY[random.bounded(VOCABULARY.size())] + u'\n');
            const bool elsewhere = random.bounded(2) == 0;
            if (elsewhere) view->setTextCursor(QTextCursor(someLine()));
            const QString typed = VOCABULARY[random.bounded(VOCABULARY.size())];
            QTest::keyClicks(view, typed);
            const bool enter = random.bounded(2) == 0;
            if (enter) QTest::keyClick(view, Qt::Key_Return);   // held until the work ends
            return QStringLiteral("paste %1 and type %2%3%4")
                .arg(text, typed, elsewhere ? " elsewhere" : "", enter ? " and Enter" : "");
        }
        default: {   // save, and go on in a console restored from the save
            sheet.keeper.saveNow();
            const int digits = view->precision();
            sheet.~Sheet();
            new (&sheet) Sheet(file);
            sheet.view()->setPrecision(digits);
            sheet.keeper.restore();
            return QStringLiteral("save and restore");
        }
        }
    }
};

QTEST_MAIN(WorksheetPropertyTest)
#include "worksheet_property_test.moc"
