// What kind of graphical session the program runs in, asked before the
// application object exists: Qt ends the process when it finds no display,
// and its platform is chosen when that object is made.
#pragma once

// Whether the session runs a Wayland compositor, whatever Qt itself uses
// (also when the window goes through XWayland).
bool isWaylandSession();

// Whether the platform Qt is about to use can reach its display. Platforms
// without a display server (offscreen, for tests) always can.
bool displayReachable();

// On a Wayland session with XWayland, runs the window through XWayland
// unless a platform was chosen explicitly: there a window may stay on top
// of others and bring itself forward, which Wayland keeps from clients.
void preferXWayland();
