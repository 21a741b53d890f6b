// The console's keys: Enter evaluates, F9 recalculates, Esc stops or
// closes, and in the worksheet no key changes a result or error line.
// While work is under way, typing within an input line goes in at once;
// keys that start work or change lines wait for the work to end.
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTimer>

#include <memory>

#include "ui/calc_view.h"
#include "ui/output_lines.h"

namespace {

// The input line that an output line belongs to: the nearest above.
QTextBlock owner_of(QTextBlock line) {
    while (is_output(line) && line.previous().isValid()) line = line.previous();
    return line;
}

// Ctrl+Y and Ctrl+Shift+Z, whatever the platform's own redo key.
bool isRedo(const QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Y && mods == Qt::ControlModifier) ||
           (event->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier)) ||
           event->matches(QKeySequence::Redo);
}

bool types_text(const QKeyEvent* event) {
    const QString text = event->text();
    return !text.isEmpty() && text.front().isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

}   // namespace

void CalcView::keyPressEvent(QKeyEvent* event) {
    // Moving by rows needs the layout, which an open edit block holds back.
    m_runs.closeBatch();
    if (m_keyFilter && m_keyFilter(event)) return;
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->matches(QKeySequence::Copy) && !textCursor().hasSelection()) {
        copyValue();
        return;
    }
    if (isBusy()) {
        if (key == Qt::Key_Escape) {
            cancel();
        } else if (m_runs.holdsEdits() || (holdsBack(event) && !editsWithinALine(event))) {
            // Once one key waits, the rest wait behind it, in order.
            std::shared_ptr<QKeyEvent> copy(event->clone());
            m_runs.hold([this, copy] { keyPressEvent(copy.get()); });
        } else if (!holdsBack(event)) {
            QPlainTextEdit::keyPressEvent(event);   // moving, selecting
        } else if (guardOutput(event)) {
            m_runs.typeAtCaret([&] { QPlainTextEdit::keyPressEvent(event); });   // in a line
        }
        return;
    }
    if (holdsBack(event) && !guardOutput(event)) return;
    const bool enters = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F9;
    if (m_replaceResults && holdsBack(event) && !enters) noteEdit();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Ctrl+Enter breaks the line without evaluating it; the new line is
        // the user's.
        if (mods & Qt::ControlModifier)
            textCursor().insertBlock(line_format(LineKind::Input));
        else
            evaluateCurrentLine();
        return;
    }
    if (key == Qt::Key_F9 && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
        if (mods == Qt::ShiftModifier)
            recalculateFromCaret();
        else
            recalculate();
        return;
    }
    if (key == Qt::Key_Escape) {
        emit closeRequested();
        return;
    }
    if ((key == Qt::Key_Backspace && mods == Qt::AltModifier) ||
        event->matches(QKeySequence::Undo)) {
        undoStep();
        return;
    }
    if (isRedo(event)) {
        redoStep();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        cutLines();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Whether a key would change the text (or start work) and so waits while
// the view is busy. Keys that move, select or copy go through.
bool CalcView::holdsBack(const QKeyEvent* event) const {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_F9:
        return true;
    default:
        break;
    }
    for (QKeySequence::StandardKey edit :
         {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo})
        if (event->matches(edit)) return true;
    if (isRedo(event)) return true;
    return types_text(event);
}

// Typing, Backspace and Delete that stay inside one line: what goes in at
// once while work is under way, since no line comes or goes.
bool CalcView::editsWithinALine(const QKeyEvent* event) const {
    const QTextCursor caret = textCursor();
    if (caret.hasSelection() && document()->findBlock(caret.selectionStart()) !=
                                    document()->findBlock(caret.selectionEnd()))
        return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Backspace:
        return caret.hasSelection() || !caret.atBlockStart();
    case Qt::Key_Delete:
        return caret.hasSelection() || !caret.atBlockEnd();
    case Qt::Key_Tab:
        return true;
    default:
        return types_text(event);
    }
}

