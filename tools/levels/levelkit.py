"""Level authoring kit: build parts in design units, trace probe rays, write JSON.

Design units are those of a 1024 x 768 space, where the 4:3 design frame and
the space coincide: u = x * 1024, v = y * 768, radius in units = fraction *
1280. The tracer steps a few noiseless probe photons per emitter through the
parts in file order, close to how the game moves them, so receivers can be
placed on the beam and their targets sized from the light that reaches them.
The real check is `lumora-levels check`; this only keeps authoring honest.
"""
import json
import math
import os

W, H, D = 1024.0, 768.0, 1280.0
# The part kinds, their keys and the colours come from the game's own table:
# schema.json is what `lumora-levels schema` prints (a test keeps the two
# alike), committed so the levels can be made without a build.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "schema.json")) as _f:
    SCHEMA = json.load(_f)
_COLOURS = SCHEMA["colours"]
RED, GREEN, BLUE, WHITE = _COLOURS["red"], _COLOURS["green"], _COLOURS["blue"], _COLOURS["white"]
CNAME = {v: k for k, v in _COLOURS.items()}
SEGMENT = {k["name"] for k in SCHEMA["kinds"] if k["segment"]}
# Each kind's keys after x, y, radius and angle, in the order the loader reads them.
KEYS = {k["name"]: [f["key"] for f in k["fields"] if f["key"] != "angle"] for k in SCHEMA["kinds"]}
PI = math.pi


def wrap(a):
    while a > PI:
        a -= 2 * PI
    while a < -PI:
        a += 2 * PI
    return a


def unaxis(a):
    """Keep a segment off the exact axes: an axis-parallel segment has a
    zero-thickness bounding box, and the crossing point can round out of it."""
    a = a % (2 * PI)
    q = a % (PI / 2)
    if q < 0.004:
        a += 0.004 - q
    elif q > PI / 2 - 0.004:
        a -= q - (PI / 2 - 0.004)
    if a > 4.71:  # the levels keep angles within -2.97 .. 4.71
        a -= 2 * PI
    return round(a, 5)


def direction(p, q):
    return math.atan2(q[1] - p[1], q[0] - p[0])


class Part:
    def __init__(self, kind, u, v, r, angle=None, **props):
        self.kind, self.u, self.v, self.r = kind, float(u), float(v), float(r)
        self.angle = None if angle is None else unaxis(angle)
        self.props = props
        self.locks = {}
        self.stored = {}  # disarranged values (tutorial levels played as stored)

    # -- geometry in design units
    def ends(self):
        c, s = math.cos(self.angle), math.sin(self.angle)
        return ((self.u + c * self.r, self.v + s * self.r), (self.u - c * self.r, self.v - s * self.r))

    def normal(self):
        return (-math.sin(self.angle), math.cos(self.angle))

    def lock(self, rot=None, pos=None, size=None, param=None):
        if rot is not None:
            self.locks["rot"] = rot
        if pos is not None:
            self.locks["pos"] = pos
        if size is not None:
            self.locks["size"] = size
        if param is not None:
            self.locks["param"] = param
        return self

    def to_json(self, values=None):
        u, v, r, angle = self.u, self.v, self.r, self.angle
        props = dict(self.props)
        if values:
            u = values.get("u", u)
            v = values.get("v", v)
            r = values.get("r", r)
            angle = values.get("angle", angle)
            for k in KEYS[self.kind]:
                if k in values:
                    props[k] = values[k]
        e = {"partClassName": self.kind, "x": round(u / W, 5), "y": round(v / H, 5),
             "radius": round(r / D, 5)}
        if self.kind in SEGMENT:
            e["angle"] = round(angle, 5)
        for k in KEYS[self.kind]:
            val = props[k]
            e[k] = round(val, 5) if isinstance(val, float) else val
        lk = self.locks
        if "param" in lk:
            p = lk["param"]
            if isinstance(p, str):
                e["lockedParameterType"] = p
            else:
                e["lockedParameterType"] = p[0]
                e["lockedParameterMin"] = p[1]
                e["lockedParameterMax"] = p[2]
        if "rot" in lk:
            e["rotationLocked"] = True
            e["maxDeltaRotation"] = "%.5f" % lk["rot"]
        if "pos" in lk:
            pr = lk["pos"]
            # The lock centre is a fraction of the whole space width while the
            # part's x is a fraction of the 4:3 frame; centre it between where
            # the part lands on the widest (1024 x 472) and on a 4:3 space, and
            # make the circle big enough to hold the part on both.
            su = self.u  # on 1024 x 768
            sw = 512 + (self.u / W - 0.5) * 629.0  # on 1024 x 472
            cx = (su + sw) / 2 / 1024.0
            off = abs(su - sw) / 2
            need = (off + 12) / 1127.0
            pr = max(pr, need)
            e["positionLocked"] = True
            e["lockedPositionX"] = round(cx, 5)
            e["lockedPositionY"] = round(self.v / H, 5)
            e["positionRadius"] = "%.5f" % pr
        if "size" in lk:
            lo, hi = lk["size"]
            f = self.r / D * 4
            e["diameterLocked"] = True
            e["minDiameter"] = "%.5f" % (f * lo)
            e["maxDiameter"] = "%.5f" % (f * hi)
        return e


