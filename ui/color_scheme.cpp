/*
 * Switches the application between a light and a dark palette. A new choice by the user and a new
 * report from the desktop both end in apply(), which works out the wanted kind and sets a palette
 * only when it differs from the one in use. The palette found at construction is kept and serves
 * again whenever its kind is wanted.
 */
#include "ui/color_scheme.h"

#include <QApplication>
#include <QStyle>

#include "platform/platform.h"

QPalette dark_palette() {
    const QColor window(0x2D, 0x2D, 0x30), base(0x1E, 0x1E, 0x1E), text(0xE4, 0xE4, 0xE4);
    const QColor button(0x3A, 0x3A, 0x3D), disabled(0x80, 0x80, 0x80);
    // The two-colour constructor derives the roles that are not set below.
    QPalette palette(button, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Highlight, QColor(0x26, 0x4F, 0x78));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x8A, 0xB4, 0xF8));
    palette.setColor(QPalette::LinkVisited, QColor(0xC5, 0x8A, 0xF9));
    palette.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    // Must follow the calls above: setColor without a group writes the disabled group too.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    return palette;
}

// Compares the two colours rather than using a fixed threshold: base 0x1E against text 0xE4 is
// about 0.12 < 0.89, so dark. Equal lightness counts as light.
bool is_dark(const QPalette& palette) {
    return palette.color(QPalette::Base).lightnessF() < palette.color(QPalette::Text).lightnessF();
}

ColorSchemeFollower::ColorSchemeFollower(ColorScheme choice, QObject* parent)
    : QObject(parent),
      m_choice(choice),
      m_startPalette(QApplication::palette()),
      m_dark(is_dark(m_startPalette)) {
    platform().followColorPreference(this, [this](bool prefers_dark) {
        // Kept under a fixed choice too, so a later switch to Auto uses the latest report.
        m_desktopPrefersDark = prefers_dark;
        apply();
    });
    apply();
}

void ColorSchemeFollower::setChoice(ColorScheme choice) {
    m_choice = choice;
    apply();
}

void ColorSchemeFollower::apply() {
    const bool dark =
        m_choice == ColorScheme::Dark || (m_choice == ColorScheme::Auto && m_desktopPrefersDark);
    if (dark == m_dark) return;
    m_dark = dark;
    // The desktop's own palette where it is of the kind asked for.
    if (dark == is_dark(m_startPalette))
        QApplication::setPalette(m_startPalette);
    else
        QApplication::setPalette(dark ? dark_palette() : QApplication::style()->standardPalette());
}
