#!/usr/bin/python3
# Dumps the accessibility tree (AT-SPI) of the running desktop program: one
# line per object with its role, name and description, and at the end every
# control a keyboard or screen reader user can reach that has no name.
# Exit status 1 when there is such a control, 2 when the program is not found.
#
# Run the program with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on a session bus
# (dbus-run-session) with at-spi2-core installed; needs python3-pyatspi.
#   tests/ui/atspi_dump.py [APPLICATION-NAME]
import sys

import pyatspi

# Roles of the objects a user acts on; each must have a name.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_PAGE_TAB_LIST,
    pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE,
    pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_ENTRY, pyatspi.ROLE_SLIDER, pyatspi.ROLE_PROGRESS_BAR,
}


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def labels(node):
    """The names of the objects that label node (a label's buddy)."""
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                target = relation.getTarget(i)
                if target is not None and target.name:
                    names.append(target.name)
    return names


def walk(node, depth, unnamed, path):
    try:
        role = node.getRole()
        name = node.name or ""
        description = node.description or ""
        states = node.getState()
    except Exception:  # an object that went away meanwhile
        return
    showing = states.contains(pyatspi.STATE_SHOWING)
    focusable = states.contains(pyatspi.STATE_FOCUSABLE)
    labelled = labels(node)
    line = "%s%s '%s'" % ("  " * depth, node.getRoleName(), name)
    if labelled:
        line += " <- label '%s'" % "', '".join(labelled)
    if description:
        line += " [%s]" % description
    if not showing:
        line += " (hidden)"
    print(line)
    here = path + [node.getRoleName() + ":" + name]
    # A combo box's own list and the text inside an editable one are parts
    # of the combo box, named through it.
    # On Linux Qt names a combo box by its value and tells its label
    # through the relation: that label is its name for a screen reader.
    named = bool(labelled) if role == pyatspi.ROLE_COMBO_BOX else bool(name.strip() or labelled)
    if role in CONTROL_ROLES and not named and (showing or focusable):
        parent = node.parent
        if not (parent is not None and parent.getRole() == pyatspi.ROLE_COMBO_BOX):
            unnamed.append(" / ".join(here[-3:]))
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, unnamed, here)


def main():
    name = sys.argv[1] if len(sys.argv) > 1 else "qorva"
    app = application(name)
    if app is None:
        print("no application named %s on the accessibility bus" % name, file=sys.stderr)
        return 2
    unnamed = []
    walk(app, 0, unnamed, [])
    for control in unnamed:
        print("UNNAMED: " + control)
    return 1 if unnamed else 0


if __name__ == "__main__":
    sys.exit(main())
