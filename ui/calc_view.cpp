#include "ui/calc_view.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QToolTip>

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

// Tarvix's own copy of lines: one line each, the kind's letter ("i", "r",
// "e") then its text, so that a paste within the console knows which lines
// are results.
const QString LINES_MIME = QStringLiteral("application/x-tarvix-lines");
const QString KIND_LETTERS = QStringLiteral("ire");

// The margin left of the lines, where stale results are marked.
class Gutter : public QWidget {
public:
    Gutter(QWidget* parent, std::function<void(QPainter&)> paint)
        : QWidget(parent), m_paint(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_paint(painter);
    }

private:
    std::function<void(QPainter&)> m_paint;
};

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

}   // namespace

CalcView::CalcView(QWidget* parent)
    : QPlainTextEdit(parent),
      m_evaluator(new EvaluationThread(this)),
      m_precision(evaluator::default_digits),
      m_replaceResults(settings::read_bool(settings::key::replace_results)),
      m_autoRecalculate(settings::read_bool(settings::key::auto_recalculate)),
      m_gutter(new Gutter(this, [this](QPainter& painter) { paintGutter(painter); })),
      m_marks(*document()),
      m_runs(*document(), *m_evaluator, *this) {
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
    m_evaluator->setRecording(m_replaceResults);
    connect(&m_runs, &LineRunner::busyChanged, this, &CalcView::busyChanged);
    connect(&m_runs, &LineRunner::statusChanged, this, &CalcView::statusChanged);

    // The stale marks follow every change, a moment later while work runs.
    m_refresh.setSingleShot(true);
    connect(&m_refresh, &QTimer::timeout, this, &CalcView::refreshNow);
    connect(document(), &QTextDocument::contentsChange, this, &CalcView::scheduleRefresh);
    setViewportMargins(gutterWidth(), 0, 0, 0);
    connect(this, &QPlainTextEdit::updateRequest, m_gutter, [this](const QRect& rect, int dy) {
        if (dy != 0)
            m_gutter->scroll(0, dy);
        else
            m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
    });
}

CalcView::~CalcView() {
    // Before the widget goes: the thread stops its line and ends.
    delete m_evaluator;
}

void CalcView::setPrecision(int digits) {
    if (digits == m_precision) return;
    m_precision = digits;
    m_evaluator->setPrecision(digits);
    // Every result of the worksheet was computed at the old precision.
    if (!m_replaceResults) return;
    refreshNow();
    if (m_autoRecalculate && !document()->isEmpty()) recalculate();
}

void CalcView::setReplacesResults(bool replace) {
    m_replaceResults = replace;
    m_evaluator->setRecording(replace);
    refreshNow();
}

void CalcView::scheduleRefresh() {
    if (m_replaceResults && !m_refresh.isActive()) m_refresh.start(isBusy() ? 100 : 0);
}

void CalcView::refreshNow() {
    m_refresh.stop();
    if (!m_replaceResults) return;
    m_marks.refresh(m_precision, m_runs.runningOutput());
    viewport()->update();
    m_gutter->update();
}

int CalcView::gutterWidth() const {
    return fontMetrics().height() / 3 + 2;
}

void CalcView::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    m_gutter->setGeometry(area.left(), area.top(), gutterWidth(), area.height());
}

// A bar beside each stale result in view, in the colour of disabled text; a
// result being computed has a bar in the highlight colour.
void CalcView::paintGutter(QPainter& painter) {
    const qreal bottom = viewport()->rect().height();
    qreal top = contentOffset().y();
    for (QTextBlock line = firstVisibleBlock(); line.isValid() && top <= bottom;
         line = line.next()) {
        const qreal height = blockBoundingRect(line).height();
        if (line.isVisible() && is_output(line) && worksheet::state(line) != ResultState::Fresh) {
            const bool running = worksheet::state(line) == ResultState::Running;
            const QColor colour =
                palette().color(running ? QPalette::Highlight : QPalette::PlaceholderText);
            painter.fillRect(QRectF(1, top + 2, m_gutter->width() - 2, height - 4), colour);
        }
        if (line.isVisible()) top += height;
    }
}

