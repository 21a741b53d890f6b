// The runs of work: the lines a run hands the worker, in order, and their
// results put into the document as they come back.
//
// In the worksheet (results replaced, the default) a run starts the worker
// from the values the lines above its first line leave, and walks down the
// sheet: a line is evaluated again when the run is for all lines (F9), when
// it is the line entered, or, with automatic recalculation on, when a value
// it read has changed (worksheet::Walk); every other line's recorded
// changes are handed to the worker before the next line it evaluates.
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <utility>

#include "language/language.h"
#include "ui/calc_view.h"
#include "ui/evaluation_thread.h"
#include "ui/message.h"
#include "ui/output_lines.h"

namespace {

// Lines handed to the worker ahead of the one whose result is awaited:
// enough to keep it busy, few enough that their answers are applied in a
// moment and that Esc drops little work.
constexpr std::size_t LOOK_AHEAD = 64;
// Lines of a cancelled paste put in at one go.
constexpr qsizetype REST_SLICE_LINES = 2000;
// How long the results of a paste gather before they are shown: a frame.
constexpr int BATCH_MS = 16;

}   // namespace

void CalcView::recalculate() {
    if (isBusy()) {
        hold([this] { recalculate(); });
        return;
    }
    recalculateFrom(document()->firstBlock(), true);
}

void CalcView::recalculateDependents() {
    if (!m_replaceResults || !m_autoRecalculate) return;
    if (isBusy()) {
        if (!m_dependentsHeld) hold([this] { recalculateDependents(); });
        m_dependentsHeld = true;
        return;
    }
    m_dependentsHeld = false;
    const QTextBlock first = document()->firstBlock();
    const QTextBlock input = is_output(first) ? next_input_line(first) : first;
    if (input.isValid()) startRun(Source::Document, input, Reach::Dependents, Undo::Everything);
}

void CalcView::recalculateFromCaret() {
    if (isBusy()) {
        hold([this] { recalculateFromCaret(); });
        return;
    }
    recalculateFrom(document()->findBlock(textCursor().selectionStart()), false);
}

void CalcView::recalculateFrom(const QTextBlock& start, bool clearVariables) {
    // From a result line, the first input line after it.
    const QTextBlock first = is_output(start) ? next_input_line(start) : start;
    // The worksheet's lines see the lines above them (startRun); the
    // console's see the variables as they are, or none.
    if (clearVariables && !m_replaceResults) m_evaluator->clearVariables();
    if (first.isValid()) startRun(Source::Document, first, Reach::All, Undo::Everything);
}

void CalcView::startRun(Source source, const QTextBlock& first, Reach reach, Undo undo) {
    m_source = source;
    m_reach = reach;
    m_undo = undo;
    // A paste's run joins the step of its first line (pasteText), and the
    // recalculation after a paste joins the paste's.
    m_undoStarted = source == Source::Paste || std::exchange(m_joinRun, false);
    m_head = QTextCursor(first);
    m_head.setKeepPositionOnInsert(true);
    // A document's run may pass its first line: the head goes to the first
    // line handed out (placeHead), and its result below that line.
    m_headPlaced = source == Source::Paste;
    m_feed = source == Source::Document ? QTextCursor(first) : QTextCursor();
    m_feedAtEnd = source != Source::Document;
    m_feedStarted = false;
    m_total = source == Source::Paste
                  ? static_cast<int>(std::min<qsizetype>(m_paste.lineCount(), INT_MAX))
                  : 0;
    m_done = 0;
    if (source == Source::Document) startWorkerAt(first);
    m_caretFollowsPaste = source == Source::Paste;
    // A run whose edits cannot be undone keeps no history: that spares a
    // command per edit and clearing it line by line.
    if (undo == Undo::Never) document()->setUndoRedoEnabled(false);
    m_failure.clear();
    setBusy(true);
    advance();
}

