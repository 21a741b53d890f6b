#include "ui/message.h"

#include <QMessageBox>

#include <cstdio>

void show_message(QWidget* parent, const QString& text) {
    // Also on standard error, where a terminal or the session's log keeps it.
    std::fprintf(stderr, "%s: %s\n", qPrintable(APP_TITLE), text.toUtf8().constData());
    QMessageBox box(QMessageBox::Warning, APP_TITLE, text, QMessageBox::Ok, parent);
    box.exec();
}
