#include "ui/worksheet.h"

#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <memory>

#include "ui/output_lines.h"

namespace {

constexpr int RECORD = QTextFormat::UserProperty + 2;
constexpr const char* BASE_PROPERTY = "tarvix-base-values";

// 64-bit FNV-1a (Fowler, Noll, Vo): the same on every run, so that hashes
// kept in a session still compare after a restart.
quint64 fnv1a(const std::string& text, quint64 hash = 0xcbf29ce484222325ULL) {
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ULL;
    return hash;
}

const quint64 NOT_ASSIGNED = value_hash({});

QString upper(const std::string& name) {
    return QString::fromStdString(name).toUpper();
}

const QString ANS_NAME = QStringLiteral("ANS");   // the value of the last value line
const QString RND_NAME = QString::fromLatin1(RANDOM_STATE_NAME);
const variable_record RND_AT_START{RANDOM_STATE_NAME, "1"};

// A checkpoint of StaleMarks: the walk as it stands above its line, and
// the names that the lines from it to the next checkpoint read and set.
// The names are kept in lists: a QSet takes a kilobyte and more even for
// two names.
struct Checkpoint {
    worksheet::Walk above;
    QStringList reads;
    QStringList sets;
};

// What is kept beside a block: its parsed record, until its format
// changes, and whether it is a checkpoint (one line in many: apart, so
// that the others do not carry its room).
struct BlockCache : QTextBlockUserData {
    QString source;
    std::optional<LineRecord> record;
    std::unique_ptr<Checkpoint> checkpoint;
};

BlockCache* cache_of(const QTextBlock& line) {
    return static_cast<BlockCache*>(line.userData());
}

Checkpoint* checkpoint_at(const QTextBlock& line) {
    BlockCache* cache = cache_of(line);
    return cache != nullptr && cache->checkpoint && !is_output(line) ? cache->checkpoint.get()
                                                                     : nullptr;
}

BlockCache& made_cache_of(const QTextBlock& line) {
    BlockCache* cache = cache_of(line);
    if (cache == nullptr) {
        cache = new BlockCache;
        QTextBlock(line).setUserData(cache);   // the block owns it
    }
    return *cache;
}

}   // namespace

quint64 value_hash(const variable_record& value) {
    // An undecided value differs from the same value decided: the lines
    // that read it carry its mark.
    quint64 hash = fnv1a(value.exact, fnv1a(value.value + '/'));
    if (!value.undecided.empty()) hash = fnv1a(value.undecided, fnv1a("/", hash));
    // 0 and 1 are the walk's marks.
    return hash <= worksheet::PENDING ? hash + 2 : hash;
}

LineRecord LineRecord::of(const QString& text, int digits, const line_effects& effects) {
    LineRecord record{text, digits, {}, effects.wrote};
    for (const variable_record& seen : effects.seen)
        record.seen.append({upper(seen.name), value_hash(seen)});
    return record;
}

// For example, "x = y + ANS" after "y = 1/3" and a printed 2:
//     15
//     Y:9b3c1a0e5d7f2a41 ANS:5e0f...
//     x:0.000000000333333333333333333333333333e0:0.000000001e9/0.000000003e9
//     x = y + ANS
QString LineRecord::encode() const {
    QStringList seenText;
    for (const auto& [name, hash] : seen) seenText.append(name + u':' + QString::number(hash, 16));
    // A value is escaped as in a URL: a definition's line has spaces and
    // may have colons (a number's text has neither, and reads the same).
    const auto escaped = [](const std::string& text) {
        return QString::fromLatin1(QByteArray::fromStdString(text).toPercentEncoding());
    };
    QStringList wroteText;
    for (const variable_record& v : wrote)
        wroteText.append(QString::fromStdString(v.name) + u':' + escaped(v.value) + u':' +
                         escaped(v.exact) +
                         (v.undecided.empty() ? QString() : u':' + escaped(v.undecided)));
    return QString::number(digits) + u'\n' + seenText.join(u' ') + u'\n' + wroteText.join(u' ') +
           u'\n' + text;
}