class Level:
    def __init__(self, idx, note=""):
        self.idx, self.note = idx, note
        self.parts = []
        self.screen_height = 768

    def add(self, p):
        self.parts.append(p)
        return p

    # -- builders (points in design units)
    def emitter(self, p, aim, color=RED, flux=2, speed=6.0, r=10.0, spread=0.0):
        a = direction(p, aim) if isinstance(aim, tuple) else aim
        return self.add(Part("Emitter", p[0], p[1], r, a - PI / 2, spread=spread, speed=float(speed),
                             color=color, flux=flux))

    def mirror(self, p, frm, to, r=40.0, back=1):
        ain = direction(frm, p)
        aout = direction(p, to)
        th = (ain + aout) / 2
        n = (-math.sin(th), math.cos(th))
        if n[0] * math.cos(ain) + n[1] * math.sin(ain) > 0:
            th += PI
        return self.add(Part("Mirror", p[0], p[1], r, th, backState=back))

    def mirror_a(self, p, angle, r=40.0, back=1):
        return self.add(Part("Mirror", p[0], p[1], r, angle, backState=back))

    def lensmirror(self, p, frm, to, r=50.0, ior=0.3, back=1):
        m = self.mirror(p, frm, to, r, back)
        m.kind = "LensMirror"
        m.props = {"ior": ior, "backState": back}
        return m

    def across(self, kind, p, frm, r=40.0, **props):
        """A segment square to the beam that arrives at p from frm."""
        a = direction(frm, p) + PI / 2
        return self.add(Part(kind, p[0], p[1], r, a, **props))

    def seg(self, kind, p, angle, r=40.0, **props):
        return self.add(Part(kind, p[0], p[1], r, angle, **props))

    def director(self, p, frm, to, r=40.0, width=0.0, conc=False):
        aout = direction(p, to)
        return self.add(Part("Director", p[0], p[1], r, aout + PI / 2, concentration=width,
                             isConcentrator=conc))

    def wall(self, p, q, oneway=False):
        c = ((p[0] + q[0]) / 2, (p[1] + q[1]) / 2)
        r = math.hypot(q[0] - p[0], q[1] - p[1]) / 2
        return self.add(Part("SegmentBlackBody", c[0], c[1], r, direction(p, q), oneway=oneway))

    def hole(self, p, r=32.0):
        return self.add(Part("RoundBlackBody", p[0], p[1], max(r, 32.0)))

    def magnet(self, p, r=120.0, force=0.5):
        return self.add(Part("Magnet", p[0], p[1], r, force=force))

    def receiver(self, p, color=RED, r=32.0, target=None, transparent=False, breakable=False,
                 speed=False, margin=0.6):
        rc = self.add(Part("Receiver", p[0], p[1], r, color=color, targetPhotonsPerFrame=target,
                           transparent=transparent, breakable=breakable, speedSensitive=speed))
        rc.margin = margin
        return rc

    def receiver_on(self, emitter, color, length, **kw):
        """A receiver on the traced path of `emitter`'s central probe of `color`,
        `length` units of path after the probe took that colour."""
        pt = trace_point(self, emitter, color, length) if length is not None else trace_end(self, emitter, color)
        return self.receiver(pt, color=color, **kw)

    def json(self, values=None):
        values = values or {}
        d = {"optics": [p.to_json(values.get(i)) for i, p in enumerate(self.parts)]}
        if self.screen_height is not None:
            d["screenHeight"] = self.screen_height
        return d


# ---------------------------------------------------------------- tracer
class Probe:
    __slots__ = ("x", "y", "ox", "oy", "a", "s", "c", "alive", "src", "path", "t", "w")

    def __init__(self, x, y, a, s, c, src):
        self.x, self.y, self.a, self.s, self.c = x, y, a, s, c
        self.ox, self.oy = x - math.cos(a) * s, y - math.sin(a) * s
        self.alive = not (x >= W or x <= 0 or y <= 0 or y >= H)
        self.src = src
        self.path = [(x, y, c)]
        self.t = 0
        self.w = 1.0

    def vx(self):
        return math.cos(self.a) * self.s

    def vy(self):
        return math.sin(self.a) * self.s

    def step(self, k):
        self.x += self.vx() * k
        self.y += self.vy() * k


def _side(A, B, q):
    return (A[0] - q[0]) * (B[1] - q[1]) - (B[0] - q[0]) * (A[1] - q[1]) > 0


