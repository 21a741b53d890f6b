// The desktop's colour preference: the `color-scheme` key of
// `org.freedesktop.appearance` in the Settings portal
// (org.freedesktop.portal.Settings on the session bus), read at start and
// followed while it changes. Without a portal nothing is heard.
#pragma once

#include <QObject>

#include <functional>

class QDBusMessage;

class PortalColorPreference : public QObject {
    Q_OBJECT
public:
    // `changed` hears whether the desktop prefers dark colours, when the
    // portal first answers and at every change after.
    PortalColorPreference(std::function<void(bool prefers_dark)> changed, QObject* parent);

private slots:
    void settingChanged(const QDBusMessage& message);

private:
    void ask(const QString& method);
    void take(const QVariant& value);

    std::function<void(bool)> changed_;
};
