// The desktop services the window needs from the system it runs on: a global
// hot key that summons the window, showing and activating a window, and the
// guard that lets only one copy run per user, and ending cleanly when the
// session ends.
//
// On X11 the hot key is grabbed on the root window; on Wayland it is bound
// through the desktop's GlobalShortcuts portal (over D-Bus) where there is
// one. Elsewhere there is none, and a desktop shortcut that starts `tarvix`
// does its job through the single-instance guard. Before any of this, the
// session is checked for a display Qt can reach.
#pragma once

#include "platform/display_session.h"
#include "platform/hot_key.h"
#include "platform/single_instance.h"
#include "platform/termination.h"
#include "platform/window_activation.h"
