#!/usr/bin/python3
"""Reads the running Velisto window through AT-SPI, as a screen reader does.

Usage: accessibility_tree.py ROWS.txt, where ROWS.txt is the command line's
--plan output of the plan the window opened: its tab-separated rows are what
the plan table must hold. Prints each failure and exits 1 if there was any.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def pump(seconds, until=lambda: False):
    """Runs the main loop (events arrive through it) until `until` holds."""
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.iteration(False):
            pass
        if until():
            return True
        time.sleep(0.02)
    return until()


def find_app():
    app = None

    def found():
        nonlocal app
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            child = desktop.getChildAtIndex(i)
            if child is not None and child.name == "velisto":
                app = child
                return True
        return False

    pump(15, found)
    return app


def walk(accessible):
    """Every object below accessible, depth first (menus left out)."""
    out = []
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is None or child.getRole() == pyatspi.ROLE_MENU_BAR:
            continue
        out.append(child)
        out.extend(walk(child))
    return out


def has(accessible, state):
    return accessible.getState().contains(state)


def labels_of(accessible):
    names = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                names.append(relation.getTarget(i).name)
    return names


def first(objects, role, showing=False):
    for o in objects:
        if o.getRole() == role and (not showing or has(o, pyatspi.STATE_SHOWING)):
            return o
    return None


events = []


def heard(event):
    events.append((event.type, event.source, event.any_data))


def press(keysym):
    events.clear()
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def show_page(tabs, number):
    tabs.querySelection().selectChild(number)
    pump(5, lambda: has(tabs.getChildAtIndex(number), pyatspi.STATE_SELECTED))
    pump(0.5)


def main():
    rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[1])]
    rows = [r for r in rows if len(r) == 3]

    app = find_app()
    if not check(app is not None, "no application named velisto on the bus"):
        return
    pyatspi.Registry.registerEventListener(
        heard, "object:property-change:accessible-name",
        "object:active-descendant-changed")
    frame = app.getChildAtIndex(0)
    objects = walk(frame)

    # The tabs carry their pages' names; the pictures say nothing.
    tabs = first(objects, pyatspi.ROLE_PAGE_TAB_LIST)
    names = [tabs.getChildAtIndex(i).name for i in range(tabs.childCount)]
    check(names == ["Book", "Start", "Finish", "Days off", "Plan"],
          "tab names %r" % names)

    # The book page's fields, named and labelled by their own instructions.
    book = tabs.getChildAtIndex(0)
    fields = [o for o in walk(book)
              if o.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_SPIN_BUTTON)]
    wanted = ["Please enter the title of the book.",
              "Please enter the starting page number.",
              "Please enter the final page number."]
    check([f.name for f in fields] == wanted,
          "book fields named %r" % [f.name for f in fields])
    for field, instruction in zip(fields, wanted):
        check(any(l.strip() == instruction for l in labels_of(field)),
              "%r labelled by %r" % (field.name, labels_of(field)))

    # Every control the keyboard can reach has a name.
    for o in objects:
        if has(o, pyatspi.STATE_FOCUSABLE) and o.getRole() != pyatspi.ROLE_PAGE_TAB:
            check(o.name or labels_of(o),
                  "unnamed focusable %s in %s %r" % (
                      o.getRoleName(), o.parent.getRoleName(), o.parent.name))

    # The plan table: a table of the plan's rows and cells, with headings,
    # and a move of the keys announces the cell. The plan opened lies in the
    # past: the start page would refuse to be left, so the plan page comes
    # first.
    show_page(tabs, 4)
    table = first(walk(tabs.getChildAtIndex(4)), pyatspi.ROLE_TABLE)
    if check(table is not None, "no table on the plan page"):
        grid = table.queryTable()
        check(grid.nRows == len(rows) and grid.nColumns == 3,
              "table %dx%d, plan has %d rows" % (grid.nRows, grid.nColumns,
                                                 len(rows)))
        headings = [grid.getColumnDescription(c) for c in range(3)]
        check(headings == ["Day", "From Page", "To Page"],
              "headings %r" % headings)
        for r, row in enumerate(rows[:grid.nRows]):
            cells = [grid.getAccessibleAt(r, c).name for c in range(3)]
            if not check(cells == [x.strip() for x in row],
                         "row %d: %r, plan %r" % (r, cells, row)):
                break
        table.queryComponent().grabFocus()
        pump(2, lambda: has(table, pyatspi.STATE_FOCUSED))
        press(0xff54)  # Down
        moved = lambda: any(t.startswith("object:active-descendant-changed")
                            and s == table for t, s, _ in events)
        if check(pump(5, moved), "no cell announced after Down"):
            cell = [d for t, s, d in events
                    if t.startswith("object:active-descendant-changed")][-1]
            check(cell.name == rows[1][0].strip() if cell else False,
                  "cell after Down: %r" % (cell.name if cell else None))

    # The start calendar says the day the keys are on and its place in the
    # plan, and a move of the keys is announced.
    show_page(tabs, 1)
    start = first(walk(tabs.getChildAtIndex(1)), pyatspi.ROLE_CALENDAR)
    check(start is not None and start.name == "Saturday February 1, 2003, start",
          "start calendar %r" % (start.name if start else None))
    if start is not None:
        start.queryComponent().grabFocus()
        pump(2, lambda: has(start, pyatspi.STATE_FOCUSED))
        press(0xff53)  # Right
        said = lambda: any(t.endswith("accessible-name") and s == start
                           for t, s, _ in events)
        check(pump(5, said), "no name change heard on the calendar")
        check(start.name == "Sunday February 2, 2003",
              "after Right: %r" % start.name)


    # The About box's text and the help window's page are read as text.
    keys("alt+h", "a")  # Help > About
    about = lambda: find_in_app(app, pyatspi.ROLE_TEXT, "About")
    if check(pump(10, lambda: about() is not None), "no About text"):
        check("plans your reading" in about().queryText().getText(0, -1),
              "About text %r" % about().queryText().getText(0, 80))
    keys("Return")  # Okay
    pump(10, lambda: about() is None)
    keys("F1")  # the help at the Start page's topic
    help_text = lambda: find_in_app(app, pyatspi.ROLE_TEXT, "Help")
    if check(pump(10, lambda: help_text() is not None), "no help text"):
        page = help_text().queryText()
        words = page.getText(0, -1)
        check(page.characterCount > 200 and "start" in words.lower(),
              "help text %r" % words[:80])
        # Read line by line, as the arrow keys do: the line round the first
        # word is that word's line alone.
        at = len(words) - len(words.lstrip())
        line = page.getTextAtOffset(at, pyatspi.TEXT_BOUNDARY_LINE_START)
        check(line[1] <= at < line[2] and line[0].strip()
              and "\n" not in line[0].rstrip("\n"),
              "the help's line at %d: %r" % (at, line))
    # Today's reading: its two tables named, today's row read cell by cell.
    today = check_dialog(app, "Today's reading", ["ctrl+t"])
    if today is not None:
        tables = [o for o in walk(today)
                  if o.getRole() in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE)]
        names = [t.name for t in tables]
        check(names == ["Today's reading, book by book",
                        "The next seven days, pages a day, book by book"],
              "Today's reading's tables %r" % names)
        if tables:
            grid = tables[0].queryTable()
            cells = [grid.getAccessibleAt(0, c).name
                     for c in range(grid.nColumns)] if grid.nRows else []
            check(cells == ["Emma", "pages 1-11, 11 pages", "nothing logged yet"],
                  "today's first row %r" % cells)
        close_dialog(app, "Today's reading")



def check_dialog(app, title, open_keys):
    """Opens a dialog by keys, one at a time; every control the keyboard
    reaches in it is named. The dialog, or None."""
    for key in open_keys:
        keys(key)
        pump(0.5)
    found = lambda: window_named(app, title)
    if not check(pump(10, lambda: found() is not None),
                 "no dialog %r among %r" % (title, [
                     app.getChildAtIndex(i).name
                     for i in range(app.childCount)])):
        return None
    dialog = found()
    for o in walk(dialog):
        if has(o, pyatspi.STATE_FOCUSABLE):
            check(o.name or labels_of(o),
                  "unnamed focusable %s in %r" % (o.getRoleName(), title))
    return dialog


def close_dialog(app, title):
    keys("Escape")
    check(pump(10, lambda: window_named(app, title) is None),
          "%r still open after Escape" % title)


def window_named(app, title):
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.name == title and \
                has(window, pyatspi.STATE_SHOWING):
            return window
    return None


def keys(*names):
    """Keys as the user presses them, to the window under the pointer."""
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)


def find_in_app(app, role, name):
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is None:
            continue
        for o in walk(window):
            if o.getRole() == role and o.name == name:
                return o
    return None

main()
for f in failures:
    print("FAIL:", f)
print("ok" if not failures else "%d failures" % len(failures))
sys.exit(1 if failures else 0)
