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


# Speed x field: a repelling field round a black hole shields it; the red beam
# needs the blue one's speed to be pushed round it alike, and its receiver
# counts that speed.
@level(139)
def p9_1(L):
    L.hole((512, 384), r=44)
    b = L.emitter((90, 330), 0.0, BLUE, flux=3, r=6, speed=5)
    b.lock(param=pl("UI_Force", 5.0, 1, 2.0))
    r = L.emitter((90, 438), 0.0, RED, flux=3, r=6, speed=8)
    L.across("Stabilisator", (230, 438), (90, 438), r=36, speed=5.0).lock(param=pl("UI_Force", 5.0, 2, 2.0))
    m = L.magnet((512, 384), r=230, force=-0.1)
    rb = L.receiver((910, 190), BLUE, r=36)
    L.receiver((910, 578), RED, r=36, speed=True, margin=0.7)
    f = tune(L, setter(m, "force"), -0.4, -0.02, lambda: miss(L, b, (rb.u, rb.v)))
    m.lock(param=pl("UI_Force", f, 2, -f * 0.4))
    del r


# Speed x field: the slow red beam must be brought to the blue one's speed
# before the field, and then the one magnet bends both alike.
@level(140)
def p9_2(L):
    b = L.emitter((90, 250), 0.0, BLUE, flux=3, r=6, speed=6)
    r = L.emitter((90, 518), 0.0, RED, flux=3, r=6, speed=3)
    mo = L.across("Moderator", (230, 518), (90, 518), r=36, speed=2.0)
    mo.lock(param=pl("UI_Force", 2.0, 2, 0.5))
    m = L.magnet((520, 384), r=240, force=0.1)
    rb = L.receiver((930, 560), BLUE, r=34)
    L.receiver((930, 208), RED, r=34)
    f = tune(L, setter(m, "force"), 0.02, 0.3, lambda: miss(L, b, (rb.u, rb.v)))
    m.lock(param=pl("UI_Force", f, 1, f * 0.6), size=(0.3, 1.05), pos=0.12)
    del r