std::optional<LineRecord> LineRecord::decode(const QString& encoded) {
    const QStringList fields = encoded.split(u'\n');
    if (fields.size() != 4) return std::nullopt;
    LineRecord record;
    bool ok = false;
    record.digits = fields[0].toInt(&ok);
    if (!ok || record.digits < evaluator::min_digits || record.digits > evaluator::max_digits)
        return std::nullopt;
    for (const QString& item : fields[1].split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(u':');
        if (parts.size() != 2) return std::nullopt;
        const quint64 hash = parts[1].toULongLong(&ok, 16);
        if (!ok || parts[0].isEmpty()) return std::nullopt;
        record.seen.append({parts[0].toUpper(), hash});
    }
    for (const QString& item : fields[2].split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(u':');
        if (parts.size() < 3 || parts.size() > 4 || parts[0].isEmpty() || parts[1].isEmpty())
            return std::nullopt;
        const auto unescaped = [](const QString& text) {
            return QByteArray::fromPercentEncoding(text.toLatin1()).toStdString();
        };
        record.wrote.push_back({parts[0].toStdString(), unescaped(parts[1]), unescaped(parts[2]),
                                parts.size() == 4 ? unescaped(parts[3]) : std::string()});
    }
    record.text = fields[3];
    return record;
}