def crosses(part, ph):
    A, B = part.ends()
    P, O = (ph.x, ph.y), (ph.ox, ph.oy)
    sp, so = _side(A, B, P), _side(A, B, O)
    if sp == so:
        return 0
    den = (B[1] - A[1]) * (O[0] - P[0]) - (B[0] - A[0]) * (O[1] - P[1])
    if den == 0:
        return 0
    k = 1 / den
    t = ((B[0] - A[0]) * (P[1] - A[1]) - (B[1] - A[1]) * (P[0] - A[0])) * k
    cx, cy = P[0] + t * (O[0] - P[0]), P[1] + t * (O[1] - P[1])
    eps = 1e-9
    if not (min(A[0], B[0]) - eps <= cx <= max(A[0], B[0]) + eps and
            min(A[1], B[1]) - eps <= cy <= max(A[1], B[1]) + eps):
        return 0
    return 1 if sp else -1


def _reflect(ph, th):
    ph.a = wrap(ph.a - (ph.a - th) * 2)
    ph.step(1)
    ph.ox, ph.oy = ph.x, ph.y


def _focus(part, ph, front):
    A, B = part.ends()
    dA = (ph.x - A[0]) ** 2 + (ph.y - A[1]) ** 2
    dB = (ph.x - B[0]) ** 2 + (ph.y - B[1]) ** 2
    h = math.hypot(ph.x - part.u, ph.y - part.v)
    return dA, dB, h


def act(part, ph, hits, new):
    k = part.kind
    pr = part.props
    if k == "Emitter":
        return
    if k == "Receiver":
        if (ph.x - part.u) ** 2 + (ph.y - part.v) ** 2 < part.r ** 2:
            match = pr["color"] in (WHITE, ph.c)
            if match:
                w = ph.s if pr["speedSensitive"] else 1.0
                hits.append((part, w))
            if not pr["transparent"]:
                ph.alive = False
        return
    if k == "RoundBlackBody":
        if (ph.x - part.u) ** 2 + (ph.y - part.v) ** 2 < part.r ** 2:
            ph.alive = False
        return
    if k == "Magnet":
        d2 = (ph.x - part.u) ** 2 + (ph.y - part.v) ** 2
        if d2 >= part.r ** 2:
            return
        F = (1 - d2 / part.r ** 2) * pr["force"] * 4 * (768.0 / H)
        phi = math.atan2(part.v - ph.y, part.u - ph.x)
        vx, vy = ph.vx() + math.cos(phi) * F, ph.vy() + math.sin(phi) * F
        ph.a, ph.s = math.atan2(vy, vx), math.hypot(vx, vy)
        return
    d = crosses(part, ph)
    if d == 0:
        return
    th = part.angle
    if k == "Mirror":
        if d == 1 or pr["backState"] == 1:
            _reflect(ph, th)
        elif pr["backState"] == 2:
            ph.alive = False
    elif k == "SegmentBlackBody":
        if not pr["oneway"] or d == -1:
            ph.alive = False
    elif k == "Lens":
        dA, dB, h = _focus(part, ph, d)
        s = 1 if dA > dB else -1
        ph.a = wrap(ph.a + pr["ior"] * h / part.r * s * d)
        ph.step(2)
        ph.ox, ph.oy = ph.x, ph.y
    elif k == "LensMirror":
        if d == -1 and pr["backState"] == 2:
            ph.alive = False
            return
        if d == -1 and pr["backState"] == 3:
            return
        dA, dB, h = _focus(part, ph, d)
        if d == 1:
            s = -1 if dA > dB else 1
        else:
            s = 1 if dA > dB else -1
        ph.a = wrap(ph.a + pr["ior"] * h / part.r * s - (ph.a - th) * 2)
        ph.step(2)
        ph.ox, ph.oy = ph.x, ph.y
    elif k == "Prism" and pr["separation"] < 1000:
        # A soft prism scatters each colour over a fan: sample it evenly.
        sp, e, K = pr["spread"], pr["separation"], 5
        cols = [RED, GREEN, BLUE] if ph.c == WHITE else [ph.c]
        w = ph.w / K
        a_in = ph.a
        first = True
        for col in cols:
            for j in range(K):
                q = (j + 0.5) / K
                re = q ** e
                turn = {RED: (re - 1) * sp, GREEN: re * 0.95 * sp * (1 if j % 2 else -1), BLUE: (1 - re) * sp}[col]
                t = ph if first else Probe(ph.x, ph.y, a_in, ph.s, col, ph.src)
                t.a = wrap(a_in + turn)
                t.c = col
                t.w = w
                t.t = ph.t
                if not first:
                    t.path = [(t.x, t.y, col)]
                    new.append(t)
                first = False
        for t in [ph] + new[-(len(cols) * K - 1):]:
            t.step(1)
            t.ox, t.oy = t.x, t.y
    elif k == "Prism":
        sp = pr["spread"]
        if ph.c == WHITE:
            for col, turn in ((RED, -sp), (BLUE, sp)):
                q = Probe(ph.x + ph.vx(), ph.y + ph.vy(), wrap(ph.a + turn), ph.s, col, ph.src)
                q.ox, q.oy = q.x - q.vx(), q.y - q.vy()
                q.t = ph.t
                q.w = ph.w
                new.append(q)
            ph.c = GREEN
            ph.path.append((ph.x, ph.y, GREEN))
            ph.step(1)
        else:
            turn = {RED: -sp, GREEN: 0.0, BLUE: sp}[ph.c]
            ph.a = wrap(ph.a + turn)
            ph.step(1)
            ph.ox, ph.oy = ph.x, ph.y
    elif k in ("Luminophore", "ColorFilter"):
        if k == "ColorFilter" and ph.c not in (pr["color"], WHITE):
            ph.alive = False
            return
        ph.c = pr["color"]
        ph.path.append((ph.x, ph.y, ph.c))
        if pr["diffuse"]:
            # Scattering as an even fan of probes sharing the weight.
            k, half = 7, pr["diffuse"] * PI * 0.95
            steps = 2 if kind_is_lum(k_name=part.kind) else 1
            ph.w /= k
            base = ph.a
            for j in range(k):
                a = wrap(base + (j / (k - 1) - 0.5) * 2 * half)
                q = ph if j == k // 2 else Probe(ph.x, ph.y, a, ph.s, ph.c, ph.src)
                q.a = a
                q.w = ph.w
                q.t = ph.t
                q.step(steps)
                q.ox, q.oy = q.x, q.y
                if q is not ph:
                    q.path = [(q.x, q.y, q.c)]
                    new.append(q)
    elif k == "Moderator":
        ph.s *= pr["speed"]
        ph.ox, ph.oy = ph.x, ph.y
    elif k == "Stabilisator":
        ph.s = pr["speed"]
    elif k == "Director":
        ph.a = wrap(th - d * PI / 2)
        if pr["isConcentrator"]:
            ph.x, ph.y = part.u, part.v
            ph.ox, ph.oy = ph.x, ph.y
        ph.step(1)


