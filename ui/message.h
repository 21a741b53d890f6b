// Problems of the window part: a message box with an OK button and the
// program's name as caption; the program goes on afterwards.
#pragma once

#include <QString>

class QWidget;

inline const QString APP_TITLE = QStringLiteral("Tarvix");

void show_message(QWidget* parent, const QString& text);