bool CalcView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QTextBlock line = cursorForPosition(help->pos()).block();
        const QString why = staleReason(line);
        if (why.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), why, viewport());
        return true;
    }
    return QPlainTextEdit::viewportEvent(event);
}

QString CalcView::staleReason(const QTextBlock& line) const {
    if (!is_output(line)) return QString();
    switch (worksheet::state(line)) {
    case ResultState::Fresh: {
        const QString bound = undecided_bound(line);
        return bound.isEmpty() ? QString() : undecided_note(bound);
    }
    case ResultState::Running:
        return tr("計算中です");
    case ResultState::Stale:
        break;
    }
    return tr(
        "この結果は古くなっています。\n"
        "この行か上の行か精度が変わったか、計算が途中で止まりました。F9で再計算します");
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
        if (is_output(line))
            colour_line(line, palette, worksheet::state(line) != ResultState::Fresh);
        else
            colour_line(line, palette, false,
                        m_inputFormats ? m_inputFormats(line) : QList<QTextLayout::FormatRange>());
        top += blockBoundingRect(line).height();
    }
}

bool CalcView::caretInSight() const {
    return viewport()->rect().intersects(cursorRect());
}

void CalcView::repaintNow() {
    viewport()->repaint();
}

void CalcView::showFailure(const QString& text) {
    show_message(this, text);
}

void CalcView::recalculate() {
    if (isBusy()) {
        m_runs.hold([this] { recalculate(); });
        return;
    }
    recalculateFrom(document()->firstBlock(), true);
}

void CalcView::recalculateDependents() {
    m_runs.recalculateDependents();
}

void CalcView::recalculateFromCaret() {
    if (isBusy()) {
        m_runs.hold([this] { recalculateFromCaret(); });
        return;
    }
    recalculateFrom(document()->findBlock(textCursor().selectionStart()), false);
}

void CalcView::recalculateFrom(const QTextBlock& start, bool clearVariables) {
    // From a result line, the first input line after it.
    const QTextBlock first = is_output(start) ? next_input_line(start) : start;
    // The worksheet's lines see the lines above them (LineRunner); the
    // console's see the variables as they are, or none.
    if (clearVariables && !m_replaceResults) m_evaluator->clearVariables();
    if (first.isValid()) m_runs.evaluateFrom(first);
}

void CalcView::cancel() {
    m_runs.cancel();
}

