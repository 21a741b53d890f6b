/*
 * Looks through the command line in two independent passes. One takes the raw argv and prints help
 * or version text with C stdio; the other searches a QStringList for the switch that hides the
 * window. Both pass over arguments they do not know without reporting them.
 */
#include "ui/command_line.h"

#include <cstdio>
#include <cstring>

#include "language/language.h"

bool starts_hidden(const QStringList& arguments) {
    // Index 0 is the program's name. The whole argument must match: /S counts, /start does not.
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments[i].compare(QLatin1String("/s"), Qt::CaseInsensitive) == 0) return true;
    return false;
}

namespace {

// HELP_ENGLISH covers the same points, so a change here belongs there too. Each text ends with its
// own line feed because fputs adds none.
constexpr char HELP[] =
    "使い方: tarvix [/s]\n"
    "\n"
    "コンソールのように使う高精度の10進電卓です。行に式を書いてEnterを押すと、\n"
    "結果がその下の行に入ります。ウィンドウは常に手前に表示され、閉じると\n"
    "隠れるだけです。呼び出しキー（既定はCtrl+Alt+A）か通知領域のアイコンで\n"
    "呼び戻し、アイコンのメニューか「ファイル」-「Tarvixの終了」で終了します。\n"
    "\n"
    "  /s          ウィンドウを隠したまま起動する（大文字の /S も同じ）\n"
    "  --help      この説明を表示して終了する\n"
    "  --version   版を表示して終了する\n"
    "\n"
    "Tarvixは利用者ごとに1つだけ動きます。起動中にもう一度 tarvix を起動すると、\n"
    "起動中のウィンドウが前面に出ます。呼び出しキーはX11と、GlobalShortcuts\n"
    "ポータルのあるWaylandデスクトップで使えます。それ以外では、デスクトップの\n"
    "キーボードショートカットに tarvix の起動を割り当てると代わりになります。\n"
    "言語はロケール（LANGなど）に従います。日本語かCなら日本語、それ以外は英語です。\n";

// The same for a desktop that is not Japanese (no translator runs this early).
constexpr char HELP_ENGLISH[] =
    "Usage: tarvix [/s]\n"
    "\n"
    "A precise decimal calculator that works like a console. Type an expression\n"
    "on a line and press Enter: the result goes on the line below. The window\n"
    "stays on top and closing only hides it; the hot key (Ctrl+Alt+A by default)\n"
    "or the tray icon brings it back, and the icon's menu or File - Exit Tarvix\n"
    "ends it.\n"
    "\n"
    "  /s          start with the window hidden (/S too)\n"
    "  --help      show this text and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "One Tarvix runs per user: starting tarvix again brings the running window\n"
    "forward. The hot key works on X11 and on Wayland desktops with the\n"
    "GlobalShortcuts portal; elsewhere, bind a keyboard shortcut of the desktop\n"
    "to the command tarvix instead. The language follows the locale (LANG and\n"
    "the like): Japanese for a Japanese or C locale, English otherwise.\n";

}   // namespace

// The first match decides: --version --help prints only the version. Case matters here, and -h
// works like --help.
std::optional<int> answer_info_options(int argc, const char* const argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(desktop_language() == message_language::english ? HELP_ENGLISH : HELP,
                       stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            // Adjacent literals join at compile time, so TARVIX_VERSION must be a string literal.
            std::puts("Tarvix " TARVIX_VERSION);
            return 0;
        }
    }
    // Empty rather than 0, which is an exit status: callers must test for a value, not for zero.
    return std::nullopt;
}
