/*
 * Finds out which display servers answer by connecting to them and hanging up at once, with
 * environment variables deciding which are tried. It needs no Qt application object.
 * preferXWayland() may set QT_QPA_PLATFORM, which displayReachable() reads, so the check covers
 * that choice only when it runs afterwards.
 */
#include "platform/display_session.h"

#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool x11Reachable() {
    if (environment("DISPLAY").empty()) return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    // xcb_connect returns an object even when it fails, so it is released on both outcomes.
    xcb_disconnect(connection);
    return reached;
}

// The compositor's socket: WAYLAND_DISPLAY, relative to XDG_RUNTIME_DIR
// unless it is a path of its own.
bool waylandReachable() {
    std::string path = environment("WAYLAND_DISPLAY");
    if (path.empty()) return false;
    // With "wayland-0" and "/run/user/1000" this gives "/run/user/1000/wayland-0".
    if (path.front() != '/') path = environment("XDG_RUNTIME_DIR") + '/' + path;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Using >= keeps room for the terminating null that the copy below includes.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool reached =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return reached;
}

}   // namespace

bool isWaylandSession() {
    return environment("XDG_SESSION_TYPE") == "wayland" || !environment("WAYLAND_DISPLAY").empty();
}

bool displayReachable() {
    // QT_QPA_PLATFORM may list fallbacks ("wayland;xcb"); any reachable one will do.
    const std::string platforms = environment("QT_QPA_PLATFORM");
    if (platforms.empty()) return x11Reachable() || waylandReachable();
    const bool names_x11 = platforms.find("xcb") != std::string::npos;
    const bool names_wayland = platforms.find("wayland") != std::string::npos;
    // A list naming neither, such as "offscreen", has no server to probe.
    if (!names_x11 && !names_wayland) return true;
    return (names_x11 && x11Reachable()) || (names_wayland && waylandReachable());
}

void preferXWayland() {
    // The X11 probe comes last, so a connection is tried only when no platform is set and the
    // session is Wayland.
    if (environment("QT_QPA_PLATFORM").empty() && isWaylandSession() && x11Reachable())
        setenv("QT_QPA_PLATFORM", "xcb", 1);
}