void CalcView::pasteText(const QString& text) {
    if (isBusy()) {
        m_runs.hold([this, text] { pasteText(text); });
        return;
    }
    // Nothing goes into a result line: the status line says why.
    if (m_replaceResults && (is_output(textCursor().block()) ||
                             is_output(document()->findBlock(textCursor().selectionStart())))) {
        emit notice(tr("結果の行には貼り付けられません。入力行に貼り付けてください"));
        return;
    }
    PastedText paste(text);
    QTextCursor cursor = textCursor();
    // In the worksheet a paste, its lines and their results, is one undo
    // step; the console mode keeps no history of its results.
    const auto pasteEdit = [&](const std::function<void()>& edit) {
        if (!m_replaceResults) {
            program_edit(cursor, edit);
            return;
        }
        cursor.beginEditBlock();
        edit();
        cursor.endEditBlock();
    };
    if (!paste.hasLineBreak()) {   // no line to evaluate: an ordinary insertion
        pasteEdit([&] { cursor.insertText(fit_console(text)); });
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    // The text that followed the caret is never joined to a pasted line: it
    // keeps a line of its own below them. The first pasted line joins the
    // text before the caret and goes in at once; the others go in one by
    // one as the run reaches them.
    // The first line is evaluated with the text before it.
    const QString firstLine = paste.takeLine();
    QString prefix;
    pasteEdit([&] {
        cursor.removeSelectedText();
        if (!cursor.atBlockEnd()) {
            // The text after the caret takes the line's format and record
            // with it: the result below is its own, and its record tells
            // the recalculation after the paste what it read. The text
            // before the caret gets its record when it is evaluated.
            const int caret = cursor.position();
            const QTextBlockFormat rest =
                is_output(cursor.block()) ? line_format(LineKind::Input) : cursor.blockFormat();
            cursor.insertBlock(rest, QTextCharFormat());
            cursor.setPosition(caret);
            worksheet::set_record(cursor, std::nullopt);
        }
        prefix = cursor.block().text();
        cursor.insertText(firstLine);
    });
    setTextCursor(cursor);
    ensureCursorVisible();
    m_runs.paste(cursor.block(), prefix + firstLine, std::move(paste));
}

QString CalcView::valueAtCaret() const {
    QTextBlock line = textCursor().block();
    if (!is_output(line)) line = line.next();
    if (!line.isValid() || line_kind(line) != LineKind::Result) return QString();
    return line.text().trimmed().remove(u'\'');
}

void CalcView::copyValue() {
    const QString value = valueAtCaret();
    if (value.isEmpty()) return;
    QGuiApplication::clipboard()->setText(value);
    // A stale value is never copied as a fresh one unseen: the status line
    // says so, wherever the line is scrolled.
    refreshNow();
    QTextBlock line = textCursor().block();
    if (!is_output(line)) line = line.next();
    if (m_replaceResults && worksheet::state(line) != ResultState::Fresh)
        emit notice(tr("古い結果をコピーしました。F9で再計算できます"));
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
        // The primary selection too, so that a middle click pastes the
        // same text as Ctrl+C copies.
        if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard->supportsSelection())
            clipboard->setText(selection.selectedText(), QClipboard::Selection);
        return;
    }
}

void CalcView::pasteClipboard() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data != nullptr) insertFromMimeData(data);
}

void CalcView::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr) return;
    // Lines copied within Tarvix: the input lines only, each evaluated.
    if (source->hasFormat(LINES_MIME)) {
        const QStringList lines = QString::fromUtf8(source->data(LINES_MIME)).split(u'\n');
        QStringList inputs;
        for (const QString& line : lines)
            if (line.startsWith(KIND_LETTERS[0])) inputs.append(line.mid(1));
        // A copy that ended at the start of a line ends with an empty input
        // piece, one that ended on a result with the result: either way the
        // input line before is whole, and is evaluated.
        if (!lines.isEmpty() && !lines.last().startsWith(KIND_LETTERS[0])) inputs.append(QString());
        pasteText(inputs.join(u'\n'));
        return;
    }
    if (!source->hasText()) return;
    const QString text = source->text();
    if (!text.isEmpty()) pasteText(text);
}

QMimeData* CalcView::createMimeDataFromSelection() const {
    // Plain text and the lines with their kinds; the rich formats of Qt's
    // own copy would hide a format of Tarvix's from the clipboard.
    const QTextCursor selection = textCursor();
    auto* data = new QMimeData;
    data->setText(selection.selection().toPlainText());
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    QStringList lines;
    for (QTextBlock line = document()->findBlock(start); line.isValid() && line.position() <= end;
         line = line.next()) {
        const int from = std::max(start, line.position()) - line.position();
        const int to = std::min(end, end_of(line)) - line.position();
        lines.append(KIND_LETTERS[static_cast<int>(line_kind(line))] +
                     line.text().mid(from, to - from));
    }
    data->setData(LINES_MIME, lines.join(u'\n').toUtf8());
    return data;
}

void CalcView::cutLines() {
    if (isBusy()) {
        m_runs.hold([this] { cutLines(); });
        return;
    }
    if (m_replaceResults && textCursor().hasSelection()) setTextCursor(wholeLines(textCursor()));
    cut();
    recalculateDependents();
}
