// How GlobalHotKey reaches the display server (internal to platform/).
#pragma once

#include "hot_key.h"

#include <functional>
#include <memory>

class HotKeyGrabber {
public:
    virtual ~HotKeyGrabber() = default;
    virtual HotKeyResult grab(HotKey key) = 0;
    virtual void release() = 0;
};

// The grabber of the X11 display the application runs on, or null when the
// application does not run on X11. `pressed` runs on every press of the key.
std::unique_ptr<HotKeyGrabber> makeX11HotKeyGrabber(std::function<void()> pressed);
