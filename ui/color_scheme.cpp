#include "ui/color_scheme.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QStyle>

namespace {

const QString SERVICE = QStringLiteral("org.freedesktop.portal.Desktop");
const QString OBJECT = QStringLiteral("/org/freedesktop/portal/desktop");
const QString SETTINGS = QStringLiteral("org.freedesktop.portal.Settings");
const QString APPEARANCE = QStringLiteral("org.freedesktop.appearance");
const QString COLOR_SCHEME = QStringLiteral("color-scheme");
// The key's values: 0 no preference, 1 prefer dark, 2 prefer light.
constexpr uint PREFER_DARK = 1;

// A value the portal wraps in one variant (ReadOne), or two (Read, from
// portals older than version 2).
QVariant unwrapped(QVariant value) {
    while (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    return value;
}

}   // namespace

QPalette dark_palette() {
    const QColor window(0x2D, 0x2D, 0x30), base(0x1E, 0x1E, 0x1E), text(0xE4, 0xE4, 0xE4);
    const QColor button(0x3A, 0x3A, 0x3D), disabled(0x80, 0x80, 0x80);
    QPalette palette(button, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Highlight, QColor(0x26, 0x4F, 0x78));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x8A, 0xB4, 0xF8));
    palette.setColor(QPalette::LinkVisited, QColor(0xC5, 0x8A, 0xF9));
    palette.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    return palette;
}

bool is_dark(const QPalette& palette) {
    return palette.color(QPalette::Base).lightnessF() < palette.color(QPalette::Text).lightnessF();
}

ColorSchemeFollower::ColorSchemeFollower(ColorScheme choice, QObject* parent)
    : QObject(parent),
      m_choice(choice),
      m_startPalette(QApplication::palette()),
      m_dark(is_dark(m_startPalette)) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        bus.connect(SERVICE, OBJECT, SETTINGS, QStringLiteral("SettingChanged"), this,
                    SLOT(portalSettingChanged(QDBusMessage)));
        askPortal(QStringLiteral("ReadOne"));
    }
    apply();
}

void ColorSchemeFollower::askPortal(const QString& method) {
    QDBusMessage call = QDBusMessage::createMethodCall(SERVICE, OBJECT, SETTINGS, method);
    call << APPEARANCE << COLOR_SCHEME;
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                QDBusPendingReply<QVariant> reply = *done;
                if (!reply.isError())
                    takeDesktopValue(reply.argumentAt(0));
                else if (method == QStringLiteral("ReadOne") &&
                         reply.error().type() == QDBusError::UnknownMethod)
                    askPortal(QStringLiteral("Read"));   // a portal older than version 2
            });
}

void ColorSchemeFollower::portalSettingChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() == 3 && arguments[0].toString() == APPEARANCE &&
        arguments[1].toString() == COLOR_SCHEME)
        takeDesktopValue(arguments[2]);
}

void ColorSchemeFollower::takeDesktopValue(const QVariant& value) {
    m_desktopPrefersDark = unwrapped(value).toUInt() == PREFER_DARK;
    apply();
}

void ColorSchemeFollower::setChoice(ColorScheme choice) {
    m_choice = choice;
    apply();
}

void ColorSchemeFollower::apply() {
    const bool dark =
        m_choice == ColorScheme::Dark || (m_choice == ColorScheme::Auto && m_desktopPrefersDark);
    if (dark == m_dark) return;
    m_dark = dark;
    // The desktop's own palette where it is of the kind asked for.
    if (dark == is_dark(m_startPalette))
        QApplication::setPalette(m_startPalette);
    else
        QApplication::setPalette(dark ? dark_palette() : QApplication::style()->standardPalette());
}
