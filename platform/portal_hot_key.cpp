// The hot key through the desktop's GlobalShortcuts portal, which is how a
// Wayland desktop lends global shortcuts to applications. Every call is a
// portal request: the method answers at once with a Request object, and the
// outcome arrives later as that object's Response signal (0 granted, 1
// cancelled by the user, 2 failed). The steps: CreateSession, BindShortcuts
// with the preferred trigger, ListShortcuts for the key the desktop chose;
// then Activated summons the window.
#include "platform/hot_key_grabber.h"
#include "platform/portal.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QObject>

namespace {

using portal::OBJECT;
using portal::SERVICE;
const QString SHORTCUTS = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString REQUEST = QStringLiteral("org.freedesktop.portal.Request");
const QString SESSION = QStringLiteral("org.freedesktop.portal.Session");
const QString SHORTCUT_ID = QStringLiteral("summon");

// One entry of a shortcut list, (sa{sv}) on the bus.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& out, const PortalShortcut& shortcut) {
    out.beginStructure();
    out << shortcut.id << shortcut.properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, PortalShortcut& shortcut) {
    in.beginStructure();
    in >> shortcut.id >> shortcut.properties;
    in.endStructure();
    return in;
}

}   // namespace

Q_DECLARE_METATYPE(PortalShortcut)

namespace {

using PortalShortcuts = QList<PortalShortcut>;

// The trigger as the portal takes it, modifiers then the key: "CTRL+ALT+a".
QString preferredTrigger(HotKey key) {
    QStringList parts;
    if (key.modifiers & HOTKEY_CTRL) parts << QStringLiteral("CTRL");
    if (key.modifiers & HOTKEY_ALT) parts << QStringLiteral("ALT");
    if (key.modifiers & HOTKEY_SHIFT) parts << QStringLiteral("SHIFT");
    if (key.modifiers & HOTKEY_SUPER) parts << QStringLiteral("LOGO");
    parts << QString(QChar(key.key).toLower());
    return parts.join(u'+');
}

class PortalHotKeyGrabber final : public QObject, public HotKeyGrabber {
    Q_OBJECT
public:
    PortalHotKeyGrabber(QDBusConnection bus, std::function<void()> pressed,
                        std::function<void()> refused)
        : bus_(std::move(bus)), pressed_(std::move(pressed)), refused_(std::move(refused)) {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<PortalShortcuts>();
    }

    ~PortalHotKeyGrabber() override { release(); }

    HotKeyResult grab(HotKey key) override {
        release();
        key_ = key;
        send(Step::Creating, QStringLiteral("CreateSession"), {},
             {{QStringLiteral("session_handle_token"), nextToken()}});
        return HotKeyResult::Registered;
    }

