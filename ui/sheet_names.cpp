/*
 * Joins the evaluator's list of built-ins with a table of argument names and descriptions, once,
 * in the constructor. The user's variables and functions take a round trip instead: refresh()
 * gives the evaluation thread a job that turns the evaluator's records into entries, and the
 * answer comes back through setVariables(), which replaces the old list and emits changed().
 * Beside each list stands a set of names, which isBuiltin() and isUserName() search in capitals.
 */
#include "ui/sheet_names.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

#include "language/language.h"
#include "ui/evaluation_thread.h"

namespace {

// Each built-in's arguments as its call is written, and what it gives.
const struct {
    // Compared letter for letter with the evaluator's name, so it has to be spelled in the same
    // capitals.
    const char* name;
    const char* arguments;
    // Japanese source text, only marked for translation here: the table is filled before a
    // translator can be installed, so the lookup waits for the constructor.
    const char* description;
} descriptions[] = {
    {"ABS", "x", QT_TRANSLATE_NOOP("builtin", "絶対値")},
    {"ARCCOS", "x", QT_TRANSLATE_NOOP("builtin", "逆余弦 (0～π)")},
    {"ANGLE", "x, y", QT_TRANSLATE_NOOP("builtin", "点 (x, y) の偏角 (−π～π)")},
    {"ARCSIN", "x", QT_TRANSLATE_NOOP("builtin", "逆正弦 (−π/2～π/2)")},
    {"ARCTAN", "x", QT_TRANSLATE_NOOP("builtin", "逆正接 (−π/2～π/2)")},
    {"CEIL", "x", QT_TRANSLATE_NOOP("builtin", "x 以上の最小の整数")},
    {"COS", "x", QT_TRANSLATE_NOOP("builtin", "余弦")},
    {"COSH", "x", QT_TRANSLATE_NOOP("builtin", "双曲線余弦")},
    {"COT", "x", QT_TRANSLATE_NOOP("builtin", "余接 cos x/sin x")},
    {"COSEC", "x", QT_TRANSLATE_NOOP("builtin", "余割 1/sin x")},
    {"DATE", "", QT_TRANSLATE_NOOP("builtin", "常に −1")},
    {"DEG", "x", QT_TRANSLATE_NOOP("builtin", "ラジアンを度に")},
    {"EPS", "x", QT_TRANSLATE_NOOP("builtin", "x の大きさでの内部の最小の刻み")},
    {"EXP", "x", QT_TRANSLATE_NOOP("builtin", "e の x 乗")},
    {"FP", "x", QT_TRANSLATE_NOOP("builtin", "小数部 x − IP(x)")},
    {"INT", "x", QT_TRANSLATE_NOOP("builtin", "x 以下の最大の整数")},
    {"IP", "x", QT_TRANSLATE_NOOP("builtin", "整数部 (0 の方へ)")},
    {"LOG", "x", QT_TRANSLATE_NOOP("builtin", "自然対数")},
    {"LOG10", "x", QT_TRANSLATE_NOOP("builtin", "常用対数")},
    {"LOG2", "x", QT_TRANSLATE_NOOP("builtin", "2 を底とする対数")},
    {"MAX", "x, y", QT_TRANSLATE_NOOP("builtin", "大きい方")},
    {"MAXNUM", "", QT_TRANSLATE_NOOP("builtin", "double の最大値")},
    {"MIN", "x, y", QT_TRANSLATE_NOOP("builtin", "小さい方")},
    {"MOD", "x, y", QT_TRANSLATE_NOOP("builtin", "x − y×INT(x/y)、y の符号")},
    {"PI", "", QT_TRANSLATE_NOOP("builtin", "円周率 π")},
    {"RAD", "x", QT_TRANSLATE_NOOP("builtin", "度をラジアンに")},
    {"REMAINDER", "x, y", QT_TRANSLATE_NOOP("builtin", "x − y×IP(x/y)、x の符号")},
    {"RND", "", QT_TRANSLATE_NOOP("builtin", "0 以上 1 未満の擬似乱数")},
    {"ROUND", "x, n", QT_TRANSLATE_NOOP("builtin", "小数 n 桁に四捨五入")},
    {"SEC", "x", QT_TRANSLATE_NOOP("builtin", "正割 1/cos x")},
    {"SGN", "x", QT_TRANSLATE_NOOP("builtin", "符号 (−1, 0, 1)")},
    {"SIN", "x", QT_TRANSLATE_NOOP("builtin", "正弦")},
    {"SINH", "x", QT_TRANSLATE_NOOP("builtin", "双曲線正弦")},
    {"SQR", "x", QT_TRANSLATE_NOOP("builtin", "平方根")},
    {"TAN", "x", QT_TRANSLATE_NOOP("builtin", "正接")},
    {"TANH", "x", QT_TRANSLATE_NOOP("builtin", "双曲線正接")},
    {"TIME", "", QT_TRANSLATE_NOOP("builtin", "常に −1")},
    {"TRUNCATE", "x, n", QT_TRANSLATE_NOOP("builtin", "小数 n 桁で切り捨て (0 の方へ)")},
    {"ARSINH", "x", QT_TRANSLATE_NOOP("builtin", "逆双曲線正弦")},
    {"ARCOSH", "x", QT_TRANSLATE_NOOP("builtin", "逆双曲線余弦 (0 以上)")},
    {"ARTANH", "x", QT_TRANSLATE_NOOP("builtin", "逆双曲線正接")},
    {"ROOT", "x, n", QT_TRANSLATE_NOOP("builtin", "実数の n 乗根")},
    {"HYPOT", "x, y", QT_TRANSLATE_NOOP("builtin", "√(x²+y²)")},
    {"GAMMA", "x", QT_TRANSLATE_NOOP("builtin", "ガンマ関数 Γ(x)")},
    {"FACT", "x", QT_TRANSLATE_NOOP("builtin", "階乗 x!")},
    {"COMB", "n, k", QT_TRANSLATE_NOOP("builtin", "n 個から k 個を選ぶ組合せの数")},
    {"PERM", "n, k", QT_TRANSLATE_NOOP("builtin", "n 個から k 個を並べる順列の数")},
    {"GCD", "a, b", QT_TRANSLATE_NOOP("builtin", "最大公約数")},
    {"LCM", "a, b", QT_TRANSLATE_NOOP("builtin", "最小公倍数")},
};

// Arguments named by their count, for a built-in the table above lacks.
const char* const plain_arguments[] = {"", "x", "x, y"};

}   // namespace

