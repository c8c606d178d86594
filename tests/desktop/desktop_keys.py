#!/usr/bin/env python3
"""Keys as a user presses them, in a real window under a window manager.

Run inside an X server (xvfb-run) with openbox and xdotool installed:
    python3 desktop_keys.py path/to/marrowfane
Each case starts the program with a fresh settings folder and a fake tidy on
PATH, presses keys with xdotool and checks what the user would see afterwards:
the saved file, the stored settings, which windows are open.
"""
import ctypes
import ctypes.util
import os
import re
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
[ "$1" = -help-config ] && exit 0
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


def framed_rect(window):
    """The window's rectangle on the screen with its frame (title bar and
    borders, as the window manager's _NET_FRAME_EXTENTS tell them): left,
    top, right, bottom. Asks the X server itself, since xdotool's
    getwindowgeometry counts the frame's offset twice under a window manager."""
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                          ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                          ctypes.POINTER(ctypes.c_ulong)]
    x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)]
    x11.XGetGeometry.argtypes += [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
    x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                       ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                       ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                       ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    try:
        win, root = int(window), x11.XDefaultRootWindow(display)
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        x11.XTranslateCoordinates(display, win, root, 0, 0, ctypes.byref(x), ctypes.byref(y), ctypes.byref(child))
        r, gx, gy = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        x11.XGetGeometry(display, win, ctypes.byref(r), ctypes.byref(gx), ctypes.byref(gy), ctypes.byref(w),
                         ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth))
        kind, fmt, count, after, data = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        atom = x11.XInternAtom(display, b"_NET_FRAME_EXTENTS", 0)
        x11.XGetWindowProperty(display, win, atom, 0, 4, 0, 0, ctypes.byref(kind), ctypes.byref(fmt),
                               ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
        extents = ctypes.cast(data, ctypes.POINTER(ctypes.c_long))[:4] if count.value == 4 else [0, 0, 0, 0]
        left, right, top, bottom = extents
        return x.value - left, y.value - top, x.value + w.value + right, y.value + h.value + bottom
    finally:
        x11.XCloseDisplay(display)


def active_is(name):
    """Whether the window with the keyboard focus has this title (a regular expression)."""
    found = subprocess.run(["xdotool", "getactivewindow", "getwindowname"], capture_output=True, text=True)
    return found.returncode == 0 and re.search(name, found.stdout.strip()) is not None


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
    wait_for("the Open dialog", lambda: windows("^Open$") and active_is("^Open$"))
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
    wait_for("the options dialog", lambda: windows("^Editor Options$") and active_is("^Editor Options$"))
    time.sleep(0.5)
    keys("Return")
    wait_for("the dialog to close", lambda: not windows("^Editor Options$") and not windows("Font"), 5)
    xdo("type", "x")
    time.sleep(0.2)
    keys("ctrl+s")
    time.sleep(0.5)
    assert s.page_text() == "x" + LINES, s.page_text()[:40]


def oversized_window_fits_the_screen(s):
    """A stored window larger than the screen opens cut to the screen, its
    frame included: the status bar and the title bar stay on the screen. The
    next start finds the cut size."""
    os.makedirs(os.path.join(s.config, "marrowfane"))
    for rect in ("-50000,-50000,2000000000,2000000000", "100,100,3100,2100"):
        with open(os.path.join(s.config, "marrowfane", "storage.ini"), "w") as f:
            f.write("[frMain]\nFormVersion=0\nShowCmd=1\nNormPos=%s\n" % rect)
        s.start(s.page)
        time.sleep(1.5)  # the frame is fitted once the window manager has framed the window
        left, top, right, bottom = framed_rect(s.window)
        assert left >= 0 and top >= 0 and right <= 1280 and bottom <= 1024, (rect, left, top, right, bottom)
        s.quit()
        norm = [line for line in s.stored("storage.ini").splitlines() if line.startswith("NormPos=")]
        left, top, right, bottom = (int(v) for v in norm[0].split("=")[1].split(","))
        assert right - left <= 1280 and bottom - top <= 1024, norm


def command_box_completes_and_enter_updates(s):
    """Keystrokes page: "sel" typed in the command box completes to "Select
    left", Enter updates the row and keeps the dialog open; OK stores it."""
    s.start(s.page)
    keys("alt+v", "e")
    wait_for("the options dialog", lambda: windows("^Editor Options$") and active_is("^Editor Options$"))
    time.sleep(0.5)
    keys("ctrl+Tab", "ctrl+Tab", "Tab", "Tab")  # the Keystrokes page, its list, the command box
    keys("ctrl+a", "BackSpace")
    xdo("type", "--delay", "100", "sel")
    keys("Return")
    time.sleep(0.5)
    assert windows("^Editor Options$"), "Enter in the command box closed the dialog"
    keys("shift+Tab", "Return")  # back to the list, where Enter is OK
    wait_for("the dialog to close", lambda: not windows("^Editor Options$"), 5)
    s.quit()
    item = s.stored("storage.ini").split("[frMain\\Editor_Keystrokes\\Item0]")[1]
    command = [line for line in item.splitlines() if line.startswith("Command=")][0]
    assert command == "Command=ecSelLeft", command


def options_ok_without_changes_keeps_the_stored_file(s):
    """After a fresh start, the options dialog with both font dialogs opened
    and confirmed, then OK, leaves storage.ini as the first exit wrote it."""
    s.start(s.page)
    s.quit()
    first = s.stored("storage.ini")
    assert "Editor_RightEdge=80" in first and "eoSmartTabDelete=TRUE" in first, first
    s.start(s.page)
    keys("alt+v", "e")
    wait_for("the options dialog", lambda: windows("^Editor Options$") and active_is("^Editor Options$"))
    time.sleep(0.5)
    for button in ("alt+f", "alt+n"):  # the gutter font, the editor font
        keys(button)
        wait_for("the font dialog", lambda: windows("^Select Font$"))
        time.sleep(0.5)
        keys("Return")
        wait_for("the font dialog to close", lambda: not windows("^Select Font$"), 5)
    keys("Return")
    wait_for("the dialog to close", lambda: not windows("^Editor Options$"), 5)
    s.quit()
    assert s.stored("storage.ini") == first


CASES = [keys_during_run_change_nothing, alt_v_after_open_dialog, shortcuts_after_menu, enter_in_options_dialog,
         oversized_window_fits_the_screen, command_box_completes_and_enter_updates,
         options_ok_without_changes_keeps_the_stored_file]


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