    void release() override {
        ++generation_;   // answers to calls made before are ignored
        step_ = Step::Idle;
        description_.clear();
        if (!request_.isEmpty()) {
            unwatchRequest();
        }
        if (!session_.isEmpty()) {
            bus_.disconnect(SERVICE, OBJECT, SHORTCUTS, QStringLiteral("Activated"), this,
                            SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
            bus_.disconnect(SERVICE, OBJECT, SHORTCUTS, QStringLiteral("ShortcutsChanged"), this,
                            SLOT(shortcutsChanged(QDBusMessage)));
            bus_.asyncCall(QDBusMessage::createMethodCall(SERVICE, session_, SESSION,
                                                          QStringLiteral("Close")));
            session_.clear();
        }
    }

    QString description() const override { return description_; }

private slots:
    void response(uint code, const QVariantMap& results) {
        unwatchRequest();
        if (code != 0) {
            refuse();
            return;
        }
        switch (step_) {
        case Step::Creating: {
            // Portals send the handle as a string or as an object path.
            const QVariant handle = results.value(QStringLiteral("session_handle"));
            session_ = handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path()
                                                            : handle.toString();
            if (session_.isEmpty()) {
                refuse();
                return;
            }
            bus_.connect(SERVICE, OBJECT, SHORTCUTS, QStringLiteral("Activated"), this,
                         SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
            bus_.connect(SERVICE, OBJECT, SHORTCUTS, QStringLiteral("ShortcutsChanged"), this,
                         SLOT(shortcutsChanged(QDBusMessage)));
            const PortalShortcuts shortcuts{
                {SHORTCUT_ID,
                 {{QStringLiteral("description"),
                   QCoreApplication::translate("PortalHotKey", "Tarvixのウィンドウを呼び出す")},
                  {QStringLiteral("preferred_trigger"), preferredTrigger(key_)}}}};
            send(Step::Binding, QStringLiteral("BindShortcuts"),
                 {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts),
                  QString()},
                 {});
            break;
        }
        case Step::Binding:
            readDescription(results.value(QStringLiteral("shortcuts")));
            send(Step::Listing, QStringLiteral("ListShortcuts"),
                 {QVariant::fromValue(QDBusObjectPath(session_))}, {});
            break;
        case Step::Listing:
            readDescription(results.value(QStringLiteral("shortcuts")));
            step_ = Step::Bound;
            break;
        case Step::Idle:
        case Step::Bound:
            break;
        }
    }

    void activated(const QDBusObjectPath& session, const QString& id, qulonglong,
                   const QVariantMap&) {
        if (session.path() == session_ && id == SHORTCUT_ID && pressed_) pressed_();
    }

    // The user gave the shortcut another key in the desktop's settings.
    void shortcutsChanged(const QDBusMessage& message) {
        const QVariantList arguments = message.arguments();
        if (arguments.size() == 2 && arguments[0].value<QDBusObjectPath>().path() == session_)
            readDescription(arguments[1]);
    }

private:
    enum class Step {
        Idle,
        Creating,
        Binding,
        Listing,
        Bound
    };

    QString nextToken() { return QStringLiteral("tarvix%1").arg(++tokens_); }

    // Calls a portal method whose answer comes as a Response signal. The
    // Response is subscribed to before the call, at the path the portal
    // will use, so that a quick answer cannot slip past.
    void send(Step step, const QString& method, QVariantList arguments, QVariantMap options) {
        const QString token = nextToken();
        options.insert(QStringLiteral("handle_token"), token);
        QString sender = bus_.baseService().mid(1);
        sender.replace(u'.', u'_');
        watchRequest(OBJECT + QStringLiteral("/request/") + sender + u'/' + token);
        step_ = step;

        QDBusMessage call = QDBusMessage::createMethodCall(SERVICE, OBJECT, SHORTCUTS, method);
        arguments << options;
        call.setArguments(arguments);
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, generation = generation_](QDBusPendingCallWatcher* call_watcher) {
                    call_watcher->deleteLater();
                    if (generation != generation_) return;
                    QDBusPendingReply<QDBusObjectPath> reply = *call_watcher;
                    if (reply.isError()) {
                        refuse();
                        return;
                    }
                    // Portals older than the token convention choose their own path.
                    if (reply.value().path() != request_) watchRequest(reply.value().path());
                });
    }

    void watchRequest(const QString& path) {
        if (!request_.isEmpty()) unwatchRequest();
        request_ = path;
        bus_.connect(SERVICE, request_, REQUEST, QStringLiteral("Response"), this,
                     SLOT(response(uint, QVariantMap)));
    }

    void unwatchRequest() {
        bus_.disconnect(SERVICE, request_, REQUEST, QStringLiteral("Response"), this,
                        SLOT(response(uint, QVariantMap)));
        request_.clear();
    }

    void readDescription(const QVariant& shortcuts) {
        if (!shortcuts.canConvert<QDBusArgument>()) return;
        for (const PortalShortcut& shortcut : qdbus_cast<PortalShortcuts>(shortcuts))
            if (shortcut.id == SHORTCUT_ID)
                description_ =
                    shortcut.properties.value(QStringLiteral("trigger_description")).toString();
    }

    void refuse() {
        release();
        if (refused_) refused_();
    }

    QDBusConnection bus_;
    std::function<void()> pressed_;
    std::function<void()> refused_;
    HotKey key_;
    Step step_ = Step::Idle;
    QString request_;
    QString session_;
    QString description_;
    int tokens_ = 0;
    int generation_ = 0;
};

}   // namespace

std::unique_ptr<HotKeyGrabber> makePortalHotKeyGrabber(std::function<void()> pressed,
                                                       std::function<void()> refused) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return nullptr;
    // The portal exists when its interface answers for its version.
    QDBusMessage get = QDBusMessage::createMethodCall(
        SERVICE, OBJECT, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << SHORTCUTS << QStringLiteral("version");
    if (bus.call(get, QDBus::Block, 5000).type() != QDBusMessage::ReplyMessage) return nullptr;
    // A program outside a sandbox names itself, so that the desktop can show
    // and keep its shortcut under the right application; portals without the
    // registry find the name elsewhere, and the error is of no concern.
    if (qGuiApp && !QGuiApplication::desktopFileName().isEmpty()) {
        QDBusMessage registration = QDBusMessage::createMethodCall(
            SERVICE, OBJECT, QStringLiteral("org.freedesktop.host.portal.Registry"),
            QStringLiteral("Register"));
        registration << QGuiApplication::desktopFileName() << QVariantMap();
        bus.asyncCall(registration);
    }
    return std::make_unique<PortalHotKeyGrabber>(bus, std::move(pressed), std::move(refused));
}

#include "portal_hot_key.moc"
