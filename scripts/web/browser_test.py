#!/usr/bin/env python3
"""The browser build played in headless Chromium through the DevTools
protocol, as phones and a desktop show it:

  load      a first visit on a throttled line (10 Mbit/s, 150 ms) on a phone:
            our loading screen, the title, the bytes fetched before it
  touch     800x600: PLAY, the tutorial pack and its first level by touch;
            level 2 solved by dragging its rotation handle; after a reload
            it is still passed
  viewports 360x740 and 740x360 at device scale 3 with touch and a phone's
            viewport, and 1280x800: the title, then level 2 solved (its
            next-level button shows and takes a tap)
  rotation  upright -> landscape -> upright in a level: the level fills the
            screen each way
  hidden    a hidden tab is silent, measured on the audio callback's output
  offline   a second start with the server gone, through the service worker
  no WebGL  the page's own message, in the language asked for; no alert
  bad link  out-of-range and malformed parameters: the title opens
  share     a level built in the editor, its link copied with one tap and
            opened in a fresh profile plays it; a damaged link shows a
            notice and the title
  replays   every desktop replay of tests/replays verifies in the page

Console errors, uncaught exceptions and alerts fail it. Screenshots stay in
<page>/../browser-test/.

    python3 scripts/web/browser_test.py build-web/page"""
import json
import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import png  # noqa: E402
import serve  # noqa: E402

# The 800x600 touch run: where seed 1's layout puts things (the desktop's
# replays of level 2 use the same).
W, H = 800, 600
PLAY = (400, 330)
TUTORIAL_PACK = (400, 142)
FIRST_LEVEL = (163, 316)     # "1" of the tutorial, seed 1's layout
THIRD_TICK = (257, 238)      # the tick beside "3" (level 2) once it is passed
MENU_BUTTON = (55, 55)
RECEIVER = (657, 124)
NEXT_BUTTON = (747, 53)
LEVEL2_RECEIVER = (0.82139, 0.20609)  # in the design frame (level2.json)
# The rotation handle of level 2's mirror (at 375.1, 123.7 on this screen),
# turned round it to 45 degrees: the last point lies far out on that line,
# as touch screens report whole pixels.
HANDLE_DRAG = [(366, 100), (375, 96), (386, 98), (395, 104), (418, 81), (446, 53)]

# name, CSS width, height, device scale, phone
VIEWPORTS = [
    ("desktop", 1280, 800, 1, False),
    ("phone_landscape", 740, 360, 3, True),
    ("phone_upright", 360, 740, 3, True),
]
THROTTLE = (150, 10e6)        # latency in ms, bits per second
# The loading screen's time is a figure, reported; on a busy or small machine
# it passes the 1 s aim, so the test fails only where the screen plainly
# waits for the downloads (it is inline, and paints before any of them).
LOADING_SCREEN_AIM_S = 1.0
LOADING_SCREEN_WITHIN_S = 4.0
TITLE_WITHIN_S = 6.0
BYTES_BEFORE_TITLE = 5e6
HIDDEN_SECONDS = 6

# Counts the audio callbacks and those that put sound out, as the page's
# audio (SDL's script processor) fills them.
AUDIO_PROBE = """
(function () {
  window.lumoraAudio = { calls: 0, loud: 0 };
  var C = window.AudioContext || window.webkitAudioContext;
  if (!C) return;
  var make = C.prototype.createScriptProcessor;
  C.prototype.createScriptProcessor = function () {
    var node = make.apply(this, arguments), handler = null, wrapped = null;
    Object.defineProperty(node, "onaudioprocess", {
      configurable: true,
      get: function () { return handler; },
      set: function (h) {
        if (wrapped) node.removeEventListener("audioprocess", wrapped);
        handler = h;
        wrapped = h ? function (e) {
          h.call(node, e);
          var peak = 0;
          for (var c = 0; c < e.outputBuffer.numberOfChannels; c++) {
            var d = e.outputBuffer.getChannelData(c);
            for (var i = 0; i < d.length; i++) if (Math.abs(d[i]) > peak) peak = Math.abs(d[i]);
          }
          window.lumoraAudio.calls++;
          if (peak > 1e-4) window.lumoraAudio.loud++;
        } : null;
        if (wrapped) node.addEventListener("audioprocess", wrapped);
      }
    });
    return node;
  };
})();
"""


