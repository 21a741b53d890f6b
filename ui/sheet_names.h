// The names a line can use, for the help the console gives while typing
// (highlighting, completion) and for the panel of variables: the built-ins
// with their arguments and a one-line description in the window's language,
// and the variables with their values as lines show them. The variables are
// taken from the worker after each run of work, so the window's thread
// never waits for them.
#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class EvaluationThread;

struct SheetName {
    enum class Kind {
        Builtin,
        Variable,
        Function   // the user's, defined by a line NAME(P1, ..., Pn) = EXPRESSION
    };
    Kind kind;
    QString name;
    // A call, "ROUND(x, n)" or "V(r1, r2, h)", or a variable's value.
    QString detail;
    // A built-in's one-line description, a user function's body; empty
    // for a variable.
    QString description;
    // A variable's bound in doubt where its line left it undecided.
    QString undecided = {};
};

class SheetNames : public QObject {
    Q_OBJECT
public:
    explicit SheetNames(QObject* parent = nullptr);

    // The built-ins, then the variables in their order of creation.
    const QList<SheetName>& builtins() const { return m_builtins; }
    const QList<SheetName>& variables() const { return m_variables; }
    // Whether a line could use the name now, in any letter case.
    bool isBuiltin(const QString& name) const { return m_builtinKeys.contains(name.toUpper()); }
    bool isUserName(const QString& name) const { return m_variableKeys.contains(name.toUpper()); }

    // The variables as the worker holds them after the lines submitted so
    // far; changed() follows once they are in.
    void refresh(EvaluationThread* thread);
    void setVariables(QList<SheetName> variables);

signals:
    void changed();

private:
    QList<SheetName> m_builtins;
    QList<SheetName> m_variables;
    QSet<QString> m_builtinKeys;
    QSet<QString> m_variableKeys;
};
