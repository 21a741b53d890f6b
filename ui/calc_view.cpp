#include "calc_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QTextBlock>

#include <new>
#include <string_view>

#include "message.h"
#include "settings.h"

namespace {

// Shows the wait cursor while an evaluation or a paste runs.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The first bytes of a line's UTF-8 text, at most `limit` of them, cut
// before a character that would not fit whole.
QByteArray cut_to_limit(QByteArray bytes, qsizetype limit) {
    if (bytes.size() <= limit)
        return bytes;
    qsizetype cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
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
            if (label->buddy() == combo)
                label->hide();
        }
    }
}

}  // namespace

CalcView::CalcView(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Dropped text would bypass the line-by-line paste.
    setAcceptDrops(false);
    setFont(settings::read_font());
}

void CalcView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Ctrl+Enter breaks the line without evaluating it.
        if (mods & Qt::ControlModifier)
            textCursor().insertBlock();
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

void CalcView::evaluateCurrentLine() {
    QTextCursor cursor = textCursor();
    const QTextBlock line = document()->findBlock(cursor.selectionStart());

    const QByteArray bytes = line.text().toUtf8();

    // The caret goes to the start of the next line; the last line gets a
    // line break first. A line cut at the byte limit stays whole.
    cursor.clearSelection();
    const QTextBlock next = line.next();
    if (next.isValid()) {
        cursor.setPosition(next.position());
    } else {
        cursor.movePosition(QTextCursor::End);
        insertProgramText(cursor, QStringLiteral("\n"));
    }
    setTextCursor(cursor);
    ensureCursorVisible();

    line_result result;
    if (!runEvaluator(bytes, result))
        return;
    if (!result.text.empty()) {
        insertProgramText(cursor, QString::fromStdString(result.text) + QLatin1Char('\n'));
        setTextCursor(cursor);
        ensureCursorVisible();
    }
}

bool CalcView::runEvaluator(const QByteArray& line, line_result& result) {
    try {
        WaitCursor wait;
        result = m_calc.evaluate(std::string_view(line.constData(), line.size()));
        // A line beyond the limit is evaluated cut before the first character
        // that does not fit, as the window has always done.
        if (result.what == line_result::kind::too_long) {
            const QByteArray cut = cut_to_limit(line, MAX_LINE_BYTES);
            result = m_calc.evaluate(std::string_view(cut.constData(), cut.size()));
        }
        return true;
    } catch (const std::bad_alloc&) {
        show_message(this, QStringLiteral("メモリが足りないため、この行を計算できませんでした。"));
    } catch (const std::exception& e) {
        show_message(this, QString::fromUtf8(e.what()));
    }
    return false;
}

void CalcView::insertProgramText(QTextCursor& cursor, const QString& text) {
    // What the program inserts is not the user's edit: undo must not take
    // it away, so the undo history ends here.
    cursor.insertText(text);
    document()->clearUndoRedoStacks();
}

void CalcView::pasteText(const QString& text) {
    WaitCursor wait;
    qsizetype start = 0;
    for (;;) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        QTextCursor cursor = textCursor();
        insertProgramText(cursor, text.mid(start, end - start));
        setTextCursor(cursor);
        if (end == text.size())
            break;
        const bool crlf = text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n';
        start = end + (crlf ? 2 : 1);
        evaluateCurrentLine();
    }
    ensureCursorVisible();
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
