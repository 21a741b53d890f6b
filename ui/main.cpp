#include <QApplication>

#include "calc_app.h"

int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvix"));
    QApplication::setOrganizationName(QStringLiteral("Fendrel"));
    QApplication::setDesktopFileName(QStringLiteral("tarvix"));
    CalcApp app;
    if (!app.initInstance(QApplication::arguments()))
        return 1;
    return QApplication::exec();
}
