#include "message.h"

#include <QMessageBox>

void show_message(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, APP_TITLE, text, QMessageBox::Ok, parent);
    box.exec();
}
