/*
 * Matches arguments against a few fixed words, skipping the program's name and passing over
 * whatever it doesn't know; the options that print are compared exactly, the hidden start without
 * regard to case.
 */
#include "command_line.h"

#include <cstdio>
#include <cstring>

bool starts_hidden(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments[i].compare(QLatin1String("/s"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

namespace {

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
    "キーボードショートカットに tarvix の起動を割り当てると代わりになります。\n";

}  // namespace

std::optional<int> answer_info_options(int argc, const char* const argv[]) {
    // The first match in order decides: "--version --help" prints just the version.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(HELP, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("Tarvix " TARVIX_VERSION);
            return 0;
        }
    }
    // An empty optional, not 0, means "go on": main tests whether a value is there, so a status of
    // 0 still ends the program.
    return std::nullopt;
}