def share(pic, x, y, half, test):
    """The share of pixels around (x, y) that pass test; CSS pixels in, the
    picture's own (device) pixels looked at."""
    s = pic.width / getattr(pic, "css_width", pic.width)
    px = [p for p in pic.box(int(x * s), int(y * s), max(1, int(half * s)))]
    return sum(1 for p in px if test(*p)) / max(1, len(px))


def is_bright(r, g, b):
    return r + g + b > 450


def is_orange(r, g, b):
    return r > 180 and 80 < g < 190 and b < 110


def is_sand(r, g, b):
    # The clock's running sand, amber; skin and the parts' reds are darker.
    return r > 220 and 150 < g < 200 and b < 110


def bright(pic, at, half):
    return sum(1 for r, g, b in pic.box(at[0], at[1], half) if is_bright(r, g, b))


def orange(pic, at, half):
    return sum(1 for r, g, b in pic.box(at[0], at[1], half) if is_orange(r, g, b))


def ticked(pic, at, half):
    return sum(1 for r, g, b in pic.box(at[0], at[1], half) if g > 150 and b > 150 and r < 170)


def lit(pic, at, half):
    return sum(1 for r, g, b in pic.box(at[0], at[1], half) if r > 200 and b > 120 and g < 170)


class Layout:
    """Where the game puts the title's PLAY and the top bar's buttons on a
    page of that size (the button heights follow the shorter side and the
    screen's density, a CSS pixel being a 96th of an inch)."""

    def __init__(self, w, h, scale):
        self.w, self.h = w, h
        dense = 96 * scale > 200
        self.text = (0.08 if dense else 0.06) * min(w, h)
        self.round = (0.11 if dense else 0.08) * min(w, h)
        self.play = (w / 2, 0.55 * h)
        self.menu = (1.15 * self.round, 1.15 * self.round)

    def design(self, x, y):
        """A point of the 4:3 design frame on this page: the frame fits the
        height of a wide page and the width of a narrow one, centred."""
        fw = min(self.w, self.h * 4 / 3)
        fh = fw * 3 / 4
        return (round((self.w - fw) / 2 + x * fw), round((self.h - fh) / 2 + y * fh))


class Run:
    def __init__(self, page: str, shots: str):
        self.page = page
        self.shots = shots
        os.makedirs(shots, exist_ok=True)
        os.environ.setdefault("LUMORA_WEB_QUIET", "1")
        self.server, self.base = self.serve()
        self.browser = cdp.Chromium(W, H)
        self.browser.on_new_document(AUDIO_PROBE)
        self.n = 0
        self.figures = []

    def serve(self):
        server = serve.make_server(self.page, 0)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        return server, f"http://127.0.0.1:{server.server_address[1]}/index.html"

    def shot(self, name: str, browser=None):
        browser = browser or self.browser
        self.n += 1
        path = os.path.join(self.shots, f"{self.n:02d}_{name}.png")
        pic = png.decode(browser.screenshot(path))
        pic.css_width = browser.width
        return pic, path

    def wait_picture(self, name: str, test, timeout: float, browser=None):
        """Screenshots until test(picture) holds; the last one is kept."""
        deadline = time.time() + timeout
        while True:
            pic, path = self.shot(name, browser)
            if test(pic):
                return pic
            if time.time() > deadline:
                raise AssertionError(f"{name}: not seen within {timeout:.0f} s (see {path})")
            os.remove(path)
            self.n -= 1
            time.sleep(0.4)

    def open(self, query: str, base: str = ""):
        # A mark on the page being left, so that only the new one counts.
        self.browser.evaluate("window.lumoraLeft = true")
        self.browser.navigate((base or self.base) + query)
        self.browser.wait_for("!window.lumoraLeft && window.lumoraStartedAt !== undefined", 120,
                              "the game to start")
        self.check_errors()

    def check_errors(self, browser=None):
        problems = (browser or self.browser).problems()
        if problems:
            raise AssertionError("the page reported: " + "; ".join(problems[:3]))

    def close(self):
        self.browser.close()
        self.server.shutdown()


def title_shown(lay):
    return lambda p: share(p, lay.play[0], lay.play[1], 0.4 * lay.text, is_bright) > 0.15


def open_title(run: Run, name: str, w: int, h: int, scale: float, phone: bool, query="?seed=1", base=""):
    """The page at that size, until PLAY shows on its title."""
    run.browser.viewport(w, h, scale, phone)
    lay = Layout(w, h, scale)
    run.open(query, base)
    run.wait_picture(f"{name}_title", title_shown(lay), 60)
    return lay


