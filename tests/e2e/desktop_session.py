"""A private X11 desktop for end-to-end tests: Xvfb, openbox and, when asked,
trayer as the tray host, each run with its own XDG_RUNTIME_DIR and
XDG_CONFIG_HOME and no session bus. Every process started here stays our
child and is stopped by its PID and waited for. Also the command line the
case scripts share (run_cases)."""

import argparse
import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PR_SET_PDEATHSIG = 1

OPENBOX_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <keyboard>{keybinds}</keyboard>
  <mouse/>
</openbox_config>
"""


def _die_with_parent():
    # A harness killed by a time-out must not leave its X server behind.
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class Failure(AssertionError):
    pass


def wait_until(what, predicate, timeout=30.0, interval=0.1):
    """Polls until predicate() is true; fails naming `what` otherwise. The
    generous default only matters on a loaded machine: success returns early."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(interval)


class Desktop:
    def __init__(self, tray=True, wm_keybinds=()):
        self.tray = tray
        self.wm_keybinds = wm_keybinds
        self.children = []
        self.root = tempfile.mkdtemp(prefix="tarvix-e2e-")
        self.env = None

    # -- life cycle ---------------------------------------------------------

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _dir(self, name, mode=0o700):
        path = os.path.join(self.root, name)
        os.makedirs(path, mode=mode, exist_ok=True)
        os.chmod(path, mode)
        return path

    def _start(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("XDG_", "DBUS_", "QT_", "WAYLAND_"))}
        env.update({
            "HOME": self._dir("home"),
            "XDG_RUNTIME_DIR": self._dir("run"),
            "XDG_CONFIG_HOME": self._dir("config"),
            "XDG_CACHE_HOME": self._dir("cache"),
            "XDG_DATA_HOME": self._dir("data"),
            # No bus: Qt must not autolaunch one and leave daemons behind.
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(self.root, "no-bus"),
            "NO_AT_BRIDGE": "1",
            "QT_QPA_PLATFORM": "xcb",
            "LANG": "C.UTF-8",
        })
        env.pop("DISPLAY", None)
        self.env = env

        read_end, write_end = os.pipe()
        # -fbdir: the screen is also a file, so screenshots need no X request
        # (a grab of the server would close an open menu). -noreset: the
        # probes below are clients too, and a server that resets when the
        # last one leaves refuses the next for a moment.
        self.xvfb = self.spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                "1024x768x24", "-fbdir", self._dir("screen"),
                                "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as ready:
            number = ready.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        env["DISPLAY"] = ":" + number.decode()

        rc = os.path.join(self.root, "openbox-rc.xml")
        keybinds = "".join(
            f'<keybind key="{key}"><action name="Execute"><command>true</command></action></keybind>'
            for key in self.wm_keybinds)
        with open(rc, "w") as f:
            f.write(OPENBOX_RC.format(keybinds=keybinds))
        # Xvfb names its display a moment before every client can connect on
        # a loaded machine; a window manager started too soon just exits.
        wait_until("the X server", lambda: self.run(["xdpyinfo"], check=False).returncode == 0)
        openbox = ["openbox", "--sm-disable", "--config-file", rc]
        self.openbox = self.spawn(openbox)

        def window_manager_up():
            if self.openbox.poll() is not None:
                self.openbox = self.spawn(openbox)
                return False
            return self.run(["wmctrl", "-m"], check=False).returncode == 0

        wait_until("openbox", window_manager_up)

        if self.tray:
            self.start_tray()

    def start_tray(self):
        """Starts trayer as the tray host (also later in a run)."""
        self.spawn(["trayer", "--edge", "bottom", "--align", "right",
                    "--widthtype", "pixel", "--width", "120",
                    "--heighttype", "pixel", "--height", "32",
                    "--SetDockType", "true", "--tint", "0xffffff",
                    "--transparent", "false"])
        wait_until("the tray host", self.tray_owner)

    def spawn(self, argv, **kwargs):
        """Starts a program on this desktop; it stays our child and logs to
        NAME.log in the run's folder."""
        log = open(os.path.join(self.root, os.path.basename(argv[0]) + ".log"), "ab")
        child = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL,
                                 stdout=log, stderr=log, preexec_fn=_die_with_parent, **kwargs)
        log.close()
        self.children.append(child)
        return child

    def close(self):
        # Last started, first stopped: the program, then trayer, openbox, Xvfb.
        for child in reversed(self.children):
            if child.poll() is None:
                child.send_signal(signal.SIGTERM)
                try:
                    child.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()
        self.children.clear()
        if os.environ.get("TARVIX_E2E_KEEP"):
            print("kept", self.root)
        else:
            shutil.rmtree(self.root, ignore_errors=True)

    # -- tools --------------------------------------------------------------

    def run(self, argv, check=True, timeout=20):
        result = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=timeout)
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed: {result.stderr.strip()}")
        return result

    def xdotool(self, *args, check=True):
        return self.run(["xdotool", *args], check=check).stdout

    def start(self, program, *args):
        """Starts the program under test; it stays our child."""
        return self.spawn([program, *args])

    def screenshot(self, name):
        """Saves the whole screen; kept beside the test's log when asked for."""
        folder = os.environ.get("TARVIX_E2E_SHOTS")
        if not folder:
            return None
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, name + ".png")
        screen = os.path.join(self.root, "screen", "Xvfb_screen0")
        self.run(["convert", "xwd:" + screen, path])
        return path

    def pixel(self, x, y):
        """(red, green, blue) of one point of the screen, 0 to 255."""
        screen = os.path.join(self.root, "screen", "Xvfb_screen0")
        out = self.run(["convert", "xwd:" + screen, "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"]).stdout
        m = re.search(r"#([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})", out)
        return tuple(int(part, 16) for part in m.groups())

    # -- what the X server knows -------------------------------------------

    def tray_owner(self):
        """trayer's window once it is up, or None."""
        windows = self.xdotool("search", "--all", "--class", "trayer", check=False).split()
        return windows[0] if windows else None

    def prop(self, window, name):
        return self.run(["xprop", "-id", str(window), name], check=False).stdout

    def wm_state(self, window):
        """'Normal', 'Iconic', 'Withdrawn' (also when the WM removed it)."""
        m = re.search(r"window state: (\w+)", self.prop(window, "WM_STATE"))
        return m.group(1) if m else "Withdrawn"

    def net_wm_state(self, window):
        return set(re.findall(r"_NET_WM_STATE_\w+", self.prop(window, "_NET_WM_STATE")))

    def viewable(self, window):
        info = self.run(["xwininfo", "-id", str(window)], check=False).stdout
        return "IsViewable" in info

    def active_window(self):
        out = self.xdotool("getactivewindow", check=False).strip()
        return out or None

    def geometry(self, window):
        """Position and size of the window's frame-less client area on the screen."""
        info = self.run(["xwininfo", "-id", str(window)]).stdout
        get = lambda key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
        return (get("Absolute upper-left X"), get("Absolute upper-left Y"),
                get("Width"), get("Height"))

    def clipboard(self):
        return self.run(["xclip", "-o", "-selection", "clipboard"], check=False, timeout=5).stdout

    def log(self, program):
        """What a program started here wrote to its standard output and error."""
        with open(os.path.join(self.root, program + ".log"), errors="replace") as f:
            return f.read()


