/*
 * Completes names typed in the console: it takes the part of a name left of the caret, matches it
 * without regard to case against the built-ins and the sheet's variables, and puts the chosen name
 * in its place. Keys arrive through the view's key filter; typing leads to an offer once the key
 * is handled, while Tab asks at once. Two flags decide what Enter means while the list is open:
 * m_asked, set by Tab, and m_chosen, set when the list's current entry changes. The list is
 * refilled whenever SheetNames reports a change.
 */
#include "ui/name_completer.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTextBlock>
#include <QTimer>

#include "ui/calc_view.h"
#include "ui/output_lines.h"
#include "ui/sheet_names.h"

namespace {

// The role that holds the name itself; the list shows the whole entry.
constexpr int NAME_ROLE = Qt::UserRole;
// Whether the name goes in with "(".
constexpr int CALL_ROLE = Qt::UserRole + 1;
// Letters of a name typed before the list opens by itself.
constexpr int LETTERS_BEFORE_LIST = 2;

// Letters are ASCII only, so any other script ends a name: with "例ab" before the caret, the prefix
// is "ab".
bool is_name_char(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c.isDigit() || c == u'_';
}

}   // namespace

NameCompleter::NameCompleter(CalcView* view, const SheetNames* names)
    : QObject(view),
      m_view(view),
      m_names(names),
      m_model(new QStandardItemModel(this)),
      m_completer(new QCompleter(m_model, this)) {
    m_completer->setWidget(view);
    // Matching runs on the bare name, because the shown text also holds the detail and the
    // description or value.
    m_completer->setCompletionRole(NAME_ROLE);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setMaxVisibleItems(8);
    m_completer->popup()->setObjectName(QStringLiteral("completion"));
    m_completer->popup()->setAccessibleName(tr("入力候補"));
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) {
                insert(index.data(NAME_ROLE).toString() +
                       (index.data(CALL_ROLE).toBool() ? QStringLiteral("(") : QString()));
            });
    // Moving in the list chooses a name.
    connect(m_completer->popup()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { m_chosen = true; });
    connect(names, &SheetNames::changed, this, &NameCompleter::fillModel);
    fillModel();
    view->setKeyFilter([this](QKeyEvent* event) { return filterKey(event); });
}

// Empties and refills the same model, so the completer and its connections stay attached to it.
void NameCompleter::fillModel() {
    m_model->clear();
    const auto add = [this](const SheetName& name, const QString& shown, bool call) {
        auto* item = new QStandardItem(shown);
        item->setData(name.name, NAME_ROLE);
        item->setData(call, CALL_ROLE);
        item->setToolTip(shown);
        m_model->appendRow(item);
    };
    // A detail that differs from the bare name marks a built-in that goes in with "("; where both
    // are equal, the name goes in alone.
    for (const SheetName& builtin : m_names->builtins())
        add(builtin, builtin.detail + QStringLiteral(" — ") + builtin.description,
            builtin.detail != builtin.name);
    for (const SheetName& variable : m_names->variables()) {
        if (variable.kind == SheetName::Kind::Function)
            add(variable, variable.detail + QStringLiteral(" = ") + variable.description, true);
        else
            add(variable, variable.name + QStringLiteral(" = ") + variable.detail, false);
    }
}

// Looks only left of the caret; an empty result means there is nothing to complete. With the caret
// at the end, "12+sq" walks back to index 3 and gives "sq", "2x" walks back to 0 and forward to 1
// for "x", and "12" skips forward to the caret and gives nothing.
QString NameCompleter::prefix() const {
    const QTextCursor caret = m_view->textCursor();
    const QString text = caret.block().text();
    int start = caret.positionInBlock();
    while (start > 0 && is_name_char(text[start - 1])) --start;
    // A name starts with a letter: skip the digits of "2x" and the like.
    while (start < caret.positionInBlock() && !text[start].isLetter()) ++start;
    return text.mid(start, caret.positionInBlock() - start);
}

bool NameCompleter::offer() {
    const QString typed = prefix();
    if (typed.isEmpty()) return false;
    m_completer->setCompletionPrefix(typed);
    if (m_completer->completionCount() == 0) {
        m_completer->popup()->hide();
        return false;
    }
    QRect at = m_view->cursorRect();
    // The completer takes the popup's width from this rectangle; the caret's own would be far too
    // narrow for an entry.
    at.setWidth(m_completer->popup()->sizeHintForColumn(0) +
                m_completer->popup()->verticalScrollBar()->sizeHint().width());
    m_completer->complete(at);
    m_completer->popup()->setCurrentIndex(m_completer->completionModel()->index(0, 0));
    // Must follow the preselection above, which itself fires currentChanged and sets the flag;
    // otherwise every list would count as chosen from, and Enter would no longer evaluate the
    // line.
    m_chosen = false;
    return true;
}

bool NameCompleter::filterKey(QKeyEvent* event) {
    const bool listed = m_completer->popup()->isVisible();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A list that opened by itself takes Enter only once a name in it
        // was chosen; else Enter evaluates the line as always.
        if (listed && !m_asked && !m_chosen) {
            m_completer->popup()->hide();
            break;
        }
        [[fallthrough]];
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (listed) {   // the list's own keys: QCompleter takes what we ignore
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    // On a result line the console's own rules take the key.
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier &&
        !m_view->isReadOnly() && !is_output(m_view->textCursor().block()) && !prefix().isEmpty()) {
        // Set before the list opens, so that Enter then accepts the preselected first entry
        // without a move in the list.
        m_asked = true;
        const QString typed = prefix();
        m_completer->setCompletionPrefix(typed);
        if (m_completer->completionCount() == 1) {
            const QModelIndex only = m_completer->completionModel()->index(0, 0);
            insert(only.data(NAME_ROLE).toString() +
                   (only.data(CALL_ROLE).toBool() ? QStringLiteral("(") : QString()));
            return true;
        }
        if (offer()) return true;
    }
    // The zero timer lets the key change the text first, so the prefix is read with the new letter
    // in it or the deleted one gone. Arrow keys carry no text and start no offer.
    if (!event->text().isEmpty() || event->key() == Qt::Key_Backspace)
        QTimer::singleShot(0, this, &NameCompleter::offerAfterTyping);
    return false;
}

void NameCompleter::offerAfterTyping() {
    if (m_view->isReadOnly() || !m_view->isVisible() || is_output(m_view->textCursor().block()))
        return;
    if (prefix().size() >= LETTERS_BEFORE_LIST) {
        // Typing on in a list opened with Tab keeps it asked for; the flag is cleared only when no
        // list is open.
        if (!m_completer->popup()->isVisible()) m_asked = false;
        offer();
    } else
        m_completer->popup()->hide();
}

// Replaces the typed prefix rather than appending to it, so the stored spelling wins: "sq"
// completed with "SQR(" becomes "SQR(", not "sqR(". Text right of the caret stays.
void NameCompleter::insert(const QString& name) {
    QTextCursor cursor = m_view->textCursor();
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, int(prefix().size()));
    cursor.insertText(name);
    m_view->setTextCursor(cursor);
}
