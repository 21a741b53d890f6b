// The user's settings: QSettings(ORGANIZATION, APPLICATION), group
// "Settings" (on Linux ~/.config/Fendrel/Tarvix.conf). Every setting has one
// row in the table of settings.cpp: the name it is stored under, its type and
// its default, and for an integer the range it is kept to, so a first start
// needs nothing stored and a value that is missing or of the wrong type reads
// as the default. Stored values are checked here, when they are read, and
// nowhere else.
#pragma once

#include <QFont>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

#include "platform/platform.h"

namespace settings {

// The names that place the settings file; main() gives them to Qt too.
inline const QString ORGANIZATION = QStringLiteral("Fendrel");
inline const QString APPLICATION = QStringLiteral("Tarvix");

enum class key {
    precision,          // int: the working precision in digits (stored as "MaxPrec")
    hot_key_mod,        // int: the hot key's modifier bits (HotKeyModifier)
    hot_key_char,       // int: the hot key's letter, 'A' to 'Z'
    left,               // int: the window's frame, left edge
    top,                // int: top edge
    right,              // int: right edge (left + width)
    bottom,             // int: bottom edge (top + height)
    font,               // string: QFont::toString of the console font
    replace_results,    // bool: the worksheet: re-entering a line replaces its
                        // result (else the console mode: results pile up)
    auto_recalculate,   // bool: the worksheet evaluates again the lines that
                        // depend on a change (else marks them stale)
    color_scheme,       // int: ColorScheme, light or dark colours or the desktop's
    keep_session,       // bool: the console and variables are kept between runs
    session_unsaved,    // bool: the last session shown was not saved, so the
                        // next start restores an older one (and says so)
    language,           // string: "auto", "ja" or "en" (language_choice)
    names_panel,        // bool: the panel of variables is shown
};

// The setting 言語 / Language: the desktop's language, or one chosen.
enum class language_choice {
    automatic,
    japanese,
    english
};

// The name a setting is stored under, and its default.
QString name(key k);
QVariant default_value(key k);

// The stored value when there is one of the setting's type, else nothing.
QVariant stored(key k);

// An integer setting: the stored value, or the default. A value outside the
// setting's range is brought to its nearest end where the setting is a
// quantity (the precision, to the digits the evaluator accepts) and reads as
// the default where it is a choice (the colour scheme).
int read_int(key k);
void write_int(key k, int value);
// A yes/no setting: the stored value, or the default.
bool read_bool(key k);
void write_bool(key k, bool value);

// Every write is synced to the file at once. When that fails (a read-only
// folder, a full disk), the hook hears of it once, with the file's path; it
// hears again only after a later write has succeeded and another failed.
using save_failure_hook = std::function<void(const QString& file)>;
void set_save_failure_hook(save_failure_hook hook);

// The stored hot key, a lower-case letter read as its capital; nothing when
// the stored pair is no valid key (the caller says so and stores the default).
std::optional<HotKey> read_hot_key();
void write_hot_key(HotKey key);

// The console font: a fixed-pitch font at 13 pixels that can show Japanese.
QFont default_font();
// The stored font, or the default one when the value is missing or does not
// describe a font. Its size is brought into a range that can be read on a
// screen (a stored 10,000 pt would leave the console blank).
QFont read_font();
inline constexpr int MIN_FONT_POINTS = 6;
inline constexpr int MAX_FONT_POINTS = 72;
void write_font(const QFont& font);

// The language setting; anything but "ja" and "en" reads as automatic.
language_choice read_language();
void write_language(language_choice choice);

}   // namespace settings
