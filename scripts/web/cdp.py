"""A small client of the Chrome DevTools protocol: starts Debian's headless
chromium, talks to one page over a WebSocket (the handshake and frames by
hand, Python's standard library only) and offers what the browser test
needs: navigate, evaluate, touches, screenshots."""
import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import time
import urllib.request


class Chromium:
    def __init__(self, width: int, height: int, scale: float = 1.0, profile: str = "", extra_args=(),
                 mobile: bool = False):
        exe = shutil.which("chromium") or shutil.which("chromium-browser")
        if not exe:
            raise RuntimeError("chromium not found (scripts/install-deps.sh chromium)")
        self.profile = profile or tempfile.mkdtemp(prefix="lumora-chromium-")
        self.own_profile = not profile
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        args = [exe, "--headless=new", "--remote-debugging-port=0", f"--user-data-dir={self.profile}",
                "--no-first-run", "--no-default-browser-check", "--disable-extensions", "--mute-audio",
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                "--autoplay-policy=user-gesture-required", f"--window-size={width},{height}",
                f"--force-device-scale-factor={scale}", "--no-sandbox", *extra_args, "about:blank"]
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 30
        while not os.path.exists(port_file):
            if time.time() > deadline or self.proc.poll() is not None:
                raise RuntimeError("chromium did not start")
            time.sleep(0.1)
        time.sleep(0.2)
        port = int(open(port_file).read().split()[0])
        pages = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
        page = next(p for p in pages if p.get("type") == "page")
        self.target = page["id"]
        self.ws = WebSocket(page["webSocketDebuggerUrl"])
        self.next_id = 0
        self.events = []
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Network.enable")
        self.viewport(width, height, scale, mobile)

    def viewport(self, width: int, height: int, scale: float = 1.0, mobile: bool = False):
        """The page's size in CSS pixels at a device scale; mobile: a phone's
        viewport and touch (otherwise touch events still work, as on a
        touch-screen laptop). A page already shown gets a resize."""
        landscape = width > height
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=mobile, screenWidth=width, screenHeight=height,
                  screenOrientation={"type": "landscapePrimary" if landscape else "portraitPrimary",
                                     "angle": 90 if landscape and mobile else 0})
        self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.send("Emulation.setEmitTouchEventsForMouse", enabled=mobile, configuration="mobile")
        self.width, self.height, self.scale = width, height, scale

    def on_new_document(self, source: str):
        self.send("Page.addScriptToEvaluateOnNewDocument", source=source)

    def throttle(self, latency_ms: float, bits_per_second: float):
        self.send("Network.setCacheDisabled", cacheDisabled=True)
        self.send("Network.emulateNetworkConditions", offline=False, latency=latency_ms,
                  downloadThroughput=bits_per_second / 8, uploadThroughput=bits_per_second / 8)

    def unthrottle(self):
        self.send("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                  uploadThroughput=-1)
        self.send("Network.setCacheDisabled", cacheDisabled=False)

    def hide(self) -> str:
        """Another tab in front: this page becomes hidden. Returns that tab."""
        return self.send("Target.createTarget", url="about:blank")["targetId"]

    def show(self, other: str):
        self.send("Target.activateTarget", targetId=self.target)
        self.send("Target.closeTarget", targetId=other)

    def problems(self):
        """Console errors, uncaught exceptions and alerts seen so far."""
        out = []
        for e in self.events:
            m, p = e.get("method"), e.get("params", {})
            if m == "Runtime.exceptionThrown":
                out.append("exception: " + p["exceptionDetails"].get("exception", {}).get("description", "?")[:300])
            elif m == "Runtime.consoleAPICalled" and p.get("type") == "error":
                out.append("console error: " + " ".join(str(a.get("value", a.get("description", "")))
                                                        for a in p.get("args", []))[:300])
            elif m == "Page.javascriptDialogOpening":
                out.append(f"{p.get('type', 'dialog')}: {p.get('message', '')[:300]}")
        return out

    def send(self, method: str, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == my_id:
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})
            self.events.append(msg)

    def evaluate(self, expression: str):
        r = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError(f"{expression}: {r['exceptionDetails']}")
        return r.get("result", {}).get("value")

    def console_lines(self):
        for e in self.events:
            if e.get("method") == "Runtime.consoleAPICalled":
                yield " ".join(str(a.get("value", "")) for a in e["params"].get("args", []))

    def wait_console(self, prefix: str, timeout: float) -> str:
        """The first console line starting with prefix, waiting for it."""
        deadline = time.time() + timeout
        while True:
            for line in self.console_lines():
                if line.startswith(prefix):
                    return line
            if time.time() > deadline:
                raise RuntimeError(f"timed out waiting for the console line {prefix!r}")
            self.evaluate("1")  # takes in the events sent meanwhile
            time.sleep(0.2)

    def navigate(self, url: str):
        self.send("Page.navigate", url=url)

    def wait_for(self, expression: str, timeout: float, what: str):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.evaluate(expression):
                return
            time.sleep(0.1)
        raise RuntimeError(f"timed out waiting for {what}")

    def touch(self, kind: str, points):
        """kind: touchStart, touchMove, touchEnd; points: [(x, y, id)] in CSS pixels."""
        tps = [{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1} for x, y, i in points]
        self.send("Input.dispatchTouchEvent", type=kind, touchPoints=[] if kind == "touchEnd" else tps)

    def tap(self, x: float, y: float, hold: float = 0.12):
        self.touch("touchStart", [(x, y, 1)])
        time.sleep(hold)
        self.touch("touchEnd", [])

    def drag(self, points, step_time: float = 0.1, hold: float = 0.5):
        """A finger down at the first point, through the others, held at the
        last one for `hold` seconds (a slow page sees it arrive) and lifted."""
        self.touch("touchStart", [(points[0][0], points[0][1], 1)])
        for x, y in points[1:]:
            time.sleep(step_time)
            self.touch("touchMove", [(x, y, 1)])
        time.sleep(hold)
        self.touch("touchEnd", [])

    def screenshot(self, path: str) -> bytes:
        """The page at one pixel per CSS pixel (a picture at device scale 3
        would take nine times as long to check)."""
        clip = {"x": 0, "y": 0, "width": self.width, "height": self.height, "scale": 1 / self.scale}
        png = base64.b64decode(self.send("Page.captureScreenshot", format="png", clip=clip)["data"])
        with open(path, "wb") as f:
            f.write(png)
        return png

    def close(self):
        try:
            self.send("Browser.close")
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)


