"""Pack 7: SOLAR LEVELS.

Colour. The pack's ideas:
1. Luminophores repaint every photon that crosses them; which colour a painter
   must have follows from the receiver its light ends in, and where it sits
   matters (after a transparent receiver that wants the old colour).
2. Filters sort light: a filter passes its own colour and white (which it
   turns into its colour) and stops the rest, so a filter on a crossing of
   two beams decides which of them lives. Diffusing painters and filters
   open a beam into a fan that feeds several receivers at once.
3. White receivers count every colour: beams of several colours, from several
   emitters or split by a prism, must meet on one to add up to its rate.
"""
from shorthand import *  # noqa: F401,F403
from levelkit import direction

GROW = False
# No field bends this pack's light: it runs half again the usual pace.
FAST = 9.0


def fast(idx):
    return fast_level(idx, FAST)


def lum(L, p, frm, color, r=40.0, diffuse=0.0, **lock):
    """A luminophore square to the beam that arrives at p from frm."""
    part = L.across("Luminophore", p, frm, r=r, color=color, diffuse=diffuse)
    if lock:
        part.lock(**lock)
    return part


def filt(L, p, frm, color, r=40.0, diffuse=0.0, **lock):
    part = L.across("ColorFilter", p, frm, r=r, color=color, diffuse=diffuse)
    if lock:
        part.lock(**lock)
    return part


def ray(L, a, b, color, flux=3, r=8.0, **lock):
    e = L.emitter(a, b, color, flux=flux, r=r)
    if lock:
        e.lock(**lock)
    return e


def turn(L, p, frm, to, r=48.0, **lock):
    """A black-backed mirror: turned the wrong way round it swallows the
    light instead of sending it somewhere that looks nearly right."""
    m = L.mirror(p, frm, to, r=r, back=2)
    if lock:
        m.lock(**lock)
    return m


COLOUR = "UI_ColorPicker3"


# Idea 1 alone: the red gate takes its share first, then the painter turns the
# beam blue for the far receiver; painted too early, the gate goes dark.
@fast_level(114, 11.0)
def p7_1(L):
    ray(L, (150, 700), (150, 420), RED)
    turn(L, (150, 420), (150, 700), (900, 420), rot=1.0)
    L.receiver((290, 420), RED, r=42, transparent=True)
    lum(L, (460, 420), (150, 420), BLUE, param=COLOUR, pos=0.2)
    turn(L, (650, 420), (150, 420), (650, 240), r=55, rot=1.0)
    turn(L, (650, 240), (650, 420), (330, 240), r=55, rot=1.0)
    L.receiver((330, 240), BLUE, r=52)


# Idea 1 alone: one painter where a red and a blue beam cross serves both; both
# far receivers are green, so it must be green and sit on the crossing.
@fast(115)
def p7_2(L):
    ray(L, (90, 170), (400, 384), RED)
    ray(L, (90, 598), (400, 384), BLUE)
    lum(L, (400, 384), (90, 170), GREEN, r=44, param=COLOUR, pos=0.15)
    turn(L, (710, 598), (90, 170), (930, 598), rot=1.0)
    turn(L, (710, 170), (90, 598), (930, 170), rot=1.0)
    L.receiver((930, 598), GREEN, r=42)
    L.receiver((930, 170), GREEN, r=42)


# Idea 2 alone: a white and a red beam cross at a filter; the red one must
# live, so the filter is red, and the white beam leaves it red as well.
@fast(116)
def p7_3(L):
    ray(L, (300, 720), (512, 430), WHITE, rot=0.5)
    ray(L, (724, 720), (512, 430), RED)
    filt(L, (512, 430), (300, 720), RED, r=44, param=COLOUR)
    a = at((512, 430), direction((300, 720), (512, 430)), 200)
    b = at((512, 430), direction((724, 720), (512, 430)), 200)
    turn(L, a, (512, 430), (a[0] + 180, a[1]), rot=1.0)
    turn(L, b, (512, 430), (b[0] - 180, b[1]), rot=1.0)
    L.receiver((a[0] + 180, a[1]), RED, r=42)
    L.receiver((b[0] - 180, b[1]), RED, r=42)


