#include <QApplication>

#include "calc_app.h"
#include "command_line.h"
#include "desktop_presence.h"
#include "settings.h"

int main(int argc, char* argv[]) {
    if (std::optional<int> status = answer_info_options(argc, argv))
        return *status;
    QApplication qt(argc, argv);
    QApplication::setApplicationName(settings::APPLICATION);
    QApplication::setOrganizationName(settings::ORGANIZATION);
    QApplication::setDesktopFileName(QStringLiteral("tarvix"));
    // One copy per user: a later start brings the running one forward and ends.
    SingleInstance instance;
    if (std::optional<int> status = leave_to_running_copy(instance))
        return *status;
    CalcApp app;
    if (!app.initInstance(QApplication::arguments()))
        return 1;
    QObject::connect(&instance, &SingleInstance::activationRequested, app.desktop(),
                     &DesktopPresence::summon);
    // Logging out ends the program as its exit command does, placement saved.
    onTerminationRequest(&app, [&app] { app.exit(); });
    return QApplication::exec();
}
