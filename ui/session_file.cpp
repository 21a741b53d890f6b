/*
 * Turns a console session into compact JSON and back, and keeps that JSON in a user-only file. The
 * lists in a session run parallel, one entry per line: encode pads short records and bounds, and
 * decode refuses lists that do not match. On the way out a caller encodes, calls drop_oldest_lines
 * if the bytes exceed MAX_BYTES, encodes again and calls write, which does not check the size
 * itself. On the way in, read checks the size before decode parses anything. Failures come back as
 * values: a reason text, an outcome or an empty optional.
 */
#include "ui/session_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "ui/worksheet.h"

namespace session_file {
namespace {

// The key that names the format also carries the version as its value, so decode checks both with
// one lookup.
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

QStringList fallback_paths(const QString& file) {
    const QFileInfo info(file);
    // Folders of their own: only folders this program makes are made 0700.
    QStringList paths{
        info.dir().absoluteFilePath(QStringLiteral("../tarvix-unsaved/") + info.fileName())};
    // An unset or relative XDG_RUNTIME_DIR adds no second path. The order counts, since callers
    // try the paths from the first on.
    if (const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        QDir::isAbsolutePath(runtime))
        paths << runtime + QStringLiteral("/tarvix/unsaved-") + info.fileName();
    // Resolves the "..": state/tarvix/../tarvix-unsaved becomes state/tarvix-unsaved. Left in, it
    // would have make_private_folder create tarvix on the way, and fail here too when that folder
    // cannot be made.
    for (QString& path : paths) path = QDir::cleanPath(path);
    return paths;
}

// `bytes` must be the encoded size of `session` as it stands, and `kinds` must have an entry for
// each line, because the cut is chosen from both.
qsizetype drop_oldest_lines(SessionRecord& session, qint64 bytes) {
    qsizetype dropped = 0;
    while (bytes > MAX_BYTES && !session.lines.isEmpty()) {
        // What a line costs encoded: its characters, its quotes, comma and
        // kind, more for escapes and UTF-8; a tenth more than the excess
        // goes, so that one pass mostly does.
        qint64 excess = bytes - MAX_BYTES + MAX_BYTES / 10;
        // With 70,000,000 bytes the excess is 2,891,136 plus a tenth of the limit, 6,710,886, so
        // 9,602,022. Lines of 96 characters count 100 each, so 96,021 of them go before the cut
        // moves on to an input line.
        qsizetype count = 0;
        while (count < session.lines.size() && excess > 0)
            excess -= session.lines[count++].size() + 4;
        while (count < session.lines.size() && session.kinds[count] != LineKind::Input) ++count;
        // The cut now stands at an Input line, so the remaining console starts with one. When no
        // Input line follows, count has reached the end and the console is emptied.
        session.lines.remove(0, count);
        session.kinds.remove(0, count);
        // Records and bounds may be shorter than the lines, so no more is removed than they hold.
        session.records.remove(0, std::min(count, session.records.size()));
        session.undecided.remove(0, std::min(count, session.undecided.size()));
        dropped += count;
        // The estimate leaves out records and escapes, so only a new encoding tells whether the
        // session fits. A pass removes at least one line, which makes the loop end.
        bytes = encode(session).size();
    }
    return dropped;
}

QByteArray encode(const SessionRecord& session) {
    QString kinds;
    kinds.reserve(session.kinds.size());
    // The enum's value is the index of its letter, and decode reverses this with indexOf. A new
    // LineKind needs its letter at the matching place, or saved kinds change their meaning.
    for (LineKind kind : session.kinds) kinds.append(KIND_LETTERS[static_cast<int>(kind)]);
    QJsonArray variables;
    for (const variable_record& v : session.variables) {
        QJsonObject variable{{QStringLiteral("name"), QString::fromStdString(v.name)},
                             {QStringLiteral("value"), QString::fromStdString(v.value)},
                             {QStringLiteral("exact"), QString::fromStdString(v.exact)}};
        if (!v.undecided.empty())
            variable.insert(QStringLiteral("undecided"), QString::fromStdString(v.undecided));
        variables.append(variable);
    }
    // Pads a copy with empty texts up to the number of lines, since decode refuses a list of
    // another length.
    QStringList records = session.records;
    records.resize(session.lines.size());
    QJsonObject root{
        {FORMAT, VERSION},
        {QStringLiteral("lines"), QJsonArray::fromStringList(session.lines)},
        {QStringLiteral("kinds"), kinds},
        {QStringLiteral("records"), QJsonArray::fromStringList(records)},
        {QStringLiteral("variables"), variables},
    };
    // A single bound is enough to write the whole list, because decode matches bounds to lines by
    // position.
    if (std::any_of(session.undecided.begin(), session.undecided.end(),
                    [](const QString& bound) { return !bound.isEmpty(); })) {
        QStringList undecided = session.undecided;
        undecided.resize(session.lines.size());
        root.insert(QStringLiteral("undecided"), QJsonArray::fromStringList(undecided));
    }
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Lines are read first because the other lists are checked against their count. One bad entry
// refuses the whole session; nothing is repaired or skipped.
std::optional<SessionRecord> decode(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonValue lines = root.value(QStringLiteral("lines"));
    const QJsonValue kinds = root.value(QStringLiteral("kinds"));
    const QJsonValue variables = root.value(QStringLiteral("variables"));
    const QJsonValue records = root.value(QStringLiteral("records"));
    const QJsonValue undecided = root.value(QStringLiteral("undecided"));
    const bool withRecords = root.value(FORMAT) == QJsonValue(VERSION);
    // A missing key reads as undefined, which is accepted only for "undecided" and, in version 1,
    // for "records". A null or a value of another type is refused.
    if ((!withRecords && root.value(FORMAT) != QJsonValue(VERSION_WITHOUT_RECORDS)) ||
        !lines.isArray() || !kinds.isString() || !variables.isArray() ||
        (withRecords && !records.isArray()) || !(undecided.isArray() || undecided.isUndefined()))
        return std::nullopt;

    SessionRecord session;
    for (const QJsonValue& line : lines.toArray()) {
        // A break inside a line would become an extra block in the console, and the kinds and
        // records after it would belong to the wrong lines.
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
    // Version 1 has no records, so each line gets an empty one and the lists stay parallel.
    if (!withRecords) session.records.resize(session.lines.size());
    if (session.records.size() != session.lines.size()) return std::nullopt;
    for (const QJsonValue& bound : undecided.toArray()) {
        // The bounds taken so far give the index of this one's line. It is compared with the line
        // count before kinds[i] is read. With kinds "iri", a bound at index 1 passes and one at
        // index 0 is refused.
        const qsizetype i = session.undecided.size();
        if (!bound.isString() || i >= session.lines.size() ||
            (!bound.toString().isEmpty() &&
             (session.kinds[i] != LineKind::Result || holds_line_break(bound.toString()))))
            return std::nullopt;
        session.undecided.append(bound.toString());
    }
    if (undecided.isUndefined()) session.undecided.resize(session.lines.size());
    if (session.undecided.size() != session.lines.size()) return std::nullopt;
    for (const QJsonValue& variable : variables.toArray()) {
        const QJsonValue name = variable.toObject().value(QStringLiteral("name"));
        const QJsonValue value = variable.toObject().value(QStringLiteral("value"));
        const QJsonValue exact = variable.toObject().value(QStringLiteral("exact"));
        const QJsonValue bound = variable.toObject().value(QStringLiteral("undecided"));
        // An entry that is not an object yields undefined fields and fails here on its name.
        // Missing "exact" and "undecided" become empty texts, matching what encode leaves out.
        if (!name.isString() || !value.isString() || !(exact.isString() || exact.isUndefined()) ||
            !(bound.isString() || bound.isUndefined()))
            return std::nullopt;
        session.variables.push_back({name.toString().toStdString(), value.toString().toStdString(),
                                     exact.toString().toStdString(),
                                     bound.toString().toStdString()});
    }
    return session;
}

ReadResult read(const QString& file) {
    using outcome = ReadResult::outcome;
    const QFileInfo info(file);
    // exists() follows links, so a link to a missing target would look like no file. It goes on
    // instead and is reported as damaged.
    if (!info.exists() && !info.isSymLink()) return {};
    if (info.size() > MAX_BYTES) return {outcome::too_large, {}};
    QFile in(file);
    // isFile() comes first so that a folder or a pipe is not opened; opening a pipe could block
    // the start.
    if (!info.isFile() || !in.open(QIODevice::ReadOnly)) return {outcome::damaged, {}};
    const QByteArray bytes = in.readAll();
    // readAll returns what it got before an error, so only error() tells a cut-off read from a
    // complete one.
    if (in.error() != QFileDevice::NoError) return {outcome::damaged, {}};
    if (bytes.size() > MAX_BYTES)   // it grew meanwhile
        return {outcome::too_large, {}};
    std::optional<SessionRecord> session = decode(bytes);
    if (!session) return {outcome::damaged, {}};
    return {outcome::read, std::move(*session)};
}

namespace {

// The system's words for errno, as the status line shows them.
QString system_reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Makes the folder and any missing parent for the user alone, whatever the
// umask: each one made is 0700, and the folder itself (always one of this
// program's) is made so if it exists. Empty on success, else why not.
QString make_private_folder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    // Walks the path from the top, past the leading slash: /home/u/state tries /home, /home/u,
    // then the whole path, where no slash is found and the loop ends. mkdir is tried without a
    // check first, and parents that exist keep their mode.
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? path : path.left(slash);
        if (::mkdir(part.constData(), 0700) == 0)
            ::chmod(part.constData(), 0700);   // a umask could have taken bits away
        else if (errno != EEXIST)
            return QCoreApplication::translate("SessionFile", "フォルダ %1 を作れません：%2")
                .arg(QFile::decodeName(part), system_reason(errno));
        if (slash < 0) break;
    }
    if (::chmod(path.constData(), 0700) != 0) return system_reason(errno);
    return {};
}

bool write_all(int fd, const QByteArray& bytes) {
    // write may take only part: if 4096 of 10000 bytes go, the next call starts at 4096 with 5904
    // left. An interrupted call is repeated. On failure errno is left for the caller.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) done += written;
    }
    return true;
}

}   // namespace

QString make_folder(const QString& file) {
    return make_private_folder(QFileInfo(file).absolutePath());
}

QString write(const QString& file, const QByteArray& bytes) {
    if (QString failure = make_folder(file); !failure.isEmpty()) return failure;
    const QString folder = QFileInfo(file).absolutePath();
    // mkstemp makes the copy 0600 whatever the umask: a session holds
    // whatever was typed.
    QByteArray copy = QFile::encodeName(file) + ".new-XXXXXX";
    // mkstemp fills in the X's in place, so `copy` then holds the real name for rename and unlink.
    // The copy lies in the target's folder because rename cannot cross file systems.
    // SessionKeeper::own finds leftovers by ".new-", so both must change together.
    const int fd = ::mkstemp(copy.data());
    if (fd < 0) return system_reason(errno);
    int error = 0;
    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // an incomplete file.
    if (!write_all(fd, bytes) || ::fsync(fd) != 0) error = errno;
    // close runs even after a failure, to free the descriptor, and may itself report a late write
    // error. The first error is the one kept.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(copy.constData(), QFile::encodeName(file).constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(copy.constData());
        // Uses the saved error, since unlink may have changed errno.
        return system_reason(error);
    }
    // The rename itself reaches the disk with the folder.
    if (const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

QString set_aside(const QString& file) {
    const QString aside =
        file + QStringLiteral(".damaged-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    // QFile::rename does not replace an existing file, so a copy set aside earlier is kept and the
    // result is then empty.
    return QFile::rename(file, aside) ? aside : QString();
}

}   // namespace session_file