void CalcView::feed() {
    while (m_inFlight.size() < LOOK_AHEAD) {
        QString text;
        if (m_source == Source::Document) {
            // A cancelled run leaves the document's other lines as they are.
            if (m_feedAtEnd || m_cancelling) return;
            const QTextBlock line = m_feed.block();
            const QTextBlock next = next_input_line(line);
            m_feedAtEnd = !next.isValid();
            m_feed = QTextCursor(next.isValid() ? next : line);
            const bool first = !std::exchange(m_feedStarted, true);
            if (!m_replaceResults) {
                m_feedAtEnd = m_feedAtEnd || m_reach == Reach::Line;
            } else if (!evaluatesAgain(line, first)) {
                continue;
            } else {
                sendUnsent();
                m_walk->passMarked(line, worksheet::PENDING);
            }
            m_inFlight.push_back({m_evaluator->submit(line.text()), QString(), QTextCursor(line)});
            ++m_total;
            continue;
        }
        // After a cancel the rest of a paste goes in as text (insertRest).
        if (m_paste.atEnd() || m_cancelling) return;
        text = m_paste.takeLine();
        m_inFlight.push_back({m_evaluator->submit(text), std::move(text), QTextCursor()});
    }
}

void CalcView::advance() {
    feed();
    if (m_inFlight.empty()) {
        if (m_source == Source::Paste && !m_paste.atEnd())
            insertRest();
        else
            finishRun();
        return;
    }
    if (!m_headPlaced) placeHead();
    m_lineClock.start();
}

// The lines of a cancelled paste that were not handed out go in as text, a
// slice at a time, so that the window keeps answering.
void CalcView::insertRest() {
    QStringList lines;
    while (lines.size() < REST_SLICE_LINES && !m_paste.atEnd()) lines.append(m_paste.takeLine());
    QTextCursor cursor(document());
    cursor.setPosition(end_of(end_of_output(m_head.block())));
    undoableEdit(cursor, [&] {
        cursor.insertBlock(line_format(LineKind::Input), QTextCharFormat());
        // Plain text: its line feeds become lines of the block's format.
        cursor.insertText(lines.join(u'\n'));
    });
    m_head.setPosition(cursor.block().position());
    m_done += static_cast<int>(lines.size());
    QTimer::singleShot(0, this, &CalcView::advance);
}

// Puts the head line where the run has reached: the next input line of the
// document, or the next pasted line below the previous one and its output.
void CalcView::placeHead() {
    m_headPlaced = true;
    if (m_source == Source::Document) {
        m_head.setPosition(m_inFlight.front().at.position());
        markRunning();
        return;
    }
    // A caret at the insertion point moves along with the inserted line.
    QTextCursor cursor(document());
    cursor.setPosition(end_of(end_of_output(m_head.block())));
    Line& line = m_inFlight.front();
    undoableEdit(cursor, [&] {
        cursor.insertBlock(line_format(LineKind::Input), QTextCharFormat());
        cursor.insertText(std::exchange(line.text, QString()));
    });
    m_head.setPosition(cursor.block().position());
}

// Whether the caret is where the paste has reached, after the head line's
// output: it stays with the paste until the user moves it.
bool CalcView::caretFollowsPaste() const {
    const QTextBlock end = end_of_output(m_head.block());
    const QTextCursor caret = textCursor();
    return m_caretFollowsPaste && !caret.hasSelection() &&
           caret.position() == end.position() + end.length() - 1;
}

void CalcView::takeResult(quint64 job, const QString& output, bool isError, const QString& failure,
                          bool skipped) {
    if (m_inFlight.empty() || job != m_inFlight.front().job) return;
    // Follow the caret only if it is in sight: a user who scrolled away
    // stays where they are.
    const bool follow = m_source != Source::Paste && viewport()->rect().intersects(cursorRect());
    openBatch();
    // The line the user saw computing ends in the interruption's error line
    // even if the worker had not started it; the lines after it that were
    // not started stay unevaluated.
    if (failure.isEmpty() && (!skipped || job == m_jobAtCancel))
        applyOutput(m_head.block(), output, isError, m_evaluator->lastRecord(),
                    m_evaluator->lastUndecided());
    m_inFlight.pop_front();
    ++m_done;
    m_headPlaced = false;
    if (!failure.isEmpty() && m_failure.isEmpty()) {
        // The rest of the run is not evaluated; the message comes at its end.
        m_failure = failure;
        m_cancelling = true;
        m_evaluator->cancel();
    }
    advance();
    if (follow) ensureCursorVisible();
}