def find_clock(pic, lay):
    """The top bar's clock while it counts down (orange), anywhere in the
    top third of the screen, as CSS pixels; None when there is none."""
    s = pic.width / pic.css_width
    step = max(1, int(s * 2))
    xs = ys = n = 0
    # The top bar's corners only: a level's parts (and the tutorial's
    # characters) have orange of their own.
    corner = 2.5 * lay.round * s
    for y in range(0, min(pic.height, int(3.5 * lay.round * s)), step):
        for x in range(0, pic.width, step):
            if (x < corner or x > pic.width - corner) and is_sand(*pic.pixel(x, y)):
                xs, ys, n = xs + x, ys + y, n + 1
    need = 0.02 * (lay.round * s / step) ** 2
    return (xs / n / s, ys / n / s) if n > need else None


def next_button(lay, at, ready):
    """The next-level button where the clock counted down: there (bright,
    no orange left), or gone again once it was tapped."""
    def test(p):
        on = share(p, at[0], at[1], 0.45 * lay.round, is_bright) > 0.04
        clock = share(p, at[0], at[1], 0.45 * lay.round, is_sand) > 0.01
        return on and not clock if ready else not on
    return test


def solve_level2(run: Run, name: str, lay):
    """Level 2 opened solved: its receiver lights, the clock counts down
    (found wherever this layout puts it) and turns into the next-level
    button, which takes a tap."""
    where = []

    def counting(p):
        c = find_clock(p, lay)
        if c:
            where.append(c)
        return c is not None
    run.wait_picture(f"{name}_level2_counting", counting, 60)
    at = where[-1]
    run.wait_picture(f"{name}_level2_solved", next_button(lay, at, True), 60)
    run.browser.tap(*at)
    run.wait_picture(f"{name}_level3", next_button(lay, at, False), 60)
    return at


def menu_button(lay):
    return lambda p: share(p, lay.menu[0], lay.menu[1], 0.35 * lay.round, is_bright) > 0.15


def throttled_load(run: Run):
    """A first visit on a phone over a slow line, timed and counted."""
    b = run.browser
    b.viewport(360, 740, 3, True)
    b.throttle(*THROTTLE)
    b.events.clear()
    t0 = time.time()
    b.navigate(run.base + "?seed=1")
    lay = Layout(360, 740, 3)
    b.wait_for("!!document.getElementById('loading')", 10, "the loading screen")
    paint = b.evaluate("(performance.getEntriesByType('paint').find(function (e) {"
                       " return e.name === 'first-contentful-paint'; }) || {}).startTime || -1") or -1
    deadline = time.time() + 5
    while paint < 0 and time.time() < deadline:
        time.sleep(0.05)
        paint = b.evaluate("(performance.getEntriesByType('paint').find(function (e) {"
                           " return e.name === 'first-contentful-paint'; }) || {}).startTime || -1") or -1
    run.shot("load_screen")
    b.wait_for("window.lumoraStartedAt !== undefined", 120, "the game to start")
    first_frame = b.evaluate("window.lumoraStartedAt") / 1000
    run.wait_picture("load_title", title_shown(lay), 60)
    title = time.time() - t0
    # Bytes on the wire up to then: the page's, the game's and its data's,
    # apart from what the page began to fetch after the title (late/).
    urls, got = {}, {}
    for e in b.events:
        m, p = e.get("method"), e.get("params", {})
        if m == "Network.requestWillBeSent":
            urls[p["requestId"]] = p["request"]["url"]
        elif m == "Network.dataReceived":
            got[p["requestId"]] = got.get(p["requestId"], 0) + p.get("encodedDataLength", 0)
        elif m == "Network.loadingFinished":
            got[p["requestId"]] = max(got.get(p["requestId"], 0), p.get("encodedDataLength", 0))
    late = sum(n for r, n in got.items() if "/late/" in urls.get(r, ""))
    before = sum(got.values()) - late
    b.unthrottle()
    run.figures.append(f"throttled load (10 Mbit/s, 150 ms, 360x740 at 3): loading screen painted at "
                       f"{paint / 1000:.2f} s, the game's first frame (the title's backdrop) at {first_frame:.2f} s, "
                       f"PLAY shown at {title:.2f} s; {before / 1e6:.2f} MB fetched before the title "
                       f"({late / 1e6:.2f} MB of music meanwhile, after it)")
    print("browser test: " + run.figures[-1])
    run.check_errors()
    if paint / 1000 > LOADING_SCREEN_AIM_S:
        print(f"browser test: the loading screen came after the {LOADING_SCREEN_AIM_S:.0f} s aim "
              "(a busy machine?)")
    if not 0 <= paint / 1000 <= LOADING_SCREEN_WITHIN_S:
        raise AssertionError(f"the loading screen came at {paint / 1000:.2f} s")
    if before > BYTES_BEFORE_TITLE:
        raise AssertionError(f"{before / 1e6:.2f} MB fetched before the title")


