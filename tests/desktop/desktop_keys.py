#!/usr/bin/env python3
"""Keys as a user presses them, in a real window under a window manager.

Run inside an X server (xvfb-run) with openbox and xdotool installed:
    python3 desktop_keys.py path/to/marrowfane
Each case starts the program with a fresh settings folder and a fake tidy on
PATH, presses keys with xdotool and checks what the user would see afterwards:
the saved file, the stored settings, which windows are open.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

PROGRAM = os.path.abspath(sys.argv[1])

# A tidy that says it started, waits until told to go (or is killed), then
# writes the page back with a mark and reports a clean page.
FAKE_TIDY = r"""#!/bin/bash
dir="$(dirname "$0")"
report=""; prev=""
for a in "$@"; do [ "$prev" = "-f" ] && report="$a"; prev="$a"; input="$a"; done
: > "$dir/started"
for i in $(seq 1 600); do [ -e "$dir/go" ] && break; sleep 0.05; done
cat "$input"; printf '<!-- tidied -->\n'
printf 'No warnings or errors were found.\n' > "$report"
: > "$dir/done"
"""


def xdo(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout.strip()


def keys(*names):
    for name in names:
        xdo("key", "--clearmodifiers", name)
        time.sleep(0.25)


def windows(name):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True, text=True)
    return found.stdout.split()


def wait_for(what, predicate, timeout=15.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if predicate():
            return
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


class Session:
    """One run of the program with its own home, settings and tidy."""

    def __init__(self, page_text):
        self.root = tempfile.mkdtemp(prefix="mf-desktop-")
        self.bin = os.path.join(self.root, "bin")
        os.makedirs(self.bin)
        tidy = os.path.join(self.bin, "tidy")
        with open(tidy, "w") as f:
            f.write(FAKE_TIDY)
        os.chmod(tidy, 0o755)
        self.page = os.path.join(self.root, "site", "page.htm")
        os.makedirs(os.path.dirname(self.page))
        with open(self.page, "w") as f:
            f.write(page_text)
        self.config = os.path.join(self.root, "config")
        env = dict(os.environ, HOME=self.root, XDG_CONFIG_HOME=self.config,
                   XDG_CACHE_HOME=os.path.join(self.root, "cache"), PATH=self.bin + ":" + os.environ["PATH"],
                   LC_ALL="C.UTF-8")
        env.pop("QT_QPA_PLATFORM", None)
        self.process = None
        self.env = env

    def start(self, *args):
        self.process = subprocess.Popen([PROGRAM, *args], env=self.env, stderr=subprocess.PIPE, text=True)
        wait_for("the main window", lambda: windows("^Marrowfane"))
        self.window = windows("^Marrowfane")[0]
        xdo("windowactivate", "--sync", self.window)
        time.sleep(0.5)

    def mark(self, name):
        return os.path.join(self.bin, name)

    def quit(self):
        if self.process and self.process.poll() is None:
            xdo("windowactivate", "--sync", self.window)
            keys("alt+F4")
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.stderr = self.process.stderr.read() if self.process else ""

    def page_text(self):
        with open(self.page) as f:
            return f.read()

    def stored(self, name):
        path = os.path.join(self.config, "marrowfane", name)
        return open(path).read() if os.path.exists(path) else ""

    def close(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.root, ignore_errors=True)


LINES = "".join("line%d\n" % n for n in range(1, 41))


def keys_during_run_change_nothing(s):
    """Caret and selection keys and a click during a run move nothing: after
    Escape stops the run, a typed character lands where the caret was."""
    s.start(s.page)
    keys("Down")  # the caret to line 2
    keys("ctrl+r")
    wait_for("tidy to start", lambda: os.path.exists(s.mark("started")))
    keys("Down", "Down", "Right", "ctrl+End", "shift+Down", "Next", "shift+ctrl+Home")
    geometry = xdo("getwindowgeometry", "--shell", s.window)
    g = dict(line.split("=") for line in geometry.splitlines())
    xdo("mousemove", str(int(g["X"]) + int(g["WIDTH"]) // 2), str(int(g["Y"]) + 200), "click", "1")
    time.sleep(0.3)
    keys("Escape")  # stops the run
    wait_for("the run to stop", lambda: not any(
        "tidy" in open("/proc/%s/cmdline" % p).read() for p in os.listdir("/proc")
        if p.isdigit() and os.path.exists("/proc/%s/cmdline" % p) and _child_of(p, s.process.pid)), 15)
    time.sleep(0.5)
    xdo("type", "X")
    time.sleep(0.2)
    keys("ctrl+s")
    time.sleep(0.5)
    assert s.page_text() == LINES.replace("line2\n", "Xline2\n", 1), s.page_text()[:80]


def _child_of(pid, parent):
    try:
        with open("/proc/%s/stat" % pid) as f:
            return int(f.read().rsplit(")", 1)[1].split()[1]) == parent
    except (OSError, IndexError, ValueError):
        return False


def alt_v_after_open_dialog(s):
    """After File > Open with a typed path and Enter, Alt+V T hides the
    toolbar and types nothing; no completion list is left open."""
    s.start()
    keys("ctrl+o")
    wait_for("the Open dialog", lambda: windows("^Open$"))
    xdo("type", "--delay", "30", s.page)
    time.sleep(0.8)  # the name completion list comes up
    keys("Return")
    wait_for("the page to open", lambda: windows(r"^Marrowfane \[page.htm\]"))
    time.sleep(0.5)
    keys("alt+v", "t")
    time.sleep(0.5)
    keys("ctrl+s")
    s.quit()
    assert s.page_text() == LINES, "a key reached the page: " + s.page_text()[:40]
    assert "Toolbar=0" in s.stored("marrowfane.ini"), "the toolbar was not hidden: " + s.stored("marrowfane.ini")


def shortcuts_after_menu(s):
    """After a menu was opened and closed, Ctrl+R runs tidy, and no two
    actions claim a key."""
    open(s.mark("go"), "w").close()
    s.start(s.page)
    keys("alt+f", "Escape", "Escape")
    keys("ctrl+r")
    wait_for("tidy to run", lambda: os.path.exists(s.mark("done")))
    s.quit()
    assert "Ambiguous shortcut" not in s.stderr, s.stderr


def enter_in_options_dialog(s):
    """View > Editor options, then Enter: the dialog closes as with OK, and
    the next key goes to the page."""
    s.start(s.page)
    keys("alt+v", "e")
    wait_for("the options dialog", lambda: windows("^Editor Options$"))
    time.sleep(0.5)
    keys("Return")
    wait_for("the dialog to close", lambda: not windows("^Editor Options$") and not windows("Font"), 5)
    xdo("type", "x")
    time.sleep(0.2)
    keys("ctrl+s")
    time.sleep(0.5)
    assert s.page_text() == "x" + LINES, s.page_text()[:40]


CASES = [keys_during_run_change_nothing, alt_v_after_open_dialog, shortcuts_after_menu, enter_in_options_dialog]


def main():
    wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    passed = failed = 0
    try:
        for case in CASES:
            s = Session(LINES)
            try:
                case(s)
                passed += 1
                print("PASS", case.__name__, flush=True)
            except Exception:
                failed += 1
                print("FAIL", case.__name__, flush=True)
                traceback.print_exc()
                subprocess.run(["import", "-window", "root", "/tmp/%s.png" % case.__name__])
            finally:
                s.quit() if s.process and s.process.poll() is None else None
                s.close()
    finally:
        wm.terminate()
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