// The results that arrive within BATCH_MS go in as one edit: the layout,
// the scroll bar and the caret are brought up to date once for all of them,
// and only the lines in view at that moment are laid out. Results arrive
// one or two at a time, so a batch that ended with the waiting events
// would lay out most lines of a paste. Only a paste is batched; the edits
// within a batch join the paste's one undo step (undoableEdit).
void CalcView::openBatch() {
    if (m_batch.isNull() && m_busy && m_source == Source::Paste) {
        // Scrolled to once per batch, not per line.
        m_followCaret = viewport()->rect().intersects(cursorRect());
        m_batch = QTextCursor(document());
        m_batch.beginEditBlock();
        QTimer::singleShot(BATCH_MS, this, &CalcView::closeBatch);
    }
}

void CalcView::closeBatch() {
    if (m_batch.isNull()) return;
    m_batch.endEditBlock();
    m_batch = QTextCursor();
    if (std::exchange(m_followCaret, false)) ensureCursorVisible();
    // Drawn now, outside any edit block. Lines laid out by a paint inside a
    // batch, before the document layout has taken in its edits, now and
    // then made the layout look for a new widest line, which lays out every
    // line of the document.
    viewport()->repaint();
}

// The line's output goes on a new line directly below it, or replaces the
// output already there when results are replaced; a line that now gives
// nothing takes its old output away.
// In the worksheet the line's record goes in with its output, in the same
// edit, so that undo takes both back together.
void CalcView::applyOutput(const QTextBlock& line, const QString& output, bool isError,
                           const std::optional<LineRecord>& record, const QString& undecided) {
    const QTextBlock below = line.next();
    const QTextBlockFormat format =
        line_format(isError ? LineKind::Error : LineKind::Result, undecided);
    QTextCursor cursor(line);
    // Without a record (an interrupted line) the line has none: its output
    // is then stale.
    const auto keepRecord = [&] {
        if (!m_replaceResults) return;
        QTextCursor at(line);
        worksheet::set_record(at, record);
    };
    if (m_replaceResults && below.isValid() && is_output(below)) {
        if (output.isEmpty()) {
            cursor.setPosition(end_of(line));
            cursor.setPosition(end_of(below), QTextCursor::KeepAnchor);
            undoableEdit(cursor, [&] {
                cursor.removeSelectedText();
                keepRecord();
            });
            return;
        }
        cursor.setPosition(below.position());
        cursor.setPosition(end_of(below), QTextCursor::KeepAnchor);
        undoableEdit(cursor, [&] {
            cursor.insertText(output);
            cursor.setBlockFormat(format);
            keepRecord();
        });
        worksheet::set_state(line.next(), ResultState::Fresh);
        return;
    }
    const auto insert = [&] {
        if (!output.isEmpty()) {
            cursor.setPosition(end_of(line));
            cursor.insertBlock(format, QTextCharFormat());
            cursor.insertText(output);
        }
        keepRecord();
    };
    if (output.isEmpty() && !m_replaceResults) return;
    if (m_undo == Undo::Everything || m_replaceResults)
        undoableEdit(cursor, insert);
    else
        programEdit(cursor, insert);
}

