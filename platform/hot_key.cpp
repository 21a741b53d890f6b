#include "platform/hot_key.h"

#include "platform/display_session.h"
#include "platform/hot_key_grabber.h"

#include <QGuiApplication>

#include <cstdio>
#include <mutex>

bool HotKey::valid() const {
    constexpr int all = HOTKEY_ALT | HOTKEY_CTRL | HOTKEY_SHIFT | HOTKEY_SUPER;
    return modifiers != 0 && (modifiers & ~all) == 0 && key >= 'A' && key <= 'Z';
}

int hot_key_letter(int character) {
    return character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character;
}

namespace {

// Said once per run, on standard error: a message box at every start would
// only be in the way on a desktop that never offers the service.
void reportUnsupportedOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        const QString text = QCoreApplication::translate(
            "GlobalHotKey",
            "Tarvix: このデスクトップでは呼び出しキー（グローバルホットキー）を使えません"
            "（X11と、GlobalShortcutsポータルのあるWaylandデスクトップで使えます）。\n"
            "デスクトップのショートカットに tarvix の起動を割り当てると、"
            "起動中のTarvixのウィンドウが前面に出ます。\n");
        std::fputs(text.toUtf8().constData(), stderr);
    });
}

}   // namespace

GlobalHotKey::GlobalHotKey(QObject* parent) : QObject(parent) {
    // Queued: the press arrives inside a native event filter or a D-Bus
    // dispatch, where showing windows is best not done.
    auto pressed = [this] {
        QMetaObject::invokeMethod(this, &GlobalHotKey::activated, Qt::QueuedConnection);
    };
    // On Wayland an X11 grab (through XWayland) would only see keys while an
    // X11 window has the focus: there the desktop's portal is asked instead.
    if (isWaylandSession()) {
        grabber_ = makePortalHotKeyGrabber(pressed, [this] {
            registered_ = false;
            reportUnsupportedOnce();
        });
    } else {
        grabber_ = makeX11HotKeyGrabber(pressed);
    }
}

GlobalHotKey::~GlobalHotKey() {
    unregisterKey();
}

QString GlobalHotKey::description() const {
    return registered_ ? grabber_->description() : QString();
}

HotKeyResult GlobalHotKey::registerKey(HotKey key) {
    unregisterKey();
    if (!key.valid()) return HotKeyResult::Invalid;
    if (!grabber_) {
        reportUnsupportedOnce();
        return HotKeyResult::Unsupported;
    }
    HotKeyResult result = grabber_->grab(key);
    registered_ = result == HotKeyResult::Registered;
    return result;
}

void GlobalHotKey::unregisterKey() {
    if (registered_ && grabber_) grabber_->release();
    registered_ = false;
}