# Idea 2 alone: a diffusing painter opens a beam into a fan over three
# receivers; too narrow misses the outer two, too wide starves all three.
@fast(117)
def p7_4(L):
    ray(L, (160, 690), (160, 384), RED, rot=0.5)
    turn(L, (160, 384), (160, 690), (380, 384), pos=0.1)
    lum(L, (380, 384), (160, 384), BLUE, r=40, diffuse=0.075, param=pl("UI_Diffuser", 0.075, 1, 0.075), pos=0.12)
    for a in (-0.15, 0.0, 0.15):
        L.receiver(at((380, 384), a, 500), BLUE, r=44)


# Idea 3 alone: a white receiver counts every colour, but needs the red and
# the blue beam together; each alone is too dim.
@fast(118)
def p7_5(L):
    # The suns sit beside the receiver, so no turn of theirs aims straight at it.
    ray(L, (160, 520), (330, 200), RED, rot=0.4)
    ray(L, (864, 520), (694, 200), BLUE, rot=0.4)
    turn(L, (330, 200), (160, 520), (512, 660), rot=1.0)
    turn(L, (694, 200), (864, 520), (512, 660), rot=1.0)
    L.receiver((512, 660), WHITE, r=46, margin=0.7)


# Ideas 2 and 3: two white suns add up on a white receiver, but each first
# crosses a transparent gate of its own colour: one filter's colour follows
# from its red gate, the other filter must stand between sun and gate.
@fast(119)
def p7_6(L):
    w = (512, 190)
    for side, col, lk in ((-1, RED, dict(param=COLOUR)), (1, GREEN, dict(pos=0.08))):
        e = (512 + side * 340, 650)
        d = direction(e, w)
        ray(L, e, w, WHITE, rot=0.5)
        filt(L, at(e, d, 110), e, col, r=36, **lk)
        L.receiver(at(e, d, 290), col, r=38, transparent=True)
    L.receiver(w, WHITE, r=46, margin=0.7)


# Ideas 1 and 2: the painter must turn red into green before the green
# diffusing filter, which opens the beam over three receivers; the filter
# placed before the painter swallows the red beam.
@fast(120)
def p7_7(L):
    e = (130, 660)
    d = -0.62
    ray(L, e, at(e, d, 100), RED, rot=0.5)
    lum(L, at(e, d, 110), e, GREEN, r=40, param=COLOUR)
    fp = at(e, d, 250)
    filt(L, fp, e, GREEN, r=40, diffuse=0.1, param=pl("UI_Diffuser", 0.1, 1, 0.1), pos=0.1)
    for a in (-0.27, 0.0, 0.27):
        L.receiver(at(fp, d + a, 360), GREEN, r=48)


# Ideas 2 and 3: a diffusing painter fans a red beam out blue over two blue
# receivers; the white receiver between them also needs the green beam.
@fast(121)
def p7_8(L):
    ray(L, (90, 300), (330, 300), RED, rot=0.5)
    lum(L, (330, 300), (90, 300), BLUE, r=40, diffuse=0.095, param=pl("UI_Diffuser", 0.095, 1, 0.095), pos=0.12)
    L.receiver(at((330, 300), -0.2, 520), BLUE, r=52)
    L.receiver(at((330, 300), 0.2, 520), BLUE, r=52)
    w = at((330, 300), 0.0, 520)
    ray(L, (600, 720), (600, 560), GREEN, rot=0.5)
    turn(L, (600, 560), (600, 720), w, rot=1.0)
    L.receiver(w, WHITE, r=52, margin=0.62)


# Ideas 1 and 3: the painter sits between a red gate and a green one, so it is
# green; the green light and a blue beam then add up on a white receiver.
@fast_level(122, 11.0)
def p7_9(L):
    ray(L, (150, 520), (150, 250), RED)
    turn(L, (150, 250), (150, 520), (900, 250), rot=1.0)
    L.receiver((280, 250), RED, r=40, transparent=True)
    lum(L, (480, 250), (150, 250), GREEN, param=COLOUR, pos=0.1)
    L.receiver((710, 250), GREEN, r=40, transparent=True)
    turn(L, (840, 250), (150, 250), (512, 560), rot=1.0)
    ray(L, (160, 700), (240, 560), BLUE)
    turn(L, (240, 560), (160, 700), (512, 560), rot=1.0)
    L.receiver((512, 560), WHITE, r=46, margin=0.7)


