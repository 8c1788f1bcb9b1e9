"""Pack 5: THE FORCE IS WITH YOU.

Speed decides what a field does:
1. Brakes and accelerators before a magnet: slow light bends more, fast light
   bends less and can climb out of a well that swallows slow light.
2. Speed-sensitive receivers count speed, so they want fast light, often
   just where only slow light could be bent to.
3. Stabilisers give every beam one speed, whatever it had, so one field
   bends beams of different speeds alike; a field bends two speeds apart.
"""
from shorthand import *  # noqa: F401,F403
from levelkit import trace, trace_end, trace_point

GROW = False


def brake(L, p, frm, f, idx, step, r=40, lock=True, **more):
    m = L.across("Moderator", p, frm, r=r, speed=f)
    if lock:
        m.lock(param=pl("UI_Force", f, idx, step), **more)
    return m


def on_path(L, e, color, length):
    """A point `length` units along the traced beam of `e` and the beam's
    heading there."""
    a = trace_point(L, e, color, length)
    b = trace_point(L, e, color, length + 12)
    return a, math.atan2(b[1] - a[1], b[0] - a[0])


def beside(L, e, color, length, r, b, side=1):
    """The centre of a field of radius r that the traced beam of `e` enters
    `length` units along, passing b x r from its centre on the given side
    (1: the centre lies to the beam's right as it flies)."""
    q, a = on_path(L, e, color, length)
    fwd = math.sqrt(max(r * r - (b * r) ** 2, 0.0))
    return (round(q[0] + math.cos(a) * fwd - math.sin(a) * b * r * side, 1),
            round(q[1] + math.sin(a) * fwd + math.cos(a) * b * r * side, 1))


def where_x(L, e, color, x):
    """The first point of the traced beam of `e` at or past the line u = x."""
    ps, _ = trace(L, [e])
    pts = [(u, v) for (u, v, c) in ps[0].path if c == color]
    side = pts[0][0] < x
    for u, v in pts:
        if (u >= x) == side:
            return (round(u, 1), round(v, 1))
    raise RuntimeError("level %d: the beam never reaches u = %s" % (L.idx, x))


def stab(L, p, frm, s, idx, step, r=40, lock=True, **more):
    m = L.across("Stabilisator", p, frm, r=r, speed=s)
    if lock:
        m.lock(param=pl("UI_Force", s, idx, step), **more)
    return m


# Idea 1 alone: the brake before the field slows the beam until the field
# can turn it down to the receiver.
@paced_level(83, 2.5)
def p5_1(L):
    e = L.emitter((90, 210), 0.0, BLUE, flux=3, r=6, speed=6)
    brake(L, (230, 210), (90, 210), 0.5, 0, 0.25)
    field(L, (560, 390), r=230, force=0.05, core=36, lock=dict(pos=0.15))
    L.receiver_on(e, BLUE, None, r=46)


# Idea 1 alone: slow light falls into the well; the accelerator lets it
# swing round the hole and out to the receiver.
@paced_level(84, 1.2)
def p5_2(L):
    e = L.emitter((200, 700), -1.0, RED, flux=3, r=6, speed=2)
    brake(L, (265, 600), (200, 700), 3.0, 1, 1.0)
    field(L, (600, 350), r=250, force=0.08, core=50, lock=dict(pos=0.15))
    L.receiver_on(e, RED, None, r=40)


# Idea 2 alone: the speed-sensitive receiver wants fast light, but too fast
# a beam no longer bends round to it.
@paced_level(85, 1.25)
def p5_3(L):
    e = L.emitter((90, 560), 0.0, GREEN, flux=3, r=6, speed=2)
    brake(L, (210, 560), (90, 560), 3.0, 1, 1.0)
    field(L, (560, 400), r=230, force=0.06, core=36, lock=dict(pos=0.2, param=pl("UI_Force", 0.06, 1, 0.03)))
    L.receiver_on(e, GREEN, None, r=44, speed=True, margin=0.85)


# Ideas 1 and 2: brake so the field turns the beam, then accelerate it again
# for the speed-sensitive receiver.
@paced_level(86, 2)
def p5_4(L):
    e = L.emitter((90, 210), 0.0, RED, flux=3, r=6, speed=6)
    e.lock(rot=0.4)
    brake(L, (220, 210), (90, 210), 0.5, 0, 0.25)
    field(L, beside(L, e, RED, 250, 230, 0.72, 1), r=230, force=0.024, core=36, lock=dict(pos=0.12))
    q, a = on_path(L, e, RED, 700)
    L.seg("Moderator", q, a + PI / 2, r=45, speed=3.0).lock(param=pl("UI_Force", 3.0, 3, 0.75))
    L.receiver_on(e, RED, 1000, r=44, speed=True, margin=0.8)


