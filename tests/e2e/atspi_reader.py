#!/usr/bin/python3
"""Reads Tarvix through AT-SPI, as a screen reader does (Debian's
python3-pyatspi, so the system's Python).

    atspi_reader.py text NAME            prints the text of the text object NAME
    atspi_reader.py role NAME            prints the role of the object NAME
    atspi_reader.py inserted NAME FILE   writes "ready" to FILE, then each text
                                         inserted into NAME, one per line, for
                                         half a minute

The objects are looked for in the application called Tarvix."""

import sys

import pyatspi
from gi.repository import GLib


def application():
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name.lower() == "tarvix":
                return app
        GLib.usleep(100_000)
    sys.exit("no application tarvix on the AT-SPI bus")


def find(node, name, interface=None):
    """The first object called `name` (with the interface, if given), depth first."""
    if node is None:
        return None
    if node.name == name and (interface is None or interface in pyatspi.listInterfaces(node)):
        return node
    for child in node:
        found = find(child, name, interface)
        if found is not None:
            return found
    return None


def text_object(name):
    found = find(application(), name, "Text")
    if found is None:
        sys.exit(f"no text object {name!r}")
    return found


def main():
    what, name = sys.argv[1], sys.argv[2]
    if what == "role":
        found = find(application(), name)
        if found is None:
            sys.exit(f"no object {name!r}")
        print(found.getRoleName())
        return
    if what == "text":
        console = text_object(name)
        print(f"role={console.getRoleName()}")
        print(console.queryText().getText(0, -1))
        return
    console = text_object(name)
    out = open(sys.argv[3], "a", buffering=1)

    def inserted(event):
        if event.source == console:
            out.write(str(event.any_data).replace("\n", " ") + "\n")

    pyatspi.Registry.registerEventListener(inserted, "object:text-changed:insert")
    out.write("ready\n")
    GLib.timeout_add_seconds(30, pyatspi.Registry.stop)
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
