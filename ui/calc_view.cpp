#include "calc_view.h"

#include <QGuiApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QLabel>
#include <QMimeData>
#include <QTextBlock>

#include <memory>
#include <utility>

#include "evaluation_thread.h"
#include "lfloat.h"
#include "message.h"
#include "output_lines.h"
#include "settings.h"

namespace {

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
            if (label->buddy() == combo)
                label->hide();
        }
    }
}

}  // namespace

CalcView::CalcView(QWidget* parent)
    : QPlainTextEdit(parent), m_evaluator(new EvaluationThread(this)),
      m_precision(LF_DEFAULT_DIGITS) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Anywhere, so that a long number fills every row it takes and never
    // breaks after "0.", where its digits would read as a second number.
    setWordWrapMode(QTextOption::WrapAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Dropped text would bypass the line-by-line paste.
    setAcceptDrops(false);
    setFont(settings::read_font());
    new OutputHighlighter(document());

    m_evaluator->setPrecision(m_precision);
    connect(m_evaluator, &EvaluationThread::evaluated, this, &CalcView::takeResult);
    m_statusTicker.setInterval(100);
    // Work that ends within a quarter of a second shows no status at all.
    connect(&m_statusTicker, &QTimer::timeout, this, [this] {
        if (m_workClock.elapsed() >= 250)
            emit statusChanged(statusText());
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

void CalcView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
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
        return true;
    default:
        break;
    }
    for (QKeySequence::StandardKey edit : {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo,
                                           QKeySequence::Redo})
        if (event->matches(edit))
            return true;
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

    // The caret goes to the start of the next line; the last line gets a
    // line break first.
    cursor.clearSelection();
    const QTextBlock next = line.next();
    if (next.isValid()) {
        cursor.setPosition(next.position());
    } else {
        cursor.movePosition(QTextCursor::End);
        programEdit(cursor, [&] { cursor.insertBlock(line_format(LineKind::Input), QTextCharFormat()); });
    }
    setTextCursor(cursor);
    ensureCursorVisible();

    m_queue.append(QTextCursor(line));
    ++m_total;
    evaluateNext();
}

void CalcView::evaluateNext() {
    if (m_queue.isEmpty()) {
        setBusy(false);
        return;
    }
    m_running = m_queue.takeFirst();
    m_job = m_evaluator->submit(m_running.block().text());
    m_lineClock.start();
    setBusy(true);
}

void CalcView::takeResult(quint64 job, const QString& output, bool isError, const QString& failure) {
    if (job != m_job)
        return;
    // Follow the caret only if it is in sight: a user who scrolled away
    // stays where they are.
    const bool follow = viewport()->rect().intersects(cursorRect());
    if (!output.isEmpty())
        insertOutputLine(m_running.block(), output, isError);
    if (follow)
        ensureCursorVisible();
    ++m_done;
    m_job = 0;
    if (!failure.isEmpty()) {
        m_queue.clear();
        setBusy(false);
        show_message(this, failure);
        return;
    }
    evaluateNext();
}

void CalcView::insertOutputLine(const QTextBlock& line, const QString& output, bool isError) {
    QTextCursor cursor(line);
    cursor.movePosition(QTextCursor::EndOfBlock);
    programEdit(cursor, [&] {
        cursor.insertBlock(line_format(isError ? LineKind::Error : LineKind::Result), QTextCharFormat());
        cursor.insertText(output);
    });
}

void CalcView::cancel() {
    if (!isBusy())
        return;
    m_cancelling = true;
    m_queue.clear();
    m_evaluator->cancel();
    emit statusChanged(statusText());
}

void CalcView::setBusy(bool busy) {
    if (busy == m_statusTicker.isActive())
        return;
    if (busy) {
        // Selecting, copying and scrolling stay; editing waits.
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_workClock.start();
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
    for (const auto& edit : held)
        edit();
}

QString CalcView::statusText() const {
    if (!isBusy())
        return QString();
    QString text;
    if (m_cancelling)
        text = tr("中止しています…");
    else if (m_total > 1)
        text = tr("計算中: %1 / %2 行 (Escで中止)").arg(m_done).arg(m_total);
    else
        text = tr("計算中: %1 秒 (Escで中止)")
                   .arg(double(m_lineClock.elapsed()) / 1000.0, 0, 'f', 1);
    if (!m_held.isEmpty())
        text += tr(" — 入力は計算が終わってから反映します");
    return text;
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

void CalcView::pasteText(const QString& text) {
    if (isBusy()) {
        hold([this, text] { pasteText(text); });
        return;
    }
    QStringList segments;
    for (qsizetype start = 0;;) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        segments.append(text.mid(start, end - start));
        if (end == text.size())
            break;
        const bool crlf = text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n';
        start = end + (crlf ? 2 : 1);
    }

    QTextCursor cursor = textCursor();
    if (segments.size() == 1) {   // no line to evaluate: an ordinary insertion
        programEdit(cursor, [&] { cursor.insertText(text); });
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    int first = 0;
    programEdit(cursor, [&] {
        cursor.removeSelectedText();
        first = cursor.block().blockNumber();
        const bool textAfterCaret = !cursor.atBlockEnd();
        cursor.insertText(segments.front());
        for (qsizetype i = 1; i < segments.size(); ++i) {
            cursor.insertBlock(line_format(LineKind::Input), QTextCharFormat());
            cursor.insertText(segments[i]);
        }
        // The text that followed the caret is never joined to a pasted line.
        if (textAfterCaret && !segments.back().isEmpty()) {
            const int caret = cursor.position();
            cursor.insertBlock(line_format(LineKind::Input), QTextCharFormat());
            cursor.setPosition(caret);
        }
    });
    setTextCursor(cursor);
    ensureCursorVisible();

    // Every pasted line but the last, which stays on the input line.
    QTextBlock line = document()->findBlockByNumber(first);
    for (qsizetype i = 1; i < segments.size(); ++i, line = line.next())
        m_queue.append(QTextCursor(line));
    m_total += static_cast<int>(segments.size() - 1);
    evaluateNext();
}

void CalcView::pasteClipboard() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data != nullptr)
        insertFromMimeData(data);
}

void CalcView::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText())
        return;
    const QString text = source->text();
    if (!text.isEmpty())
        pasteText(text);
}

void CalcView::chooseFont() {
    QFontDialog dialog(font(), this);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    hide_font_extras(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QFont chosen = dialog.selectedFont();
    chosen.setUnderline(false);
    chosen.setStrikeOut(false);
    setFont(chosen);
    settings::write_font(chosen);
}