def viewport_cases(run: Run):
    b = run.browser
    for name, w, h, scale, phone in VIEWPORTS:
        lay = open_title(run, name, w, h, scale, phone)
        # The canvas is drawn at a pixel ratio of at most 2.
        drawn = b.evaluate("document.getElementById('canvas').width")
        if drawn != int(w * min(scale, 2)):
            raise AssertionError(f"{name}: the canvas is {drawn} pixels wide for {w} CSS pixels at {scale}")
        if phone:
            # A phone's first tap (here where nothing is) asks for full screen.
            b.tap(w - 4, h - 4)
            b.wait_for("!!document.fullscreenElement", 10, f"{name}: full screen after the first tap")
        run.open("?level=2&solved=1&seed=1")
        run.wait_picture(f"{name}_level2", menu_button(lay), 30)
        solve_level2(run, name, lay)
        run.check_errors()
        print(f"browser test: {name} ({w}x{h} at {scale}): the title, and level 2 solved")


def rotation_case(run: Run):
    """Upright -> landscape -> upright in play: the level is laid out for
    each, the top bar at the screen's corner and the level full size."""
    b = run.browser
    b.viewport(360, 740, 3, True)
    up, side = Layout(360, 740, 3), Layout(740, 360, 3)
    run.open("?level=2&solved=1&seed=1")

    def laid_out(lay):
        # The receiver lit where this page's layout puts it, which no other
        # layout of the level does.
        at = lay.design(*LEVEL2_RECEIVER)
        return lambda p: menu_button(lay)(p) and lit(p, at, 3) > 20
    run.wait_picture("rotate_upright", laid_out(up), 30)
    b.viewport(740, 360, 3, True)
    run.wait_picture("rotate_landscape", laid_out(side), 30)
    b.viewport(360, 740, 3, True)
    run.wait_picture("rotate_upright_again", laid_out(up), 30)
    # Full size again: the level still plays to its next-level button.
    solve_level2(run, "rotated", up)
    run.check_errors()
    print("browser test: upright -> landscape -> upright in play, laid out each way")


def hidden_case(run: Run):
    b = run.browser
    open_title(run, "hidden", 1280, 800, 1, False)
    # Sound starts with the first touch; a corner where nothing is.
    b.tap(8, 8)
    b.wait_for("window.lumoraAudio.loud > 20", 60, "the music to play")
    before = b.evaluate("window.lumoraAudio")
    other = b.hide()
    try:
        b.wait_for("document.visibilityState === 'hidden'", 10, "the tab to be hidden")
        # The buffers already queued when the context is told to stop.
        time.sleep(0.5)
        settled = b.evaluate("window.lumoraAudio")
        time.sleep(HIDDEN_SECONDS)
        during = b.evaluate("window.lumoraAudio")
    finally:
        b.show(other)
    b.wait_for("document.visibilityState === 'visible'", 10, "the tab to be shown again")
    loud = during["loud"] - settled["loud"]
    calls = during["calls"] - settled["calls"]
    run.figures.append(f"hidden tab: {calls} audio callbacks, {loud} with sound in {HIDDEN_SECONDS} s hidden "
                       f"({settled['loud'] - before['loud']} with sound in the first 0.5 s, while the audio "
                       f"context stops)")
    print("browser test: " + run.figures[-1])
    if loud:
        raise AssertionError(f"a hidden tab played sound ({loud} audio callbacks with sound)")
    b.wait_for(f"window.lumoraAudio.loud > {during['loud'] + 20}", 30, "the music to come back")
    run.check_errors()
    print("browser test: the music comes back with the tab")


def offline_case(run: Run):
    """One visit on a server of its own, then a start with that server gone."""
    server, base = run.serve()
    try:
        b = run.browser
        open_title(run, "online", 740, 360, 3, True, base=base)
        b.wait_for("navigator.serviceWorker.controller !== null", 120, "the service worker to take the page")
        stamp = json.dumps(b.evaluate("document.documentElement.outerHTML.match(/\"stamp\": \"([0-9a-f]+)\"/)[1]"))
        # Every file the worker keeps (its list, as stamp_page.py wrote it).
        with open(os.path.join(run.page, "sw.js"), encoding="utf-8") as f:
            kept = len(json.loads(f.read().split("var FILES = ", 1)[1].split(";", 1)[0]))
        b.wait_for(f"caches.open('lumora-' + {stamp}).then(function (c) {{ return c.keys(); }})"
                   f".then(function (k) {{ return k.length >= {kept}; }})", 60, "the offline copy")
    finally:
        server.shutdown()
        server.server_close()
    open_title(run, "offline", 740, 360, 3, True, base=base)
    run.check_errors()
    print("browser test: a start without the server, from the service worker's copy")


