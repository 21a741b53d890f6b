#!/usr/bin/env python3
"""A stand-in for the desktop's org.freedesktop.portal.Desktop with just its
GlobalShortcuts and Settings interfaces, on the session bus it is started on.

    fake_portal.py --log FILE [--refuse] [--color-scheme N] [--settings-version 1]

Each request answers through a Request object's Response signal, as the
portal does. The trigger description echoes the preferred trigger
("CTRL+ALT+a" becomes "Ctrl+Alt+A"). --refuse answers BindShortcuts with
response 2. The test's own method org.tarvix.test.FakePortal.Press emits
Activated for every bound shortcut. Every call is written to the log.

Settings holds one key, org.freedesktop.appearance color-scheme (0 no
preference, 1 dark, 2 light; --color-scheme sets it). Version 1 of the
interface, as older portals have it, knows no ReadOne, and its Read wraps the
value in a second variant. The test's own method
org.tarvix.test.FakePortal.SetColorScheme(u) changes the key and emits
SettingChanged."""

import argparse
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

BUS_NAME = "org.freedesktop.portal.Desktop"
OBJECT = "/org/freedesktop/portal/desktop"
SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"
SETTINGS = "org.freedesktop.portal.Settings"
APPEARANCE = "org.freedesktop.appearance"


def describe(trigger):
    names = {"CTRL": "Ctrl", "ALT": "Alt", "SHIFT": "Shift", "LOGO": "Meta"}
    return "+".join(names.get(part, part.upper()) for part in trigger.split("+"))


class Request(dbus.service.Object):
    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, code, results):
        pass


class Session(dbus.service.Object):
    def __init__(self, bus, path, portal):
        super().__init__(bus, path)
        self.portal = portal
        self.shortcuts = []

    @dbus.service.method("org.freedesktop.portal.Session")
    def Close(self):
        self.portal.log(f"Close {self._object_path}")
        self.portal.sessions.pop(str(self._object_path), None)
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, bus, log, refuse, color_scheme, settings_version):
        super().__init__(bus, OBJECT)
        self.bus = bus
        self.log_file = log
        self.refuse = refuse
        self.sessions = {}
        self.color_scheme = color_scheme
        self.settings_version = settings_version

    def log(self, line):
        with open(self.log_file, "a") as f:
            f.write(line + "\n")

    def answer(self, sender, token, code, results):
        """The Request object at the path the caller expects, answering once
        the method has returned."""
        path = f"{OBJECT}/request/{sender[1:].replace('.', '_')}/{token}"
        request = Request(self.bus, path)

        def respond():
            request.Response(dbus.UInt32(code), dbus.Dictionary(results, signature="sv"))
            request.remove_from_connection()
            return False
        GLib.timeout_add(50, respond)
        return dbus.ObjectPath(path)

    def listed(self, session):
        return dbus.Array([dbus.Struct((sid, dbus.Dictionary(props, signature="sv")))
                           for sid, props in session.shortcuts], signature="(sa{sv})")

    @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface == SHORTCUTS and name == "version":
            return dbus.UInt32(1)
        if interface == SETTINGS and name == "version":
            return dbus.UInt32(self.settings_version)
        raise dbus.exceptions.DBusException("no such property",
                                            name="org.freedesktop.DBus.Error.InvalidArgs")

    @dbus.service.method(SHORTCUTS, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender):
        path = f"{OBJECT}/session/{sender[1:].replace('.', '_')}/{options['session_handle_token']}"
        self.sessions[path] = Session(self.bus, path, self)
        self.log(f"CreateSession {path}")
        return self.answer(sender, options["handle_token"], 0, {"session_handle": path})

    @dbus.service.method(SHORTCUTS, in_signature="oa(sa{sv})sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def BindShortcuts(self, session_handle, shortcuts, parent_window, options, sender):
        session = self.sessions[str(session_handle)]
        triggers = " ".join(f"{sid}={props.get('preferred_trigger', '')}" for sid, props in shortcuts)
        self.log(f"BindShortcuts {triggers}")
        if self.refuse:
            return self.answer(sender, options["handle_token"], 2, {})
        session.shortcuts = [
            (str(sid), {"description": props["description"],
                        "trigger_description": describe(str(props.get("preferred_trigger", "")))})
            for sid, props in shortcuts]
        return self.answer(sender, options["handle_token"], 0, {"shortcuts": self.listed(session)})

    @dbus.service.method(SHORTCUTS, in_signature="oa{sv}", out_signature="o", sender_keyword="sender")
    def ListShortcuts(self, session_handle, options, sender):
        session = self.sessions[str(session_handle)]
        self.log("ListShortcuts")
        return self.answer(sender, options["handle_token"], 0, {"shortcuts": self.listed(session)})

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Activated(self, session_handle, shortcut_id, timestamp, options):
        pass

    def setting(self, namespace, key):
        if (namespace, key) != (APPEARANCE, "color-scheme"):
            raise dbus.exceptions.DBusException(
                "no such setting", name="org.freedesktop.portal.Error.NotFound")
        return dbus.UInt32(self.color_scheme)

    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def ReadOne(self, namespace, key):
        self.log(f"ReadOne {namespace} {key}")
        if self.settings_version < 2:
            raise dbus.exceptions.DBusException(
                "no ReadOne", name="org.freedesktop.DBus.Error.UnknownMethod")
        return self.setting(namespace, key)

    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def Read(self, namespace, key):
        self.log(f"Read {namespace} {key}")
        return dbus.UInt32(self.setting(namespace, key), variant_level=2)

    @dbus.service.signal(SETTINGS, signature="ssv")
    def SettingChanged(self, namespace, key, value):
        pass

    @dbus.service.method("org.tarvix.test.FakePortal", in_signature="u")
    def SetColorScheme(self, value):
        self.color_scheme = int(value)
        self.log(f"SettingChanged color-scheme {value}")
        self.SettingChanged(APPEARANCE, "color-scheme", dbus.UInt32(value, variant_level=1))

    @dbus.service.method("org.tarvix.test.FakePortal")
    def Press(self):
        for path, session in self.sessions.items():
            for sid, _ in session.shortcuts:
                self.log(f"Activated {sid}")
                self.Activated(dbus.ObjectPath(path), sid, dbus.UInt64(int(time.time() * 1000)),
                               dbus.Dictionary({}, signature="sv"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--refuse", action="store_true")
    parser.add_argument("--color-scheme", type=int, default=0)
    parser.add_argument("--settings-version", type=int, default=2)
    options = parser.parse_args()
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus, options.log, options.refuse, options.color_scheme, options.settings_version)
    name = dbus.service.BusName(BUS_NAME, bus)  # noqa: F841 (kept while the loop runs)
    portal.log("ready")
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
