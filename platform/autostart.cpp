/*
 * Turns starting at login on and off through a desktop entry in the user's autostart folder. The
 * entry itself is the only state: the query reads it back, and the setter removes it or writes it
 * anew with a command line escaped for the Exec key. An empty command means the path cannot be
 * written there, which the setter reports as a failure.
 */
#include "platform/autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

QString autostart_command(const QString& program) {
    // A line break would end the Exec key and could add keys of its own.
    if (program.contains(u'\n') || program.contains(u'\r')) return {};
    if (QStandardPaths::findExecutable(QStringLiteral("tarvix")) == program)
        return QStringLiteral("tarvix /s");
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    // These characters need neither quotes nor escapes; a path with a space, say, goes on to the
    // quoting below.
    if (plain.match(program).hasMatch()) return program + QStringLiteral(" /s");
    QString quoted = program;
    // The backslash goes first, or it would double those added for the other characters: a$b
    // becomes a\$b here and a\\$b in the file.
    for (const QChar c : {u'\\', u'"', u'`', u'$'}) quoted.replace(c, QStringLiteral("\\") + c);
    // A literal % would be read as a field code.
    quoted.replace(u'%', QStringLiteral("%%"));
    // The value is itself a string of the key file, where a backslash doubles.
    QString argument = u'"' + quoted + u'"';
    return argument.replace(u'\\', QStringLiteral("\\\\")) + QStringLiteral(" /s");
}

QString autostart_file() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/tarvix.desktop");
}

bool autostart_enabled() {
    QFile file(autostart_file());
    // A missing or unreadable entry counts as off.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    // Either key on a line of its own switches the entry off, though the file exists.
    static const QRegularExpression switched_off(
        QStringLiteral("^\\s*(Hidden\\s*=\\s*true|X-GNOME-Autostart-enabled\\s*=\\s*false)\\s*$"),
        QRegularExpression::MultilineOption);
    return !switched_off.match(QString::fromUtf8(file.readAll())).hasMatch();
}

bool set_autostart(bool enabled, QString* reason) {
    const QString path = autostart_file();
    // Returns false so that it can end an || chain; reason may be null.
    auto fail = [&](const QString& why) {
        if (reason) *reason = why;
        return false;
    };
    // Having no entry to remove is already success.
    if (!enabled) return !QFile::exists(path) || QFile::remove(path) || fail(path);
    if (autostart_enabled()) return true;
    const QString program = QCoreApplication::applicationFilePath();
    const QString command = autostart_command(program);
    if (command.isEmpty())
        return fail(
            QCoreApplication::translate("Autostart", "プログラムのパスに改行が含まれています：") +
            program);
    if (!QDir().mkpath(QFileInfo(path).path())) return fail(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return fail(path);
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Tarvix\n"
                              "Comment=Console-like calculator with up to 2000 significant digits\n"
                              "Comment[ja]=コンソール風の多倍長10進電卓（最大2000桁）\n"
                              "Exec=%1\n"
                              "Icon=tarvix\n"
                              "Terminal=false\n")
                              .arg(command);
    file.write(entry.toUtf8());
    // The old entry is replaced only here, and an earlier failed write makes commit fail too.
    return file.commit() || fail(path);
}
