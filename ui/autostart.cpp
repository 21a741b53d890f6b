/*
 * Turns start at login on and off through a single desktop entry. Reading the state searches the
 * file for lines that disable it; enabling consults that first and then writes a complete entry,
 * while disabling deletes the file.
 */
#include "autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The program as an Exec argument: its name when that is what the PATH
// finds, else its full path, quoted as the desktop entry format asks.
QString program_argument() {
    const QString program = QCoreApplication::applicationFilePath();
    if (QStandardPaths::findExecutable(QStringLiteral("tarvix")) == program)
        return QStringLiteral("tarvix");
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    if (plain.match(program).hasMatch())
        return program;
    QString quoted = program;
    // The backslash comes first, or those added for the other characters would be escaped again.
    // /opt/a$b/tarvix becomes /opt/a\$b/tarvix here and /opt/a\\$b/tarvix in the file, inside
    // quotes.
    for (const QChar c : {u'\\', u'"', u'`', u'$'})
        quoted.replace(c, QStringLiteral("\\") + c);
    // The value is itself a string of the key file, where a backslash doubles.
    QString argument = u'"' + quoted + u'"';
    return argument.replace(u'\\', QStringLiteral("\\\\"));
}

}  // namespace

QString autostart_file() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/tarvix.desktop");
}

bool autostart_enabled() {
    QFile file(autostart_file());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Matches whole lines only, so a commented line such as #Hidden=true does not count.
    static const QRegularExpression switched_off(
        QStringLiteral("^\\s*(Hidden\\s*=\\s*true|X-GNOME-Autostart-enabled\\s*=\\s*false)\\s*$"),
        QRegularExpression::MultilineOption);
    return !switched_off.match(QString::fromUtf8(file.readAll())).hasMatch();
}

bool set_autostart(bool enabled) {
    const QString path = autostart_file();
    // Removing an entry that is not there counts as success.
    if (!enabled)
        return !QFile::exists(path) || QFile::remove(path);
    if (autostart_enabled())
        return true;
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    // Also reached when an entry exists but is switched off; it is then replaced whole. QSaveFile
    // keeps the old file until commit() succeeds, so a failed write leaves it intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QString entry = QStringLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Tarvix\n"
        "Comment=Console-like calculator with up to 2000 significant digits\n"
        "Comment[ja]=コンソール風の多倍長10進電卓（最大2000桁）\n"
        "Exec=%1 /s\n"
        "Icon=tarvix\n"
        "Terminal=false\n").arg(program_argument());
    file.write(entry.toUtf8());
    return file.commit();
}
