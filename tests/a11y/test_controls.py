# SPDX-License-Identifier: MIT
"""Reads the window over AT-SPI and checks that every control has the role and the name a screen
reader speaks: the caption where there is one, a Russian name saying what the number is for the
spin edits and the next-reminder field; and the states and values it reads out with them.

    test_controls.py HOME_PAGE AUTHOR
"""

import os
import sys

import pyatspi

import a11y_session as s


def expected_pages(home_page, author):
    """Each tab's controls in the order the window creates them: (role, name, checks)."""
    settings = [
        ("label", "минут(у)", {}),  # Label2
        ("label", "Следующее напоминание в", {}),  # Label3
        ("label", "минут", {}),  # Label1
        ("label", "часов", {}),  # Label4
        ("push button", '"Сказать"', {"action": "Press", "hint": True}),  # say1
        ("spin button", "Интервал в минутах", {"range": (1, 60, 1)}),  # SpinEdit1
        ("text", "Время следующего напоминания", {"read_only": True, "text": ""}),  # Edit3
        ("check box", "Проговаривать через каждые(ю)", {"action": "Toggle", "checked": False}),  # CheckBox1
        ("check box", "Напомнить в", {"action": "Toggle", "checked": False}),  # CheckBox2
        ("check box", "Проговаривать каждый час", {"action": "Toggle", "checked": False}),  # CheckBox3
        ("spin button", "Час напоминания", {"range": (0, 23, 0)}),  # SpinEdit2
        ("spin button", "Минута напоминания", {"range": (0, 59, 0)}),  # SpinEdit3
    ]
    about = [
        ("label", "Pelmar-Clock v2.0", {}),  # Label5
        ("frame", "", {}),  # Bevel1: a line, nothing to speak
        ("frame", "", {}),  # Bevel2
        ("label", f"Автор: {author} (Pelmar)", {}),  # Label6
        ("push button", home_page, {"action": "Press", "description": "Перейти на мою страничку"}),  # Button2
    ]
    return settings, about


FOCUSABLE_ROLES = {"push button", "spin button", "text", "check box", "page tab"}


def check_control(obj, expected_role, expected_name, checks, problems):
    got = s.describe(obj)
    where = f"{expected_role} '{expected_name}'"
    if got != (expected_role, expected_name):
        problems.append(f"expected {where}, found {got}")
        return
    state = s.states(obj)
    if expected_role in FOCUSABLE_ROLES and not state.contains(pyatspi.STATE_FOCUSABLE):
        problems.append(f"{where} cannot take the focus")
    if expected_role in ("label", "frame") and state.contains(pyatspi.STATE_FOCUSABLE):
        problems.append(f"{where} takes the focus")
    if "action" in checks:
        action = obj.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if checks["action"] not in names:
            problems.append(f"{where} offers {names}, not {checks['action']}")
    if checks.get("hint") and not obj.description:
        problems.append(f"{where} has no description (its hint)")
    if "description" in checks and obj.description != checks["description"]:
        problems.append(f"{where} is described as '{obj.description}', not '{checks['description']}'")
    if "checked" in checks and state.contains(pyatspi.STATE_CHECKED) != checks["checked"]:
        problems.append(f"{where} checked is {not checks['checked']}")
    if checks.get("read_only") and not state.contains(pyatspi.STATE_READ_ONLY):
        problems.append(f"{where} is not read-only")
    if "text" in checks:
        text = obj.queryText()
        if text.getText(0, -1) != checks["text"]:
            problems.append(f"{where} reads '{text.getText(0, -1)}', not '{checks['text']}'")
    if "range" in checks:
        value = obj.queryValue()
        got_range = (value.minimumValue, value.maximumValue, value.currentValue)
        if got_range != tuple(float(v) for v in checks["range"]):
            problems.append(f"{where} has minimum, maximum, value {got_range}, not {checks['range']}")


def check():
    home_page, author = sys.argv[1], sys.argv[2]
    app = s.find_app(int(os.environ["APP_PID"]))
    window = s.open_window(app)
    print(f"window: {s.describe(window)}")

    # Inside the window: the page control, its stack of pages and its tab bar.
    stacks = [o for o in s.walk(window) if s.role(o) == "layered pane"]
    tab_lists = [o for o in s.walk(window) if s.role(o) == "page tab list"]
    if len(stacks) != 1 or len(tab_lists) != 1:
        s.fail(f"expected one page stack and one tab bar, found {len(stacks)} and {len(tab_lists)}")
    pages = list(s.children(stacks[0]))
    tabs = [s.describe(t) for t in s.children(tab_lists[0]) if s.role(t) == "page tab"]
    problems = []
    if tabs != [("page tab", "Настройки"), ("page tab", "О программе...")]:
        problems.append(f"the tabs are {tabs}")
    expected = expected_pages(home_page, author)
    if len(pages) != len(expected):
        s.fail(f"expected {len(expected)} pages, found {len(pages)}")
    for page, controls in zip(pages, expected):
        found = list(s.children(page))
        for obj in found:
            print(f"  {s.role(obj)}: '{obj.name}'" + (f" ({obj.description})" if obj.description else ""))
        if len(found) != len(controls):
            problems.append(f"a page holds {[s.describe(o) for o in found]}, expected {len(controls)} controls")
            continue
        for obj, (expected_role, expected_name, checks) in zip(found, controls):
            check_control(obj, expected_role, expected_name, checks, problems)

    # Whatever control can take the focus must have a name to be spoken. (The tab widget itself
    # says it is focusable too, but hands the focus to its tab bar.)
    for obj in s.walk(window):
        state = s.states(obj)
        if s.role(obj) in FOCUSABLE_ROLES | {"page tab list"} and state.contains(pyatspi.STATE_FOCUSABLE):
            if state.contains(pyatspi.STATE_SHOWING) and not obj.name.strip():
                problems.append(f"a focusable {s.role(obj)} without a name")
    if problems:
        s.fail("\n  ".join(["the window as a screen reader reads it:"] + problems))
    print("every control has its role and name")


if __name__ == "__main__":
    s.main(check)