# Idea 3 alone: one stabiliser gives a fast and a slow beam the same speed,
# so one field bends them alike into a crossing.
@paced_level(87, 1.35)
def p5_5(L):
    e1 = L.emitter((90, 260), 0.0, RED, flux=3, r=6, speed=7)
    e1.lock(rot=0.4)
    e2 = L.emitter((90, 508), 0.0, BLUE, flux=3, r=6, speed=2)
    stab(L, (220, 384), (90, 384), 4.0, 1, 1.0, r=150)
    field(L, (560, 384), r=240, force=0.06, lock=dict(size=(0.6, 1.4), pos=0.12))
    L.receiver_on(e1, RED, None, r=42)
    L.receiver_on(e2, BLUE, None, r=42)


# Idea 3: one field bends a fast and a slow beam apart, each to its own
# receiver; the accelerator and the blue emitter set their speeds.
@level(88)
def p5_6(L):
    e1 = L.emitter((520, 90), PI / 2, RED, flux=3, r=6, speed=3)
    e1.lock(rot=0.2)
    e2 = L.emitter((430, 90), PI / 2, BLUE, flux=3, r=3, speed=3)
    e2.lock(param=pl("UI_Force", 3.0, 1, 1.0))
    brake(L, (520, 200), (520, 90), 2.0, 3, 0.5)
    field(L, (640, 400), r=260, force=0.04, core=40, lock=dict(param=pl("UI_Force", 0.04, 1, 0.015)))
    L.receiver_on(e1, RED, None, r=42)
    L.receiver_on(e2, BLUE, None, r=42, margin=0.85)


# Idea 3: the emitter's speed decides the first bend, the stabiliser between
# the fields the second, whatever speed reached it. The goal waits inside
# the second well, so the right speeds light it soon.
@paced_level(89, 1.8)
def p5_7(L):
    e = L.emitter((90, 230), 0.0, GREEN, flux=3, r=2, speed=4)
    e.lock(param=pl("UI_Force", 4.0, 2, 1.0))
    field(L, (330, 330), r=170, force=0.05, core=30)
    q, a = on_path(L, e, GREEN, 420)
    L.seg("Stabilisator", q, a + PI / 2, r=50, speed=3.0).lock(param=pl("UI_Force", 3.0, 1, 1.5))
    field(L, beside(L, e, GREEN, 470, 170, 0.6, -1), r=170, force=0.04, core=30, lock=dict(pos=0.25))
    L.receiver(trace_end(L, e, GREEN, back=300), GREEN, r=42)


# Ideas 3 and 1: the stabiliser evens a fast and a slow beam, then a brake on
# one of them sets it apart, so the shared field bends it further.
@paced_level(90, 1.35)
def p5_8(L):
    e1 = L.emitter((90, 200), 0.0, RED, flux=3, r=6, speed=7)
    e1.lock(rot=0.7)
    e2 = L.emitter((90, 440), 0.0, BLUE, flux=3, r=6, speed=2)
    e2.lock(rot=0.7)
    stab(L, (200, 320), (90, 320), 4.0, 1, 1.0, r=140)
    brake(L, (300, 440), (200, 440), 0.75, 1, 0.25)
    field(L, (600, 320), r=220, force=0.04, core=36, lock=dict(size=(0.6, 1.4)))
    L.receiver_on(e1, RED, None, r=42)
    L.receiver_on(e2, BLUE, None, r=42, margin=0.8)


# Ideas 3 and 2: a slow and a fast red beam, evened by one stabiliser, meet
# in the speed-sensitive receiver where the field brings them together; it
# needs both. Both lasers are aimed, straight down past the stabiliser:
# scrambled, each beam falls on its own, so no scramble brings both home,
# and the well keeps its size, whose handle sat on the goal when shrunk.
@level(91)
def p5_9(L):
    e1 = L.emitter((380, 90), PI / 2, RED, flux=3, r=6, speed=2)
    e2 = L.emitter((644, 90), PI / 2, RED, flux=3, r=6, speed=7)
    e1.lock(rot=0.8)
    e2.lock(rot=0.8)
    stab(L, (512, 150), (512, 90), 5.0, 3, 1.0, r=180)
    field(L, (512, 380), r=230, force=0.045, core=40,
          lock=dict(param=pl("UI_Force", 0.045, 1, 0.025)))
    L.receiver(where_x(L, e1, RED, 512), RED, r=38, speed=True, margin=0.8)


# Ideas 1 and 2: the emitter's speed sets the turn round the well, and an
# accelerator on the way out gives the speed-sensitive receiver fast light.
@paced_level(92, 1.5)
def p5_10(L):
    e = L.emitter((90, 600), 0.0, BLUE, flux=3, r=6, speed=4)
    e.lock(rot=0.4, param=pl("UI_Force", 4.0, 2, 1.0))
    field(L, beside(L, e, BLUE, 200, 200, 0.55, -1), r=200, force=0.05, core=34, lock=dict(pos=0.15, size=(0.6, 1.4)))
    q, a = on_path(L, e, BLUE, 620)
    L.seg("Moderator", q, a + PI / 2, r=45, speed=2.5).lock(param=pl("UI_Force", 2.5, 3, 0.5))
    L.receiver_on(e, BLUE, 860, r=44, speed=True, margin=0.85)