namespace worksheet {

LineRole role(const QTextBlock& line) {
    switch (line_kind(line)) {
    case LineKind::Result:
        return LineRole::Result;
    case LineKind::Error:
        return LineRole::Error;
    case LineKind::Input:
        break;
    }
    return line.text().trimmed().isEmpty() ? LineRole::Blank : LineRole::Input;
}

const LineRecord* record(const QTextBlock& input) {
    if (is_output(input)) return nullptr;
    const QString source = input.blockFormat().stringProperty(RECORD);
    if (source.isEmpty()) return nullptr;
    BlockCache& cache = made_cache_of(input);
    if (cache.source != source) {
        cache.source = source;
        cache.record = LineRecord::decode(source);
    }
    return cache.record ? &*cache.record : nullptr;
}

void set_record(QTextCursor& cursor, const std::optional<LineRecord>& record) {
    if (!record && record_text(cursor.block()).isEmpty()) return;
    QTextBlockFormat format;
    format.setProperty(RECORD, record ? record->encode() : QString());
    cursor.mergeBlockFormat(format);
}

QString record_text(const QTextBlock& line) {
    return line.blockFormat().stringProperty(RECORD);
}

void put_record_text(QTextBlockFormat& format, const QString& text) {
    if (!text.isEmpty()) format.setProperty(RECORD, text);
}

ResultState state(const QTextBlock& output) {
    return static_cast<ResultState>(std::max(0, output.userState()));
}

void set_state(QTextBlock output, ResultState state) {
    const int value = static_cast<int>(state);
    if (output.userState() != value) output.setUserState(value);
}

void set_base(QTextDocument& document, const std::vector<variable_record>& values) {
    LineRecord holder;   // only its changes count
    holder.digits = evaluator::default_digits;
    holder.wrote = values;
    document.setProperty(BASE_PROPERTY, values.empty() ? QString() : holder.encode());
}

std::vector<variable_record> base(const QTextDocument& document) {
    const QString text = document.property(BASE_PROPERTY).toString();
    if (text.isEmpty()) return {};
    std::optional<LineRecord> holder = LineRecord::decode(text);
    return holder ? holder->wrote : std::vector<variable_record>{};
}

Walk::Walk(const QTextDocument& document, int digits) : m_digits(digits) {
    m_values.insert(RND_NAME, value_hash(RND_AT_START));
    for (const variable_record& value : base(document))
        m_values.insert(upper(value.name), value_hash(value));
}

quint64 Walk::seenNow(const QString& name) const {
    return m_values.value(name, NOT_ASSIGNED);
}

void Walk::set(const QString& name, quint64 hash) {
    const quint64 old = seenNow(name);
    m_marks += (hash <= PENDING) - (old <= PENDING);
    m_values.insert(name, hash);
    if (m_written != nullptr) m_written->insert(name);
}

QSet<QString> Walk::differences(const Walk& other, const QSet<QString>* among) const {
    QSet<QString> names;
    if (among != nullptr) {
        for (const QString& name : *among)
            if (seenNow(name) != other.seenNow(name)) names.insert(name);
        return names;
    }
    for (auto value = m_values.cbegin(); value != m_values.cend(); ++value)
        if (other.seenNow(value.key()) != value.value()) names.insert(value.key());
    for (auto value = other.m_values.cbegin(); value != other.m_values.cend(); ++value)
        if (seenNow(value.key()) != value.value()) names.insert(value.key());
    return names;
}

void Walk::take(const Walk& other, const QSet<QString>& names) {
    for (const QString& name : names) set(name, other.seenNow(name));
}

bool Walk::upToDate(const QTextBlock& input) const {
    const LineRecord* kept = record(input);
    if (kept == nullptr || kept->digits != m_digits || kept->text != input.text()) return false;
    for (const auto& [name, hash] : kept->seen)
        if (seenNow(name) != hash) return false;
    return true;
}

bool Walk::wantsEvaluation(const QTextBlock& input) const {
    const LineRecord* kept = record(input);
    if (kept == nullptr || kept->digits != m_digits || kept->text != input.text()) return false;
    bool differs = false;
    for (const auto& [name, hash] : kept->seen) {
        const quint64 now = seenNow(name);
        if (now == UNKNOWN) return false;
        differs = differs || now != hash;
    }
    return differs;
}

void Walk::passRecorded(const LineRecord& kept) {
    for (const variable_record& value : kept.wrote) set(upper(value.name), value_hash(value));
}

void Walk::passMarked(const QTextBlock& input, quint64 mark) {
    const QString text = input.text();
    if (text.trimmed().isEmpty() && record(input) == nullptr) return;
    for (const std::string& name : names_in_line(text.toStdString())) set(upper(name), mark);
    if (const LineRecord* kept = record(input))
        for (const variable_record& value : kept->wrote) set(upper(value.name), mark);
    set(ANS_NAME, mark);
}

std::vector<variable_record> values_before(const QTextDocument& document, const QTextBlock& input) {
    // In the order the names first appear, RND's generator last unless a
    // line set it: the kept session is the same for the same sheet.
    std::vector<variable_record> values;
    QHash<QString, std::size_t> index;
    const auto put = [&](const variable_record& value) {
        const QString name = upper(value.name);
        if (const auto at = index.constFind(name); at != index.cend()) {
            values[*at] = value;
            return;
        }
        index.insert(name, values.size());
        values.push_back(value);
    };
    for (const variable_record& value : base(document)) put(value);
    for (QTextBlock line = document.firstBlock(); line.isValid() && line != input;
         line = line.next())
        if (const LineRecord* kept = record(line))
            for (const variable_record& value : kept->wrote) put(value);
    if (!index.contains(RND_NAME)) values.push_back(RND_AT_START);
    return values;
}

void Walk::pass(const QTextBlock& input) {
    if (upToDate(input))
        passRecorded(*record(input));
    else
        passMarked(input, UNKNOWN);
}

void Walk::pass(const QTextBlock& input, QSet<QString>& written) {
    m_written = &written;
    pass(input);
    m_written = nullptr;
}

Walk walk_to(const QTextBlock& input, int digits) {
    Walk walk(*input.document(), digits);
    for (QTextBlock line = input.document()->firstBlock(); line.isValid() && line != input;
         line = line.next())
        if (!is_output(line)) walk.pass(line);
    return walk;
}

int refresh(QTextDocument& document, int digits, const QTextBlock& running) {
    Walk walk(document, digits);
    bool fresh = false;   // the output line below an input line that is up to date
    int stale = 0;
    for (QTextBlock line = document.firstBlock(); line.isValid(); line = line.next()) {
        if (is_output(line)) {
            if (line != running) set_state(line, fresh ? ResultState::Fresh : ResultState::Stale);
            stale += !fresh;
            fresh = false;   // a line has one output; more below it are strays
            continue;
        }
        fresh = walk.upToDate(line);
        walk.pass(line);
    }
    return stale;
}

StaleMarks::StaleMarks(QTextDocument& document, int checkpoint)
    : m_document(document), m_checkpoint(checkpoint), m_to(&document) {
    m_changes =
        QObject::connect(&document, &QTextDocument::contentsChange, &document,
                         [this](int position, int, int added) { noteChange(position, added); });
    noteChange(0, document.characterCount());
}

StaleMarks::~StaleMarks() {
    QObject::disconnect(m_changes);
}

// No cursor is made or dropped here: QTextDocument::clear() reports its
// change while it holds its cursors aside, and would take a dropped one
// back.
void StaleMarks::noteChange(int position, int added) {
    // A cursor at the end of the changes moves with the text before it.
    const int end = std::min(position + added, m_document.characterCount() - 1);
    if (!m_dirty) {
        m_dirty = true;
        m_from = position;
        m_to.setPosition(end);
        return;
    }
    m_from = std::min(m_from, position);
    if (end > m_to.position()) m_to.setPosition(end);
}

void StaleMarks::noteLine(const QTextBlock& line) {
    if (line.isValid()) noteChange(line.position(), line.length());
}

void StaleMarks::refresh(int digits, const QTextBlock& running) {
    // Another precision or other values at the top: every line may differ.
    const QString base = m_document.property(BASE_PROPERTY).toString();
    if (digits != m_digits || base != m_base) {
        m_digits = digits;
        m_base = base;
        noteChange(0, m_document.characterCount());
    }
    // The line that was running is marked again, and the one now running
    // is left as it is.
    if (running != m_running.block()) {
        if (!m_running.isNull()) noteLine(m_running.block());
        noteLine(running);
        m_running = running.isValid() ? QTextCursor(running) : QTextCursor();
    }
    m_walked = 0;
    if (!m_dirty) return;
    m_dirty = false;

    // From the nearest checkpoint above the first change; the change may
    // have replaced the line that holds it, never one above.
    QTextBlock start = m_document.findBlock(m_from);
    if (!start.isValid()) start = m_document.lastBlock();
    QTextBlock from = m_document.firstBlock();
    Walk walk(m_document, digits);
    for (QTextBlock line = start.previous(); line.isValid(); line = line.previous()) {
        if (const Checkpoint* kept = checkpoint_at(line)) {
            from = line;
            walk = kept->above;
            break;
        }
    }
    // Past the changes, the names that may differ from the kept walk at the
    // next checkpoint, when known (else all may).
    std::optional<QSet<QString>> mayDiffer;
    for (QTextBlock at = from; at.isValid();) {
        Checkpoint* kept = checkpoint_at(at);
        if (kept == nullptr || at == from || at.position() <= m_to.position()) {
            mayDiffer.reset();
            at = walkOn(at, walk, running);
            continue;
        }
        QSet<QString> differ = walk.differences(kept->above, mayDiffer ? &*mayDiffer : nullptr);
        if (differ.isEmpty()) break;   // the lines below are as the last walk left them
        if (std::any_of(kept->reads.cbegin(), kept->reads.cend(),
                        [&](const QString& name) { return differ.contains(name); })) {
            // At the next checkpoint those may differ, and what the lines set
            // then or set now.
            mayDiffer = differ + QSet<QString>(kept->sets.cbegin(), kept->sets.cend());
            at = walkOn(at, walk, running);
            for (const QString& name : kept->sets) mayDiffer->insert(name);
            continue;
        }
        kept->above = walk;
        // The lines up to the next checkpoint read none of those names: they
        // pass as before, and the names they do not set keep their values.
        for (const QString& name : kept->sets) differ.remove(name);
        QTextBlock next = at.next();
        while (next.isValid() && checkpoint_at(next) == nullptr) next = next.next();
        if (!next.isValid()) break;
        walk = checkpoint_at(next)->above;
        walk.take(kept->above, differ);
        mayDiffer = differ;
        at = next;
    }
}

void StaleMarks::markRunning(const QTextBlock& output) {
    set_state(output, ResultState::Running);
    if (output == m_running.block()) return;
    if (!m_running.isNull()) noteLine(m_running.block());
    m_running = QTextCursor(output);
}

// Walks the lines from `line` to the next checkpoint, which it returns (an
// invalid block at the end), marking their output lines; the first input
// line becomes a checkpoint, with the walk above it and what the lines
// read and set.
QTextBlock StaleMarks::walkOn(QTextBlock line, Walk& walk, const QTextBlock& running) {
    Checkpoint* checkpoint = nullptr;
    QSet<QString> reads;
    QSet<QString> sets;
    int lines = 0;
    bool fresh = false;   // the output line below an input line that is up to date
    for (; line.isValid(); line = line.next()) {
        if (is_output(line)) {
            if (line != running) set_state(line, fresh ? ResultState::Fresh : ResultState::Stale);
            fresh = false;   // a line has one output; more below it are strays
            continue;
        }
        if (checkpoint == nullptr) {
            // Kept in place: the caller reads what the lines set now.
            std::unique_ptr<Checkpoint>& kept = made_cache_of(line).checkpoint;
            if (!kept) kept = std::make_unique<Checkpoint>(Checkpoint{walk, {}, {}});
            kept->above = walk;
            checkpoint = kept.get();
        } else if (checkpoint_at(line) != nullptr || lines == m_checkpoint) {
            break;
        }
        ++lines;
        ++m_walked;
        if (const LineRecord* kept = record(line))
            for (const auto& [name, hash] : kept->seen) reads.insert(name);
        fresh = walk.upToDate(line);
        walk.pass(line, sets);
    }
    if (checkpoint != nullptr) {
        checkpoint->reads = QStringList(reads.cbegin(), reads.cend());
        checkpoint->sets = QStringList(sets.cbegin(), sets.cend());
    }
    return line;
}

}   // namespace worksheet
