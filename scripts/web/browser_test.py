#!/usr/bin/env python3
"""The browser build played in headless Chromium through the DevTools
protocol, with touches: PLAY, the tutorial pack and its first level; then
level 2 solved by dragging its mirror's rotation handle, the light checked
on the receiver and the next-level button, tapped; then a reload, and the
pass must still be there. Screenshots are kept in <page>/../browser-test/.
Last, every replay of tests/replays (recorded on the desktop) must verify
in the page, when scripts/web.sh --test packed them (replays.data).

    python3 scripts/web/browser_test.py build-web/page

The page is laid out at 800x600 CSS pixels with seed 1, as the desktop's
replays of level 2 are, so the handle sits where they press it."""
import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import png  # noqa: E402
import serve  # noqa: E402

W, H = 800, 600
PLAY = (400, 330)
TUTORIAL_PACK = (400, 142)
FIRST_LEVEL = (163, 316)     # "1" of the tutorial, seed 1's layout
THIRD_TICK = (257, 238)      # the tick beside "3" (level 2) once it is passed
MENU_BUTTON = (55, 55)
RECEIVER = (643, 117)
NEXT_BUTTON = (747, 53)
# The rotation handle of level 2's mirror, turned to 45 degrees: the last
# point lies far out on that line, as touch screens report whole pixels.
HANDLE_DRAG = [(138, 87), (150, 78), (166, 78), (184, 89), (220, 53), (256, 17)]


def bright(pic, at, half):
    return sum(1 for r, g, b in pic.box(at[0], at[1], half) if r + g + b > 450)


def orange(pic, at, half):
    return sum(1 for r, g, b in pic.box(at[0], at[1], half) if r > 180 and 80 < g < 190 and b < 110)


def ticked(pic, at, half):
    return sum(1 for r, g, b in pic.box(at[0], at[1], half) if g > 150 and b > 150 and r < 170)


def lit(pic, at, half):
    return sum(1 for r, g, b in pic.box(at[0], at[1], half) if r > 200 and b > 120 and g < 170)


class Run:
    def __init__(self, page: str, shots: str):
        self.shots = shots
        os.makedirs(shots, exist_ok=True)
        os.environ.setdefault("LUMORA_WEB_QUIET", "1")
        self.server = serve.make_server(page, 0)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.base = f"http://127.0.0.1:{self.server.server_address[1]}/index.html"
        self.browser = cdp.Chromium(W, H)
        self.n = 0

    def shot(self, name: str):
        self.n += 1
        path = os.path.join(self.shots, f"{self.n:02d}_{name}.png")
        return png.decode(self.browser.screenshot(path)), path

    def wait_picture(self, name: str, test, timeout: float):
        """Screenshots until test(picture) holds; the last one is kept."""
        deadline = time.time() + timeout
        while True:
            pic, path = self.shot(name)
            if test(pic):
                return pic
            if time.time() > deadline:
                raise AssertionError(f"{name}: not seen within {timeout:.0f} s (see {path})")
            os.remove(path)
            self.n -= 1
            time.sleep(0.5)

    def open(self, query: str):
        # A mark on the page being left, so that only the new one counts.
        self.browser.evaluate("window.lumoraLeft = true")
        self.browser.navigate(self.base + query)
        self.browser.wait_for("!window.lumoraLeft && !!document.getElementById('canvas') && "
                              "document.getElementById('status') === null", 120, "the page to load")
        self.check_errors()

    def check_errors(self):
        errors = [e for e in self.browser.events if e.get("method") == "Runtime.exceptionThrown"]
        if errors:
            raise AssertionError("the page threw: " + errors[0]["params"]["exceptionDetails"]["exception"]
                                 .get("description", "?")[:400])

    def close(self):
        self.browser.close()
        self.server.shutdown()


def verify_replays(run: Run, page: str):
    if not os.path.exists(os.path.join(page, "replays.data")):
        print("browser test: no replays.data beside the page; replays not verified")
        return
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "replays")
    names = sorted(n for n in os.listdir(root) if n.endswith(".txt"))
    failed = []
    for name in names:
        run.browser.events.clear()
        run.browser.navigate(run.base + "?replay=" + name)
        line = run.browser.wait_console("lumora: replay ", 300)
        if " verified " not in line:
            failed.append(name)
            print("\n".join(run.browser.console_lines()), file=sys.stderr)
    if failed:
        raise AssertionError("replays that do not verify in the browser: " + ", ".join(failed))
    print(f"browser test: all {len(names)} desktop replays verify in the browser")


def main() -> int:
    page = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web/page")
    shots = os.path.join(os.path.dirname(page), "browser-test")
    run = Run(page, shots)
    try:
        t0 = time.time()
        run.open("?seed=1")
        loaded = time.time() - t0
        run.wait_picture("title", lambda p: bright(p, PLAY, 30) > 150, 60)
        print(f"browser test: page loaded in {loaded:.1f} s, title screen shown after {time.time() - t0:.1f} s")

        run.browser.tap(*PLAY)
        run.wait_picture("packs", lambda p: bright(p, TUTORIAL_PACK, 20) > 150, 30)
        # The packs below are still sliding in when the first one shows, and
        # the list takes no tap until they are all in.
        time.sleep(1.5)
        run.browser.tap(*TUTORIAL_PACK)
        levels = run.wait_picture("levels", lambda p: bright(p, FIRST_LEVEL, 14) > 100, 30)
        if ticked(levels, THIRD_TICK, 5):
            raise AssertionError("a fresh browser profile shows level 2 passed")
        run.browser.tap(*FIRST_LEVEL)
        run.wait_picture("first_level", lambda p: bright(p, MENU_BUTTON, 18) > 200, 30)
        print("browser test: PLAY, the tutorial and its first level opened by touch")

        run.open("?level=2&seed=1")
        run.wait_picture("level2", lambda p: bright(p, MENU_BUTTON, 18) > 200, 30)
        time.sleep(1)
        run.browser.drag(HANDLE_DRAG)
        run.wait_picture("level2_light", lambda p: lit(p, RECEIVER, 8) > 150, 120)
        run.wait_picture("level2_next", lambda p: lit(p, RECEIVER, 8) > 150 and bright(p, NEXT_BUTTON, 14) > 100
                         and orange(p, NEXT_BUTTON, 14) == 0, 120)
        run.browser.tap(*NEXT_BUTTON)
        run.wait_picture("level3", lambda p: bright(p, NEXT_BUTTON, 14) < 20, 60)
        print("browser test: level 2 solved with a touch on its rotation handle")
        # The pass is saved at once; IndexedDB gets it a moment later.
        time.sleep(2)

        run.open("?seed=1")
        run.wait_picture("title_again", lambda p: bright(p, PLAY, 30) > 150, 60)
        run.browser.tap(*PLAY)
        run.wait_picture("packs_again", lambda p: bright(p, TUTORIAL_PACK, 20) > 150, 30)
        time.sleep(1.5)
        run.browser.tap(*TUTORIAL_PACK)
        run.wait_picture("levels_again", lambda p: ticked(p, THIRD_TICK, 5) > 20, 30)
        run.check_errors()
        print("browser test: after a reload level 2 is still passed")
        verify_replays(run, page)
    except (AssertionError, RuntimeError) as e:
        print(f"browser test FAILED: {e}", file=sys.stderr)
        return 1
    finally:
        run.close()
    print(f"browser test passed (screenshots in {shots})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
