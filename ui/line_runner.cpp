// The runs of work: the lines a run hands the worker, in order, and their
// results put into the document as they come back.
//
// In the worksheet (results replaced, the default) a run starts the worker
// from the values the lines above its first line leave, and walks down the
// sheet: a line is evaluated again when the run is for all lines (F9), when
// it is the line entered, or, with automatic recalculation on, when a value
// it read has changed (worksheet::Walk); every other line's recorded
// changes are handed to the worker before the next line it evaluates.
//
// In the worksheet each run is one undo step: an Enter's with the typing on
// its line, a paste's with the recalculation below it, a recalculation of
// the lines that depend on a change with the edit, undo or redo that made
// it. What the user types meanwhile is taken out of it as a step of its own
// when the work ends (settleTyping); the edits held come after both.
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <utility>

#include "language/language.h"
#include "ui/evaluation_thread.h"
#include "ui/line_runner.h"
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

LineRunner::LineRunner(QTextDocument& document, EvaluationThread& evaluator, Console& console)
    : m_document(&document), m_evaluator(&evaluator), m_console(console) {
    connect(m_evaluator, &EvaluationThread::evaluated, this, &LineRunner::takeResult);
    m_statusTicker.setInterval(100);
    // Work that ends within a quarter of a second shows no status at all.
    connect(&m_statusTicker, &QTimer::timeout, this, [this] {
        if (m_workClock.elapsed() >= 250) emit statusChanged(statusText());
    });
}

void LineRunner::evaluateLine(const QTextBlock& line, bool joinsPreviousStep) {
    m_joinBreak = joinsPreviousStep;
    // In the worksheet the line's result and the lines below it that change
    // with it are one undo step: undone, the sheet is as it was.
    startRun(Source::Document, line, Reach::Line,
             m_console.replacesResults() ? Undo::Everything : Undo::Cleared);
}

void LineRunner::evaluateFrom(const QTextBlock& first) {
    startRun(Source::Document, first, Reach::All, Undo::Everything);
}

void LineRunner::recalculateDependents() {
    if (!m_console.replacesResults() || !m_console.autoRecalculates()) return;
    if (isBusy()) {
        if (!m_dependentsHeld) hold([this] { recalculateDependents(); });
        m_dependentsHeld = true;
        return;
    }
    m_dependentsHeld = false;
    startDependents();
}

// The run joins the undo step before it, that of the edit, undo or redo
// that changed the values: undone apart, the recalculation would only be
// made again, and undo would never get past it.
bool LineRunner::startDependents() {
    const QTextBlock first = document()->firstBlock();
    const QTextBlock input = is_output(first) ? next_input_line(first) : first;
    if (!input.isValid()) return false;
    m_joinRun = true;
    startRun(Source::Document, input, Reach::Dependents, Undo::Everything);
    return true;
}

void LineRunner::paste(const QTextBlock& first, const QString& firstLine, PastedText rest) {
    m_paste = std::move(rest);
    startWorkerAt(first);
    m_inFlight.push_back({m_evaluator->submit(firstLine), QString(), QTextCursor()});
    startRun(Source::Paste, first, Reach::All,
             m_console.replacesResults() ? Undo::Everything : Undo::Never);
}

