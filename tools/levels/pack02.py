"""Pack 2: THE BIG BANG.

Ideas:
- Fans: a spreading emitter opens its light over several receivers; its
  spread must cover them all without thinning the light below their need.
- Prisms: white light opens into red, green and blue, and each colour needs
  its own way on (a sharp prism's spread sets the angles; a soft prism
  smears each colour into a fan of its own).
- White receivers take every colour: they sum beams of different colours,
  and some need all three colours of a prism back together.
The last levels combine them with the mirrors of pack 1.
"""
from levelkit import trace_point
from shorthand import *  # noqa: F401,F403

GROW = False


def ray_at(L, src, ang, cin, cout, length):
    """Where a thin ray from src at angle ang, of colour cin, is `length`
    units after it took colour cout, through the parts placed so far."""
    e = L.emitter(src, ang, cin, flux=1, r=0.0)
    try:
        return trace_point(L, e, cout, length)
    finally:
        L.parts.remove(e)


def spread_lock(s, idx=1):
    return pl("UI_Diffuser", s, idx, s / idx)


def ior_lock(s, idx=1):
    return pl("UI_IOR", s, idx, s / idx)


# A fan: the emitter's aim and spread must cover three receivers; the
# middle one shows the aim, the outer ones the spread.
@level(38)
def p2_1(L):
    bang(L, (884, 384), PI, 0.07).lock(rot=0.9)
    fan(L, (884, 384), PI, 0.15, [RED, RED, RED], dist=620, rr=46, margin=0.7)


# The fan bounces off a mirror before it opens over its receivers.
@level(39)
def p2_2(L):
    src = (150, 600)
    bang(L, src, 0.0, 0.045)
    L.mirror((540, 600), src, (540, 200), r=105).lock(rot=0.9)
    pts = [ray_at(L, src, a, RED, RED, 840) for a in (-0.12, 0.0, 0.12)]
    for p in pts:
        L.receiver(p, RED, r=50, margin=0.55)


# A prism opens a white laser into its three colours.
@level(40)
def p2_3(L):
    src = (170, 660)
    h = -0.6
    # The green receiver shows where the laser must aim.
    L.emitter(src, h, WHITE, flux=3, r=8).lock(rot=0.3)
    split(L, at(src, h, 130), src, spread=0.3, lock=dict(param=ior_lock(0.3)))
    for c in (RED, GREEN, BLUE):
        L.receiver(ray_at(L, src, h, WHITE, c, 560), c, r=44)


# Each colour of the prism needs its own mirror to reach its receiver.
@fast_level(41, 8.0)
def p2_4(L):
    src = (130, 384)
    L.emitter(src, 0.0, WHITE, flux=3, r=8).lock(rot=0.3)
    split(L, (260, 384), src, spread=0.35, lock=dict(param=ior_lock(0.35)))
    pr = (260, 384)
    mr = at(pr, -0.35, 320)
    mb = at(pr, 0.35, 320)
    L.mirror(mr, pr, (330, 150), r=55).lock(rot=0.9)
    L.mirror(mb, pr, (330, 618), r=55).lock(rot=0.9)
    L.receiver((330, 150), RED, r=44)
    L.receiver((330, 618), BLUE, r=44)
    L.receiver(at(pr, 0.0, 620), GREEN, r=44)


# A white receiver sums a red and a blue laser: neither alone lights it.
@level(42)
def p2_5(L):
    path(L, [("E", 180, 660), ("M", 420, 660, ROT), ("R", 512, 240, o(color=WHITE, r=50))], mr=55)
    L.parts.pop()
    path(L, [("E", 844, 660, o(color=BLUE)), ("M", 604, 660, ROT), ("R", 512, 240)], mr=55)
    L.parts.pop()
    L.receiver((512, 240), WHITE, r=50)


# All three colours back together: two mirrors bring red and blue back to
# the green on a white receiver that needs them all.
@level(43)
def p2_6(L):
    src = (894, 384)
    L.emitter(src, PI, WHITE, flux=3, r=8)
    pr = (794, 384)
    split(L, pr, src, spread=0.5)
    goal = (330, 384)
    mr = at(pr, PI - 0.5, 260)
    mb = at(pr, PI + 0.5, 260)
    L.mirror(mr, pr, goal, r=55).lock(rot=0.9)
    L.mirror(mb, pr, goal, r=55).lock(rot=0.9)
    L.receiver(goal, WHITE, r=50, margin=0.8)


