# SPDX-License-Identifier: MIT
"""What Orca (Russian) says as a blind user works the clock, utterance by utterance.

    test_orca.py tray           the window opened from the tray icon, the Tab walk round the
                                settings tab (the next-time field empty and filled), Space on Say
    test_orca.py second-start   the window brought up by starting the program again: never
                                opened, minimised to the tray, and open behind another window
    test_orca.py phrase         a Tab pressed while the phrase that Space on Say started plays:
                                its echo and the new focus are said, once, with how long after
                                the key each came

Each step says what it heard, with Orca's times, and fails on anything more or less than the
utterances it expects (key echo included).
"""

import os
import re
import subprocess
import sys
import time

import a11y_session as s
import orca_speech as o

TITLE = r"Pelmar-Clock v2\.0 +Time:\d\d:\d\d:\d\d\."
PAGE = "Настройки"  # the stack of pages, named after its tab
SAY = r'"Сказать" нажимаемая кнопка\.'
SAY_HINT = r"\d\d:\d\d:\d\d\."  # say1's tooltip, the time it would say
TAB = "табуляция "
SHIFT = "левый shift "
# The settings tab's controls in Tab order after say1, as Orca reads them on arrival.
WALK = [
    [r"Интервал в минутах 1 кнопка вращения\."],
    [r"Время следующего напоминания только для чтения текст\."],  # Edit3, empty
    [r"Проговаривать через каждые\(ю\) кнопка-флажок не отмечено\."],
    [r"Напомнить в кнопка-флажок не отмечено\."],
    [r"Проговаривать каждый час кнопка-флажок не отмечено\."],
    [r"Час напоминания 0 кнопка вращения\."],
    [r"Минута напоминания 0 кнопка вращения\."],
    [r"Настройки список вкладок страницы\."],
    [PAGE, SAY, SAY_HINT],  # back on say1, in the page again
]


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def second_start():
    """Starts the program again as a user would, from a launcher: it hands the request to the
    running clock and ends."""
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    done = subprocess.run([os.environ["PROGRAM"]], cwd=os.environ["APP_DIR"], env=env, timeout=30,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if done.returncode != 0:
        s.fail(f"the second start ended with status {done.returncode}")


def main_window():
    out = subprocess.run(["xdotool", "search", "--all", "--pid", os.environ["APP_PID"], "--onlyvisible", "--name",
                          "^Pelmar-Clock"], capture_output=True, text=True).stdout.split()
    return out[0] if out else None


def wm_state(window):
    out = subprocess.run(["xprop", "-id", window, "WM_STATE"], capture_output=True, text=True).stdout
    return "Iconic" if "Iconic" in out else "Normal" if "Normal" in out else "Withdrawn"


def minimise(app, speech):
    """Minimises the window through the window manager, which sends it to the tray: once the
    window manager has let go of it (withdrawn), a start after it finds it in the tray."""
    window = main_window()
    subprocess.run(["xdotool", "windowminimize", window], check=True)
    s.poll("the window to leave the screen", 10, lambda: True if main_window() is None else None)
    s.poll("the window manager to let go of the window", 10,
           lambda: True if wm_state(window) == "Withdrawn" else None)
    # Orca has nothing to say about a window that went away without a key press.
    speech.mark()


def check_tray(app, speech):
    s.open_window(app)
    said = speech.take("the window opened from the tray", SAY)
    # Orca takes a window that is active by the time it handles the click for one it knows
    # already, and then says only the focus; handled sooner, it says the window's title first.
    if said and re.fullmatch(TITLE, said[0][1]):
        print(f"opened from the tray: {said[0][0]} {said[0][1]}")
        said = said[1:]
    o.expect("opened from the tray", said, [PAGE, SAY, SAY_HINT])
    for step, wanted in enumerate(WALK, 1):
        key("Tab")
        o.expect(f"Tab {step}", speech.take(f"Tab {step}", wanted[-1]), [TAB] + wanted)
    key("space")
    o.expect("Space on Say", speech.take("Space on Say", "пробел "), ["пробел "])

    # The next-time field filled: tick the interval, then back to the field and out again.
    for step in range(3):
        key("Tab")
        speech.take(f"Tab to the interval box {step + 1}", WALK[step][-1])
    key("space")
    o.expect("the interval ticked", speech.take("the interval ticked", "отмечено"), ["пробел ", "отмечено"])
    edit = next(obj for obj in s.walk(app) if obj.name == "Время следующего напоминания")
    shown = edit.queryText().getText(0, -1)
    if not re.fullmatch(r"\d{1,2}:\d\d", shown):
        s.fail(f"the next-time field shows {shown!r}, not a time")
    key("shift+Tab")
    o.expect("Shift+Tab to the filled field",
             speech.take("Shift+Tab to the filled field", re.escape(shown) + r"\."),
             [SHIFT, r"Время следующего напоминания только для чтения текст\.", re.escape(shown) + r"\."])
    key("Tab")
    o.expect("Tab out of the filled field", speech.take("Tab out of the filled field", "Проговаривать через.*"),
             [TAB, r"Проговаривать через каждые\(ю\) кнопка-флажок отмечено\."])


def since(pressed, said):
    """How long after the key press (wall clock, s) each utterance came, in ms."""
    day = time.strftime("%Y-%m-%d ", time.localtime(pressed))
    return [round((time.mktime(time.strptime(day + t.split(".")[0], "%Y-%m-%d %H:%M:%S")) + float("0." + t.split(".")[1]) -
                   pressed) * 1000) for t, _ in said]


def check_phrase(app, speech):
    s.open_window(app)
    speech.take("the window opened from the tray", SAY)
    key("space")
    o.expect("Space on Say", speech.take("Space on Say", "пробел "), ["пробел "])
    # Well inside the phrase (its clips last over two seconds in all).
    time.sleep(0.5)
    pressed = time.time()
    key("Tab")
    said = speech.take("Tab during the phrase", WALK[0][-1], timeout_s=20)
    o.expect("Tab during the phrase", said, [TAB] + WALK[0])
    print("Tab during the phrase, ms after the key: " + ", ".join(
        f"{text!r} {ms}" for (_, text), ms in zip(said, since(pressed, said))))


def check_second_start(app, speech):
    second_start()
    o.expect("second start, the window never opened", speech.take("the window brought up", SAY_HINT),
             [TITLE, PAGE, SAY, SAY_HINT])
    key("Tab")
    o.expect("Tab", speech.take("Tab", WALK[0][-1]), [TAB] + WALK[0])

    minimise(app, speech)
    second_start()
    o.expect("second start, the window minimised to the tray", speech.take("the window brought up", WALK[0][-1]),
             [TITLE, PAGE] + WALK[0])

    # Another program's window in front (one no screen reader knows of, as a launcher may be).
    other = subprocess.Popen(["xmessage", "-name", "other", "another window"], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    try:
        s.poll("the other window to take the focus", 10,
               lambda: True if subprocess.run(["xdotool", "getactivewindow", "getwindowname"], capture_output=True,
                                              text=True).stdout.strip() == "other" else None)
        speech.mark()
        second_start()
        o.expect("second start, the window behind another", speech.take("the window brought up", WALK[0][-1]),
                 [TITLE, PAGE] + WALK[0])
    finally:
        other.terminate()
        other.wait(timeout=10)


def settled():
    """Waits until the clock has run for SETTLED_S: it is brought up the way a user meets it,
    long after it started. A window first brought up within about two seconds of the start (as
    the check could) and later minimised came back without a single focus event on the
    accessibility bus, for Orca or any other client (seen with this check; not so after 2.5 s)."""
    started = float(subprocess.run(["ps", "-o", "etimes=", "-p", os.environ["APP_PID"]], capture_output=True,
                                   text=True).stdout or 0)
    s.poll("the clock to run for a while", SETTLED_S + 5,
           lambda: True if time.monotonic() - begun + started >= SETTLED_S else None)


SETTLED_S = 4
begun = time.monotonic()


def check():
    case = sys.argv[1]
    speech = o.Speech()
    speech.started()
    app = s.find_app(int(os.environ["APP_PID"]))
    settled()
    speech.mark()
    {"tray": check_tray, "second-start": check_second_start, "phrase": check_phrase}[case](app, speech)
    print(f"PASS: what Orca says, {case}")


if __name__ == "__main__":
    s.main(check)