def kind_is_lum(k_name):
    return k_name == "Luminophore"


def probes_of(e, n=9):
    out = []
    offs = [0.0] if e.r == 0 else [(i / (n - 1) - 0.5) * 2 * 0.85 for i in range(n)]
    spr = e.props["spread"]
    dirs = [0.0] if spr == 0 else [(j / 12 - 0.5) * 2 * spr * PI * 0.95 for j in range(13)]
    normal = e.angle + PI / 2
    for o in offs:
        for dd in dirs:
            x = e.u + math.cos(e.angle) * o * e.r
            y = e.v + math.sin(e.angle) * o * e.r
            p = Probe(x, y, wrap(normal + dd), e.props["speed"], e.props["color"], e)
            p.step(0.5)
            out.append(p)
    return out


def trace(level, emitters=None, max_steps=2500):
    """Returns (probes, hits): every probe with its path, and per receiver the
    expected count per frame of light that reaches it."""
    em = [p for p in level.parts if p.kind == "Emitter"] if emitters is None else emitters
    allp = []
    gain = {}
    for e in em:
        ps = probes_of(e)
        weight = e.props["flux"] / len(ps)
        live = list(ps)
        allp.extend(ps)
        steps = 0
        while live and steps < max_steps:
            steps += 1
            new = []
            for ph in live:
                hits = []
                for part in level.parts:
                    if not ph.alive:
                        break
                    act(part, ph, hits, new)
                for rc, w in hits:
                    f = 1.0 if not rc.props["transparent"] else (768.0 / H)
                    gain[id(rc)] = gain.get(id(rc), 0.0) + weight * w * f * ph.w
                if ph.alive:
                    ph.ox, ph.oy = ph.x, ph.y
                    ph.step(1)
                    ph.t += 1
                    if ph.x < 0 or ph.y < 0 or ph.x > W or ph.y > H:
                        ph.alive = False
                    if not ph.path or math.hypot(ph.x - ph.path[-1][0], ph.y - ph.path[-1][1]) > 6 \
                            or not ph.alive:
                        ph.path.append((ph.x, ph.y, ph.c))
            for q in new:
                allp.append(q)
            live = [p for p in live if p.alive] + new
    return allp, gain


def trace_point(level, emitter, color, length):
    """Point on the central probe's path of `color`, `length` units after the
    path took that colour (the first probe of the middle offset)."""
    ps, _ = trace(level, [emitter])
    mid = len(probes_of(emitter)) // 2
    cands = [ps[mid]] + [p for p in ps[len(probes_of(emitter)):]]
    for p in cands:
        run, prev = None, None
        for (x, y, c) in p.path:
            if c == color:
                if run is None:
                    run, prev = 0.0, (x, y)
                else:
                    run += math.hypot(x - prev[0], y - prev[1])
                    prev = (x, y)
                    if run >= length:
                        return (round(x, 1), round(y, 1))
            elif run is not None and p.c != color:
                break
    raise RuntimeError("level %d: no %s path of length %s" % (level.idx, CNAME.get(color), length))


