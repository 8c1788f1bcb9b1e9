"""Pack 4: SUPERMASSIVE BLACK HOLE.

Ideas:
1. An attracting magnet is a gravity well: its pull, place and size decide
   how far a beam bends, and slow light bends further than fast light.
2. Orbits and slingshots: a round absorber at the heart of a well swallows
   light that falls too deep; a beam swings round it just outside.
3. A repelling magnet is a shield: it pushes light away from a black hole
   or splits beams to either side of it.
"""
from shorthand import *  # noqa: F401,F403
from pack03 import ray_points

GROW = False


def well(L, p, r, force, hole=0.0, **lock):
    """A magnet with its locks, and a black hole at its heart if `hole`."""
    return hole_magnet(L, p, r=r, force=force, core=hole, lock=lock or None)


def fl(f, idx, step):
    return pl("UI_Force", f, idx, step)


# Idea 1 alone: place a well and set its pull to bend a beam round a wall.
@level(69)
def p4_1(L):
    e = L.emitter((100, 250), 0.0, RED, flux=3, r=6)
    well(L, (520, 430), 230, 0.035, pos=0.08, param=fl(0.035, 1, 0.035))
    L.wall((780, 150), (780, 300))
    L.receiver_on(e, RED, 840, r=36, margin=0.75)


# Idea 1: one well bends a fast and a slow beam by different amounts.
@paced_level(70, 1.2)
def p4_2(L):
    e1 = L.emitter((100, 250), 0.0, BLUE, flux=3, r=6, speed=7.0)
    e2 = L.emitter((100, 310), 0.0, GREEN, flux=3, r=6, speed=4.0)
    # Aimed level with the blue beam, as the two lasers' bodies show;
    # scrambled far off, the slow beam no longer falls onto either goal.
    e2.lock(rot=0.7)
    well(L, (500, 470), 250, 0.12, size=(0.62, 1.3), param=fl(0.12, 1, 0.1))
    rb = L.receiver_on(e1, BLUE, 810, r=50, margin=0.4)
    L.receiver_on(e2, GREEN, 720, r=24, margin=0.4)
    # What spills past the fast beam's receiver stays in the frame.
    L.wall((rb.u + 80, rb.v - 110), (rb.u + 80, rb.v + 110))


# Idea 2 alone: a slingshot round a black hole, aimed by the emitter.
@level(71)
def p4_3(L):
    e = L.emitter((100, 560), -0.05, GREEN, flux=3, r=6)
    e.lock(rot=0.4)
    well(L, (540, 420), 220, 0.2, hole=40, size=(0.62, 1.3), param=fl(0.2, 3, 0.066))
    L.receiver_on(e, GREEN, 800, r=32, margin=0.75)


# Idea 2: two beams orbit one black hole in opposite senses.
@level(72)
def p4_4(L):
    e1 = L.emitter((384, 720), -PI / 2, RED, flux=3, r=6)
    e2 = L.emitter((640, 48), PI / 2, BLUE, flux=3, r=6)
    e1.lock(rot=0.4)
    well(L, (512, 384), 230, 0.14, hole=44, pos=0.1, param=fl(0.14, 1, 0.1))
    L.receiver_on(e1, RED, 780, r=42)
    L.receiver_on(e2, BLUE, 780, r=42)


# Idea 3 alone: a beam aimed at a black hole, pushed round it by a shield.
@level(73)
def p4_5(L):
    e = L.emitter((100, 384), 0.0, BLUE, flux=3, r=6)
    e.lock(rot=0.7)
    L.hole((600, 384), r=60)
    well(L, (560, 440), 200, -0.05, pos=0.1, param=fl(-0.05, 0, 0.04))
    L.receiver_on(e, BLUE, 640, r=42)


# Idea 3: one shield splits a red and a blue beam to either side of a hole.
@level(74)
def p4_6(L):
    e1 = L.emitter((100, 350), 0.0, RED, flux=3, r=6)
    e2 = L.emitter((100, 418), 0.0, BLUE, flux=3, r=6)
    L.hole((720, 384), r=50)
    well(L, (450, 384), 180, -0.05, size=(0.62, 1.3), pos=0.1, param=fl(-0.05, 0, 0.04))
    L.receiver_on(e1, RED, 570, r=42)
    L.receiver_on(e2, BLUE, 570, r=42)


# Idea 1 with pack 3's lens: a lens gathers a wide beam, a well bends the
# bright ray into a hungry receiver.
@level(75)
def p4_7(L):
    e = L.emitter((100, 230), 0.0, RED, flux=5, r=60)
    ln = L.across("Lens", (250, 230), (100, 230), r=80, ior=0.25)
    ln.lock(param=pl("UI_IOR", 0.25, 1, 0.15))
    well(L, (600, 400), 220, 0.14, pos=0.15, param=fl(0.14, 2, 0.07))
    L.receiver_on(e, RED, 830, r=22, margin=0.85)