void LineRunner::startRun(Source source, const QTextBlock& first, Reach reach, Undo undo) {
    m_source = source;
    m_reach = reach;
    m_undo = undo;
    // A paste's run joins the step of its first line (CalcView::pasteText),
    // and a recalculation of dependents the step before it.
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

void LineRunner::feed() {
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
            if (!m_console.replacesResults()) {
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

void LineRunner::advance() {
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
void LineRunner::insertRest() {
    QStringList lines;
    while (lines.size() < REST_SLICE_LINES && !m_paste.atEnd()) lines.append(m_paste.takeLine());
    QTextCursor cursor(document());
    cursor.setPosition(end_of(end_of_output(m_head.block())));
    keepCaretThrough(cursor.position(), [&] {
        undoableEdit(cursor, [&] {
            cursor.insertBlock(line_format(LineKind::Input), QTextCharFormat());
            // Plain text: its line feeds become lines of the block's format.
            cursor.insertText(lines.join(u'\n'));
        });
    });
    m_head.setPosition(cursor.block().position());
    m_done += static_cast<int>(lines.size());
    QTimer::singleShot(0, this, &LineRunner::advance);
}

// Puts the head line where the run has reached: the next input line of the
// document, or the next pasted line below the previous one and its output.
void LineRunner::placeHead() {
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
    keepCaretThrough(cursor.position(), [&] {
        undoableEdit(cursor, [&] {
            cursor.insertBlock(line_format(LineKind::Input), QTextCharFormat());
            cursor.insertText(std::exchange(line.text, QString()));
        });
    });
    m_head.setPosition(cursor.block().position());
}

// Whether the caret is where the paste has reached, after the head line's
// output: it stays with the paste until the user moves it or types.
bool LineRunner::caretFollowsPaste() const {
    const QTextBlock end = end_of_output(m_head.block());
    const QTextCursor caret = m_console.caret();
    return m_caretFollowsPaste && !m_caretStays && !caret.hasSelection() &&
           caret.position() == end.position() + end.length() - 1;
}

void LineRunner::typeAtCaret(const std::function<void()>& typing) {
    if (!m_busy) {
        typing();
        return;
    }
    m_caretStays = true;
    if (m_undo != Undo::Everything) {
        typing();
        return;
    }
    // The typing joins the run's undo step (settleTyping takes it out).
    const QTextBlock line = m_console.caret().block();
    const bool noted = std::any_of(m_typed.cbegin(), m_typed.cend(), [&](const TypedLine& typed) {
        return typed.start.block() == line;
    });
    if (!noted) {
        QTextCursor start(line);
        start.setKeepPositionOnInsert(true);
        m_typed.push_back({start, line.text()});
    }
    QTextCursor cursor(document());
    undoableEdit(cursor, typing);
}

// The lines typed into during the work go back to their text before it, in
// the work's undo step, and take the typed text again as a step of their
// own: undo takes back the typing first, then the work as a whole.
void LineRunner::settleTyping() {
    std::vector<std::pair<TypedLine, QString>> changed;   // with the typed text
    for (TypedLine& line : std::exchange(m_typed, {}))
        if (QString now = line.start.block().text(); now != line.before)
            changed.emplace_back(std::move(line), std::move(now));
    if (changed.empty()) return;
    const QTextCursor caret = m_console.caret();
    const int anchor = caret.anchor();
    const int position = caret.position();
    QTextCursor cursor(document());
    const auto setText = [&](const QTextCursor& start, const QString& text) {
        cursor.setPosition(start.position());
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(text);
    };
    cursor.joinPreviousEditBlock();
    for (const auto& [line, typed] : changed) setText(line.start, line.before);
    cursor.endEditBlock();
    cursor.beginEditBlock();
    for (const auto& [line, typed] : changed) setText(line.start, typed);
    cursor.endEditBlock();
    // The text is as it was: so is the caret.
    QTextCursor back = m_console.caret();
    back.setPosition(anchor);
    back.setPosition(position, QTextCursor::KeepAnchor);
    m_console.setCaret(back);
}

// A caret at the place where the run puts text in moves on with that text,
// as any cursor there does: the caret rides the end of a paste. Once the
// user has typed, it is put back, so what they type stays on their line.
void LineRunner::keepCaretThrough(int at, const std::function<void()>& edit) {
    const QTextCursor before = m_console.caret();
    const bool keep = m_caretStays && !before.hasSelection() && before.position() == at;
    edit();
    QTextCursor caret = m_console.caret();
    if (keep && caret.position() != at) {
        caret.setPosition(at);
        m_console.setCaret(caret);
    }
}

void LineRunner::takeResult(quint64 job, const QString& output, bool isError,
                            const QString& failure, bool skipped) {
    if (m_inFlight.empty() || job != m_inFlight.front().job) return;
    // Follow the caret only if it is in sight: a user who scrolled away
    // stays where they are.
    const bool follow = m_source != Source::Paste && m_console.caretInSight();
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
    if (follow) m_console.showCaret();
}

// The results that arrive within BATCH_MS go in as one edit: the layout,
// the scroll bar and the caret are brought up to date once for all of them,
// and only the lines in view at that moment are laid out. Results arrive
// one or two at a time, so a batch that ended with the waiting events
// would lay out most lines of a paste. Only a paste is batched; the edits
// within a batch join the paste's one undo step (undoableEdit).
void LineRunner::openBatch() {
    if (m_batch.isNull() && m_busy && m_source == Source::Paste) {
        // Scrolled to once per batch, not per line.
        m_followCaret = m_console.caretInSight();
        m_batch = QTextCursor(document());
        m_batch.beginEditBlock();
        QTimer::singleShot(BATCH_MS, this, &LineRunner::closeBatch);
    }
}

void LineRunner::closeBatch() {
    if (m_batch.isNull()) return;
    m_batch.endEditBlock();
    m_batch = QTextCursor();
    if (std::exchange(m_followCaret, false)) m_console.showCaret();
    // Drawn now, outside any edit block. Lines laid out by a paint inside a
    // batch, before the document layout has taken in its edits, now and
    // then made the layout look for a new widest line, which lays out every
    // line of the document.
    m_console.repaintNow();
}

// The line's output goes on a new line directly below it, or replaces the
// output already there when results are replaced; a line that now gives
// nothing takes its old output away.
// In the worksheet the line's record goes in with its output, in the same
// edit, so that undo takes both back together.
void LineRunner::applyOutput(const QTextBlock& line, const QString& output, bool isError,
                             const std::optional<LineRecord>& record, const QString& undecided) {
    const QTextBlock below = line.next();
    const QTextBlockFormat format =
        line_format(isError ? LineKind::Error : LineKind::Result, undecided);
    QTextCursor cursor(line);
    // Without a record (an interrupted line) the line has none: its output
    // is then stale.
    const auto keepRecord = [&] {
        if (!m_console.replacesResults()) return;
        QTextCursor at(line);
        worksheet::set_record(at, record);
    };
    if (m_console.replacesResults() && below.isValid() && is_output(below)) {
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
    if (output.isEmpty() && !m_console.replacesResults()) return;
    keepCaretThrough(end_of(line), [&] {
        if (m_undo == Undo::Everything || m_console.replacesResults())
            undoableEdit(cursor, insert);
        else
            program_edit(cursor, insert);
    });
}

void LineRunner::finishRun() {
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
            keepCaretThrough(cursor.position(), [&] {
                undoableEdit(cursor, [&] {
                    cursor.insertBlock(line_format(LineKind::Input), QTextCharFormat());
                    cursor.insertText(tail);
                });
            });
        } else {
            cursor.setPosition(cursor.block().next().position());
        }
        if (follow) m_console.setCaret(cursor);
        m_paste = PastedText();
        m_console.showCaret();
    }
    const bool pasted = m_source == Source::Paste;
    m_head = QTextCursor();
    m_feed = QTextCursor();
    m_walk.reset();
    m_joinBreak = false;
    // The worker ends with the variables of the whole sheet: those a save
    // keeps and a console-mode line would see.
    if (m_console.replacesResults()) startWorkerAt(QTextBlock());
    const QString failure = std::exchange(m_failure, QString());
    // The lines below a paste see its values now, in the paste's undo step
    // (undone apart, they would only be recalculated again) and before the
    // edits held during the paste, which come after it as steps of their own.
    m_cancelling = false;
    if (!pasted || !m_console.replacesResults() || !m_console.autoRecalculates() ||
        !startDependents()) {
        settleTyping();
        setBusy(false);
    }
    m_console.refreshMarks();
    if (!failure.isEmpty()) m_console.showFailure(failure);
}

QTextBlock LineRunner::runningOutput() const {
    return isBusy() && !m_head.isNull() ? m_head.block().next() : QTextBlock();
}

void LineRunner::setBusy(bool busy) {
    if (busy == m_busy) return;
    m_busy = busy;
    if (busy) {
        // Selecting, copying, scrolling and typing in a line stay; the
        // edits that change lines wait (CalcView::keyPressEvent).
        m_caretStays = false;
        m_typed.clear();
        m_workClock.start();
        m_lineClock.start();
        m_statusTicker.start();
        emit busyChanged(true);
        return;
    }
    m_statusTicker.stop();
    m_done = 0;
    m_total = 0;
    m_cancelling = false;
    emit busyChanged(false);
    emit statusChanged(QString());
    // The held edits, in their order; one that starts new work holds the
    // rest again.
    const QList<std::function<void()>> held = std::exchange(m_held, {});
    for (const auto& edit : held) edit();
}

QString LineRunner::statusText() const {
    if (!isBusy()) return QString();
    QString text;
    if (m_cancelling)
        text = tr("中止しています…");
    else if (m_total > 1)
        text = linesDoneText(m_done, m_total);
    else
        text =
            tr("計算中: %1 秒 (Escで中止)").arg(double(m_lineClock.elapsed()) / 1000.0, 0, 'f', 1);
    if (!m_held.isEmpty()) text += heldEditsText();
    return text;
}

QString LineRunner::linesDoneText(int done, int total) {
    return tr("計算中: %1 / %2 行 (Escで中止)").arg(done).arg(total);
}

QString LineRunner::heldEditsText() {
    return tr(" — 入力は計算が終わってから反映します");
}

QString LineRunner::widestStatusText() {
    return linesDoneText(99999, 99999) + heldEditsText();
}

void LineRunner::hold(std::function<void()> edit) {
    m_held.append(std::move(edit));
    emit statusChanged(statusText());
}

void LineRunner::cancel() {
    if (!isBusy() || m_cancelling) return;
    m_cancelling = true;
    m_jobAtCancel = m_inFlight.empty() ? 0 : m_inFlight.front().job;
    m_evaluator->cancel();
    emit statusChanged(statusText());
}

void program_edit(QTextCursor& cursor, const std::function<void()>& edit) {
    cursor.beginEditBlock();
    edit();
    cursor.endEditBlock();
    // What the program inserts is not the user's edit: undo must not take
    // it away, so the undo history ends here.
    cursor.document()->clearUndoRedoStacks();
}

void LineRunner::undoableEdit(QTextCursor& cursor, const std::function<void()>& edit) {
    if (m_undo == Undo::Never) {
        program_edit(cursor, edit);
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

void LineRunner::startWorkerAt(const QTextBlock& first) {
    if (!m_console.replacesResults()) return;
    if (first.isValid()) m_walk = worksheet::walk_to(first, m_console.precision());
    m_unsent.clear();
    m_evaluator->withEvaluator([values = worksheet::values_before(*document(), first)](
                                   evaluator& calc) { calc.restore_variables(values); });
}

// Whether the walk evaluates the line again (see the top of the file), or
// passes it with its recorded changes or, when it is stale, marked.
bool LineRunner::evaluatesAgain(const QTextBlock& line, bool first) {
    const bool again = m_reach == Reach::All || (first && m_reach == Reach::Line) ||
                       (m_console.autoRecalculates() && m_walk->wantsEvaluation(line));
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
    if (m_reach == Reach::Line && (!m_console.autoRecalculates() || !m_walk->hasMarks()))
        m_feedAtEnd = true;
    return false;
}

void LineRunner::sendUnsent() {
    if (m_unsent.isEmpty()) return;
    std::vector<variable_record> values(m_unsent.cbegin(), m_unsent.cend());
    m_unsent.clear();
    m_evaluator->withEvaluator(
        [values = std::move(values)](evaluator& calc) { calc.assign_variables(values); });
}

void LineRunner::markRunning() {
    const QTextBlock below = m_head.block().next();
    if (m_console.replacesResults() && below.isValid() && is_output(below))
        m_console.markRunning(below);
}