# Two fans, red and blue, meet on a column of white receivers that each
# need both.
@level(44)
def p2_7(L):
    bang(L, (190, 384), 0.0, 0.1, RED, lock_idx=3).lock(rot=0.9)
    bang(L, (834, 384), PI, 0.1, BLUE, lock_idx=3).lock(rot=0.9)
    for v in (284, 384, 484):
        L.receiver((512, v), WHITE, r=50, margin=0.85)


# A soft prism smears each colour into a fan: the receivers between the
# colours' edges get light only from a soft enough prism.
@level(45)
def p2_8(L):
    src = (130, 384)
    L.emitter(src, 0.0, WHITE, flux=4, r=8).lock(rot=0.5)
    pr = (250, 384)
    split(L, pr, src, spread=0.5, sep=2.68, lock=dict(param=ior_lock(0.5, 2), pos=0.12))
    # Side by side, the receivers take the whole smear: nothing escapes.
    for a, c in ((-0.5, RED), (-0.25, RED), (0.0, GREEN), (0.25, BLUE), (0.5, BLUE)):
        L.receiver(at(pr, a, 400), c, r=50, margin=0.75 if abs(a) < 0.4 and c != GREEN else 0.6)


# One prism straightens two lasers: red bends one way, blue the other, and
# where they cross it must stand so both reach the white receiver.
@level(46)
def p2_9(L):
    pr = (470, 384)
    L.emitter(at(pr, PI + 0.35, 360), 0.35, RED, flux=2, r=8)
    L.emitter(at(pr, PI - 0.35, 360), -0.35, BLUE, flux=2, r=8)
    split(L, pr, (0, 384), spread=0.35, r=50, lock=dict(param=ior_lock(0.35), pos=0.12))
    L.receiver((880, 384), WHITE, r=48)


# A white fan through a prism: the colours' fans overlap into white in the
# middle, two colours beside it and pure red and blue at the edges.
@level(47)
def p2_10(L):
    src = (820, 610)
    h = math.atan2(-1.0, -1.4)
    bang(L, src, h, 0.095, WHITE, flux=7).lock(rot=1.0)
    pr = at(src, h, 60)
    split(L, pr, src, spread=0.15, r=60, lock=dict(param=pl("UI_IOR", 0.15, 3, 0.05)))
    # Five bands: red, red and green, all three, green and blue, blue.
    for a, c, r in ((-0.375, RED, 34), (-0.225, WHITE, 34), (0.0, WHITE, 68), (0.225, WHITE, 34),
                    (0.375, BLUE, 34)):
        L.receiver(at(pr, h + a, 470), c, r=r, margin=0.7 if c == WHITE else 0.8)


# A red fan bounces off a see-through mirror whose back lets a blue laser
# into the middle receiver; white, it needs both.
@level(48)
def p2_11(L):
    src = (874, 280)
    bang(L, src, PI, 0.05, RED)
    m = L.mirror((420, 280), src, (420, 650), r=125, back=3)
    m.lock(rot=1.0)
    pts = [ray_at(L, src, PI + a, RED, RED, 830) for a in (-0.13, 0.0, 0.13)]
    L.emitter((420, 110), (420, 280), BLUE, flux=2, r=8).lock(rot=0.5)
    for i, p in enumerate(pts):
        L.receiver(p, WHITE if i == 1 else RED, r=52, margin=0.6)


# Two white lasers share one prism: each splits, and the red of one and the
# blue of the other leave along the same line into a white receiver; both
# lasers must be aimed back at the prism.
# Its light runs fast: the receivers are far from the lasers.
@fast_level(51, 8.0)
def p2_14(L):
    pr = (400, 384)
    L.emitter(at(pr, PI + 0.35, 260), 0.35, WHITE, flux=2, r=8).lock(rot=0.4)
    L.emitter(at(pr, PI - 0.35, 260), -0.35, WHITE, flux=2, r=8).lock(rot=0.4)
    split(L, pr, (0, 384), spread=0.35, r=50, lock=dict(param=ior_lock(0.35)))
    for a, c in ((-0.7, RED), (-0.35, GREEN), (0.0, WHITE), (0.35, GREEN), (0.7, BLUE)):
        L.receiver(at(pr, a, 480), c, r=44)


# The soft prism's smeared colours gathered again: its spread sends the red
# and blue fans onto two mirrors that bring them back to the green on a
# white receiver.
@level(49)
def p2_12(L):
    src = (170, 660)
    h = -0.55
    L.emitter(src, h, WHITE, flux=4, r=8).lock(rot=0.5)
    pr = at(src, h, 90)
    split(L, pr, src, spread=0.45, sep=6.67, lock=dict(param=pl("UI_IOR", 0.45, 0, 0.2)))
    goal = at(pr, h, 600)
    for a in (-0.42, 0.42):
        m = at(pr, h + a, 330)
        L.mirror(m, pr, goal, r=95).lock(rot=0.9)
    L.receiver(goal, WHITE, r=65, margin=0.75)