QTextCursor CalcView::wholeLines(QTextCursor cursor) const {
    int start = cursor.selectionStart();
    int end = cursor.selectionEnd();
    const QTextBlock first = document()->findBlock(start);
    const QTextBlock last = document()->findBlock(end);
    if (is_output(last)) end = end_of(end_of_output(last));
    // A whole input line goes with its output.
    if (!is_output(last) && start <= last.position() && end == end_of(last))
        end = end_of(end_of_output(last));
    // A result goes only with its line: a selection that starts inside one
    // starts at the line after the output.
    if (is_output(first)) {
        const QTextBlock after = end_of_output(first).next();
        start = after.isValid() ? std::min(end, after.position()) : end;
    }
    // Whole lines go with the line break before them.
    const QTextBlock from = document()->findBlock(start);
    if (start == from.position() && end == end_of(document()->findBlock(end)) && start > 0 &&
        start < end)
        --start;
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return cursor;
}

// Answers false when the key has been dealt with here.
bool CalcView::guardOutput(QKeyEvent* event) {
    // Undo, redo and recalculation change no line at the caret.
    if (!m_replaceResults || isRedo(event) || event->matches(QKeySequence::Undo) ||
        event->key() == Qt::Key_F9)
        return true;
    QTextCursor caret = textCursor();
    const int key = event->key();
    const bool paste = event->matches(QKeySequence::Paste);
    const QTextBlock from = document()->findBlock(caret.selectionStart());
    const QTextBlock to = document()->findBlock(caret.selectionEnd());
    // A selection within an input line is edited as any text.
    const bool removes = key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Tab ||
                         types_text(event) || event->matches(QKeySequence::Cut);
    if (caret.hasSelection() && removes && (from != to || is_output(from))) {
        const QTextCursor widened = wholeLines(caret);
        if (event->matches(QKeySequence::Cut)) {
            setTextCursor(widened);
            return true;   // cut() takes the widened selection
        }
        QTextCursor removal = widened;
        removal.removeSelectedText();
        setTextCursor(removal);
        if (!types_text(event)) return false;
        caret = textCursor();
    }
    const QTextBlock line = caret.block();
    if (is_output(line)) {
        if (paste) {
            emit notice(tr("結果の行には貼り付けられません。入力行に貼り付けてください"));
            return false;
        }
        // Enter evaluates the result's line (evaluateCurrentLine).
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            !(event->modifiers() & Qt::ControlModifier))
            return true;
        // Anything else goes to the end of the result's input line: typed
        // text is typed there, other keys only move the caret.
        caret.setPosition(end_of(owner_of(line)));
        setTextCursor(caret);
        return types_text(event) || key == Qt::Key_Tab;
    }
    if (key == Qt::Key_Backspace && caret.atBlockStart() && !caret.hasSelection() &&
        is_output(line.previous())) {
        if (line.text().isEmpty()) {
            // An empty line below a result goes without touching the result.
            QTextCursor removal(document());
            removal.setPosition(end_of(line.previous()));
            removal.setPosition(end_of(line), QTextCursor::KeepAnchor);
            removal.removeSelectedText();
        } else {
            caret.setPosition(end_of(owner_of(line.previous())));
            setTextCursor(caret);
        }
        return false;
    }
    // Delete at the end of a line would join its result to it.
    if (key == Qt::Key_Delete && caret.atBlockEnd() && !caret.hasSelection() &&
        is_output(line.next()))
        return false;
    // Two input lines joined: the result of the lower one comes below the
    // joined line, whose record, of a line that printed nothing, cannot
    // vouch for it. The record goes in the same edit.
    QTextBlock upper;
    if (!caret.hasSelection() && key == Qt::Key_Backspace && caret.atBlockStart())
        upper = line.previous();
    else if (!caret.hasSelection() && key == Qt::Key_Delete && caret.atBlockEnd())
        upper = line;
    if (upper.isValid() && upper.next().isValid() && is_output(upper.next().next())) {
        QTextCursor join(document());
        join.setPosition(end_of(upper));
        join.setPosition(upper.next().position(), QTextCursor::KeepAnchor);
        join.beginEditBlock();
        join.removeSelectedText();
        worksheet::set_record(join, std::nullopt);
        join.endEditBlock();
        setTextCursor(join);
        return false;
    }
    return true;
}