# Ideas 1 to 3: a prism's red and blue meet on a white receiver, while its
# green ray is painted for the blue receiver beyond it.
@fast(123)
def p7_10(L):
    ray(L, (90, 384), (240, 384), WHITE, rot=0.5)
    pc = (240, 384)
    L.across("Prism", pc, (90, 384), r=44, spread=0.45, separation=65535).lock(pos=0.12)
    goal = (740, 160)
    for a in (-0.45, 0.45):
        turn(L, at(pc, a, 300), pc, goal, r=50, rot=1.0)
    L.receiver(goal, WHITE, r=44, margin=0.7)
    lum(L, (480, 384), pc, BLUE, r=36, param=COLOUR)
    L.receiver((930, 384), BLUE, r=40)


# Ideas 2 and 3: two white suns cross on one diffusing red filter; each fan
# lights a red receiver, and their inner edges meet on the white one between.
@fast(124)
def p7_11(L):
    fp = (512, 470)
    ray(L, (450, 730), fp, WHITE, rot=0.5)
    ray(L, (574, 730), fp, WHITE, rot=0.5)
    filt(L, fp, (450, 730), RED, r=46, diffuse=0.085, param=pl("UI_Diffuser", 0.085, 1, 0.085))
    L.receiver(at(fp, -PI / 2 + 0.333, 300), RED, r=50)
    L.receiver(at(fp, -PI / 2 - 0.333, 300), RED, r=50)
    L.receiver(at(fp, -PI / 2, 300), WHITE, r=50, margin=0.62)


# Ideas 1 to 3: red feeds its gate, turns at a mirror and crosses a diffusing
# painter whose colour the two outer receivers give away; the fan's middle
# and a blue beam add up on the white receiver.
# A little slower than the pack: a slip of the finger on the long bank shot
# must still find the receiver.
@fast_level(125, 7.0)
def p7_12(L):
    ray(L, (90, 640), (400, 640), RED, rot=0.5)
    L.receiver((290, 640), RED, r=40, transparent=True)
    turn(L, (512, 640), (90, 640), (512, 460), rot=1.0)
    dp = (512, 460)
    lum(L, dp, (512, 640), GREEN, r=46, diffuse=0.1, param=COLOUR)
    L.receiver(at(dp, -PI / 2 - 0.18, 220), GREEN, r=40)
    L.receiver(at(dp, -PI / 2 + 0.18, 220), GREEN, r=40)
    w = at(dp, -PI / 2, 270)
    ray(L, (760, 560), (760, w[1]), BLUE)
    turn(L, (760, w[1]), (760, 560), w, rot=1.0)
    L.receiver(w, WHITE, r=42, margin=0.62)


# Everything the pack taught: a prism opens a white sun; its red ray feeds a
# gate and is painted for the far receiver, its blue ray is fanned by a
# diffusing filter, and its green ray meets a second beam on a white receiver.
@fast(126)
def p7_13(L):
    ray(L, (90, 384), (250, 384), WHITE)
    pc = (250, 384)
    L.across("Prism", pc, (90, 384), r=44, spread=0.4, separation=65535).lock(param=pl("UI_IOR", 0.4, 1, 0.4))
    r1 = at(pc, -0.4, 200)
    L.receiver(r1, RED, r=40, transparent=True)
    lum(L, at(pc, -0.4, 360), pc, GREEN, r=36, param=COLOUR)
    L.receiver(at(pc, -0.4, 560), GREEN, r=42)
    fb = at(pc, 0.4, 220)
    filt(L, fb, pc, BLUE, r=38, diffuse=0.085, param=pl("UI_Diffuser", 0.085, 1, 0.085))
    L.receiver(at(fb, 0.4 - 0.14, 300), BLUE, r=42, margin=0.85)
    L.receiver(at(fb, 0.4 + 0.14, 300), BLUE, r=42, margin=0.85)
    g = (860, 384)
    w = (790, 290)
    turn(L, g, pc, w, rot=1.0)
    ray(L, (900, 640), (900, 290), RED, rot=0.5)
    turn(L, (900, 290), (900, 640), w, r=40, rot=1.0)
    L.receiver(w, WHITE, r=44, margin=0.62)
