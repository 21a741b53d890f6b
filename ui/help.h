// The HTML help, opened in the desktop's handler for file URLs.
//
// It is looked for beside the executable first (help/index.html, as in the
// build tree), then in the installed data folder (share/tarvix/help), found
// relative to the executable and then at the configured install prefix.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The folders searched for index.html, in order.
QStringList default_help_folders();

// The first index.html in the folders, or an empty string.
QString find_help_file(const QStringList& folders);

// Opens the help; a missing file or a failing handler is reported in a
// message box.
void open_help(QWidget* parent, const QStringList& folders);
