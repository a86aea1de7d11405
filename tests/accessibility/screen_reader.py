"""Walks the running program's accessibility tree through AT-SPI, as a screen
reader does, and checks what it would read. Prints every fault found and
exits 1 if there is any."""

import datetime
import os
import subprocess
import sys
import time

import pyatspi

FRENCH_MONTHS = ["janvier", "février", "mars", "avril", "mai", "juin", "juillet",
                 "août", "septembre", "octobre", "novembre", "décembre"]

faults = []


def fault(text):
    faults.append(text)
    print("FAULT: " + text, flush=True)


def wait_for(what, timeout=60.0):
    """Polls `what` until it gives something true; returns it, or None once
    `timeout` seconds have passed: a deadline for a busy machine, never a
    time to wait."""
    end = time.monotonic() + timeout
    while True:
        try:
            found = what()
        except Exception:  # an object may vanish while it is read
            found = None
        if found or time.monotonic() > end:
            return found
        time.sleep(0.1)


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def states(node):
    return set(node.getState().getStates())


def showing(node):
    return pyatspi.STATE_SHOWING in states(node)


def find(root, role, name=None):
    for node in descendants(root):
        if node.getRoleName() == role and (name is None or node.name == name):
            return node
    return None


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Dodurada":
            return app
    return None


def windows(app, name):
    return [w for w in app if w is not None and w.name == name]


def shown_window(app, name):
    return next((w for w in windows(app, name) if showing(w)), None)


def press(button):
    action = button.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    action.doAction(names.index("press") if "press" in names else 0)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def all_text(root):
    """What a reader says of a window: the names and texts of its parts."""
    said = []
    for node in [root, *descendants(root)]:
        said.extend(part for part in (node.name, node.description) if part)
        if "Text" in node.get_interfaces():
            text = node.queryText()
            said.append(text.getText(0, text.characterCount))
    return "\n".join(said)


def check_main_window(window):
    today = datetime.date.today()
    year = min(max(today.year, 2008), 2058)
    # role, name, value (None: not checked), a description is wanted
    controls = [
        ("scroll bar", "Année", year, True),
        ("scroll bar", "Mois", today.month, True),
        ("text", "Feuille de %s %d" % (FRENCH_MONTHS[today.month - 1], year), None, True),
        ("spin button", "Date", None, True),
        ("table", "Calendrier du mois", None, True),
        ("push button", "Imprimer", None, True),
        ("push button", "Changer la couleur de la police principale", None, True),
        ("push button", "Changer la taille d'impression", None, True),
        ("push button", "Quitter", None, False),
        ("push button", "A propos", None, False),
        ("push button", "Enregistrer le mois courant", None, False),
        ("push button", "Lire le mois courant", None, False),
    ]
    for role, name, value, described in controls:
        node = find(window, role, name)
        if node is None:
            fault("no %s named %r" % (role, name))
            continue
        if value is not None and node.queryValue().currentValue != value:
            fault("%r reads %s, not %s" % (name, node.queryValue().currentValue, value))
        if described and not node.description:
            fault("%r has no description" % name)

    for node in descendants(window):
        if node.name in ("misenform", "fetes"):
            fault("the never-shown button %r is in the tree" % node.name)
        wanted = {pyatspi.STATE_FOCUSABLE, pyatspi.STATE_SHOWING}
        if wanted <= states(node) and not node.name and node.getRoleName() != "table cell":
            fault("a focusable %s has no name" % node.getRoleName())


def check_june_2024(window):
    """Moves the bars as a reader's user would, then reads the sheet and the grid."""
    years, months = find(window, "scroll bar", "Année"), find(window, "scroll bar", "Mois")
    if years is None or months is None:
        fault("the bars cannot be found to move to June 2024")
        return
    years.queryValue().currentValue = 2024
    months.queryValue().currentValue = 6
    sheet = wait_for(lambda: find(window, "text", "Feuille de juin 2024"))
    if sheet is None:
        fault("the sheet is not named 'Feuille de juin 2024' after the bars moved")
        return
    text = sheet.queryText()
    content = text.getText(0, text.characterCount)
    for part in ("Juin", "2024", "01/06/2024", "30/06/2024", "Samedi"):
        if part not in content:
            fault("the sheet's text lacks %r: %r" % (part, content[:200]))

    grid = find(window, "table", "Calendrier du mois")
    days = find(grid, "table", "Calendrier du mois") or grid
    table = days.queryTable()
    if table.nColumns != 7:
        fault("the grid has %d columns" % table.nColumns)
    # June 2024 starts on a Saturday, the last column when weeks start on Sunday.
    first_row = [table.getAccessibleAt(0, column) for column in range(7)]
    if [cell.name for cell in first_row] != [""] * 6 + ["1"]:
        fault("the grid's first week reads %r" % [cell.name for cell in first_row])
    cells = [node for node in days if node.getRoleName() == "table cell"]
    named = [cell.name for cell in cells if cell.name]
    if named != [str(day) for day in range(1, 31)]:
        fault("the grid's cells read %r, not the 30 days of June" % named)
    for cell in cells:
        if not cell.name and (cell.description or pyatspi.STATE_SELECTABLE in states(cell)):
            fault("a blank cell of a neighbouring month is read as a day: %r" % cell.description)
    headers = [table.getColumnDescription(column) for column in range(7)]
    if not all(headers) or headers[0].lower()[:3] != "dim":
        fault("the grid's weekday names are %r" % headers)


