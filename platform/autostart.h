// Starting Tarvix at login, the freedesktop way: an autostart entry
// tarvix.desktop in $XDG_CONFIG_HOME/autostart (~/.config/autostart when
// the variable is unset) that runs `tarvix /s`. The file itself is the
// setting, so an entry made or changed by hand counts as it stands.
#pragma once

#include <QString>

QString autostart_file();

// Whether the entry exists and is not switched off inside (Hidden=true, or
// GNOME's X-GNOME-Autostart-enabled=false).
bool autostart_enabled();

// Writes or removes the entry; false when the file could not be changed,
// with the reason in reason (the file's path, or why the program cannot be
// named in an entry). An enabled entry already there is left as it is.
bool set_autostart(bool enabled, QString* reason = nullptr);

// The entry's Exec value that starts the program at `program` hidden: its
// name when the PATH finds it there, else its path, quoted and with % doubled
// as desktop entries ask. Empty for a path with a line break, which no entry
// can hold.
QString autostart_command(const QString& program);
