// Completing names in the console: Tab completes the name before the caret
// (at once when one name fits, else from a list), and the list also opens
// by itself once two letters of a name are typed; Esc closes it, Tab takes
// the chosen name, and so does Enter in a list that Tab opened or where a
// name was chosen with the arrow keys (else Enter evaluates the line). The list shows each built-in with its
// arguments and a line on what it gives, and each variable with its value.
// A built-in that takes arguments goes in with its opening parenthesis.
#pragma once

#include <QObject>

class CalcView;
class QCompleter;
class QKeyEvent;
class QStandardItemModel;
class SheetNames;

class NameCompleter : public QObject {
    Q_OBJECT
public:
    NameCompleter(CalcView* view, const SheetNames* names);

    QCompleter* completer() const { return m_completer; }
    // The name being typed before the caret: a letter, then letters, digits
    // and "_"; empty when the caret follows none.
    QString prefix() const;
    // Offers the names that begin with the prefix; false when none does.
    bool offer();

private:
    bool filterKey(QKeyEvent* event);
    void offerAfterTyping();
    void insert(const QString& name);
    void fillModel();

    CalcView* m_view;
    const SheetNames* m_names;
    QStandardItemModel* m_model;
    QCompleter* m_completer;
    bool m_asked = false;    // the list is open because Tab asked for it
    bool m_chosen = false;   // a name in it was chosen with the keys
};