# Ideas 1 and 3: two beams of one speed; a brake on one and an accelerator on
# the other make the same field bend them far apart. Both lasers are aimed,
# straight through their brakes.
@paced_level(93, 2)
def p5_11(L):
    e1 = L.emitter((90, 230), 0.0, RED, flux=3, r=6, speed=4)
    e1.lock(rot=0.8)
    e2 = L.emitter((90, 540), 0.0, BLUE, flux=3, r=6, speed=4)
    e2.lock(rot=0.7)
    brake(L, (210, 230), (90, 230), 0.75, 1, 0.25)
    brake(L, (210, 540), (90, 540), 1.5, 1, 0.5)
    field(L, (540, 384), r=240, force=0.04, core=36, lock=dict(size=(0.6, 1.4), pos=0.15))
    L.receiver_on(e1, RED, None, r=42)
    L.receiver_on(e2, BLUE, None, r=42)


# Ideas 1 and 3 with a shield: the repelling field turns slow light aside but
# lets the accelerated beam through to the receiver behind it. Both lasers
# are aimed, each straight through its own moderator.
@paced_level(94, 1.5)
def p5_12(L):
    e1 = L.emitter((90, 250), 0.0, RED, flux=3, r=6, speed=5)
    e1.lock(rot=0.4)
    e2 = L.emitter((512, 700), -PI / 2, GREEN, flux=3, r=6, speed=3)
    e2.lock(rot=0.7)
    brake(L, (210, 250), (90, 250), 0.75, 1, 0.25)
    brake(L, (512, 590), (512, 700), 2.5, 3, 0.5)
    field(L, (540, 330), r=170, force=-0.03, lock=dict(size=(0.6, 1.4), pos=0.15))
    L.receiver_on(e1, RED, 600, r=42)
    L.receiver_on(e2, GREEN, 600, r=42)


# Ideas 1 and 2 round one well: each beam needs the speed that swings it
# round the hole to its receiver; the red one counts speed. Both lasers are
# aimed, each straight through its own moderator.
@paced_level(95, 2)
def p5_13(L):
    e1 = L.emitter((90, 250), 0.0, RED, flux=3, r=6, speed=2)
    e2 = L.emitter((934, 518), PI, BLUE, flux=3, r=6, speed=6)
    e1.lock(rot=0.8)
    e2.lock(rot=0.8)
    brake(L, (200, 250), (90, 250), 2.0, 1, 1.0)
    brake(L, (824, 518), (934, 518), 0.75, 1, 0.25)
    field(L, (512, 384), r=250, force=0.05, core=50,
          lock=dict(param=pl("UI_Force", 0.05, 1, 0.02), size=(0.6, 1.4), pos=0.08))
    L.receiver_on(e1, RED, None, r=44, speed=True, margin=0.75)
    L.receiver_on(e2, BLUE, None, r=42)


# Ideas 3 and 1: the S-bend again, but the second field also bends a blue
# beam whose brake has to be set for it.
@paced_level(96, 1.25)
def p5_14(L):
    e = L.emitter((90, 560), 0.0, GREEN, flux=3, r=2, speed=4)
    e.lock(param=pl("UI_Force", 4.0, 2, 1.0))
    field(L, (330, 460), r=170, force=0.05, core=30, lock=dict(size=(0.6, 1.4), pos=0.1))
    q, a = on_path(L, e, GREEN, 420)
    L.seg("Stabilisator", q, a + PI / 2, r=50, speed=3.0).lock(param=pl("UI_Force", 3.0, 1, 1.5))
    c = beside(L, e, GREEN, 470, 170, 0.6, 1)
    e2 = L.emitter((c[0] + 90, 730), -PI / 2, BLUE, flux=3, r=6, speed=6)
    brake(L, (c[0] + 90, 640), (c[0] + 90, 730), 0.5, 1, 0.25)
    field(L, c, r=170, force=0.04, core=30, lock=dict(size=(0.6, 1.4)))
    L.receiver_on(e, GREEN, 1000, r=42, margin=0.7)
    L.receiver(where_x(L, e2, BLUE, 300), BLUE, r=42, margin=0.7)


# Everything: the stabiliser evens a fast and a slow beam, a brake sets the
# blue one apart so the shared field turns it round, and an accelerator
# gives the red one the speed its receiver counts.
@paced_level(97, 1.35)
def p5_15(L):
    e1 = L.emitter((300, 700), -PI / 2, RED, flux=3, r=6, speed=7)
    e2 = L.emitter((560, 700), -PI / 2, BLUE, flux=3, r=6, speed=2)
    e2.lock(rot=0.4)
    stab(L, (430, 600), (430, 700), 4.0, 1, 1.0, r=170)
    brake(L, (560, 510), (560, 600), 0.75, 1, 0.25)
    field(L, (420, 330), r=220, force=0.04, core=36,
          lock=dict(param=pl("UI_Force", 0.04, 1, 0.02), size=(0.6, 1.4), pos=0.1))
    q, a = on_path(L, e1, RED, 640)
    L.seg("Moderator", q, a + PI / 2, r=45, speed=2.0).lock(param=pl("UI_Force", 2.0, 3, 0.5))
    L.receiver_on(e1, RED, None, r=44, speed=True, margin=0.85)
    L.receiver_on(e2, BLUE, None, r=42)