// The descriptions are translated here and kept, so the window's language has to be installed
// before this object is made.
SheetNames::SheetNames(QObject* parent) : QObject(parent) {
    for (const builtin_name& builtin : builtin_names()) {
        SheetName entry{SheetName::Kind::Builtin, QString::fromLatin1(builtin.name), {}, {}};
        // The count is an index into plain_arguments, so it is kept within 0 to 2: a built-in with
        // three arguments and no row in the table would show "x, y".
        const char* arguments = plain_arguments[std::clamp(builtin.arguments, 0, 2)];
        for (const auto& known : descriptions) {
            if (qstrcmp(known.name, builtin.name) != 0) continue;
            arguments = known.arguments;
            // The context has to be the "builtin" of the table's marks; where no translation is
            // found, Qt gives back the Japanese text.
            entry.description = QCoreApplication::translate("builtin", known.description);
        }
        // ROUND, with two arguments, becomes "ROUND(x, n)", while PI, with none, stays "PI"
        // without parentheses.
        entry.detail = builtin.arguments == 0 ? entry.name
                                              : entry.name + u'(' + QLatin1String(arguments) + u')';
        m_builtinKeys.insert(entry.name);
        m_builtins.append(entry);
    }
}

void SheetNames::refresh(EvaluationThread* thread) {
    // The answer may arrive after this object is destroyed; the QPointer is null by then, where a
    // captured `this` would dangle.
    QPointer<SheetNames> self(this);
    thread->withEvaluator([thread, self](evaluator& calc) {
        QList<SheetName> variables;
        for (const variable_record& record : calc.shown_variables()) {
            const QString name = QString::fromStdString(record.name);
            const QString value = QString::fromStdString(record.value);
            // A definition's value is its line: the call, "=", the body.
            const qsizetype equals = value.indexOf(u'=');
            // The first "=" divides the line: "F(x) = x + 1" gives the detail "F(x)" and the
            // description "x + 1". A value without one is a variable's and is shown whole.
            if (equals < 0)
                variables.append({SheetName::Kind::Variable,
                                  name,
                                  value,
                                  {},
                                  QString::fromStdString(record.undecided)});
            else
                variables.append({SheetName::Kind::Function, name, value.left(equals).trimmed(),
                                  value.mid(equals + 1).trimmed()});
        }
        // Answered on the window's thread, through the thread object.
        QMetaObject::invokeMethod(thread, [self, variables = std::move(variables)]() mutable {
            // Tested only here, in the thread that `thread` lives in, not inside the evaluator's
            // job.
            if (self) self->setVariables(std::move(variables));
        });
    });
}

// Both the list and its keys are replaced before changed() is emitted, so a slot that calls
// isUserName() gets answers that match variables(). Names that are gone from the new list drop out
// of both.
void SheetNames::setVariables(QList<SheetName> variables) {
    m_variables = std::move(variables);
    m_variableKeys.clear();
    for (const SheetName& variable : m_variables) m_variableKeys.insert(variable.name.toUpper());
    emit changed();
}
