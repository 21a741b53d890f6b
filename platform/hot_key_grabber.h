// How GlobalHotKey reaches the display server (internal to platform/).
#pragma once

#include "platform/hot_key.h"

#include <QString>

#include <functional>
#include <memory>

class HotKeyGrabber {
public:
    virtual ~HotKeyGrabber() = default;
    // Registered may mean "asked for": a grabber that answers later reports
    // a refusal through the callback it was made with.
    virtual HotKeyResult grab(HotKey key) = 0;
    virtual void release() = 0;
    // How the desktop says the key is pressed, when it tells; empty otherwise.
    virtual QString description() const { return {}; }
};

// The grabber of the X11 display the application runs on, or null when the
// application does not run on X11. `pressed` runs on every press of the key.
std::unique_ptr<HotKeyGrabber> makeX11HotKeyGrabber(std::function<void()> pressed);

// The grabber of the desktop's GlobalShortcuts portal on the session bus, or
// null when the bus has no such portal. `pressed` runs on every activation,
// `refused` when the portal turns the key down after grab() has returned.
std::unique_ptr<HotKeyGrabber> makePortalHotKeyGrabber(std::function<void()> pressed,
                                                       std::function<void()> refused);
