// The desktop services the window needs from the system it runs on, behind
// one interface: a global hot key that summons the window, the guard that
// lets one copy run per user, showing and activating a window, ending
// cleanly when the session ends, starting at login, the desktop's colour
// preference, and the display checks made before the application object
// exists. platform() is the implementation for the freedesktop desktops
// (X11 and Wayland); each service is written in a file of its own.
//
// On X11 the hot key is grabbed on the root window; on Wayland it is bound
// through the desktop's GlobalShortcuts portal (over D-Bus) where there is
// one. Elsewhere there is none, and a desktop shortcut that starts `tarvix`
// does its job through the single-instance guard.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "platform/hot_key.h"
#include "platform/single_instance.h"

class QWidget;

class Platform {
public:
    virtual ~Platform() = default;

    // Asked before the application object exists (Qt ends the process when
    // it finds no display, and chooses its platform when that object is
    // made). On a Wayland session with XWayland, runs the window through
    // XWayland unless a platform was chosen: there a window may stay on top
    // and bring itself forward, which Wayland keeps from clients.
    virtual void preferXWayland() = 0;
    // Whether the platform Qt is about to use can reach its display
    // (offscreen, for tests, always can).
    virtual bool displayReachable() = 0;

    // A hot key that summons the window, whatever window has the focus.
    virtual std::unique_ptr<GlobalHotKey> makeHotKey() = 0;
    // The guard of this user's one running copy; `name` names its lock and
    // socket.
    virtual std::unique_ptr<SingleInstance> makeSingleInstance(
        const QString& name = QStringLiteral("tarvix")) = 0;

    // Shows the window in its normal state (also out of minimised or
    // maximised), raises it and makes it the active window.
    virtual void showAndActivate(QWidget* window) = 0;

    // Runs `handler` on the event loop when the session asks the program to
    // end (logging out sends SIGTERM, a closed terminal SIGHUP, Ctrl+C
    // SIGINT). `context` owns the watch. Call once.
    virtual void onTerminationRequest(QObject* context, std::function<void()> handler) = 0;

    // Starting the program hidden at login (autostart), as the desktop
    // records it: an entry edited by hand counts as it stands. setAutostart
    // answers false, with the reason in `reason`, when it could not change it.
    virtual bool autostartEnabled() = 0;
    virtual bool setAutostart(bool enabled, QString* reason) = 0;

    // `changed` hears whether the desktop prefers dark colours, when the
    // desktop first says so and at every change after, while `context`
    // lives. Nothing is heard from a desktop that does not say.
    virtual void followColorPreference(QObject* context,
                                       std::function<void(bool prefers_dark)> changed) = 0;
};

// The desktop the program runs on.
Platform& platform();
