#include "ui/calc_view.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextBlock>

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

#include "language/language.h"
#include "ui/evaluation_thread.h"
#include "ui/message.h"
#include "ui/output_lines.h"
#include "ui/settings.h"

namespace {

// Lines handed to the worker ahead of the one whose result is awaited:
// enough to keep it busy, few enough that their answers are applied in a
// moment and that Esc drops little work.
constexpr std::size_t LOOK_AHEAD = 64;
// Lines of a cancelled paste put in at one go.
constexpr qsizetype REST_SLICE_LINES = 2000;
// How long the results of a paste gather before they are shown: a frame.
constexpr int BATCH_MS = 16;

// A number as the console shows it: a sign that no operand precedes, digits
// with "'" group marks, a point, an exponent.
const QRegularExpression& number_pattern() {
    static const QRegularExpression pattern(QStringLiteral(
        R"((?:(?<![\w.')])[-+])?(?<![\w.'])(?:\d[\d']*(?:\.\d*)?|\.\d+)(?:[eE][-+]?\d+)?)"));
    return pattern;
}

// Where a matched number starts: its sign is the minus of a subtraction, not
// part of the number, when an operand stands before it across spaces
// ("3 - 4" selects 4; "2 * -4" and "-4" select -4).
qsizetype number_start(const QString& text, const QRegularExpressionMatch& number) {
    qsizetype start = number.capturedStart();
    if (text[start] != u'-' && text[start] != u'+') return start;
    qsizetype before = start - 1;
    while (before >= 0 && text[before].isSpace()) --before;
    if (before < 0) return start;
    const QChar c = text[before];
    const bool operand = c.isLetterOrNumber() || c == u'_' || c == u')' || c == u'.' || c == u'\'';
    return operand ? start + 1 : start;
}

// The font dialog offers neither effects (underline, strike-out) nor the
// choice of a writing system: the console shows plain text in any script.
void hide_font_extras(QFontDialog& dialog) {
    // The sample shared its row with the effects; keep it readable alone.
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>()) {
        if (!box->findChildren<QCheckBox*>().isEmpty())
            box->hide();
        else
            box->setMinimumHeight(box->fontMetrics().height() * 5);
    }
    for (QComboBox* combo : dialog.findChildren<QComboBox*>()) {
        combo->hide();
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->buddy() == combo) label->hide();
        }
    }
}

// The position at the end of a line's text. Cursors that follow a run are
// placed with setPosition(), never movePosition(): movePosition() lays the
// line out, setPosition() only outside an edit block, and a paste, whose
// edits are batched, would otherwise keep a layout of a few hundred bytes
// for every line.
int end_of(const QTextBlock& line) {
    return line.position() + line.length() - 1;
}

}   // namespace

CalcView::CalcView(QWidget* parent)
    : QPlainTextEdit(parent),
      m_evaluator(new EvaluationThread(this)),
      m_precision(evaluator::default_digits),
      m_replaceResults(settings::read_bool(settings::key::replace_results)) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Words wrap whole; a word longer than a row (a long number most often)
    // fills every row it takes. Qt's line breaking (UAX #14) finds no break
    // inside a number but one after a single digit and point at the start
    // of a line: "0.333…" longer than a row starts its digits on the next.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Dropped text would bypass the line-by-line paste.
    setAcceptDrops(false);
    setFont(settings::read_font());
    // What a screen reader says of the console. Qt reports each change of
    // the text to it, the results and error lines the program inserts too.
    setAccessibleName(tr("コンソール"));
    setAccessibleDescription(tr("式を入力し Enter で計算します。結果は次の行に入ります。"));

    m_evaluator->setPrecision(m_precision);
    connect(m_evaluator, &EvaluationThread::evaluated, this, &CalcView::takeResult);
    m_statusTicker.setInterval(100);
    // Work that ends within a quarter of a second shows no status at all.
    connect(&m_statusTicker, &QTimer::timeout, this, [this] {
        if (m_workClock.elapsed() >= 250) emit statusChanged(statusText());
    });
}

CalcView::~CalcView() {
    // Before the widget goes: the thread stops its line and ends.
    delete m_evaluator;
}