def bad_parameters_case(run: Run):
    open_title(run, "bad_parameters", 1280, 800, 1, False, "?level=999&seed=abc&solved=maybe&lang=_xx&replay=../x")
    run.check_errors()
    print("browser test: bad address parameters left out, the title opens")


def editor_layout(w, h):
    """Where the editor puts its palette and tools on a landscape page."""
    text = 0.06 * min(w, h)
    bh = max(20, 0.62 * text)
    palette_w = max(100, 0.13 * w)
    panel_w = max(160, 0.23 * w)
    row_x = palette_w + 6
    row_w = w - panel_w - 3 - row_x - 3
    tool_w = (row_w - 3 * 5) / 6

    def palette(k):
        return (3 + palette_w / 2, 3 + k * (bh + 3) + bh / 2)

    def tool(k):
        return (row_x + (k % 6) * (tool_w + 3) + tool_w / 2, 3 + (k // 6) * (bh + 3) + bh / 2)
    return palette, tool


def share_case(run: Run):
    b = run.browser
    w, h = 1280, 800
    lay = open_title(run, "share_title", w, h, 1, False)
    # LEVEL EDITOR: the title's last row, alone there on a page.
    b.tap(w / 2, 0.95 * h)
    palette, tool = editor_layout(w, h)
    time.sleep(1.5)
    b.tap(*palette(0))  # an emitter
    time.sleep(0.3)
    b.tap(*palette(1))  # a receiver
    time.sleep(0.3)
    run.shot("share_editor")
    b.tap(*tool(8))  # COPY LINK
    b.wait_for("typeof Module.lumoraCopied === 'string'", 10, "the link to be copied")
    link = b.evaluate("Module.lumoraCopied")
    if "#l=2" not in link or len(link) > 4096:
        raise AssertionError(f"the copied link is {link[:120]!r}")
    run.check_errors()
    print(f"browser test: a level built in the editor, its link copied ({len(link)} characters)")

    other = cdp.Chromium(w, h, 1)
    try:
        other.navigate(link.replace("#", "?seed=1#", 1))
        other.wait_for("window.lumoraStartedAt !== undefined", 120, "the game to start from the link")
        # Straight into the level: the top bar's menu button shows.
        run.wait_picture("share_opened", menu_button(lay), 60, other)
        run.check_errors(other)
        other.navigate(run.base + "?seed=2#l=1damaged.0123456789abcdef")
        other.wait_for("window.lumoraStartedAt !== undefined", 120, "the game to start from a damaged link")
        # The notice slides in at the top, over the title.
        notice = (round(w / 2), round(1.5 * lay.text))
        run.wait_picture("share_damaged", lambda p: title_shown(lay)(p) and share(
            p, notice[0], notice[1], round(0.3 * lay.text), is_bright) > 0.05, 60, other)
        run.check_errors(other)
    finally:
        other.close()
    print("browser test: the link opens the level in a fresh profile; a damaged one shows the title")


def no_webgl_case(run: Run):
    other = cdp.Chromium(740, 360, 1, extra_args=["--disable-3d-apis"])
    try:
        other.navigate(run.base + "?lang=_de")
        other.wait_for("(function () { var m = document.getElementById('message');"
                       " return !!m && getComputedStyle(m).display === 'flex'; })()", 30, "the no-WebGL message")
        text = other.evaluate("document.getElementById('message-text').textContent")
        here = os.path.dirname(os.path.abspath(__file__))
        with open(os.path.join(here, "..", "..", "assets", "strings", "strings_de.json"), encoding="utf-8") as f:
            want = json.load(f)["WEB_NO_WEBGL"]
        if text != want:
            raise AssertionError(f"the no-WebGL message reads {text!r}")
        if other.evaluate("typeof Module !== 'undefined' && !!Module.calledRun"):
            raise AssertionError("the game started without WebGL")
        run.shot("no_webgl", other)
        run.check_errors(other)
    finally:
        other.close()
    print("browser test: without WebGL the page says so in the language asked for, no alert")


def tutorial_levels(run: Run, suffix: str, test):
    """The title, PLAY, the tutorial pack: its level select, once test holds."""
    b = run.browser
    run.open("?seed=1")
    run.wait_picture("title" + suffix, lambda p: bright(p, PLAY, 30) > 150, 60)
    b.tap(*PLAY)
    run.wait_picture("packs" + suffix, lambda p: bright(p, TUTORIAL_PACK, 20) > 150, 30)
    # The packs below are still sliding in when the first one shows, and
    # the list takes no tap until they are all in.
    time.sleep(1.5)
    b.tap(*TUTORIAL_PACK)
    # The focus ring beside the first level shows before the levels have
    # slid into place: judge the picture once they are all in.
    run.wait_picture("levels_in" + suffix, test, 30)
    time.sleep(1.5)
    return run.wait_picture("levels" + suffix, test, 30)


def touch_case(run: Run):
    b = run.browser
    b.viewport(W, H, 1, False)
    levels = tutorial_levels(run, "", lambda p: bright(p, FIRST_LEVEL, 14) > 100)
    if ticked(levels, THIRD_TICK, 5):
        raise AssertionError("a fresh browser profile shows level 2 passed")
    b.tap(*FIRST_LEVEL)
    run.wait_picture("first_level", lambda p: bright(p, MENU_BUTTON, 18) > 200, 30)
    print("browser test: PLAY, the tutorial and its first level opened by touch")

    run.open("?level=2&seed=1")
    run.wait_picture("level2", lambda p: bright(p, MENU_BUTTON, 18) > 200, 30)
    time.sleep(1)
    b.drag(HANDLE_DRAG)
    run.wait_picture("level2_light", lambda p: lit(p, RECEIVER, 8) > 150, 120)
    run.wait_picture("level2_next", lambda p: lit(p, RECEIVER, 8) > 150 and bright(p, NEXT_BUTTON, 14) > 100
                     and orange(p, NEXT_BUTTON, 14) == 0, 120)
    b.tap(*NEXT_BUTTON)
    run.wait_picture("level3", lambda p: bright(p, NEXT_BUTTON, 14) < 20, 60)
    print("browser test: level 2 solved with a touch on its rotation handle")
    # The pass is saved at once; IndexedDB gets it a moment later.
    time.sleep(2)

    tutorial_levels(run, "_again", lambda p: ticked(p, THIRD_TICK, 5) > 20)
    run.check_errors()
    print("browser test: after a reload level 2 is still passed")


def verify_replays(run: Run, page: str):
    if not os.path.exists(os.path.join(page, "replays.data")):
        print("browser test: no replays.data beside the page; replays not verified")
        return
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "replays")
    names = sorted(n for n in os.listdir(root) if n.endswith(".txt"))
    run.browser.viewport(W, H, 1, False)
    failed = []
    for name in names:
        run.browser.navigate(run.base + "?replay=" + name)
        line = run.browser.wait_console("lumora: replay " + "/replays/" + name + " ", 300)
        if " verified " not in line:
            failed.append(name)
            print("\n".join(run.browser.console_lines()), file=sys.stderr)
    if failed:
        raise AssertionError("replays that do not verify in the browser: " + ", ".join(failed))
    run.check_errors()
    print(f"browser test: all {len(names)} desktop replays verify in the browser")


def main() -> int:
    page = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web/page")
    shots = os.path.join(os.path.dirname(page), "browser-test")
    for old in os.listdir(shots) if os.path.isdir(shots) else []:
        if old.endswith(".png"):
            os.remove(os.path.join(shots, old))
    run = Run(page, shots)
    started = time.time()
    try:
        only = os.environ.get("LUMORA_WEB_TEST_ONLY", "").split(",")
        # The touch run wants a profile where level 2 was never passed.
        cases = [throttled_load, touch_case, viewport_cases, rotation_case, hidden_case, offline_case,
                 bad_parameters_case, share_case, no_webgl_case]
        for case in cases:
            if only == [""] or case.__name__ in only:
                case(run)
        if only == [""] or "verify_replays" in only:
            verify_replays(run, page)
    except (AssertionError, RuntimeError) as e:
        print(f"browser test FAILED: {e}", file=sys.stderr)
        return 1
    finally:
        run.close()
    print(f"browser test passed in {time.time() - started:.0f} s (screenshots in {shots})")
    for f in run.figures:
        print("  " + f)
    return 0


if __name__ == "__main__":
    sys.exit(main())
