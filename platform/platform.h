// The desktop services the window needs from the system it runs on: a global
// hot key that summons the window, showing and activating a window, and the
// guard that lets only one copy run per user, and ending cleanly when the
// session ends.
//
// On X11 the hot key is grabbed on the root window; elsewhere (Wayland,
// offscreen) there is none, and a desktop shortcut that starts `tarvix` does
// its job through the single-instance guard.
#pragma once

#include "hot_key.h"
#include "single_instance.h"
#include "termination.h"
#include "window_activation.h"