# -- the command line of a case script ------------------------------------------

class Cases(dict):
    """A script's cases by name, in the order they are written. Registered
    with the instance as a decorator, a case takes a fresh Desktop; with its
    without_desktop, only the program's path."""

    def __init__(self):
        super().__init__()
        self.bare = set()

    def __call__(self, function):
        self[function.__name__] = function
        return function

    def without_desktop(self, function):
        self.bare.add(function.__name__)
        return self(function)


def run_cases(cases, use_program, desktops=None, logs=("tarvix",)):
    """The command line of a case script: `--list` names the cases, and
    `--tarvix PROGRAM CASE` runs one, handing the program's path to
    use_program first. desktops gives the Desktop options of the cases that
    need their own. A failing case leaves a screenshot and writes the logs
    named in logs (those that exist) to standard error."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--tarvix")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("case", nargs="?")
    options = parser.parse_args()
    if options.list:
        print("\n".join(cases))
        return 0
    if options.case not in cases or not options.tarvix:
        parser.error("give --tarvix and one of: " + ", ".join(cases))
    program = os.path.abspath(options.tarvix)
    use_program(program)
    if options.case in cases.bare:
        cases[options.case](program)
    else:
        with Desktop(**(desktops or {}).get(options.case, {})) as d:
            try:
                cases[options.case](d)
            except Failure:
                d.screenshot(options.case + "-failed")
                for log in logs:
                    if os.path.exists(os.path.join(d.root, log + ".log")):
                        sys.stderr.write(f"{log} said:\n" + d.log(log))
                raise
    print(f"{options.case}: passed")
    return 0