# Ideas 1 and 3: an S-curve, pulled by a well and pushed by a shield.
@level(76)
def p4_8(L):
    e = L.emitter((100, 300), 0.0, GREEN, flux=3, r=6)
    e.lock(rot=0.3)
    well(L, (330, 420), 180, 0.1, param=fl(0.1, 1, 0.1))
    well(L, (600, 560), 180, -0.08, hole=36, pos=0.08, param=fl(-0.08, 0, 0.08))
    L.receiver_on(e, GREEN, 690, r=34, margin=0.85)


# Ideas 1 and 2: a slow beam and a fast one fall past the same black hole.
@paced_level(77, 1.25)
def p4_9(L):
    e1 = L.emitter((330, 720), -PI / 2, RED, flux=3, r=6, speed=4.0)
    e2 = L.emitter((694, 720), -PI / 2, BLUE, flux=3, r=6, speed=7.0)
    e2.lock(rot=0.7)
    well(L, (512, 360), 240, 0.12, hole=46, size=(0.62, 1.3), param=fl(0.12, 1, 0.09))
    L.receiver_on(e1, RED, 900, r=42)
    L.receiver_on(e2, BLUE, 870, r=36)


# Idea 3 with pack 3's convex mirror-lens: the mirror-lens opens a beam into
# a fan, and a shield round a black hole parts the fan onto two receivers.
@level(78)
def p4_10(L):
    src = (250, 190)
    c = (512, 690)
    e = L.emitter(src, c, BLUE, flux=6, r=30)
    lm = L.lensmirror(c, src, (774, 190), r=60, ior=-0.25, back=2)
    lm.lock(rot=1.0, param=pl("UI_IOR", -0.25, 0, 0.2))
    out = math.atan2(190 - 690, 774 - 512)
    hc = at(c, out, 300)
    well(L, hc, 150, -0.06, hole=40, param=fl(-0.06, 0, 0.05))
    pts = ray_points(L, e, c, 470)
    for f in (0.1, 0.9):
        L.receiver(pts[int(round(f * (len(pts) - 1)))], BLUE, r=48)


# Ideas 1 and 2 with a mirror-lens: folded onto its path, the beam slingshots
# round a hole; the pull may only weaken from its solved value, as a
# stronger well would still swing the captured beam home.
@level(79)
def p4_11(L):
    src = (120, 640)
    c = (260, 300)
    e = L.emitter(src, c, RED, flux=4, r=30)
    lm = L.lensmirror(c, src, (700, 300), r=60, ior=0.15, back=2)
    lm.lock(rot=1.0)
    well(L, (620, 430), 210, 0.18, hole=40, size=(0.62, 1.3), param=fl(0.18, 3, 0.06))
    L.receiver_on(e, RED, 1100, r=44, margin=0.6)


# Ideas 1 and 2: a binary black hole; the beam weaves between two wells.
# The laser is aimed too, across the gap between them that the picture
# shows; scrambled wide, the beam falls into a hole instead.
@paced_level(80, 1.2)
def p4_12(L):
    e = L.emitter((80, 384), 0.0, BLUE, flux=3, r=6)
    e.lock(rot=0.7)
    well(L, (330, 270), 170, 0.05, hole=30, size=(0.62, 1.1), param=fl(0.05, 1, 0.04))
    well(L, (640, 330), 170, 0.06, hole=30, param=fl(0.06, 2, 0.03))
    L.receiver_on(e, BLUE, 860, r=34, margin=0.5)


# Ideas 1 and 3 with two emitters: a well draws a red and a slow green beam
# in; a shield keeps them both off its black hole. The green laser is aimed
# level with the red one, so a scramble cannot swing it onto its goal.
@paced_level(81, 1.5)
def p4_13(L):
    e1 = L.emitter((100, 200), 0.0, RED, flux=3, r=6)
    e2 = L.emitter((100, 568), 0.0, GREEN, flux=3, r=6, speed=4.0)
    e2.lock(rot=0.7)
    well(L, (540, 384), 260, 0.1, pos=0.09, param=fl(0.1, 2, 0.05))
    well(L, (540, 384), 140, -0.1, hole=32, param=fl(-0.1, 0, 0.08))
    L.receiver_on(e1, RED, 960, r=42, margin=0.7)
    L.receiver_on(e2, GREEN, 760, r=42, margin=0.7)


# All three: a lens gathers a wide beam into a bright ray aimed at a black
# hole; a shield turns it off the hole and a well beyond bends it home.
@paced_level(82, 1.5)
def p4_14(L):
    e = L.emitter((100, 300), 0.0, GREEN, flux=5, r=50, speed=5.0)
    e.lock(rot=0.4)
    ln = L.across("Lens", (240, 300), (100, 300), r=70, ior=0.4)
    ln.lock(param=pl("UI_IOR", 0.4, 1, 0.2))
    well(L, (500, 235), 150, -0.05, hole=36, param=fl(-0.05, 0, 0.04))
    well(L, (760, 480), 190, 0.1, pos=0.1)
    L.receiver_on(e, GREEN, 860, r=30, margin=0.92)
