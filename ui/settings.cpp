#include "settings.h"

#include <QFontDatabase>
#include <QSettings>

#include <algorithm>

#include "lfloat.h"

namespace settings {
namespace {

// Organisation and application name give ~/.config/Fendrel/Tarvix.conf.
class Store : public QSettings {
public:
    Store() : QSettings(QStringLiteral("Fendrel"), QStringLiteral("Tarvix")) {
        beginGroup(QStringLiteral("Settings"));
    }
};

}  // namespace

int read_int(const char* key, int fallback) {
    const QVariant value = Store().value(QLatin1String(key));
    if (!value.isValid())
        return fallback;
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : fallback;
}

void write_int(const char* key, int value) {
    Store().setValue(QLatin1String(key), value);
}

int read_max_prec() {
    return std::clamp(read_int(MAX_PREC, DEFAULT_MAX_PREC), LF_MIN_DIGITS, LF_MAX_DIGITS);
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
    const QString description = Store().value(QLatin1String(FONT)).toString();
    QFont font;
    if (description.count(u',') < 9 || !font.fromString(description)
        || !QFontDatabase::hasFamily(font.family()))
        return default_font();
    return font;
}

void write_font(const QFont& font) {
    Store().setValue(QLatin1String(FONT), font.toString());
}

}  // namespace settings
