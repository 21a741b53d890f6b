/*
 * Lists the sheet's variables in a dock and puts a chosen name into the console. fill() rebuilds
 * the whole list from the SheetNames object, once in the constructor and again at each changed
 * signal. Activating a row goes the other way: the name is read from the row's first column and
 * written into the view through a text cursor.
 */
#include "ui/names_panel.h"

#include <QHeaderView>
#include <QTextBlock>
#include <QTreeWidget>

#include "ui/calc_view.h"
#include "ui/output_lines.h"
#include "ui/sheet_names.h"

NamesPanel::NamesPanel(const SheetNames* names, CalcView* view, QWidget* parent)
    : QDockWidget(tr("変数"), parent), m_names(names), m_view(view), m_list(new QTreeWidget) {
    setObjectName(QStringLiteral("names"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    m_list->setObjectName(QStringLiteral("variables"));
    m_list->setAccessibleName(tr("変数の一覧"));
    m_list->setHeaderLabels({tr("名前"), tr("値")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setWidget(m_list);
    connect(names, &SheetNames::changed, this, &NamesPanel::fill);
    // A double-click, or Enter on the chosen row, puts the name in.
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (m_view->isReadOnly()) return;   // the console is computing
        // A result is not edited: the name goes at the end of its input line.
        QTextCursor caret = m_view->textCursor();
        QTextBlock line = caret.block();
        while (line.isValid() && is_output(line)) line = line.previous();
        // Output with no input line above it offers no place for the name, so nothing is inserted.
        if (!line.isValid()) return;
        if (line != caret.block()) caret.setPosition(line.position() + line.length() - 1);
        caret.insertText(item->text(0));
        // textCursor() gave a copy, so the moved caret has to be handed back to the view.
        m_view->setTextCursor(caret);
        m_view->setFocus();
    });
    fill();
}

// hide() sends no close event, so hiding the panel from code does not emit the signal.
void NamesPanel::closeEvent(QCloseEvent* event) {
    QDockWidget::closeEvent(event);
    emit closedByUser();
}

void NamesPanel::fill() {
    // clear() deletes the rows, so no item pointer may be kept across a refill.
    m_list->clear();
    QList<QTreeWidgetItem*> rows;
    for (const SheetName& variable : m_names->variables()) {
        const QString shown = variable.kind == SheetName::Kind::Function
                                  ? variable.detail + QStringLiteral(" = ") + variable.description
                                  : variable.detail;
        auto* row = new QTreeWidgetItem({variable.name, shown});
        row->setToolTip(1, shown);
        // An undecided value is marked as the console marks such a result.
        if (!variable.undecided.isEmpty()) {
            QFont font = row->font(1);
            mark_undecided(font);
            row->setFont(1, font);
            // This replaces the tooltip set above, so an undecided value shows its note there
            // instead of its text.
            row->setToolTip(1, undecided_note(variable.undecided));
        }
        rows.append(row);
    }
    m_list->addTopLevelItems(rows);
}
