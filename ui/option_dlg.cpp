/*
 * Builds the options form, checks it while it is edited and turns it back into an Options value.
 * The constructor lays out the widgets, fills them from the given options and only then connects
 * the fields that can be wrong to validate(). validate() alone decides whether the default button
 * is enabled, and accept() relies on that button's state before it copies the widgets into
 * m_options. Until then options() still returns what the constructor was given, so a cancelled
 * dialog changes nothing. A new option needs a widget, a line that fills it, a line in accept()
 * that reads it and a place in the tab order.
 */
#include "ui/option_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <QLocale>

#include <climits>

#include "ui/output_lines.h"

namespace {

// A line that says why the input cannot be applied, hidden until it can't:
// in the error lines' colour, which reads on a light and a dark palette.
QLabel* problem_label(const QString& name) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setWordWrap(true);
    QPalette warning = label->palette();
    warning.setColor(QPalette::WindowText, output_color(LineKind::Error, warning));
    label->setPalette(warning);
    // Qt shows child widgets together with their window unless they were hidden explicitly, so
    // without this the empty label would take up room.
    label->hide();
    return label;
}

// The evaluator's limits as the dialog's words write them: "2,000".
QString digits_text(int digits) {
    // The locale is fixed to English, so the grouping comma does not depend on the system's
    // settings.
    return QLocale(QLocale::English).toString(digits);
}

}   // namespace

