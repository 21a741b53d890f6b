#include "ui/session_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "ui/worksheet.h"

namespace session_file {
namespace {

const QLatin1String FORMAT("tarvix-session");
constexpr int VERSION = 2;
constexpr int VERSION_WITHOUT_RECORDS = 1;

// The letters of "kinds", in the order of LineKind.
const QString KIND_LETTERS = QStringLiteral("ire");

// A block's text never holds these: each would start a new line.
bool holds_line_break(const QString& line) {
    for (QChar c : line)
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
            c == QChar(0xFDD1))
            return true;
    return false;
}

}   // namespace

QString path() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state)) state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/tarvix/session.json");
}

QByteArray encode(const SessionRecord& session) {
    QString kinds;
    kinds.reserve(session.kinds.size());
    for (LineKind kind : session.kinds) kinds.append(KIND_LETTERS[static_cast<int>(kind)]);
    QJsonArray variables;
    for (const variable_record& v : session.variables)
        variables.append(QJsonObject{{QStringLiteral("name"), QString::fromStdString(v.name)},
                                     {QStringLiteral("value"), QString::fromStdString(v.value)},
                                     {QStringLiteral("exact"), QString::fromStdString(v.exact)}});
    QStringList records = session.records;
    records.resize(session.lines.size());
    const QJsonObject root{
        {FORMAT, VERSION},
        {QStringLiteral("lines"), QJsonArray::fromStringList(session.lines)},
        {QStringLiteral("kinds"), kinds},
        {QStringLiteral("records"), QJsonArray::fromStringList(records)},
        {QStringLiteral("variables"), variables},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<SessionRecord> decode(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonValue lines = root.value(QStringLiteral("lines"));
    const QJsonValue kinds = root.value(QStringLiteral("kinds"));
    const QJsonValue variables = root.value(QStringLiteral("variables"));
    const QJsonValue records = root.value(QStringLiteral("records"));
    const bool withRecords = root.value(FORMAT) == QJsonValue(VERSION);
    if ((!withRecords && root.value(FORMAT) != QJsonValue(VERSION_WITHOUT_RECORDS)) ||
        !lines.isArray() || !kinds.isString() || !variables.isArray() ||
        (withRecords && !records.isArray()))
        return std::nullopt;

    SessionRecord session;
    for (const QJsonValue& line : lines.toArray()) {
        if (!line.isString() || holds_line_break(line.toString())) return std::nullopt;
        session.lines.append(line.toString());
    }
    for (QChar letter : kinds.toString()) {
        const qsizetype kind = KIND_LETTERS.indexOf(letter);
        if (kind < 0) return std::nullopt;
        session.kinds.append(static_cast<LineKind>(kind));
    }
    if (session.kinds.size() != session.lines.size()) return std::nullopt;
    for (const QJsonValue& record : records.toArray()) {
        if (!record.isString() ||
            (!record.toString().isEmpty() && !LineRecord::decode(record.toString())))
            return std::nullopt;
        session.records.append(record.toString());
    }
    if (!withRecords) session.records.resize(session.lines.size());
    if (session.records.size() != session.lines.size()) return std::nullopt;
    for (const QJsonValue& variable : variables.toArray()) {
        const QJsonValue name = variable.toObject().value(QStringLiteral("name"));
        const QJsonValue value = variable.toObject().value(QStringLiteral("value"));
        const QJsonValue exact = variable.toObject().value(QStringLiteral("exact"));
        if (!name.isString() || !value.isString() || !(exact.isString() || exact.isUndefined()))
            return std::nullopt;
        session.variables.push_back({name.toString().toStdString(), value.toString().toStdString(),
                                     exact.toString().toStdString()});
    }
    return session;
}

ReadResult read(const QString& file) {
    using outcome = ReadResult::outcome;
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink()) return {};
    if (info.size() > MAX_BYTES) return {outcome::too_large, {}};
    QFile in(file);
    if (!info.isFile() || !in.open(QIODevice::ReadOnly)) return {outcome::damaged, {}};
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) return {outcome::damaged, {}};
    if (bytes.size() > MAX_BYTES)   // it grew meanwhile
        return {outcome::too_large, {}};
    std::optional<SessionRecord> session = decode(bytes);
    if (!session) return {outcome::damaged, {}};
    return {outcome::read, std::move(*session)};
}

QString write(const QString& file, const QByteArray& bytes) {
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        return QCoreApplication::translate("SessionFile", "フォルダ %1 を作れません").arg(folder);
    // Only the user: a session holds whatever was typed.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return out.errorString();
    out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return out.errorString();
    }
    if (!out.commit()) return out.errorString();
    return {};
}

QString set_aside(const QString& file) {
    const QString aside =
        file + QStringLiteral(".damaged-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    return QFile::rename(file, aside) ? aside : QString();
}

}   // namespace session_file
