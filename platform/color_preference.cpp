/*
 * Reads the desktop's colour scheme over D-Bus without blocking and keeps listening for changes.
 * The constructor subscribes to the change signal, then ask() sends the first question. The reply
 * and the signal both end in take(), which strips the variant wrapping and passes a bool to the
 * callback.
 */
#include "platform/color_preference.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include "platform/portal.h"

namespace {

const QString SETTINGS = QStringLiteral("org.freedesktop.portal.Settings");
const QString APPEARANCE = QStringLiteral("org.freedesktop.appearance");
const QString COLOR_SCHEME = QStringLiteral("color-scheme");
// The key's values: 0 no preference, 1 prefer dark, 2 prefer light.
constexpr uint PREFER_DARK = 1;

// A value the portal wraps in one variant (ReadOne), or two (Read, from
// portals older than version 2).
QVariant unwrapped(QVariant value) {
    while (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    // Looping handles both depths, and a value that is not wrapped comes back as it is.
    return value;
}

}   // namespace

PortalColorPreference::PortalColorPreference(std::function<void(bool)> changed, QObject* parent)
    : QObject(parent), changed_(std::move(changed)) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // Subscribed before the question is sent, so that a change falling between the two is still
    // heard.
    bus.connect(portal::SERVICE, portal::OBJECT, SETTINGS, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QDBusMessage)));
    ask(QStringLiteral("ReadOne"));
}

void PortalColorPreference::ask(const QString& method) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(portal::SERVICE, portal::OBJECT, SETTINGS, method);
    call << APPEARANCE << COLOR_SCHEME;
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    // The watcher is a child of this object, which is also the connection's context, so a reply
    // arriving after destruction runs nothing.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                QDBusPendingReply<QVariant> reply = *done;
                // The retry runs at most once, as the second call carries "Read". Other errors end
                // here without calling changed_.
                if (!reply.isError())
                    take(reply.argumentAt(0));
                else if (method == QStringLiteral("ReadOne") &&
                         reply.error().type() == QDBusError::UnknownMethod)
                    ask(QStringLiteral("Read"));   // a portal older than version 2
            });
}

void PortalColorPreference::settingChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    // The signal reports every setting as namespace, key and value, so other keys are dropped
    // here.
    if (arguments.size() == 3 && arguments[0].toString() == APPEARANCE &&
        arguments[1].toString() == COLOR_SCHEME)
        take(arguments[2]);
}

void PortalColorPreference::take(const QVariant& value) {
    // A value that is no number converts to 0, so it counts as not dark, as 2 does.
    changed_(unwrapped(value).toUInt() == PREFER_DARK);
}
