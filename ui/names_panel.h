// The panel of the sheet's variables beside the console (View menu): each
// name with its value as lines show it, brought up to date as lines are
// entered. A double-click puts the name in at the caret.
#pragma once

#include <QDockWidget>

class CalcView;
class QTreeWidget;
class SheetNames;

class NamesPanel : public QDockWidget {
    Q_OBJECT
public:
    NamesPanel(const SheetNames* names, CalcView* view, QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }

signals:
    // Its close button was clicked (hiding the window hides it too, and
    // that is no choice of the user's).
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fill();

    const SheetNames* m_names;
    CalcView* m_view;
    QTreeWidget* m_list;
};