void CalcView::setPrecision(int digits) {
    m_precision = digits;
    m_evaluator->setPrecision(digits);
}

void CalcView::contextMenuEvent(QContextMenuEvent* event) {
    // Qt's own menu, with the Edit menu's words for the commands both have,
    // so that each command has one name.
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    const struct {
        const char* name;   // Qt's object name for the action
        const char* text;
    } same_as_edit_menu[] = {
        {"edit-undo", QT_TRANSLATE_NOOP("MainFrame", "元に戻す(&U)\tCtrl+Z")},
        {"edit-cut", QT_TRANSLATE_NOOP("MainFrame", "切り取り(&T)\tCtrl+X")},
        {"edit-copy", QT_TRANSLATE_NOOP("MainFrame", "コピー(&C)\tCtrl+C")},
        {"edit-paste", QT_TRANSLATE_NOOP("MainFrame", "貼り付け(&P)\tCtrl+V")},
        {"select-all", QT_TRANSLATE_NOOP("MainFrame", "全て選択(&A)\tCtrl+A")},
    };
    for (QAction* action : menu->actions()) {
        for (const auto& item : same_as_edit_menu)
            if (action->objectName() == QLatin1String(item.name))
                action->setText(QCoreApplication::translate("MainFrame", item.text));
    }
    menu->exec(event->globalPos());
}

void CalcView::paintEvent(QPaintEvent* event) {
    colourVisibleLines();
    QPlainTextEdit::paintEvent(event);
}

// The lines that paintEvent() draws: from the first visible one down to
// the bottom of the viewport.
void CalcView::colourVisibleLines() {
    const QPalette& palette = QGuiApplication::palette();
    const qreal bottom = viewport()->rect().height();
    qreal top = contentOffset().y();
    for (QTextBlock line = firstVisibleBlock(); line.isValid() && top <= bottom;
         line = line.next()) {
        if (!line.isVisible()) continue;
        colour_line(line, palette,
                    m_inputFormats && !is_output(line) ? m_inputFormats(line)
                                                       : QList<QTextLayout::FormatRange>());
        top += blockBoundingRect(line).height();
    }
}

