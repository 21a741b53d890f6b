// The user's settings: QSettings("Fendrel", "Tarvix"), group "Settings"
// (on Linux a file in the user's config folder). Every value is read with
// its default, so a first start needs nothing stored.
#pragma once

#include <QFont>
#include <QString>

namespace settings {

inline constexpr const char* MAX_PREC = "MaxPrec";
inline constexpr const char* HOT_KEY_MOD = "HotKeyMod";
inline constexpr const char* HOT_KEY_CHAR = "HotKeyChar";
inline constexpr const char* LEFT = "left";
inline constexpr const char* TOP = "top";
inline constexpr const char* RIGHT = "right";
inline constexpr const char* BOTTOM = "bottom";
inline constexpr const char* FONT = "font";

inline constexpr int DEFAULT_MAX_PREC = 15;
inline constexpr int DEFAULT_HOT_KEY_MOD = 3;      // Ctrl+Alt
inline constexpr int DEFAULT_HOT_KEY_CHAR = 'A';
inline constexpr int DEFAULT_LEFT = 0;
inline constexpr int DEFAULT_TOP = 0;
inline constexpr int DEFAULT_RIGHT = 300;
inline constexpr int DEFAULT_BOTTOM = 200;

// An integer setting; a missing value or one that is not a number gives the
// fallback.
int read_int(const char* key, int fallback);
void write_int(const char* key, int value);

// The working precision in digits, clamped to the range the number library
// accepts (a hand-edited file may hold anything).
int read_max_prec();

// The console font: a fixed-pitch font at 13 pixels that can show Japanese.
QFont default_font();
// The stored font, or the default one when the value is missing or does not
// describe a font.
QFont read_font();
void write_font(const QFont& font);

}  // namespace settings
