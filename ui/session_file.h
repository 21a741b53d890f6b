// The kept session on disk: the console's lines with what each one is, and
// the variables exactly, in one JSON file under $XDG_STATE_HOME/tarvix/
// (by default ~/.local/state/tarvix/), which only the user may read:
//
//     {"tarvix-session": 2,
//      "lines": ["x = 1/3", "x*3", "1", ""],
//      "kinds": "iiri",                  one letter a line: input, result, error
//      "records": ["15\n\nx:0.000000000333333333333333333e0:0.000000001e9/0.000000003e9\nx = 1/3",
//                  "15\nX:4f1c...\nANS:0.000000001e9:0.000000001e9/0.000000001e9\nx*3", "", ""],
//      "undecided": ["", "", "|x| < 1e-4315", ""],   only when a result has one
//      "variables": [{"name": "x", "value": "0.000000000333333333333333333e0",
//                     "exact": "0.000000001e9/0.000000003e9"},
//                    {"name": "s", "value": "0", "undecided": "|x| < 1e-36845"}, ...]}
//
// Values are exact texts (evaluator::variables): every limb comes back, and
// the exact rational the evaluator held beside it. "records" holds each
// line's worksheet record (LineRecord::encode; empty for none), from which
// the worksheet knows which results are still fresh. "undecided" holds the
// bound the work budget left in doubt for each result that has one (empty
// for every other line), so that such a result keeps its mark; a session
// without one leaves the field out; so does a variable's "undecided", the
// bound of a value its line left in doubt. Version 1, written
// before records and exact values, is still read: its results come back
// stale.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "language/language.h"
#include "ui/output_lines.h"

struct SessionRecord {
    QStringList lines;       // the console's lines, without their line breaks
    QList<LineKind> kinds;   // one for each line
    QStringList records;     // one for each line: its record's text, or empty
    QStringList undecided;   // one for each line: its result's bound in doubt, or empty
    std::vector<variable_record> variables;

    bool operator==(const SessionRecord&) const = default;
};

namespace session_file {

// A file larger than this is not read, and a session that would be larger
// is not written: 64 MiB holds some 20,000 results at 2000 digits, or a
// million short lines, and reads in a few seconds at most.
constexpr qint64 MAX_BYTES = qint64(64) << 20;

// $XDG_STATE_HOME/tarvix/session.json; ~/.local/state when XDG_STATE_HOME is
// unset or not an absolute path.
QString path();

QByteArray encode(const SessionRecord& session);
// Nothing when the bytes are not a session this program wrote: not JSON,
// another format or version, a line holding a line break, as many kinds and
// records as lines wanted, a record that does not decode, an undecided
// bound on a line that is not a result. Variables are
// checked by the evaluator that takes them.
std::optional<SessionRecord> decode(const QByteArray& bytes);

struct ReadResult {
    enum class outcome {
        none,
        read,
        damaged,
        too_large
    };
    outcome what = outcome::none;
    SessionRecord session;   // when read
};
// none: there is no file. damaged: it cannot be opened, read or decoded.
ReadResult read(const QString& file);

// Where a session goes when the file cannot be written at an exit:
// tarvix-unsaved/ beside the state folder, else $XDG_RUNTIME_DIR/tarvix/
// unsaved-<name>. The next start takes the first one there.
QStringList fallback_paths(const QString& file);

// Drops the oldest lines with their records, never a result without the
// line above it, until the encoded session fits MAX_BYTES; the variables
// stay whole. Returns the
// lines dropped; the session may still not fit when its variables do not.
qsizetype drop_oldest_lines(SessionRecord& session, qint64 bytes);

// Makes the file's folder, and any parent missing, for the user alone
// (0700) whatever the umask. Empty on success, else why not.
QString make_folder(const QString& file);

// Replaces the file atomically: a new file is written beside it, flushed
// to disk and renamed over it, so a crash or a power cut at any moment
// leaves the old file or the new one, whole. The folder, and any parent
// made for it, is user-only (0700) and the file 0600, whatever the umask.
// Empty on success, else the system's reason ("No space left on device").
QString write(const QString& file, const QByteArray& bytes);

// Renames a file that could not be read to "<name>.damaged-<time>" beside
// it, so the next save does not overwrite it; the new name, or empty when
// even that failed.
QString set_aside(const QString& file);

}   // namespace session_file