void CalcView::finishRun() {
    closeBatch();
    // A run that could not be undone kept no history (see startRun).
    if (m_undo == Undo::Never) document()->setUndoRedoEnabled(true);
    if (m_source == Source::Paste) {
        const bool follow = caretFollowsPaste();
        // The caret goes where Enter on the last line would have put it, or
        // after the text that followed the last line break.
        QTextCursor cursor(document());
        cursor.setPosition(end_of(end_of_output(m_head.block())));
        const QString tail = m_paste.tail();
        if (!tail.isEmpty() || !cursor.block().next().isValid()) {
            undoableEdit(cursor, [&] {
                cursor.insertBlock(line_format(LineKind::Input), QTextCharFormat());
                cursor.insertText(tail);
            });
        } else {
            cursor.setPosition(cursor.block().next().position());
        }
        if (follow) setTextCursor(cursor);
        m_paste = PastedText();
        ensureCursorVisible();
    }
    const bool pasted = m_source == Source::Paste;
    m_head = QTextCursor();
    m_feed = QTextCursor();
    m_walk.reset();
    m_joinBreak = false;
    // The worker ends with the variables of the whole sheet: those a save
    // keeps and a console-mode line would see.
    if (m_replaceResults) startWorkerAt(QTextBlock());
    setBusy(false);
    refreshNow();
    // The lines below a paste see its values now, in the paste's undo step:
    // undone apart, they would only be recalculated again.
    if (pasted) {
        m_joinRun = m_undo == Undo::Everything;
        recalculateDependents();
        m_joinRun = false;
    }
    if (const QString failure = std::exchange(m_failure, QString()); !failure.isEmpty())
        show_message(this, failure);
}

void CalcView::cancel() {
    if (!isBusy() || m_cancelling) return;
    m_cancelling = true;
    m_jobAtCancel = m_inFlight.empty() ? 0 : m_inFlight.front().job;
    m_evaluator->cancel();
    emit statusChanged(statusText());
}

void CalcView::programEdit(QTextCursor& cursor, const std::function<void()>& edit) {
    cursor.beginEditBlock();
    edit();
    cursor.endEditBlock();
    // What the program inserts is not the user's edit: undo must not take
    // it away, so the undo history ends here.
    document()->clearUndoRedoStacks();
}

void CalcView::undoableEdit(QTextCursor& cursor, const std::function<void()>& edit) {
    if (m_undo == Undo::Never) {
        programEdit(cursor, edit);
        return;
    }
    // A recalculation joins its edits into one undo step.
    if ((m_undo == Undo::Everything && m_undoStarted) || std::exchange(m_joinBreak, false))
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    m_undoStarted = true;
    edit();
    cursor.endEditBlock();
}

void CalcView::startWorkerAt(const QTextBlock& first) {
    if (!m_replaceResults) return;
    if (first.isValid()) m_walk = worksheet::walk_to(first, m_precision);
    m_unsent.clear();
    m_evaluator->withEvaluator([values = worksheet::values_before(*document(), first)](
                                   evaluator& calc) { calc.restore_variables(values); });
}

// Whether the walk evaluates the line again (see the top of the file), or
// passes it with its recorded changes or, when it is stale, marked.
bool CalcView::evaluatesAgain(const QTextBlock& line, bool first) {
    const bool again = m_reach == Reach::All || (first && m_reach == Reach::Line) ||
                       (m_autoRecalculate && m_walk->wantsEvaluation(line));
    if (again) return true;
    if (m_walk->upToDate(line)) {
        const LineRecord* kept = worksheet::record(line);
        for (const variable_record& value : kept->wrote)
            m_unsent.insert(QString::fromStdString(value.name).toUpper(), value);
        m_walk->passRecorded(*kept);
    } else {
        m_walk->passMarked(line, worksheet::UNKNOWN);
    }
    // Without automatic recalculation only the line entered is evaluated;
    // once no value differs from the records, no line below can need it.
    if (m_reach == Reach::Line && (!m_autoRecalculate || !m_walk->hasMarks())) m_feedAtEnd = true;
    return false;
}

void CalcView::sendUnsent() {
    if (m_unsent.isEmpty()) return;
    std::vector<variable_record> values(m_unsent.cbegin(), m_unsent.cend());
    m_unsent.clear();
    m_evaluator->withEvaluator(
        [values = std::move(values)](evaluator& calc) { calc.assign_variables(values); });
}

void CalcView::markRunning() {
    const QTextBlock below = m_head.block().next();
    if (m_replaceResults && below.isValid() && is_output(below))
        worksheet::set_state(below, ResultState::Running);
}
