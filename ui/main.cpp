#include <QApplication>

#include <cstdio>

#include "ui/calc_app.h"
#include "ui/command_line.h"
#include "ui/desktop_presence.h"
#include "ui/settings.h"
#include "ui/ui_language.h"

int main(int argc, char* argv[]) {
    if (std::optional<int> status = answer_info_options(argc, argv)) return *status;
    // Qt would abort without a display; say what to use instead.
    platform().preferXWayland();
    if (!platform().displayReachable()) {
        std::fputs(desktop_language() == message_language::english
                       ? "tarvix: cannot open the window: no display (X11 or Wayland) is "
                         "reachable. In a terminal, tarvix-cli calculates the same way.\n"
                       : "tarvix: 画面（X11またはWaylandのディスプレイ）に接続できないため、"
                         "ウィンドウを開けません。端末では tarvix-cli で計算できます。\n",
                   stderr);
        return 1;
    }
    QApplication qt(argc, argv);
    QApplication::setApplicationName(settings::APPLICATION);
    QApplication::setOrganizationName(settings::ORGANIZATION);
    QApplication::setDesktopFileName(QStringLiteral("tarvix"));
    // Before the first word is shown, the second-copy message included.
    install_window_language();
    // One copy per user: a later start brings the running one forward and ends.
    const std::unique_ptr<SingleInstance> instance = platform().makeSingleInstance();
    if (std::optional<int> status = leave_to_running_copy(*instance)) return *status;
    CalcApp app;
    // Logging out ends the program as its exit command does, placement and
    // session saved, without a question nobody would answer.
    platform().onTerminationRequest(&app, [&app] { app.terminate(); });
    app.initInstance(QApplication::arguments());
    QObject::connect(instance.get(), &SingleInstance::activationRequested, app.desktop(),
                     &DesktopPresence::summon);
    return QApplication::exec();
}
