// The HTML help, shown in Tarvix's own help window.
//
// It is looked for beside the executable first (help/index.html, as in the
// build tree), then in the installed data folder (share/tarvix/help), found
// relative to the executable and then at the configured install prefix.
// The Japanese page is index.html, the English one index.en.html beside it.
#pragma once

#include <QString>
#include <QStringList>

#include "language/language.h"

class QWidget;

// The folders searched for index.html, in order.
QStringList default_help_folders();

// The help page's file name in a language.
QString help_file_name(message_language language);

// The first page in the language in the folders, else the first Japanese
// one, else an empty string.
QString find_help_file(const QStringList& folders,
                       message_language language = message_language::japanese);

// Opens the help in the help window, made once as a window of its own that
// belongs to `parent`. A missing file is reported in a message box that
// names the places looked at.
void open_help(QWidget* parent, const QStringList& folders);
