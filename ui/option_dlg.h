// The options dialog: the working precision, the global hot key, light or
// dark colours, starting at login (applied on OK, from the autostart entry's
// presence) and the language (stored on OK, used from the next start). OK
// ("適用(&A)") is enabled only while at least one modifier is checked, the
// key text is a letter A to Z (lower case counts as upper case; of a longer
// text the first letter is taken) and the precision is 6 to 2000; a
// precision out of range is explained beside the field.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class OptionDlg : public QDialog {
    Q_OBJECT
public:
    // hot_key_mod holds HotKeyModifier bits (platform/hot_key.h).
    OptionDlg(int hot_key_mod, int hot_key_char, int precision, QWidget* parent = nullptr);

    // The confirmed values, valid after the dialog was accepted.
    int hotKeyMod() const { return m_nHotKeyMod; }
    int hotKeyChar() const { return m_nHotKeyChar; }
    int precision() const { return m_nPrecision; }

    // Reads the number at the start of a text as the C library's atoi does
    // (blanks and a sign allowed, 0 when there is none), saturating instead
    // of overflowing.
    static int leadingInteger(const QString& text);

    // The key as the desktop reports it where the desktop chose it (on
    // Wayland); shown under the hot key fields when not empty.
    void setHotKeyDescription(const QString& description);

    // Whether the console and variables are kept between runs.
    void setKeepSession(bool keep);
    bool keepSession() const;
    // Light or dark colours, as ColorScheme (color_scheme.h): 自動, ライト, ダーク.
    void setColorScheme(int scheme);
    int colorScheme() const;

public slots:
    void accept() override;

private:
    void validate();
    QString upperKey() const;
    int modifiersChecked() const;

    int m_nHotKeyMod;
    int m_nHotKeyChar;
    int m_nPrecision;

    QLineEdit* m_precision;
    QCheckBox* m_alt;
    QCheckBox* m_ctrl;
    QCheckBox* m_shift;
    QCheckBox* m_win;
    QLineEdit* m_key;
    QLabel* m_precisionProblem;
    QLabel* m_keyProblem;
    QLabel* m_keyDescription;
    QComboBox* m_colorScheme;
    QCheckBox* m_autostart;
    QCheckBox* m_keepSession;
    QComboBox* m_language;
    QPushButton* m_ok;
};