void CalcView::inputMethodEvent(QInputMethodEvent* event) {
    // Composed text goes into an input line, as typed text does.
    if (m_replaceResults && is_output(textCursor().block())) {
        QTextCursor caret = textCursor();
        caret.setPosition(end_of(owner_of(caret.block())));
        setTextCursor(caret);
    }
    if (event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    m_runs.closeBatch();
    m_runs.typeAtCaret([&] { QPlainTextEdit::inputMethodEvent(event); });
}

void CalcView::undoStep() {
    if (isBusy()) {
        m_runs.hold([this] { undoStep(); });
        return;
    }
    m_editedLine = -1;
    undo();
    refreshNow();
    recalculateDependents();
}

void CalcView::redoStep() {
    if (isBusy()) {
        m_runs.hold([this] { redoStep(); });
        return;
    }
    m_editedLine = -1;
    redo();
    refreshNow();
    recalculateDependents();
}

// Notes where the user's edits of a line began, so that Enter can make
// them one undo step with the line's new result: the first edit of a line
// whose result is up to date starts the count, an edit of another line
// ends it.
void CalcView::noteEdit() {
    const QTextBlock line = textCursor().block();
    if (line.blockNumber() == m_editedLine) return;
    const LineRecord* kept = worksheet::record(line);
    const bool clean = kept != nullptr && kept->text == line.text();
    m_editedLine = clean ? line.blockNumber() : -1;
    m_undoStepsBeforeEdit = document()->availableUndoSteps();
}

// The typing on the entered line goes into the Enter's undo step, so that
// undoing the Enter brings back the line as it was evaluated, with its
// result. When only this line was edited since its result was up to date,
// that typing is undone (checked to lead back to the evaluated text with
// every other line unchanged); else the line is set back to its evaluated
// text as a step of its own, one undo further back than the Enter. Either
// way the new text then goes in again as one edit that the result joins.
bool CalcView::takeTypingIntoEnter(QTextBlock& line) {
    const int number = line.blockNumber();
    const int steps = document()->availableUndoSteps() - m_undoStepsBeforeEdit;
    const bool edited = number == m_editedLine && steps > 0;
    m_editedLine = -1;
    const LineRecord* kept = worksheet::record(line);
    if (kept == nullptr || kept->text == line.text()) return false;
    const QString typed = line.text();
    const QString before = kept->text;
    const auto lineNow = [&] { return document()->findBlockByNumber(number); };
    const auto undoTyping = [&] {
        const QString others = document()->toPlainText().remove(line.position(), typed.size());
        int undone = 0;
        while (undone < steps && document()->isUndoAvailable() && lineNow().text() != before) {
            document()->undo();
            ++undone;
        }
        const QTextBlock now = lineNow();
        if (now.text() == before &&
            document()->toPlainText().remove(now.position(), before.size()) == others)
            return true;
        for (int i = 0; i < undone; ++i) document()->redo();
        return false;
    };
    const auto retype = [&](const QString& text) {
        QTextCursor cursor(lineNow());
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.beginEditBlock();
        cursor.insertText(text);
        cursor.endEditBlock();
    };
    if (!edited || !undoTyping()) retype(before);
    retype(typed);
    line = lineNow();
    setTextCursor(QTextCursor(line));
    return true;
}

void CalcView::evaluateCurrentLine() {
    if (isBusy()) {
        m_runs.hold([this] { evaluateCurrentLine(); });
        return;
    }
    QTextBlock line = document()->findBlock(textCursor().selectionStart());
    // On a result, the worksheet evaluates the result's line.
    if (m_replaceResults) line = owner_of(line);
    // The result joins the undo step of the line's typing, or of the line
    // break that the last line gets.
    bool joinsPreviousStep = m_replaceResults && takeTypingIntoEnter(line);
    QTextCursor cursor = textCursor();

    // The caret goes to the start of the next line after the line's output,
    // never to the start of a result; the last line gets a line break first.
    cursor.clearSelection();
    const QTextBlock next = end_of_output(line).next();
    if (next.isValid()) {
        cursor.setPosition(next.position());
    } else {
        cursor.movePosition(QTextCursor::End);
        const auto lineBreak = [&] {
            cursor.insertBlock(line_format(LineKind::Input), QTextCharFormat());
        };
        if (m_replaceResults) {
            if (joinsPreviousStep)
                cursor.joinPreviousEditBlock();
            else
                cursor.beginEditBlock();
            lineBreak();
            cursor.endEditBlock();
            joinsPreviousStep = true;
        } else {
            program_edit(cursor, lineBreak);
        }
    }
    setTextCursor(cursor);
    ensureCursorVisible();

    m_runs.evaluateLine(line, joinsPreviousStep);
}