def check_days_with_notes(window):
    """A note typed after the 14th's line: its cell adds "avec des notes" for the
    reader, and loses it once the note is gone."""
    sheet = find(window, "text", "Feuille de juin 2024")
    grid = find(window, "table", "Calendrier du mois")
    if sheet is None or grid is None:
        fault("the sheet or the grid cannot be found for the days with notes")
        return
    days = find(grid, "table", "Calendrier du mois") or grid

    def fourteenth():
        return next(cell for cell in days
                    if cell.getRoleName() == "table cell" and cell.name == "14")

    whole = sheet.queryText().getText(0, -1)
    end = whole.find("\n", whole.find("14/06/2024:"))
    note = " Dentiste"
    sheet.queryEditableText().insertText(end, note, len(note))
    if not wait_for(lambda: fourteenth().description.endswith(", avec des notes")):
        fault("the 14th reads %r with a note" % fourteenth().description)
    sheet.queryEditableText().deleteText(end, end + len(note))
    if not wait_for(lambda: "avec des notes" not in fourteenth().description):
        fault("the 14th reads %r once its note is gone" % fourteenth().description)


def check_about_box(app, window):
    for closing_key in ("Escape", "Return"):
        button = find(window, "push button", "A propos")
        if button is None:
            fault("no button 'A propos'")
            return
        press(button)
        box = wait_for(lambda: shown_window(app, "A propos."))
        if box is None:
            fault("'A propos' shows no window named 'A propos.'")
            return
        if box.getRoleName() != "dialog":
            fault("the About box is a %s, not a dialog" % box.getRoleName())
        pictures = [node for node in descendants(box) if node.getRoleName() == "image"]
        if len(pictures) < 3 or not all(picture.name for picture in pictures):
            fault("the About box's pictures read %r" % [p.name for p in pictures])
        if "Bienvenue dans cet dodurada." not in all_text(box):
            fault("the About box's text is not read")
        if not wait_for(lambda: pyatspi.STATE_ACTIVE in states(box)):
            fault("the About box never became active")
            return
        key(closing_key)
        if not wait_for(lambda: shown_window(app, "A propos.") is None):
            fault("%s leaves the About box open" % closing_key)


def check_message_box(app, window):
    button = find(window, "push button", "Lire le mois courant")
    if button is None:
        fault("no button 'Lire le mois courant'")
        return
    press(button)
    box = wait_for(lambda: next((w for w in app if w is not None and showing(w) and
                                 w.getRoleName() in ("dialog", "alert")), None))
    if box is None:
        fault("'Lire le mois courant' shows no message box")
        return
    said = all_text(box)
    if "Fichier non trouvé." not in said:
        fault("the message box reads %r" % said)
    if not wait_for(lambda: pyatspi.STATE_ACTIVE in states(box)):
        fault("the message box never became active")
        return
    key("Escape")
    if not wait_for(lambda: not any(w is not None and showing(w) and
                                    w.getRoleName() in ("dialog", "alert") for w in app)):
        fault("Escape leaves the message box open")


def check_question_box(app, window):
    """A note typed into the sheet, then a load: the question before the note goes
    is read whole, and Escape keeps the note."""
    sheet = find(window, "text", "Feuille de juin 2024")
    button = find(window, "push button", "Lire le mois courant")
    if sheet is None or button is None:
        fault("the sheet or 'Lire le mois courant' cannot be found for the question")
        return
    note = "Note de test"
    sheet.queryEditableText().insertText(0, note, len(note))
    # The load asks only when a month file is there to replace the note.
    with open(os.path.join(os.environ["DODURADA_FOLDER"], "Dodurada_6_2024.rtf"), "w") as file:
        file.write("{\\rtf1 notes d'avant}")
    press(button)
    box = wait_for(lambda: next((w for w in app if w is not None and showing(w) and
                                 w.getRoleName() in ("dialog", "alert")), None))
    if box is None:
        fault("a load over a typed note asks nothing")
        return
    said = all_text(box)
    for part in ("Les notes de juin 2024 n'ont pas été enregistrées.",
                 "Voulez-vous les enregistrer ?"):
        if part not in said:
            fault("the question lacks %r: %r" % (part, said))
    for name in ("Enregistrer", "Ne pas enregistrer", "Annuler"):
        if find(box, "push button", name) is None:
            fault("the question has no button %r" % name)
    if not wait_for(lambda: pyatspi.STATE_ACTIVE in states(box)):
        fault("the question never became active")
        return
    key("Escape")
    if not wait_for(lambda: not any(w is not None and showing(w) and
                                    w.getRoleName() in ("dialog", "alert") for w in app)):
        fault("Escape leaves the question open")
        return
    text = sheet.queryText()
    if note not in text.getText(0, text.characterCount):
        fault("Escape on the question lost the note")
    # Undone, the note leaves the sheet as it was written: the program may end
    # without asking.
    # Keys go where the window manager gives the focus: back to the window
    # once the question is gone, then to the sheet within it.
    sheet.queryComponent().grabFocus()
    if not wait_for(lambda: pyatspi.STATE_ACTIVE in states(window) and
                    pyatspi.STATE_FOCUSED in states(sheet)):
        fault("the sheet does not take the focus back after the question")
        return
    key("ctrl+z")
    if not wait_for(lambda: note not in sheet.queryText().getText(0, -1)):
        fault("Ctrl+Z does not take the note back")


def main():
    app = wait_for(application)
    if app is None:
        print("the program never appeared on the accessibility bus", file=sys.stderr)
        return 1
    window = wait_for(lambda: shown_window(app, "almana"))
    if window is None:
        print("no window 'almana'", file=sys.stderr)
        return 1
    # The window is ready once its sheet is written.
    wait_for(lambda: find(window, "text") is not None and
             find(window, "text").name.startswith("Feuille de "))
    check_main_window(window)
    check_june_2024(window)
    check_days_with_notes(window)
    check_about_box(app, window)
    check_message_box(app, window)
    check_question_box(app, window)
    print("%d fault(s)" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
