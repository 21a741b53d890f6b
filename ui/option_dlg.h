// The options dialog: the working precision, the global hot key, light or
// dark colours, starting at login, keeping the session and the language
// (used from the next start). It shows the options it is given and confirms
// the edited ones; applying and storing them is the frame's
// (MainFrame::applyOptions). OK ("適用(&A)") is enabled only while at least
// one modifier is checked, the key text is a letter A to Z (lower case
// counts as upper case; of a longer text the first letter is taken) and the
// precision is within the evaluator's limits; a precision out of range is
// explained beside the field.
#pragma once

#include <QDialog>

#include "language/language.h"
#include "platform/platform.h"
#include "ui/color_scheme.h"
#include "ui/settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Everything the dialog sets; by default, a first start's options.
struct Options {
    int precision = evaluator::default_digits;
    HotKey hotKey = {};
    ColorScheme colorScheme = ColorScheme::Auto;
    bool autostart = false;
    bool keepSession = true;
    bool autoRecalculate = true;   // the worksheet's lines that depend on a change
    bool consoleMode = false;      // results pile up, no recalculation
    settings::language_choice language = settings::language_choice::automatic;
};

class OptionDlg : public QDialog {
    Q_OBJECT
public:
    explicit OptionDlg(const Options& current, QWidget* parent = nullptr);

    // The confirmed options, after the dialog was accepted.
    const Options& options() const { return m_options; }

    // Reads the number at the start of a text as the C library's atoi does
    // (blanks and a sign allowed, 0 when there is none), saturating instead
    // of overflowing.
    static int leadingInteger(const QString& text);

    // The key as the desktop reports it where the desktop chose it (on
    // Wayland); shown under the hot key fields when not empty.
    void setHotKeyDescription(const QString& description);

public slots:
    void accept() override;

private:
    void validate();
    QString upperKey() const;
    int modifiersChecked() const;

    Options m_options;

    QLineEdit* m_precision;
    QCheckBox* m_alt;
    QCheckBox* m_ctrl;
    QCheckBox* m_shift;
    QCheckBox* m_super;
    QLineEdit* m_key;
    QLabel* m_precisionProblem;
    QLabel* m_keyProblem;
    QLabel* m_keyDescription;
    QComboBox* m_colorScheme;
    QCheckBox* m_autostart;
    QCheckBox* m_keepSession;
    QCheckBox* m_autoRecalculate;
    QCheckBox* m_consoleMode;
    QComboBox* m_language;
    QPushButton* m_ok;
};
