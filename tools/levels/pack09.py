"""Pack 9: PHOTON ATTACK.

Everything at once, one clear combination per level:
- speed x field: one magnet bends beams of different speeds, so what a
  moderator or stabiliser does before the field decides where each lands;
- colour x field: colours split or repainted before or after the field pick
  their own gates, and a colour that must arrive somewhere follows from the
  field that carries it there;
- flux x field: beams that the field brings together sum on one receiver
  (breakable or white), so fluxes and bends must be balanced at once.
The last level needs all three.
"""
from shorthand import *  # noqa: F401,F403
from levelkit import probes_of, trace

GROW = False


def miss(L, e, target, color=None):
    """How far the central light of `e` (of `color`) passes from `target`."""
    ps, _ = trace(L, [e])
    n0 = len(probes_of(e))
    best = 1e9
    for p in [ps[n0 // 2]] + ps[n0:]:
        for (x, y, c) in p.path:
            if color is None or c == color:
                best = min(best, math.hypot(x - target[0], y - target[1]))
    return best


def tune(L, set_value, lo, hi, cost, steps=24, rounds=3, digits=3):
    """Sets the value in [lo, hi] that makes cost() smallest, rounded."""
    best = None
    for _ in range(rounds):
        for i in range(steps + 1):
            v = lo + (hi - lo) * i / steps
            set_value(v)
            c = cost()
            if best is None or c < best[0]:
                best = (c, v)
        w = (hi - lo) / steps
        lo, hi = best[1] - w, best[1] + w
    v = round(best[1], digits)
    set_value(v)
    return v


def setter(part, key):
    def s(v):
        part.props[key] = v
    return s


def gap(L, e, colours, target):
    """The worst miss of the given colours of `e` from `target`."""
    return max(miss(L, e, target, c) for c in colours)


def spot(L, e, target, reach=None):
    """The worst miss of any of `e`'s probes from `target` (how tight a focus
    is); with `reach`, only of the probes that get within it of the target."""
    ps, _ = trace(L, [e])
    worst = 0.0
    for p in ps[:len(probes_of(e))]:
        if reach and min(math.hypot(x - target[0], y - target[1]) for (x, y, c) in p.path) > reach:
            continue
        worst = max(worst, min(math.hypot(x - target[0], y - target[1]) for (x, y, c) in p.path))
    return worst


def rims_clear(L):
    """No receiver may sit on a field's rim, where the field's edge cuts
    through the goal."""
    for m in [p for p in L.parts if p.kind == "Magnet"]:
        for rc in [p for p in L.parts if p.kind == "Receiver"]:
            d = math.hypot(rc.u - m.u, rc.v - m.v)
            if abs(d - m.r) < rc.r + 6:
                raise RuntimeError("level %d: receiver at (%.0f, %.0f) on the rim of the field at (%.0f, %.0f)"
                                   % (L.idx, rc.u, rc.v, m.u, m.v))


# Speed x field: a repelling field round a black hole shields it; the red beam
# needs the blue one's speed to be pushed round it alike, and its receiver
# counts that speed. The field's size is fixed by where the blue beam must go.
@level(139)
def p9_1(L):
    L.hole((512, 384), r=44)
    b = L.emitter((90, 330), 0.0, BLUE, flux=3, r=6, speed=8)
    b.lock(param=pl("UI_Force", 8.0, 1, 3.0))
    r = L.emitter((90, 438), 0.0, RED, flux=3, r=6, speed=12)
    L.across("Moderator", (230, 438), (90, 438), r=36, speed=0.667).lock(param=pl("UI_Force", 0.667, 1, 0.333))
    m = L.magnet((512, 384), r=230, force=-0.1)
    rb = L.receiver((910, 190), BLUE, r=36)
    L.receiver((910, 578), RED, r=36, speed=True, margin=0.8)
    tune(L, setter(m, "force"), -0.3, -0.003, lambda: miss(L, b, (rb.u, rb.v)))
    m.lock(size=(0.45, 1.1))
    b.lock(rot=0.25)
    rims_clear(L)
    del r


# Speed x field: the slow red beam must be brought to the blue one's speed
# before the field, and then the one magnet bends both alike round the black
# hole between them; where the field sits and how wide it is follow from the
# blue beam alone.
@level(140)
def p9_2(L):
    b = L.emitter((90, 250), 0.0, BLUE, flux=3, r=6, speed=10)
    r = L.emitter((90, 518), 0.0, RED, flux=3, r=6, speed=5)
    mo = L.across("Moderator", (320, 518), (90, 518), r=36, speed=2.0)
    mo.lock(param=pl("UI_Force", 2.0, 2, 0.5))
    L.hole((520, 384), r=100)
    m = L.magnet((520, 384), r=240, force=0.1)
    rb = L.receiver((930, 560), BLUE, r=32, margin=0.75)
    L.receiver((930, 208), RED, r=32, margin=0.85)
    tune(L, setter(m, "force"), 0.003, 0.3, lambda: miss(L, b, (rb.u, rb.v)))
    m.lock(size=(0.3, 1.25), pos=0.12)
    rims_clear(L)
    del r


# Speed x field, merged: a concentrating director folds a slow red and a fast
# blue beam into one narrow beam, and the field sorts it again by speed.
@level(141)
def p9_3(L):
    red = L.emitter((90, 170), 0.0, RED, flux=3, r=0, speed=5, spread=0.02)
    blue = L.emitter((90, 598), 0.0, BLUE, flux=3, r=6, speed=10)
    red.angle = round(math.atan2(384 - 170, 250 - 90) - PI / 2, 5)
    blue.angle = round(math.atan2(384 - 598, 250 - 90) - PI / 2, 5)
    d = L.director((250, 384), (90, 384), (900, 384), r=60, width=0.1, conc=True)
    d.lock(rot=0.5)
    m = L.magnet((560, 250), r=270, force=0.1)
    rg, bg = (740, 150), (900, 300)
    L.receiver(rg, RED, r=36, margin=0.8)
    L.receiver(bg, BLUE, r=36, margin=0.8)
    tune(L, setter(m, "force"), 0.003, 0.3, lambda: miss(L, red, rg))
    m.lock(size=(0.45, 1.1), pos=0.2)
    v = tune(L, setter(blue, "speed"), 6.0, 19.0, lambda: miss(L, blue, bg), digits=1)
    blue.lock(param=pl("UI_Force", v, 1, v * 0.4))
    rims_clear(L)


# Speed x flux x field: a red and a blue beam rise through one field onto one
# breakable, speed-sensitive white receiver; the untouched blue beam says
# where the field must sit and how wide it is, the red one's aim follows, and
# speed times flux must stay under what bursts the receiver.
@level(142)
def p9_4(L):
    red = L.emitter((380, 700), -PI / 2, RED, flux=3, r=6, speed=5)
    red.lock(param=pl("UI_Flux", 3, 1, 2))
    L.across("Moderator", (380, 600), (380, 700), r=34, speed=1.5).lock(param=pl("UI_Force", 1.5, 1, 0.75))
    blue = L.emitter((644, 680), -PI / 2, BLUE, flux=2, r=6, speed=7.5)
    m = L.magnet((512, 480), r=230, force=0.1)
    goal = (512, 200)
    L.receiver(goal, WHITE, r=36, breakable=True, speed=True, margin=0.667)
    tune(L, setter(m, "force"), 0.003, 0.3, lambda: miss(L, blue, goal))
    m.lock(size=(0.45, 1.1), pos=0.3)
    red.lock(rot=0.5)  # its aim is worked out from where the field must take it
    rims_clear(L)


# Colour x field: the prism fans the sun out round a black hole, and the field
# must gather red and blue again on one white receiver; a wider fan needs a
# wider field, placed where both halves of the fan cross it.
@level(143)
def p9_5(L):
    s = L.emitter((90, 384), 0.0, WHITE, flux=3, r=6, speed=8)
    s.lock(param="UI_ColorPicker4")
    pr = L.seg("Prism", (190, 384), PI / 2 + 0.01, r=36, spread=0.3, separation=65535)
    pr.lock(param=pl("UI_IOR", 0.3, 1, 0.15))
    L.hole((330, 384), r=34)
    m = L.magnet((500, 384), r=250, force=0.1)
    L.receiver((880, 384), WHITE, r=36, margin=0.75)
    tune(L, setter(m, "force"), 0.003, 0.3, lambda: gap(L, s, (RED, BLUE), (880, 384)))
    m.lock(size=(0.45, 1.1), pos=0.1)
    rims_clear(L)


# Flux x field: the field brings a red and a blue beam together on one
# breakable white receiver; the blue laser's aim into the field is worked
# out from where it must land, and the red flux must be just enough: one
# step more bursts it.
@level(144)
def p9_6(L):
    red = L.emitter((90, 250), 0.0, RED, flux=3, r=6, speed=5)
    red.lock(param=pl("UI_Flux", 3, 1, 2))
    L.across("Moderator", (210, 250), (90, 250), r=34, speed=1.5).lock(param=pl("UI_Force", 1.5, 1, 0.75))
    blue = L.emitter((90, 518), 0.0, BLUE, flux=2, r=6, speed=7.5)
    m = L.magnet((480, 384), r=250, force=0.1)
    L.receiver((880, 384), WHITE, r=36, breakable=True, margin=0.667)
    tune(L, setter(m, "force"), 0.003, 0.3, lambda: miss(L, blue, (880, 384)))
    m.lock(size=(0.45, 1.1))
    blue.lock(rot=0.5)
    red.lock(rot=0.3)
    rims_clear(L)


# Colour x speed x field: two beams of different speeds cross in one field;
# only the field shows which one reaches which receiver, and so which colour
# the luminophore on the fast beam must give it and where that beam must aim.
@level(145)
def p9_7(L):
    slow = L.emitter((90, 300), 0.0, RED, flux=3, r=6, speed=12)
    L.across("Moderator", (220, 300), (90, 300), r=34, speed=0.6).lock(param=pl("UI_Force", 0.6, 2, 0.2))
    fast = L.emitter((90, 468), 0.0, GREEN, flux=3, r=6, speed=10)
    L.across("Luminophore", (220, 468), (90, 468), r=34, color=BLUE, diffuse=0.0).lock(param="UI_ColorPicker3")
    m = L.magnet((500, 384), r=240, force=0.1)
    L.receiver((880, 640), RED, r=36, margin=0.8)
    L.receiver((900, 300), BLUE, r=36, margin=0.8)
    tune(L, setter(m, "force"), 0.003, 0.3, lambda: miss(L, slow, (880, 640)))
    m.lock(size=(0.3, 1.25), pos=0.2)
    tune(L, setter(fast, "speed"), 6.0, 20.0, lambda: miss(L, fast, (900, 300)), digits=1)
    fast.lock(rot=0.45)
    rims_clear(L)


# Focus x field: a mirror-lens folds a wide beam to a point on a transparent
# receiver; past it the field gathers the beam again onto a second receiver,
# and where that field must sit and how wide it is then say how fast the red
# beam through it must be.
@level(146)
def p9_8(L):
    b = L.emitter((360, 720), -PI / 2, BLUE, flux=4, r=40, speed=8)
    lm = L.lensmirror((360, 280), (360, 720), (900, 280), r=80, ior=0.3)
    t = L.receiver((570, 280), BLUE, r=20, transparent=True, margin=0.8)
    red = L.emitter((90, 510), 0.0, RED, flux=3, r=6, speed=11)
    m = L.magnet((770, 420), r=200, force=0.1)
    goal, rg = (900, 640), (960, 250)
    L.receiver(goal, BLUE, r=48, margin=0.8)
    L.receiver(rg, RED, r=36, margin=0.8)
    tune(L, setter(lm, "ior"), 0.05, 1.0, lambda: spot(L, b, (t.u, t.v)))
    lm.lock(pos=0.1, param=pl("UI_IOR", lm.props["ior"], 1, 0.15), size=(0.45, 1.1))
    tune(L, setter(m, "force"), 0.003, 0.3, lambda: miss(L, b, goal))
    m.lock(size=(0.3, 1.25), pos=0.2)
    v = tune(L, setter(red, "speed"), 6.0, 20.0, lambda: miss(L, red, rg), digits=1)
    red.lock(param=pl("UI_Force", v, 1, v * 0.3))
    rims_clear(L)


# Colour x speed x field: the director folds a slow green and a fast red beam
# into one; the field parts them by speed, and the slow one's luminophore must
# give it the colour of the receiver it is bent to.
@level(147)
def p9_9(L):
    slow = L.emitter((300, 60), 0.0, GREEN, flux=3, r=0, speed=5, spread=0.02)
    fast = L.emitter((724, 60), 0.0, RED, flux=3, r=6, speed=10)
    hub, sg, fg = (512, 240), (170, 560), (300, 700)
    slow.angle = round(math.atan2(hub[1] - 60, hub[0] - 300) - PI / 2, 5)
    fast.angle = round(math.atan2(hub[1] - 60, hub[0] - 724) - PI / 2, 5)
    d = L.director(hub, (512, 60), (512, 700), r=60, width=0.1, conc=True)
    d.lock(rot=0.5)
    m = L.magnet((400, 470), r=190, force=0.1)
    L.receiver(sg, BLUE, r=36)
    L.receiver(fg, RED, r=36)
    tune(L, setter(m, "force"), 0.003, 0.5, lambda: miss(L, slow, sg))
    m.lock(size=(0.45, 1.1), pos=0.1)
    v = tune(L, setter(fast, "speed"), 6.0, 20.0, lambda: miss(L, fast, fg), digits=1)
    fast.lock(param=pl("UI_Force", v, 1, v * 0.4))
    # Square to the slow beam, a little before its receiver.
    ps, _ = trace(L, [slow])
    pts = [(x, y) for (x, y, c) in ps[len(probes_of(slow)) // 2].path]
    k = min(range(len(pts)), key=lambda i: abs(math.hypot(pts[i][0] - sg[0], pts[i][1] - sg[1]) - 110))
    q = pts[k - 1]
    lu = L.seg("Luminophore", pts[k], math.atan2(pts[k][1] - q[1], pts[k][0] - q[0]) + PI / 2, r=36,
               color=BLUE, diffuse=0.0)
    L.parts.remove(lu)
    L.parts.insert(4, lu)
    lu.lock(param="UI_ColorPicker3")
    rims_clear(L)


# Speed x colour x flux x field: a slow red and a fast blue beam fall through
# one field onto one breakable red receiver; the blue must be painted red,
# the red brought to the blue one's speed, and the blue flux kept just enough.
@level(148)
def p9_10(L):
    red = L.emitter((300, 60), PI / 2, RED, flux=2, r=6, speed=5)
    L.across("Moderator", (300, 170), (300, 60), r=34, speed=1.5).lock(param=pl("UI_Force", 1.5, 1, 0.75))
    blue = L.emitter((724, 60), PI / 2, BLUE, flux=3, r=6, speed=7.5)
    blue.lock(param=pl("UI_Flux", 3, 1, 2))
    L.across("Luminophore", (724, 170), (724, 60), r=34, color=RED, diffuse=0.0).lock(param="UI_ColorPicker3")
    m = L.magnet((512, 330), r=270, force=0.1)
    goal = (512, 650)
    L.receiver(goal, RED, r=36, breakable=True, margin=0.667)
    tune(L, setter(m, "force"), 0.003, 0.3, lambda: miss(L, blue, goal))
    m.lock(size=(0.45, 1.1), pos=0.2)
    red.lock(rot=0.25)  # the red laser's aim is read from where the field must take it
    rims_clear(L)
