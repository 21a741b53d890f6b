/*
 * Gathers the desktop services behind the Platform interface, mostly by forwarding to the free
 * functions and classes of the other platform headers. The class holds no state of its own, so
 * what a service must remember lives in the objects it makes or in those functions.
 */
#include "platform/platform.h"

#include "platform/autostart.h"
#include "platform/color_preference.h"
#include "platform/display_session.h"
#include "platform/termination.h"
#include "platform/window_activation.h"

namespace {

// X11 and Wayland desktops that follow freedesktop.org: the portals on the
// session bus, XDG autostart entries.
class FreedesktopPlatform final : public Platform {
public:
    // The leading :: picks the free function; without it the method would call itself without end.
    void preferXWayland() override { ::preferXWayland(); }
    bool displayReachable() override { return ::displayReachable(); }

    std::unique_ptr<GlobalHotKey> makeHotKey() override { return std::make_unique<GlobalHotKey>(); }
    std::unique_ptr<SingleInstance> makeSingleInstance(const QString& name) override {
        return std::make_unique<SingleInstance>(name);
    }

    void showAndActivate(QWidget* window) override { ::showAndActivate(window); }
    void onTerminationRequest(QObject* context, std::function<void()> handler) override {
        ::onTerminationRequest(context, std::move(handler));
    }

    bool autostartEnabled() override { return autostart_enabled(); }
    bool setAutostart(bool enabled, QString* reason) override {
        return set_autostart(enabled, reason);
    }

    void followColorPreference(QObject* context, std::function<void(bool)> changed) override {
        // Not kept here: context is its QObject parent and deletes it, which also ends the
        // callbacks.
        new PortalColorPreference(std::move(changed), context);
    }
};

}   // namespace

Platform& platform() {
    // Built on the first call and shared by all later ones.
    static FreedesktopPlatform desktop;
    return desktop;
}