OptionDlg::OptionDlg(const Options& current, QWidget* parent)
    : QDialog(parent), m_options(current) {
    setWindowTitle(tr("オプション"));

    auto* precision_box = new QGroupBox(tr("精度"));
    auto* precision_label = new QLabel(tr("精度(&P)："));
    m_precision = new QLineEdit;
    m_precision->setObjectName(QStringLiteral("precision"));
    // The pattern keeps signs, blanks and letters from being typed but lets the field be empty, as
    // it is for a moment while a number is replaced. The range is left to validate().
    m_precision->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    m_precision->setFixedWidth(m_precision->fontMetrics().horizontalAdvance(u'0') * 8);
    precision_label->setBuddy(m_precision);
    auto* precision_row = new QHBoxLayout;
    precision_row->addWidget(precision_label);
    precision_row->addWidget(new QLabel(tr("10進で")));
    precision_row->addWidget(m_precision);
    precision_row->addWidget(new QLabel(
        tr("桁（%1～%2）")
            .arg(digits_text(evaluator::min_digits), digits_text(evaluator::max_digits))));
    precision_row->addStretch();
    // Why 適用 is greyed out, while the precision is out of range.
    m_precisionProblem = problem_label(QStringLiteral("precisionProblem"));
    auto* precision_layout = new QVBoxLayout(precision_box);
    precision_layout->addLayout(precision_row);
    precision_layout->addWidget(m_precisionProblem);

    auto* key_box = new QGroupBox(tr("呼び出しキー（ホットキー）"));
    m_alt = new QCheckBox(QStringLiteral("Alt"));
    m_ctrl = new QCheckBox(QStringLiteral("Ctrl"));
    m_shift = new QCheckBox(QStringLiteral("Shift"));
    m_super = new QCheckBox(QStringLiteral("Super"));
    m_alt->setObjectName(QStringLiteral("alt"));
    m_ctrl->setObjectName(QStringLiteral("ctrl"));
    m_shift->setObjectName(QStringLiteral("shift"));
    m_super->setObjectName(QStringLiteral("super"));
    auto* modifier_row = new QHBoxLayout;
    for (QCheckBox* box : {m_alt, m_ctrl, m_shift, m_super}) modifier_row->addWidget(box);
    auto* key_label = new QLabel(tr("図形キー(&G)："));
    m_key = new QLineEdit;
    m_key->setObjectName(QStringLiteral("key"));
    m_key->setFixedWidth(m_key->fontMetrics().horizontalAdvance(u'W') * 6);
    key_label->setBuddy(m_key);
    auto* key_row = new QHBoxLayout;
    key_row->addWidget(key_label);
    key_row->addWidget(m_key);
    key_row->addStretch();
    auto* key_layout = new QVBoxLayout(key_box);
    key_layout->addLayout(modifier_row);
    key_layout->addLayout(key_row);
    // Why 適用 is greyed out, while the key is no valid combination.
    m_keyProblem = problem_label(QStringLiteral("keyProblem"));
    key_layout->addWidget(m_keyProblem);
    // Stays hidden until setHotKeyDescription() brings a text that is not empty.
    m_keyDescription = new QLabel;
    m_keyDescription->setObjectName(QStringLiteral("keyDescription"));
    m_keyDescription->setWordWrap(true);
    m_keyDescription->hide();
    key_layout->addWidget(m_keyDescription);

    auto* scheme_label = new QLabel(tr("配色(&C)："));
    m_colorScheme = new QComboBox;
    m_colorScheme->setObjectName(QStringLiteral("colorScheme"));
    // In the order of ColorScheme.
    m_colorScheme->addItems({tr("自動（デスクトップに合わせる）"), tr("ライト"), tr("ダーク")});
    scheme_label->setBuddy(m_colorScheme);
    auto* scheme_row = new QHBoxLayout;
    scheme_row->addWidget(scheme_label);
    scheme_row->addWidget(m_colorScheme);
    scheme_row->addStretch();

    m_autostart = new QCheckBox(tr("ログイン時に起動する"));
    m_autostart->setObjectName(QStringLiteral("autostart"));

    m_keepSession = new QCheckBox(tr("コンソールの内容と変数を次の起動に引き継ぐ(&K)"));
    m_keepSession->setObjectName(QStringLiteral("keepSession"));

    m_autoRecalculate = new QCheckBox(tr("変わった行に依存する行を自動で再計算する(&R)"));
    m_autoRecalculate->setObjectName(QStringLiteral("autoRecalculate"));
    m_consoleMode = new QCheckBox(tr("コンソールモード：結果を置き換えず積み重ねる(&M)"));
    m_consoleMode->setObjectName(QStringLiteral("consoleMode"));
    // Nothing is recalculated in the console mode.
    connect(m_consoleMode, &QCheckBox::toggled, m_autoRecalculate, &QWidget::setDisabled);

    // The language takes effect at the next start: every window's words
    // are made once, when the window is.
    auto* language_label = new QLabel(tr("言語(&L)："));
    m_language = new QComboBox;
    m_language->setObjectName(QStringLiteral("language"));
    // Each entry carries its enum value as data, and the dialog finds and reads the choice by that
    // value. The entries can therefore be reordered freely, unlike those of the colour scheme,
    // where the index itself is the value.
    m_language->addItem(tr("自動"), static_cast<int>(settings::language_choice::automatic));
    // This name and the next are not passed through tr(), so they read the same in whichever
    // language the dialog is shown.
    m_language->addItem(QStringLiteral("日本語"),
                        static_cast<int>(settings::language_choice::japanese));
    m_language->addItem(QStringLiteral("English"),
                        static_cast<int>(settings::language_choice::english));
    language_label->setBuddy(m_language);
    auto* language_note = new QLabel(tr("次回の起動から"));
    auto* language_row = new QHBoxLayout;
    language_row->addWidget(language_label);
    language_row->addWidget(m_language);
    language_row->addWidget(language_note);
    language_row->addStretch();

    m_ok = new QPushButton(tr("適用(&A)"));
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(tr("キャンセル"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    connect(m_ok, &QPushButton::clicked, this, &OptionDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &OptionDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(precision_box);
    layout->addWidget(key_box);
    layout->addLayout(scheme_row);
    layout->addWidget(m_autostart);
    layout->addWidget(m_keepSession);
    layout->addWidget(m_autoRecalculate);
    layout->addWidget(m_consoleMode);
    layout->addLayout(language_row);
    layout->addLayout(buttons);
    // The dialog keeps the size its layout asks for: the user cannot resize it, and it grows and
    // shrinks by itself as the problem lines and the key description appear and go.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Each call puts its second widget right after its first, so the calls form a chain and their
    // order matters. A widget added in the middle needs the link around it split in two.
    setTabOrder(m_precision, m_alt);
    setTabOrder(m_alt, m_ctrl);
    setTabOrder(m_ctrl, m_shift);
    setTabOrder(m_shift, m_super);
    setTabOrder(m_super, m_key);
    setTabOrder(m_key, m_colorScheme);
    setTabOrder(m_colorScheme, m_autostart);
    setTabOrder(m_autostart, m_keepSession);
    setTabOrder(m_keepSession, m_autoRecalculate);
    setTabOrder(m_autoRecalculate, m_consoleMode);
    setTabOrder(m_consoleMode, m_language);
    setTabOrder(m_language, m_ok);
    setTabOrder(m_ok, cancel);

    const int modifiers = current.hotKey.modifiers;
    m_alt->setChecked(modifiers & HOTKEY_ALT);
    m_ctrl->setChecked(modifiers & HOTKEY_CTRL);
    m_shift->setChecked(modifiers & HOTKEY_SHIFT);
    m_super->setChecked(modifiers & HOTKEY_SUPER);
    // The key is held as a character code, so 65 is shown as "A".
    m_key->setText(QString(QChar(char16_t(current.hotKey.key))));
    // Written without a grouping comma, unlike the limits in the label: leadingInteger() stops at
    // the first character that is no digit and would read "2,000" as 2.
    m_precision->setText(QString::number(current.precision));
    m_colorScheme->setCurrentIndex(int(current.colorScheme));
    m_autostart->setChecked(current.autostart);
    m_keepSession->setChecked(current.keepSession);
    m_autoRecalculate->setChecked(current.autoRecalculate);
    m_consoleMode->setChecked(current.consoleMode);
    // toggled is emitted only when the state changes, so the starting state is set here directly
    // and does not hang on the signal.
    m_autoRecalculate->setDisabled(current.consoleMode);
    m_language->setCurrentIndex(m_language->findData(static_cast<int>(current.language)));

    // Connected after the fields are filled, so that filling them does not run the check once per
    // field on a half-filled form. The single call below then sets the button and the problem
    // lines for the starting values.
    for (QCheckBox* box : {m_alt, m_ctrl, m_shift, m_super})
        connect(box, &QCheckBox::toggled, this, &OptionDlg::validate);
    connect(m_key, &QLineEdit::textChanged, this, &OptionDlg::validate);
    connect(m_precision, &QLineEdit::textChanged, this, &OptionDlg::validate);
    validate();
    m_precision->setFocus();
}

// Skips blanks, takes at most one sign, then adds up digits until another character or the end.
// "12a" gives 12, while "+-5" gives 0 because the second sign is no digit. An empty text gives 0
// as well.
int OptionDlg::leadingInteger(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    long long value = 0;
    // The running value is capped at INT_MAX + 1 after each digit, so the next multiplication by
    // 10 stays far within 64 bits however long the text is. The one extra step is there for
    // negative numbers: "-99999999999" stops at 2147483648 and becomes INT_MIN, while the same
    // digits without the sign are cut to INT_MAX at the end.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value =
            std::min(value * 10 + (text[i].unicode() - u'0'), static_cast<long long>(INT_MAX) + 1);
    if (negative) return static_cast<int>(-value);
    return static_cast<int>(std::min(value, static_cast<long long>(INT_MAX)));
}

// Works on a copy, so the field keeps what was typed. Both validate() and accept() read the key
// through here, which keeps the key that is checked and the key that is stored the same.
QString OptionDlg::upperKey() const {
    // ASCII letters only: the key must end up a letter A to Z.
    QString key = m_key->text();
    for (QChar& c : key) c = QChar(char16_t(hot_key_letter(c.unicode())));
    return key;
}

// Each modifier contributes its own flag once, so the sum is the same mask that the constructor
// takes apart with &.
int OptionDlg::modifiersChecked() const {
    return (m_alt->isChecked() ? HOTKEY_ALT : 0) + (m_ctrl->isChecked() ? HOTKEY_CTRL : 0) +
           (m_shift->isChecked() ? HOTKEY_SHIFT : 0) + (m_super->isChecked() ? HOTKEY_SUPER : 0);
}

// Recomputes everything from the widgets and keeps no state of its own, so it can be called at any
// time and in any order with the edits.
void OptionDlg::validate() {
    const int modifiers = modifiersChecked();
    const int precision = leadingInteger(m_precision->text());
    const QString key = upperKey();
    // Whole strings are compared, not single characters. An empty text sorts before "A" and fails;
    // "AB" lies between "A" and "Z" and passes, and accept() then keeps its "A".
    const bool key_ok = key >= QLatin1String("A") && key <= QLatin1String("Z");
    const bool precision_ok =
        precision >= evaluator::min_digits && precision <= evaluator::max_digits;
    m_precisionProblem->setText(precision_ok ? QString()
                                             : tr("精度は%1～%2桁の範囲で指定してください。")
                                                   .arg(digits_text(evaluator::min_digits),
                                                        digits_text(evaluator::max_digits)));
    m_precisionProblem->setVisible(!precision_ok);
    QStringList key_problems;
    if (modifiers == 0) key_problems << tr("Alt、Ctrl、Shift、Super のどれかを選んでください。");
    if (!key_ok) key_problems << tr("図形キーには A～Z の英字を入れてください。");
    // Both problems can hold at once; each then gets its own line in the label.
    m_keyProblem->setText(key_problems.join(u'\n'));
    m_keyProblem->setVisible(!key_problems.isEmpty());
    m_ok->setEnabled(modifiers != 0 && key_ok && precision_ok);
}

void OptionDlg::setHotKeyDescription(const QString& description) {
    // The label's text is never empty because of its heading, so whether to show it is decided by
    // the description alone.
    m_keyDescription->setText(tr("デスクトップでの呼び出しキー：") + description);
    m_keyDescription->setVisible(!description.isEmpty());
}

void OptionDlg::accept() {
    // Enter in a field presses the default button even while it is disabled.
    validate();
    // Returning before QDialog::accept() keeps the dialog open, with the problem lines saying what
    // is wrong.
    if (!m_ok->isEnabled()) return;
    m_options.precision = leadingInteger(m_precision->text());
    // at(0) needs a text with at least one character; the check above guarantees it, since an
    // empty key never enables the button.
    m_options.hotKey = {modifiersChecked(), upperKey().at(0).unicode()};
    // The index is cast straight to the enum, so the combo box's entries must stay in step with
    // ColorScheme.
    m_options.colorScheme = ColorScheme(m_colorScheme->currentIndex());
    m_options.autostart = m_autostart->isChecked();
    m_options.keepSession = m_keepSession->isChecked();
    m_options.autoRecalculate = m_autoRecalculate->isChecked();
    m_options.consoleMode = m_consoleMode->isChecked();
    m_options.language = static_cast<settings::language_choice>(m_language->currentData().toInt());
    // Comes last because it closes the dialog and emits accepted(): whoever reacts to that must
    // already find the new values in options().
    QDialog::accept();
}