void CalcView::keyPressEvent(QKeyEvent* event) {
    // Moving by rows needs the layout, which an open edit block holds back.
    closeBatch();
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
        } else if (!m_held.isEmpty() || holdsBack(event)) {
            // Once one key waits, the rest wait behind it, in order.
            std::shared_ptr<QKeyEvent> copy(event->clone());
            hold([this, copy] { keyPressEvent(copy.get()); });
        } else {
            QPlainTextEdit::keyPressEvent(event);   // moving, selecting, copying
        }
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Ctrl+Enter breaks the line without evaluating it; the new line is
        // the user's, even when it was split from a result.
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
    if (key == Qt::Key_Backspace && mods == Qt::AltModifier) {
        undo();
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
    // Typed characters; Ctrl or Meta with a letter is a command instead.
    const QString text = event->text();
    return !text.isEmpty() && text.front().isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

void CalcView::evaluateCurrentLine() {
    if (isBusy()) {
        hold([this] { evaluateCurrentLine(); });
        return;
    }
    QTextCursor cursor = textCursor();
    const QTextBlock line = document()->findBlock(cursor.selectionStart());

    // The caret goes to the start of the next line after the line's output,
    // never to the start of a result; the last line gets a line break first.
    cursor.clearSelection();
    const QTextBlock next = end_of_output(line).next();
    if (next.isValid()) {
        cursor.setPosition(next.position());
    } else {
        cursor.movePosition(QTextCursor::End);
        programEdit(cursor,
                    [&] { cursor.insertBlock(line_format(LineKind::Input), QTextCharFormat()); });
    }
    setTextCursor(cursor);
    ensureCursorVisible();

    startRun(Source::Document, line, 1, Undo::Replacements);
}

void CalcView::recalculate() {
    if (isBusy()) {
        hold([this] { recalculate(); });
        return;
    }
    recalculateFrom(document()->firstBlock(), true);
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
    int lines = 0;
    for (QTextBlock line = first; line.isValid(); line = next_input_line(line)) ++lines;
    if (clearVariables) m_evaluator->clearVariables();
    if (lines > 0) startRun(Source::Document, first, lines, Undo::Everything);
}

void CalcView::startRun(Source source, const QTextBlock& first, int lines, Undo undo) {
    m_source = source;
    m_undo = undo;
    m_undoStarted = false;
    m_head = QTextCursor(first);
    m_head.setKeepPositionOnInsert(true);
    m_headPlaced = true;
    m_feed = source == Source::Document ? QTextCursor(first) : QTextCursor();
    m_feedLeft = source == Source::Document ? lines : 0;
    m_total = lines;
    m_done = 0;
    m_caretFollowsPaste = source == Source::Paste;
    // Nothing of a paste can be undone: keeping no history spares a command
    // per edit and clearing it line by line.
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
            if (m_feedLeft == 0 || m_cancelling) return;
            const QTextBlock line = m_feed.block();
            text = line.text();
            --m_feedLeft;
            const QTextBlock next = next_input_line(line);
            m_feed = QTextCursor(next.isValid() ? next : line);
            m_inFlight.push_back({m_evaluator->submit(text), QString()});
            continue;
        }
        // After a cancel the rest of a paste goes in as text (insertRest).
        if (m_paste.atEnd() || m_cancelling) return;
        text = m_paste.takeLine();
        m_inFlight.push_back({m_evaluator->submit(text), std::move(text)});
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
    programEdit(cursor, [&] {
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
        m_head.setPosition(next_input_line(m_head.block()).position());
        return;
    }
    // A caret at the insertion point moves along with the inserted line.
    QTextCursor cursor(document());
    cursor.setPosition(end_of(end_of_output(m_head.block())));
    Line& line = m_inFlight.front();
    programEdit(cursor, [&] {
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
        applyOutput(m_head.block(), output, isError);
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
// would lay out most lines of a paste. Only a paste, whose edits keep no
// undo history, is batched.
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
void CalcView::applyOutput(const QTextBlock& line, const QString& output, bool isError) {
    const QTextBlock below = line.next();
    const QTextBlockFormat format = line_format(isError ? LineKind::Error : LineKind::Result);
    QTextCursor cursor(line);
    if (m_replaceResults && below.isValid() && is_output(below)) {
        if (output.isEmpty()) {
            cursor.setPosition(end_of(line));
            cursor.setPosition(end_of(below), QTextCursor::KeepAnchor);
            undoableEdit(cursor, [&] { cursor.removeSelectedText(); });
            return;
        }
        cursor.setPosition(below.position());
        cursor.setPosition(end_of(below), QTextCursor::KeepAnchor);
        undoableEdit(cursor, [&] {
            cursor.insertText(output);
            cursor.setBlockFormat(format);
        });
        return;
    }
    if (output.isEmpty()) return;
    cursor.setPosition(end_of(line));
    const auto insert = [&] {
        cursor.insertBlock(format, QTextCharFormat());
        cursor.insertText(output);
    };
    if (m_undo == Undo::Everything)
        undoableEdit(cursor, insert);
    else
        programEdit(cursor, insert);
}

void CalcView::finishRun() {
    closeBatch();
    // A paste kept no undo history (see startRun).
    if (m_undo == Undo::Never) document()->setUndoRedoEnabled(true);
    if (m_source == Source::Paste) {
        const bool follow = caretFollowsPaste();
        // The caret goes where Enter on the last line would have put it, or
        // after the text that followed the last line break.
        QTextCursor cursor(document());
        cursor.setPosition(end_of(end_of_output(m_head.block())));
        const QString tail = m_paste.tail();
        if (!tail.isEmpty() || !cursor.block().next().isValid()) {
            programEdit(cursor, [&] {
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
    m_head = QTextCursor();
    m_feed = QTextCursor();
    setBusy(false);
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

void CalcView::setBusy(bool busy) {
    if (busy == m_busy) return;
    m_busy = busy;
    if (busy) {
        // Selecting, copying and scrolling stay; editing waits.
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_workClock.start();
        m_lineClock.start();
        m_statusTicker.start();
        emit busyChanged(true);
        return;
    }
    setReadOnly(false);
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

QString CalcView::statusText() const {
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

QString CalcView::linesDoneText(int done, int total) {
    return tr("計算中: %1 / %2 行 (Escで中止)").arg(done).arg(total);
}

QString CalcView::heldEditsText() {
    return tr(" — 入力は計算が終わってから反映します");
}

QString CalcView::widestStatusText() {
    return linesDoneText(99999, 99999) + heldEditsText();
}

void CalcView::hold(std::function<void()> edit) {
    m_held.append(std::move(edit));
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
    if (m_undo == Undo::Everything && m_undoStarted)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    m_undoStarted = true;
    edit();
    cursor.endEditBlock();
}

void CalcView::pasteText(const QString& text) {
    if (isBusy()) {
        hold([this, text] { pasteText(text); });
        return;
    }
    PastedText paste(text);
    QTextCursor cursor = textCursor();
    if (!paste.hasLineBreak()) {   // no line to evaluate: an ordinary insertion
        programEdit(cursor, [&] { cursor.insertText(text); });
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    // The text that followed the caret is never joined to a pasted line: it
    // keeps a line of its own below them. The first pasted line joins the
    // text before the caret and goes in at once; the others go in one by
    // one as the run reaches them.
    programEdit(cursor, [&] {
        cursor.removeSelectedText();
        if (!cursor.atBlockEnd()) {
            const int caret = cursor.position();
            cursor.insertBlock(line_format(LineKind::Input), QTextCharFormat());
            cursor.setPosition(caret);
        }
    });
    const QTextBlock first = cursor.block();
    const QString prefix = first.text();
    m_paste = std::move(paste);
    const int lines = static_cast<int>(std::min<qsizetype>(m_paste.lineCount(), INT_MAX));
    // The first line is evaluated with the text before it; feed() adds that.
    const QString firstLine = m_paste.takeLine();
    programEdit(cursor, [&] { cursor.insertText(firstLine); });
    setTextCursor(cursor);
    ensureCursorVisible();
    m_inFlight.push_back({m_evaluator->submit(prefix + firstLine), QString()});
    startRun(Source::Paste, first, lines, Undo::Never);
}

QString CalcView::valueAtCaret() const {
    QTextBlock line = textCursor().block();
    if (!is_output(line)) line = line.next();
    if (!line.isValid() || line_kind(line) != LineKind::Result) return QString();
    return line.text().trimmed().remove(u'\'');
}

void CalcView::copyValue() {
    const QString value = valueAtCaret();
    if (!value.isEmpty()) QGuiApplication::clipboard()->setText(value);
}

// A double-click on a number selects all of it, where a word would stop at
// a group mark, a point or an exponent.
void CalcView::mouseDoubleClickEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    const QTextCursor at = cursorForPosition(event->position().toPoint());
    const QTextBlock line = at.block();
    const int column = at.positionInBlock();
    QRegularExpressionMatchIterator numbers = number_pattern().globalMatch(line.text());
    while (numbers.hasNext()) {
        const QRegularExpressionMatch number = numbers.next();
        if (column < number.capturedStart() || column > number.capturedEnd()) continue;
        QTextCursor selection(line);
        selection.setPosition(line.position() + int(number_start(line.text(), number)));
        selection.setPosition(line.position() + int(number.capturedEnd()), QTextCursor::KeepAnchor);
        setTextCursor(selection);
        return;
    }
}

void CalcView::pasteClipboard() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data != nullptr) insertFromMimeData(data);
}

void CalcView::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText()) return;
    const QString text = source->text();
    if (!text.isEmpty()) pasteText(text);
}

void CalcView::chooseFont() {
    QFontDialog dialog(font(), this);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    hide_font_extras(dialog);
    if (dialog.exec() != QDialog::Accepted) return;
    QFont chosen = dialog.selectedFont();
    chosen.setUnderline(false);
    chosen.setStrikeOut(false);
    setFont(chosen);
    settings::write_font(chosen);
}