def size_targets(level):
    """Sets each receiver's target to margin x the light the tracer says reaches it."""
    _, gain = trace(level)
    out = []
    for p in level.parts:
        if p.kind != "Receiver" or p.props["targetPhotonsPerFrame"] is not None:
            continue
        g = gain.get(id(p), 0.0)
        if g <= 0:
            raise RuntimeError("level %d: receiver at (%.0f, %.0f) gets no light" % (level.idx, p.u, p.v))
        p.props["targetPhotonsPerFrame"] = round(g * p.margin, 3)
        out.append(g)
    return out


# ---------------------------------------------------------------- preview
def preview_ppm(level, path, scale=0.25, disarranged=False):
    w, h = int(W * scale), int(H * scale)
    img = bytearray([12, 12, 24] * w * h)

    def put(x, y, col):
        xi, yi = int(x * scale), int(y * scale)
        if 0 <= xi < w and 0 <= yi < h:
            i = (yi * w + xi) * 3
            img[i:i + 3] = bytes(col)

    def rgb(c):
        return ((c >> 16) & 255, (c >> 8) & 255, c & 255)

    def line(p, q, col):
        n = int(max(abs(q[0] - p[0]), abs(q[1] - p[1])) * scale) + 1
        for i in range(n + 1):
            t = i / n
            put(p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t, col)

    ps, _ = trace(level)
    for p in ps:
        for a, b in zip(p.path, p.path[1:]):
            c = rgb(a[2])
            line(a, b, tuple(v // 2 for v in c))
    kc = {"Mirror": (200, 220, 255), "SegmentBlackBody": (90, 90, 90), "Lens": (120, 255, 255),
          "LensMirror": (180, 180, 255), "Prism": (255, 255, 255), "Moderator": (255, 160, 0),
          "Stabilisator": (255, 255, 0), "Director": (255, 0, 255)}
    for part in level.parts:
        col = kc.get(part.kind, (255, 255, 255))
        if part.kind in ("Emitter", "Luminophore", "ColorFilter"):
            col = rgb(part.props["color"])
        if part.kind in SEGMENT:
            A, B = part.ends()
            line(A, B, col)
        else:
            if part.kind == "Receiver":
                col = rgb(part.props["color"])
            elif part.kind == "Magnet":
                col = (255, 80, 255) if part.props["force"] > 0 else (80, 255, 80)
            elif part.kind == "RoundBlackBody":
                col = (100, 100, 100)
            n = max(24, int(part.r * scale * 6))
            for i in range(n):
                t0, t1 = 2 * PI * i / n, 2 * PI * (i + 1) / n
                line((part.u + math.cos(t0) * part.r, part.v + math.sin(t0) * part.r),
                     (part.u + math.cos(t1) * part.r, part.v + math.sin(t1) * part.r), col)
    with open(path, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (w, h))
        f.write(bytes(img))


def write(level, outdir, solution=None):
    with open(os.path.join(outdir, "level%d.json" % level.idx), "w") as f:
        json.dump(level.json(level_stored(level)), f, indent=1)
        f.write("\n")


def level_stored(level):
    """Per-part values that differ in the file from the solved arrangement."""
    vals = {}
    for i, p in enumerate(level.parts):
        if p.stored:
            vals[i] = p.stored
    return vals


def solution_entry(level):
    """The solved values, in file units, of every part stored disarranged."""
    out = []
    for i, p in enumerate(level.parts):
        if not p.stored:
            continue
        solved = p.to_json()
        out.append({"part": i, "set": {k: solved[k] for k in _file_keys(p.stored)}})
    return out


def _file_keys(stored):
    m = {"u": "x", "v": "y", "r": "radius", "angle": "angle"}
    return [m.get(k, k) for k in stored]


# ---------------------------------------------------------------- beam paths
def pl(kind, value, index, step):
    """A numeric parameter lock whose four values put `value` at `index`."""
    lo = value - index * step
    return (kind, round(lo, 6), round(lo + 3 * step, 6))


def path(L, nodes, color=RED, flux=2, speed=6.0, width=10.0, mr=45.0, rr=40.0, spread=0.0):
    """A beam from an emitter through parts to a receiver.

    nodes: (kind, u, v) or (kind, u, v, opts) with kind one of
      E emitter, M mirror, LM lens mirror, D director (turns the beam),
      F filter, Lu luminophore, Ln lens, Mo moderator, St stabiliser,
      P prism (crossed by a coloured beam), R receiver.
    opts: lock=dict(...) for Part.lock, r=..., and kind values (back, ior,
    color, speed, ...). Returns the parts in order."""
    out = []
    col = color
    spd = speed
    for i, node in enumerate(nodes):
        kind, u, v = node[0], node[1], node[2]
        o = dict(node[3]) if len(node) > 3 else {}
        lock = o.pop("lock", None)
        stored = o.pop("stored", None)
        p = (u, v)
        prev = (nodes[i - 1][1], nodes[i - 1][2]) if i > 0 else None
        nxt = (nodes[i + 1][1], nodes[i + 1][2]) if i + 1 < len(nodes) else None
        if kind == "E":
            col = o.get("color", color)
            spd = o.get("speed", speed)
            part = L.emitter(p, nxt, col, flux=o.get("flux", flux), speed=spd, r=o.get("r", width),
                             spread=o.get("spread", spread))
        elif kind == "M":
            part = L.mirror(p, prev, nxt, r=o.get("r", mr), back=o.get("back", 1))
        elif kind == "LM":
            part = L.lensmirror(p, prev, nxt, r=o.get("r", mr), ior=o.get("ior", 0.2), back=o.get("back", 1))
        elif kind == "D":
            part = L.director(p, prev, nxt, r=o.get("r", mr), width=o.get("width", 0.1),
                              conc=o.get("conc", False))
        elif kind in ("F", "Lu"):
            c = o.get("color", col)
            k = "ColorFilter" if kind == "F" else "Luminophore"
            part = L.across(k, p, prev, r=o.get("r", mr), color=c, diffuse=o.get("diffuse", 0.0))
            col = c
        elif kind == "Ln":
            part = L.across("Lens", p, prev, r=o.get("r", mr), ior=o.get("ior", 0.3))
        elif kind == "Mo":
            part = L.across("Moderator", p, prev, r=o.get("r", mr), speed=o.get("speed", 1.5))
        elif kind == "St":
            part = L.across("Stabilisator", p, prev, r=o.get("r", mr), speed=o.get("speed", 4.0))
        elif kind == "R":
            part = L.receiver(p, o.get("color", col), r=o.get("r", rr), transparent=o.get("transparent", False),
                              breakable=o.get("breakable", False), speed=o.get("speedSensitive", False),
                              margin=o.get("margin", 0.6))
        else:
            raise ValueError(kind)
        if lock:
            part.lock(**lock)
        if stored:
            part.stored = stored
        out.append(part)
    return out


def flip(nodes, axis=512.0):
    """The same path mirrored left to right."""
    return [(n[0], 2 * axis - n[1], n[2]) + tuple(n[3:]) for n in nodes]


def flipv(nodes, axis=384.0):
    return [(n[0], n[1], 2 * axis - n[2]) + tuple(n[3:]) for n in nodes]


# ---------------------------------------------------------------- fairness
def _gains(level):
    _, g = trace(level)
    return [g.get(id(p), 0.0) for p in level.parts if p.kind == "Receiver"]


def finger_slips(level):
    """The slips the checker tries, a bit larger here since 3 units on the
    smallest space are 5 design units."""
    for p in level.parts:
        lk = p.locks
        if "pos" in lk:
            for du, dv in ((5, 0), (-5, 0), (0, 5), (0, -5)):
                yield p, ("u", du), ("v", dv)
        if "rot" in lk and p.angle is not None:
            for da in (0.022, -0.022):
                yield p, ("angle", da)
        if "size" in lk:
            for dr in (5, -5):
                yield p, ("r", dr)


def unfair(level, keep=0.64):
    """(part, receiver index) pairs where a finger slip leaves a receiver with
    less than `keep` of its solved light."""
    base = _gains(level)
    bad = []
    for slip in finger_slips(level):
        p = slip[0]
        old = {k: getattr(p, k) for k, _ in slip[1:]}
        for k, d in slip[1:]:
            setattr(p, k, getattr(p, k) + d)
        g = _gains(level)
        for k, v in old.items():
            setattr(p, k, v)
        for i, (a, b) in enumerate(zip(base, g)):
            if b < keep * a:
                bad.append((p, i))
    return bad


def make_fair(level, rounds=8, rmax=70.0, mmax=90.0):
    """Grows receivers and unlocked mirrors until every finger slip keeps the
    receivers lit; returns the slips still unfair."""
    for _ in range(rounds):
        bad = unfair(level)
        if not bad:
            return []
        recs = [p for p in level.parts if p.kind == "Receiver"]
        # Parts grow only where the top bar's buttons leave them visible.
        for i in sorted({i for _, i in bad}):
            old = recs[i].r
            recs[i].r = min(rmax, recs[i].r + 4)
            if in_bar_corner(recs[i]):
                recs[i].r = old
        for p in level.parts:
            if p.kind in ("Mirror", "LensMirror") and "size" not in p.locks and "pos" not in p.locks:
                old = p.r
                p.r = min(mmax, p.r + 4)
                if in_bar_corner(p):
                    p.r = old
    return unfair(level)


def trace_end(level, emitter, color, inset=70.0, back=0.0):
    """The last point of the central probe's `color` path that lies `inset`
    units inside the frame, moved `back` units back along the path."""
    ps, _ = trace(level, [emitter])
    n0 = len(probes_of(emitter))
    cands = [ps[n0 // 2]] + ps[n0:]
    for p in cands:
        pts = [(x, y) for (x, y, c) in p.path if c == color]
        inside = [q for q in pts if inset <= q[0] <= W - inset and inset <= q[1] <= H - inset]
        if not inside:
            continue
        last = inside[-1]
        i = pts.index(last)
        run = 0.0
        while i > 0 and run < back:
            run += math.hypot(pts[i][0] - pts[i - 1][0], pts[i][1] - pts[i - 1][1])
            i -= 1
        return (round(pts[i][0], 1), round(pts[i][1], 1))
    raise RuntimeError("level %d: no %s path" % (level.idx, CNAME.get(color)))


def receiver_end(level, emitter, color, inset=70.0, back=0.0, **kw):
    return level.receiver(trace_end(level, emitter, color, inset, back), color=color, **kw)


# ---------------------------------------------------------------- progression
POS_KINDS = ("ColorFilter", "Luminophore", "Prism", "Lens", "Moderator", "Stabilisator", "Director")


def lock_count(level):
    n = 0
    for p in level.parts:
        n += len(p.locks)
    return n


# The scramble turns a part by at least 0.4 / pi of its range, the rest
# spread over it, so an aim range under 0.4 pi leaves over 1 % of the
# scrambles within 10 degrees of solved (a full turn leaves none). A part
# that looks the same after a half turn is kept within a quarter turn, so
# the nearest orientation that looks solved is the solved one and its limit
# never stops the player on the way there.
MIN_TURN = 0.4
HALF_TURN_MAX = 0.45
HALF_TURN_KINDS = ("Lens", "SegmentBlackBody", "Luminophore", "ColorFilter", "Moderator", "Stabilisator")


def looks_same_half_turned(p):
    if p.kind == "Mirror":
        return p.props.get("backState", 1) == 1
    if p.kind == "SegmentBlackBody":
        return not p.props.get("oneway", False)
    return p.kind in HALF_TURN_KINDS


def widen_turns(level):
    """Sets every rotation lock to a range whose scrambles leave work."""
    for p in level.parts:
        if "rot" not in p.locks:
            continue
        rot = max(p.locks["rot"], MIN_TURN)
        if looks_same_half_turned(p):
            rot = min(rot, HALF_TURN_MAX)
        p.locks["rot"] = rot


def _clear_of_edges(p, m=75.0):
    return m <= p.u <= W - m and m <= p.v <= H - m


def add_lock(level, skip=()):
    """One more decisive lock on a part that has none of that kind and stays
    fair to a finger with it; False when no part qualifies."""
    before = len(unfair(level))
    for p in level.parts:
        for kind, key, val in (("pos", "pos", 0.2), ("size", "size", (0.6, 1.4)), ("aim", "rot", 0.15)):
            if kind == "pos" and not (p.kind in POS_KINDS and _clear_of_edges(p)):
                continue
            if kind == "size" and p.kind != "Magnet":
                continue
            if kind == "aim" and (p.kind != "Emitter" or p.props["spread"] > 0 or any(
                    q.kind == "Luminophore" and q.props["diffuse"] > 0 for q in level.parts)):
                continue
            if key in p.locks or (id(p), key) in _tried:
                continue
            _tried.add((id(p), key))
            p.locks[key] = val
            if len(unfair(level, keep=0.7)) <= before:
                return True
            del p.locks[key]
    return False


_tried = set()


def _overlaps(level, parts):
    for q in parts:
        for p in level.parts:
            if p in parts:
                continue
            if math.hypot(p.u - q.u, p.v - q.v) < p.r + q.r + 14:
                return True
    return False


# The gameplay top bar's menu button (top left) and clock / next-level button
# (top right) are 0.11 of the shorter side wide on a high-density screen and
# centred 1.1 widths from the corner; with a small gap each covers this square
# of design units. The 4:3 space is the worst case: on wider ones the frame
# moves in from the sides while the square keeps its size in design units.
BAR_CORNER = 1.65 * 0.11 * H + 2.0
# Segment parts are drawn 0.6 text-button heights (0.08 of the shorter side) thick.
SEGMENT_HALF_THICKNESS = 0.3 * 0.08 * H


def _box_gap(x, y, x0, y0, x1, y1):
    return math.hypot(max(x0 - x, 0.0, x - x1), max(y0 - y, 0.0, y - y1))


def in_bar_corner(p):
    """Whether the drawn part reaches under one of the top bar's buttons."""
    for x0, x1 in ((0.0, BAR_CORNER), (W - BAR_CORNER, W)):
        if p.angle is None:
            if _box_gap(p.u, p.v, x0, 0.0, x1, BAR_CORNER) < p.r:
                return True
            continue
        (ax, ay), (bx, by) = p.ends()
        n = max(2, int(2 * p.r))
        for i in range(n + 1):
            t = i / n
            if _box_gap(ax + (bx - ax) * t, ay + (by - ay) * t, x0, 0.0, x1, BAR_CORNER) < SEGMENT_HALF_THICKNESS:
                return True
    return False


# The smallest radii the levels keep to, in design units.
MIN_RADIUS = {"RoundBlackBody": 0.0242 * D, "Magnet": 0.0482 * D}


def clear_top_corners(level, keep_receivers=True, scales=(0.95, 0.9, 0.85, 0.8, 0.75, 0.7, 0.65, 0.6)):
    """Shrinks a level whose parts reach under the top bar's buttons towards
    the middle of the bottom edge, uniformly so every beam keeps its angles,
    just enough to free both top corners. Returns the scale used."""
    if not any(in_bar_corner(p) for p in level.parts):
        return 1.0
    orig = [(p.u, p.v, p.r, dict(p.props), dict(p.locks)) for p in level.parts]
    for s in scales:
        for p, (u, v, r, props, locks) in zip(level.parts, orig):
            p.u = 512.0 + s * (u - 512.0)
            p.v = H - s * (H - v)
            p.r = max(s * r, MIN_RADIUS.get(p.kind, 0.0))
            if p.kind == "Magnet":
                # A magnet's pull is a change of velocity per frame while
                # photons keep their speed: 1/s of it bends the beam as the
                # unscaled magnet did. Rounded so the force stays one of its
                # lock's four values in the file.
                f = props["force"]
                if "param" in locks and not isinstance(locks["param"], str):
                    t, lo, hi = locks["param"]
                    step = (hi - lo) / 3
                    i = round((f - lo) / step)
                    step = round(step / s, 3)
                    f = round(f / s, 3)
                    p.locks["param"] = (t, round(f - i * step, 3), round(f + (3 - i) * step, 3))
                else:
                    f = round(f / s, 3)
                p.props["force"] = f
        # Receivers keep their size where there is room: a finger's slip
        # moves the beam by as many units as before.
        for p, (u, v, r, props, locks) in zip(level.parts, orig):
            if keep_receivers and p.kind == "Receiver" and not any(
                    q is not p and math.hypot(q.u - p.u, q.v - p.v) < r + q.r + 4 for q in level.parts):
                p.r = r
        if not any(in_bar_corner(p) for p in level.parts):
            level.scale = s
            return s
    raise RuntimeError("level %d: the top corners stay covered" % level.idx)


def add_edge_beam(level, colours=((RED, BLUE), (GREEN, RED), (BLUE, GREEN))):
    """A laser along a free edge of the frame, recoloured by a locked
    luminophore; kept only if it leaves every other receiver's light as it
    was and gets its own."""
    base = _gains(level)
    k = len(level.parts)
    spots = []
    # Not along the top edge, and the side beams start below the top bar,
    # whose buttons would hide the emitter and the receiver.
    top = BAR_CORNER + 60.0
    for v, cin_out in ((732.0, colours[(k + 1) % 3]),):
        for flip in (False, True):
            a, b = ((50.0, v), (974.0, v)) if not flip else ((974.0, v), (50.0, v))
            spots.append((a, b, (512.0, v), cin_out))
    for u, cin_out in ((36.0, colours[(k + 2) % 3]), (988.0, colours[k % 3])):
        for flip in (False, True):
            a, b = ((u, top), (u, 718.0)) if not flip else ((u, 718.0), (u, top))
            spots.append((a, b, (u, (top + 718.0) / 2), cin_out))
    for a, b, mid, cin_out in spots:
        if True:
            cin, cout = cin_out
            e = level.emitter(a, b, cin, flux=3, r=6)
            lu = level.across("Luminophore", mid, a, r=26, color=cout, diffuse=0.0)
            lu.lock(param="UI_ColorPicker3")
            rc = level.receiver(b, cout, r=28)
            new = [e, lu, rc]
            ok = not _overlaps(level, new) and not any(in_bar_corner(p) for p in new)
            if ok:
                g = _gains(level)
                old = g[:len(base)] if len(g) > len(base) else g
                # The new receiver is the last; the others must keep their light.
                recs = [p for p in level.parts if p.kind == "Receiver"]
                gi = recs.index(rc)
                old = [x for i, x in enumerate(g) if i != gi]
                ok = g[gi] > 0.5 * 3 and all(abs(a - b) <= 0.03 * max(a, 1e-9) for a, b in zip(base, old))
            if ok:
                return True
            for p in new:
                level.parts.remove(p)
    return False


def grow(level, parts_target, locks_target):
    _tried.clear()
    while lock_count(level) < locks_target and add_lock(level):
        pass
    while len(level.parts) + 1.5 <= parts_target and add_edge_beam(level):
        pass
    while lock_count(level) < locks_target and add_lock(level):
        pass
