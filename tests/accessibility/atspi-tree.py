#!/usr/bin/python3
"""Reads the driver's main window over AT-SPI as a screen reader does, and checks that every
element a user can act on has a name and a role, and that the window's page tabs and command
buttons are there. Prints the D-Bus paths of the elements it checked, one a line after "PATHS",
so that the caller can ask them for all their properties.

Usage: atspi-tree.py APPLICATION_NAME WINDOW_NAME
Exit status 0 when the tree is as it should be, 1 when it is not, 77 when pyatspi is missing.
"""
import sys
import time

try:
    import pyatspi
except ImportError:
    print("python3-pyatspi is missing (scripts/setup.sh installs it)")
    sys.exit(77)

# Roles of elements a user acts on: each needs a name a screen reader can say.
ACTIVE_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_SPIN_BUTTON,
}
# What the main window must offer, as (role, name).
EXPECTED = [
    (pyatspi.ROLE_PUSH_BUTTON, "OK"),
    (pyatspi.ROLE_PUSH_BUTTON, "APPLY"),
    (pyatspi.ROLE_PUSH_BUTTON, "CANCEL"),
    (pyatspi.ROLE_PUSH_BUTTON, "RESET"),
    (pyatspi.ROLE_RADIO_BUTTON, "BUTTON"),
    (pyatspi.ROLE_RADIO_BUTTON, "LIGHTING"),
    (pyatspi.ROLE_RADIO_BUTTON, "SENSITIVITY"),
]
MAX_DEPTH = 8


def find_window(app_name, window_name, bound=20.0):
    end = time.monotonic() + bound
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None or app.name != app_name:
                continue
            for window in app:
                if window is not None and window.name == window_name:
                    return window
        time.sleep(0.2)
    return None


def walk(node, depth, found):
    if depth > MAX_DEPTH:
        return
    for child in node:
        if child is None:
            continue
        found.append(child)
        walk(child, depth + 1, found)


def main():
    app_name, window_name = sys.argv[1], sys.argv[2]
    window = find_window(app_name, window_name)
    if window is None:
        print(f"FAIL: no window named {window_name!r} in {app_name!r}")
        return 1
    if window.getRole() not in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_DIALOG):
        print(f"FAIL: the window's role is {window.getRoleName()}")
        return 1
    found = []
    walk(window, 0, found)
    status = 0
    shown = [a for a in found if a.getState().contains(pyatspi.STATE_SHOWING)]
    # Enabled ones: a sign disabled for want of its target has no hint (the window's choice).
    active = [a for a in shown if a.getRole() in ACTIVE_ROLES
              and a.getState().contains(pyatspi.STATE_ENABLED)]
    if len(active) < len(EXPECTED):
        print(f"FAIL: only {len(active)} elements to act on in the window")
        status = 1
    for a in active:
        if not a.name.strip():
            box = a.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
            print(f"FAIL: a {a.getRoleName()} without a name at {a.path} "
                  f"({box.x}, {box.y}, {box.width}x{box.height} in the window)")
            status = 1
    present = {(a.getRole(), a.name) for a in active}
    for role, name in EXPECTED:
        if (role, name) not in present:
            print(f"FAIL: no {role.value_nick} named {name!r}")
            status = 1
    for a in shown:
        if a.getRole() == pyatspi.ROLE_INVALID or a.getRole() == pyatspi.ROLE_UNKNOWN:
            print(f"FAIL: an element without a role: {a.name!r} at {a.path}")
            status = 1
    print(f"{len(found)} objects, {len(shown)} shown, {len(active)} to act on")
    print("PATHS")
    for a in active:
        print(a.path)
    return status


sys.exit(main())