class WebSocket:
    """Client side of RFC 6455, text frames only, enough for DevTools."""

    def __init__(self, url: str):
        assert url.startswith("ws://")
        hostport, path = url[5:].split("/", 1)
        host, port = hostport.split(":")
        self.sock = socket.create_connection((host, int(port)), timeout=120)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET /{path} HTTP/1.1\r\nHost: {hostport}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise RuntimeError("websocket handshake failed")
            head += chunk
        if b" 101 " not in head.split(b"\r\n", 1)[0]:
            raise RuntimeError("websocket handshake refused")
        self.buf = head.split(b"\r\n\r\n", 1)[1]

    def send(self, text: str):
        data = text.encode()
        mask = os.urandom(4)
        n = len(data)
        header = bytes([0x81])
        if n < 126:
            header += bytes([0x80 | n])
        elif n < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(data))
        self.sock.sendall(header + mask + masked)

    def _read(self, n: int) -> bytes:
        while len(self.buf) < n:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise RuntimeError("websocket closed")
            self.buf += chunk
        out, self.buf = self.buf[:n], self.buf[n:]
        return out

    def recv(self) -> str:
        message = b""
        while True:
            b0, b1 = self._read(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(n)
            opcode = b0 & 0x0F
            if opcode == 0x8:
                raise RuntimeError("websocket closed by the browser")
            if opcode in (0x9, 0xA):
                continue  # ping/pong
            message += payload
            if b0 & 0x80:
                return message.decode()
