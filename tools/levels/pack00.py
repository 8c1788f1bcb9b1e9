"""Pack 0: TUTORIAL.

Each level is drawn as designed on the whole frame, then fitted (scaled
about its middle, never enlarged) into the part of the frame that the
speaker and the speech panel leave free: the professor stands on the
right, Rizav on the left, the panel along the bottom. The level checker's
tutorial rule holds every part and handle out of their areas."""
import math

from shorthand import *  # noqa: F401,F403
from shorthand import level as _level

# Who speaks on each level: True for Rizav (on the left).
RIZAV_SPEAKS = (False, False, True, False, True, False, False, True, False,
                True, False, False, True, False, True, False, True, False)

# The free boxes for the parts, in design units (1024 x 768), with room
# left for their handles: beside the speaker, above the panel, below the
# top bar.
FREE_BESIDE_PROFESSOR = (60.0, 112.0, 700.0, 488.0)
FREE_BESIDE_RIZAV = (362.0, 112.0, 964.0, 488.0)
HANDLE_ROOM = 40.0  # beyond a part's own extent, for its handles
# Sizes the level files keep to whatever the fit asks (units of a 1024 x
# 768 frame): the smallest round absorber and the smallest locked size.
MIN_HOLE_RADIUS = 31.0
MIN_LOCKED_RADIUS = 25.8


def _extent(p):
    if p.angle is not None:
        (x0, y0), (x1, y1) = p.ends()
        return min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1)
    return p.u - p.r, p.v - p.r, p.u + p.r, p.v + p.r


def fit_beside_speaker(L, rizav):
    """Scales and moves the whole level into the speaker's free box."""
    boxes = [_extent(p) for p in L.parts]
    x0 = min(b[0] for b in boxes) - HANDLE_ROOM
    y0 = min(b[1] for b in boxes) - HANDLE_ROOM
    x1 = max(b[2] for b in boxes) + HANDLE_ROOM
    y1 = max(b[3] for b in boxes) + HANDLE_ROOM
    fx0, fy0, fx1, fy1 = FREE_BESIDE_RIZAV if rizav else FREE_BESIDE_PROFESSOR
    s = min(1.0, (fx1 - fx0) / (x1 - x0), (fy1 - fy0) / (y1 - y0))
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    tx, ty = (fx0 + fx1) / 2, (fy0 + fy1) / 2

    def move_u(u):
        return tx + s * (u - cx)

    def move_v(v):
        return ty + s * (v - cy)

    for p in L.parts:
        p.u, p.v, p.r = move_u(p.u), move_v(p.v), p.r * s
        if p.kind == "RoundBlackBody":
            p.r = max(p.r, MIN_HOLE_RADIUS)
        if "size" in p.locks:
            lo, hi = p.locks["size"]
            lo = max(lo, MIN_LOCKED_RADIUS / p.r)
            p.locks["size"] = (lo, hi)
            if "r" in p.stored:
                p.stored["r"] = max(p.stored["r"] * s, lo * p.r * 1.02) / s
        if "pos" in p.locks:
            p.locks["pos"] *= s
        if "u" in p.stored:
            p.stored["u"] = round(move_u(p.stored["u"]), 3)
        if "v" in p.stored:
            p.stored["v"] = round(move_v(p.stored["v"]), 3)
        if "r" in p.stored:
            p.stored["r"] = round(p.stored["r"] * s, 3)


def level(idx):
    def reg(fn):
        def built(L):
            fn(L)
            fit_beside_speaker(L, RIZAV_SPEAKS[idx])
        built.__name__ = fn.__name__
        return _level(idx)(built)
    return reg


@level(0)
def goal(L):
    e = L.emitter((160, 384), (864, 384), RED, flux=2)
    e.lock(rot=1.0)
    L.receiver((864, 384), RED, r=40)


@level(1)
def misplaced_emitter(L):
    e = L.emitter((160, 384), (864, 384), RED, flux=2)
    e.lock(pos=0.2)
    e.stored = {"v": 190.0}
    L.receiver((864, 384), RED, r=40)


@level(2)
def turn_mirror(L):
    e = L.emitter((200, 680), (200, 150), RED, flux=2)
    m = L.mirror((200, 150), (200, 680), (824, 150), r=45)
    # Short of a half turn: a two-sided mirror turned by nearly half a turn
    # looks solved again, and a full range landed there too often.
    m.lock(rot=0.9)
    L.receiver((824, 150), RED, r=40)
    L.e = e


@level(3)
def small_mirror(L):
    e = L.emitter((600, 700), -PI / 2, BLUE, flux=2, r=10)
    m = L.mirror_a((512, 300), -PI / 4, r=140)
    m.lock(size=(0.2, 1.3))
    m.stored = {"r": 36.0}
    L.receiver_on(e, BLUE, 780, r=40)


@level(4)
def absorbers(L):
    e = L.emitter((180, 640), (180, 130), RED, flux=2)
    e.lock(rot=1.0)
    L.mirror((180, 130), (180, 640), (844, 130), r=60)
    L.mirror((844, 130), (180, 130), (844, 640), r=60)
    L.wall((512, 300), (512, 740))
    L.hole((512, 270), r=36)
    L.receiver((844, 640), RED, r=50)


