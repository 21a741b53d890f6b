// Light or dark colours for the whole program: as the user chose in the
// options, or, by default, as the desktop prefers (Platform::
// followColorPreference: the Settings portal), followed while it changes.
// Without a word from the desktop the light colours stay.
#pragma once

#include <QObject>
#include <QPalette>

// As stored in the settings.
enum class ColorScheme {
    Auto = 0,
    Light = 1,
    Dark = 2
};

// The dark colours, for a desktop whose own palette is light.
QPalette dark_palette();
// Whether a palette puts light text on a dark background.
bool is_dark(const QPalette& palette);

class ColorSchemeFollower : public QObject {
    Q_OBJECT
public:
    // Applies `choice` at once (Auto: light until the portal has answered).
    explicit ColorSchemeFollower(ColorScheme choice, QObject* parent = nullptr);

    ColorScheme choice() const { return m_choice; }
    void setChoice(ColorScheme choice);
    // Whether the dark colours are in use now.
    bool dark() const { return m_dark; }

private:
    void apply();

    ColorScheme m_choice;
    QPalette m_startPalette;   // the desktop's, light or dark
    bool m_dark;
    bool m_desktopPrefersDark = false;
};
