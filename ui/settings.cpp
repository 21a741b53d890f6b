#include "ui/settings.h"

#include <QFontDatabase>
#include <QSettings>

#include <algorithm>
#include <climits>
#include <iterator>

#include "language/language.h"

namespace settings {
namespace {

// What an integer outside its range reads as.
enum class outside {
    nearest_end,    // a quantity
    default_value   // a choice
};

struct setting {
    key k;
    const char* name;
    QMetaType::Type type;
    QVariant default_value;
    int low = INT_MIN;
    int high = INT_MAX;
    outside beyond = outside::default_value;
};

// Every setting, in the order of the key enumeration. The names are those
// of the files users already have. An empty font means default_font(). The
// window placement is fitted to the screen where it is used, the hot key
// checked as a pair (read_hot_key) and the font in read_font.
const setting table[] = {
    {key::precision, "MaxPrec", QMetaType::Int, evaluator::default_digits, evaluator::min_digits,
     evaluator::max_digits, outside::nearest_end},
    {key::hot_key_mod, "HotKeyMod", QMetaType::Int, HotKey{}.modifiers},
    {key::hot_key_char, "HotKeyChar", QMetaType::Int, HotKey{}.key},
    {key::left, "left", QMetaType::Int, 0},
    {key::top, "top", QMetaType::Int, 0},
    {key::right, "right", QMetaType::Int, 300},
    {key::bottom, "bottom", QMetaType::Int, 200},
    {key::font, "font", QMetaType::QString, QString()},
    {key::replace_results, "ReplaceResults", QMetaType::Bool, true},
    {key::auto_recalculate, "AutoRecalculate", QMetaType::Bool, true},
    {key::color_scheme, "ColorScheme", QMetaType::Int, 0, 0, 2},
    {key::keep_session, "KeepSession", QMetaType::Bool, true},
    {key::session_unsaved, "SessionUnsaved", QMetaType::Bool, false},
    {key::language, "Language", QMetaType::QString, QStringLiteral("auto")},
    {key::names_panel, "VariablesPanel", QMetaType::Bool, false},
};

// How the language choices are stored.
const struct {
    language_choice choice;
    const char* stored;
} language_names[] = {
    {language_choice::automatic, "auto"},
    {language_choice::japanese, "ja"},
    {language_choice::english, "en"},
};

const setting& row(key k) {
    const setting& found = table[static_cast<std::size_t>(k)];
    Q_ASSERT(found.k == k);
    return found;
}

class Store : public QSettings {
public:
    Store() : QSettings(ORGANIZATION, APPLICATION) { beginGroup(QStringLiteral("Settings")); }
};

save_failure_hook failure_hook;
bool saving_fails = false;

void write(key k, const QVariant& value) {
    Store store;
    store.setValue(name(k), value);
    store.sync();
    const bool failed = store.status() == QSettings::AccessError;
    if (failed && !saving_fails && failure_hook) failure_hook(store.fileName());
    saving_fails = failed;
}

}   // namespace

void set_save_failure_hook(save_failure_hook hook) {
    failure_hook = std::move(hook);
    saving_fails = false;
}

QString name(key k) {
    return QLatin1String(row(k).name);
}

QVariant default_value(key k) {
    return row(k).default_value;
}

QVariant stored(key k) {
    QVariant value = Store().value(name(k));
    if (!value.isValid() || !value.convert(QMetaType(row(k).type))) return {};
    return value;
}

int read_int(key k) {
    const setting& s = row(k);
    const QVariant value = stored(k);
    if (!value.isValid()) return s.default_value.toInt();
    const int read = value.toInt();
    if (read >= s.low && read <= s.high) return read;
    return s.beyond == outside::nearest_end ? std::clamp(read, s.low, s.high)
                                            : s.default_value.toInt();
}

void write_int(key k, int value) {
    write(k, value);
}

bool read_bool(key k) {
    const QVariant value = stored(k);
    return value.isValid() ? value.toBool() : default_value(k).toBool();
}

void write_bool(key k, bool value) {
    write(k, value);
}

std::optional<HotKey> read_hot_key() {
    const HotKey stored{read_int(key::hot_key_mod), hot_key_letter(read_int(key::hot_key_char))};
    if (!stored.valid()) return std::nullopt;
    return stored;
}

void write_hot_key(HotKey hot_key) {
    write_int(key::hot_key_mod, hot_key.modifiers);
    write_int(key::hot_key_char, hot_key.key);
}

QFont default_font() {
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    return font;
}

QFont read_font() {
    // QFont::toString writes at least ten comma-separated fields; anything
    // shorter was not written by us, and a family that is no longer
    // installed would fall back to an arbitrary proportional font.
    const QString description = stored(key::font).toString();
    QFont font;
    if (description.count(u',') < 9 || !font.fromString(description) ||
        !QFontDatabase::hasFamily(font.family()))
        return default_font();
    // Pixel sizes at 96 dpi, where a point is 4/3 pixels.
    if (font.pixelSize() > 0)
        font.setPixelSize(
            std::clamp(font.pixelSize(), MIN_FONT_POINTS * 4 / 3, MAX_FONT_POINTS * 4 / 3));
    else
        font.setPointSizeF(
            std::clamp(font.pointSizeF(), double(MIN_FONT_POINTS), double(MAX_FONT_POINTS)));
    return font;
}

void write_font(const QFont& font) {
    write(key::font, font.toString());
}

language_choice read_language() {
    const QString value = stored(key::language).toString();
    for (const auto& n : language_names)
        if (value == QLatin1String(n.stored)) return n.choice;
    return language_choice::automatic;
}

void write_language(language_choice choice) {
    for (const auto& n : language_names)
        if (n.choice == choice) write(key::language, QLatin1String(n.stored));
}

}   // namespace settings
