// The language of the window's words. Japanese is the program's own text
// (the source of every tr()); English comes from the translation compiled
// into the program (ui/translations/tarvix_en.ts). Which one is shown is the
// setting 言語 / Language, and when that is 自動, the desktop's locale
// (desktop_language in language.h): Japanese for a Japanese, C or POSIX
// locale or none, English otherwise.
#pragma once

#include <QString>

#include "language/language.h"

namespace settings {
enum class language_choice;
}

// The language a choice of the setting stands for.
message_language language_for(settings::language_choice choice);

// Installs the translations for the setting's language into the running
// application, once; later calls change nothing. The language then holds
// for the whole run.
void install_window_language();

// The language installed, Japanese before install_window_language.
message_language window_language();