# Two fans on one two-sided mirror: the red fan turns up off its front,
# the blue fan down off its back.
@level(50)
def p2_13(L):
    # No spread of the lock is near double the solved one: the pair of
    # receivers would still take most of a fan twice as wide.
    bang(L, (150, 420), 0.0, 0.035, RED, lock=False).lock(param=pl("UI_Diffuser", 0.035, 0, 0.1))
    bang(L, (900, 420), PI, 0.035, BLUE, lock=False).lock(param=pl("UI_Diffuser", 0.035, 0, 0.1))
    L.mirror((610, 420), (150, 420), (610, 100), r=90).lock(rot=1.0)
    ups = [ray_at(L, (150, 420), a, RED, RED, 700) for a in (-0.08, 0.08)]
    downs = [ray_at(L, (900, 420), PI + a, BLUE, BLUE, 560) for a in (-0.08, 0.08)]
    for p in ups:
        L.receiver(p, RED, r=50, margin=0.72)
    for p in downs:
        L.receiver(p, BLUE, r=46, margin=0.72)


# The prism's colours fall on one sized mirror: it must turn red and green
# up to their receivers and end before the blue, which goes on below it.
@level(52)
def p2_15(L):
    src = (130, 560)
    L.emitter(src, 0.0, WHITE, flux=3, r=6).lock(rot=0.5)
    pr = (230, 560)
    split(L, pr, src, spread=0.3, lock=dict(param=ior_lock(0.3)))
    # Green meets the mirror 98 units below its centre, blue 22 beyond its
    # end: a fifth smaller loses the green, a fifth larger takes the blue.
    u = (math.cos(-PI / 4), math.sin(-PI / 4))
    g = (360, 560)
    L.mirror_a((g[0] + 98 * u[0], g[1] + 98 * u[1]), -PI / 4, r=120).lock(size=(0.5, 1.5), rot=0.5)
    for c in (RED, GREEN):
        L.receiver(ray_at(L, src, 0.0, WHITE, c, 470), c, r=46)
    L.receiver(at(pr, 0.3, 390), BLUE, r=44)


# Two suns share a prism again; now their greens must be turned back in to
# join the red and blue that the white receiver already gets.
@fast_level(53, 8.0)
def p2_16(L):
    pr = (330, 384)
    L.emitter(at(pr, PI + 0.35, 200), 0.35, WHITE, flux=2, r=8).lock(rot=0.4)
    L.emitter(at(pr, PI - 0.35, 200), -0.35, WHITE, flux=2, r=8).lock(rot=0.4)
    split(L, pr, (0, 384), spread=0.35, r=50)
    goal = at(pr, 0.0, 560)
    for a in (-0.35, 0.35):
        L.mirror(at(pr, a, 300), pr, goal, r=60).lock(rot=0.9)
    L.receiver(goal, WHITE, r=50, margin=0.85)
    L.receiver(at(pr, -0.7, 420), RED, r=44)
    L.receiver(at(pr, 0.7, 420), BLUE, r=44)


# Everything: a white fan through a soft prism, its smear turned by a
# see-through mirror onto a band of receivers; the white one in the middle
# also needs the blue laser, aimed through the mirror's back.
@level(54)
def p2_17(L):
    src = (130, 560)
    L.emitter(src, 0.0, WHITE, flux=6, r=0.0, spread=0.012)
    pr = (230, 560)
    m = (340, 560)
    L.mirror(m, src, (340, 100), r=105, back=3).lock(rot=1.0, pos=0.08)
    # Where the smear's red edge, middle and blue edge land, traced before
    # the prism is in place.
    spots = [ray_at(L, pr, a, RED, RED, 110 + 300) for a in (-0.24, 0.0, 0.24)]
    # The prism's button only narrows the smear: a wider one would throw its
    # red past the mirror straight onto the red receiver.
    split(L, pr, src, spread=0.3, sep=6.67, r=40, lock=dict(param=ior_lock(0.3, 3)))
    L.parts.insert(1, L.parts.pop())  # the prism before the mirror, as the light meets them
    L.emitter((340, 720), (340, 560), BLUE, flux=3, r=8).lock(rot=0.4)
    for p, c in zip(spots, (RED, WHITE, BLUE)):
        L.receiver(p, c, r=50, margin=0.75 if c == WHITE else 0.8)