@level(5)
def back_side(L):
    m = L.mirror_a((512, 384), -PI / 4, r=160, back=3)
    m.lock(rot=1.0, param="UI_OnewayBlackBack")
    e1 = L.emitter((420, 70), PI / 2, GREEN, flux=2)
    e2 = L.emitter((604, 700), -PI / 2, RED, flux=2)
    L.receiver((420, 700), GREEN, r=38)
    L.receiver_on(e2, RED, 640, r=38)
    del e1


@level(6)
def colours(L):
    e1 = L.emitter((300, 110), (724, 660), GREEN, flux=2)
    e2 = L.emitter((724, 110), (300, 660), BLUE, flux=2)
    e1.lock(param="UI_ColorPicker3")
    e2.lock(param="UI_ColorPicker3")
    L.receiver((724, 660), GREEN, r=42)
    L.receiver((300, 660), BLUE, r=42)


@level(7)
def luminophore(L):
    L.emitter((150, 384), (874, 384), RED, flux=2)
    lu = L.across("Luminophore", (512, 384), (150, 384), r=70, color=BLUE, diffuse=0.0)
    lu.lock(param="UI_ColorPicker3")
    L.receiver((874, 384), BLUE, r=40)


@level(8)
def filters(L):
    L.emitter((150, 384), (874, 384), WHITE, flux=2)
    f = L.across("ColorFilter", (512, 384), (150, 384), r=70, color=GREEN, diffuse=0.0)
    f.lock(param="UI_ColorPicker3")
    L.receiver((874, 384), GREEN, r=40)


@level(9)
def lens(L):
    L.emitter((130, 384), 0.0, RED, flux=3, r=100)
    ln = L.across("Lens", (420, 384), (130, 384), r=128, ior=0.4)
    ln.lock(param=("UI_IOR", -0.4, 0.8))
    L.receiver((740, 384), RED, r=28)


@level(10)
def magnet(L):
    e = L.emitter((110, 290), 0.0, BLUE, flux=2)
    mg = L.magnet((512, 430), r=220, force=0.2)
    mg.lock(param=("UI_Force", -0.6, 0.6))
    mg.stored = {"force": -0.2}
    L.receiver_on(e, BLUE, 700, r=40)


@level(11)
def prism(L):
    e = L.emitter((120, 384), 0.0, WHITE, flux=2)
    p = L.across("Prism", (400, 384), (120, 384), r=60, spread=0.3, separation=65535)
    p.lock(param=("UI_IOR", 0.1, 0.4))
    L.receiver_on(e, RED, 470, r=34)
    L.receiver_on(e, BLUE, 470, r=34)


@level(12)
def breakable(L):
    e1 = L.emitter((200, 170), (512, 620), RED, flux=3)
    e2 = L.emitter((824, 170), (824, 620), RED, flux=3)
    e2.lock(rot=1.0)
    e2.stored = {"angle": round(math.atan2(620 - 170, 512 - 824) - PI / 2, 5)}
    L.receiver((512, 620), RED, r=44, breakable=True, margin=0.75)
    L.receiver((824, 620), RED, r=40)
    del e1


@level(13)
def director(L):
    L.emitter((120, 300), 0.0, GREEN, flux=3, r=56)
    d = L.director((512, 300), (120, 300), (812, 80), r=90, width=0.1, conc=True)
    d.lock(rot=1.0)
    L.receiver((812, 80), GREEN, r=30)


@level(14)
def flux(L):
    e = L.emitter((150, 384), (874, 384), BLUE, flux=6)
    e.lock(param=("UI_Flux", 0, 6))
    L.receiver((874, 384), BLUE, r=40, margin=0.8)


@level(15)
def speed_receiver(L):
    e = L.emitter((150, 384), (874, 384), GREEN, flux=2, speed=10)
    e.lock(param=("UI_Force", 1, 10))
    e.stored = {"speed": 4.0}
    L.receiver((874, 384), GREEN, r=40, speed=True, margin=0.83)


@level(16)
def accelerator(L):
    L.emitter((150, 384), (874, 384), RED, flux=2, speed=3)
    m = L.across("Moderator", (512, 384), (150, 384), r=60, speed=4.0)
    m.lock(param=("UI_Force", 0.4, 4.0))
    L.receiver((874, 384), RED, r=40, speed=True, margin=0.83)


@level(17)
def closing(L):
    e = L.emitter((110, 384), 0.0, WHITE, flux=2)
    L.across("Prism", (330, 384), (110, 384), r=50, spread=0.35, separation=65535)
    c, s = math.cos(0.35) * 290, math.sin(0.35) * 290
    mr = L.mirror((330 + c, 384 - s), (330, 384), (560, 70), r=40)
    mb = L.mirror((330 + c, 384 + s), (330, 384), (560, 698), r=40)
    mr.lock(rot=0.9)  # short of a half turn, as in level 2
    mb.lock(rot=0.9)
    L.receiver((560, 70), RED, r=36)
    L.receiver((560, 698), BLUE, r=36)
    L.receiver_on(e, GREEN, 560, r=36)
