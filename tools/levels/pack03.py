"""Pack 3: LET THERE BE LIGHT.

Ideas:
1. A lens gathers a wide beam (or two beams) into one bright spot for a
   small, hungry receiver: its strength and its size set where the spot is.
2. A negative lens opens a narrow beam into a fan that must reach several
   receivers at once.
3. A mirror-lens folds and focuses in one part; a convex one spreads; its
   back (reflecting, black or see-through) decides what light from behind does.
"""
from shorthand import *  # noqa: F401,F403

GROW = False


def toward(p, q):
    return math.atan2(q[1] - p[1], q[0] - p[0])


def dist(p, q):
    return math.hypot(q[0] - p[0], q[1] - p[1])


def reflected(lm_angle, a):
    """The direction a ray of direction `a` leaves a flat mirror at `lm_angle`."""
    out = 2 * lm_angle - a
    while out > PI:
        out -= 2 * PI
    while out < -PI:
        out += 2 * PI
    return out


def ray_points(L, e, c, d):
    """Where each traced probe of `e` lies `d` from c (after last passing
    near c), sorted by angle around c: receivers go on real rays."""
    import levelkit
    ps, _ = levelkit.trace(L, [e])
    out = []
    for p in ps:
        pts = p.path
        best = None
        for (x0, y0, _), (x1, y1, _) in zip(pts, pts[1:]):
            if math.hypot(x0 - c[0], y0 - c[1]) < d <= math.hypot(x1 - c[0], y1 - c[1]):
                best = (x1, y1)
        if best:
            out.append(best)
    out.sort(key=lambda q: math.atan2(q[1] - c[1], q[0] - c[0]))
    return out


def best_focus(L, e, c, lo=80, hi=700):
    """The distance from c at which the traced rays of `e` lie closest
    together, and the middle of them there: where a hungry receiver goes."""
    best = None
    for d in range(lo, hi, 6):
        pts = ray_points(L, e, c, d)
        if len(pts) < 3:
            continue
        w = math.hypot(pts[0][0] - pts[-1][0], pts[0][1] - pts[-1][1])
        if best is None or w < best[0]:
            mx = sum(p[0] for p in pts) / len(pts)
            my = sum(p[1] for p in pts) / len(pts)
            best = (w, (round(mx, 1), round(my, 1)))
    return best[1]


def backstop(L, src, rc, gap=60, half=100):
    """A wall behind a focus receiver, square to the light from src: what
    spills past the small receiver stays in the frame."""
    a = toward(src, (rc.u, rc.v))
    c = at((rc.u, rc.v), a, gap)
    return L.wall(at(c, a + PI / 2, half), at(c, a - PI / 2, half))


def ray_row(L, e, c, d, picks, colour, r=34, margin=0.6, mid_margin=None):
    """Receivers on the traced rays of `e`, `d` from c, at fractions `picks`
    (0 and 1 the outermost rays) across the fan; the tracer's few rays
    overrate the outer ones, so the middle may ask for less."""
    pts = ray_points(L, e, c, d)
    n = len(pts)
    out = []
    for f in picks:
        m = mid_margin if (mid_margin and f == 0.5) else margin
        out.append(L.receiver(pts[int(round(f * (n - 1)))], colour, r=r, margin=m))
    return out


def fan_row(L, c, heading, turns, d, colour, r=34, margin=0.6):
    """Receivers `d` from c along heading + each turn."""
    return [L.receiver(at(c, heading + t, d), colour, r=r, margin=margin) for t in turns]


# Idea 1 alone: strength and width of one lens put the spot on the receiver.
@level(55)
def p3_1(L):
    L.emitter((110, 384), 0.0, GREEN, flux=5, r=125)
    ln = L.across("Lens", (360, 384), (110, 384), r=130, ior=0.6)
    ln.lock(pos=0.08, param=pl("UI_IOR", 0.6, 3, 0.18), size=(0.62, 1.08))
    f = focus_dist(130, 0.6, 106)
    L.receiver(at((360, 384), 0.0, f), GREEN, r=13, margin=0.9)
    L.wall((360 + f + 60, 230), (360 + f + 60, 538))


# Idea 2 alone: aim a narrow beam at a negative lens that fans it over three receivers.
@level(56)
def p3_2(L):
    e = L.emitter((512, 700), -PI / 2, BLUE, flux=6, r=60)
    e.lock(rot=0.8)
    ln = L.across("Lens", (512, 560), (512, 700), r=80, ior=-0.6)
    ln.lock(param=pl("UI_IOR", -0.6, 0, 0.4))
    fan_row(L, (512, 560), -PI / 2, (-0.42, 0.0, 0.42), 430, BLUE, r=44)
    L.wall((250, 60), (774, 60))


# Idea 3 alone: a concave mirror-lens folds a wide beam down into a small receiver.
@level(57)
def p3_3(L):
    e = L.emitter((130, 260), 0.0, RED, flux=5, r=90)
    lm = L.lensmirror((800, 260), (130, 260), (520, 640), r=130, ior=0.6, back=2)
    lm.lock(rot=1.0, param=pl("UI_IOR", 0.6, 1, 0.2))
    backstop(L, (800, 260), L.receiver(best_focus(L, e, (800, 260)), RED, r=16, margin=0.85))


# Idea 3 with two emitters: both faces of one mirror-lens fold and focus, so
# two beams share one turn and one strength.
@level(58)
def p3_4(L):
    c = (512, 384)
    for src, col in (((120, 180), RED), ((904, 588), BLUE)):
        L.emitter(src, c, col, flux=5, r=80)
    lm = L.lensmirror(c, (120, 180), (120, 588), r=130, ior=0.6, back=1)
    lm.lock(rot=1.0, param=pl("UI_IOR", 0.6, 1, 0.2))
    for i, col in enumerate((RED, BLUE)):
        L.receiver(best_focus(L, L.parts[i], c), col, r=16, margin=0.85)


# Idea 3 alone, convex: a mirror-lens's turn, strength and width spread one
# beam over a row of receivers.
@level(59)
def p3_5(L):
    c = (512, 630)
    src = (150, 300)
    e = L.emitter(src, c, GREEN, flux=6, r=55)
    lm = L.lensmirror(c, src, (874, 330), r=80, ior=-0.3, back=2)
    lm.lock(rot=1.0, param=pl("UI_IOR", -0.3, 0, 0.2), size=(0.62, 1.08))
    row = ray_row(L, e, c, 440, (0.06, 0.5, 0.94), GREEN, r=34, margin=0.65, mid_margin=0.6)
    backstop(L, c, row[1], gap=110, half=250)


# Ideas 1 and 2: a negative lens opens the beam, a positive lens sets it
# parallel and wide enough for two receivers; only one pair of strengths
# does both. The laser is aimed too: straight down the lenses' axis, which
# the pair of receivers shows, and a scrambled aim no longer fans light
# over both of them.
@fast_level(60, 8.0)
def p3_6(L):
    L.emitter((90, 384), 0.0, GREEN, flux=6, r=22).lock(rot=0.6)
    neg = L.across("Lens", (220, 384), (90, 384), r=40, ior=-0.5)
    neg.lock(param=pl("UI_IOR", -0.5, 3, 0.5))
    pos = L.across("Lens", (540, 384), (90, 384), r=120, ior=0.3)
    # Where it stands sets how wide the fan is when it is set parallel.
    pos.lock(pos=0.1, param=pl("UI_IOR", 0.3, 1, 0.15))
    # The few traced rays undercount these receivers; the targets are 0.75
    # of the light the game delivers to each (1.6 and 1.7), so a finger's
    # slip of the aim keeps them lit.
    for dv, t in ((-68, 1.2), (68, 1.3)):
        L.receiver((900, 384 + dv), GREEN, r=30, target=t)
    L.wall((960, 250), (960, 518))


# Idea 1 with two emitters: one lens gathers a red and a blue beam into a white receiver.
@level(61)
def p3_7(L):
    e1 = L.emitter((100, 250), 0.0, RED, flux=3, r=24)
    L.emitter((100, 518), 0.0, BLUE, flux=3, r=24)
    e1.lock(rot=0.4)
    ln = L.across("Lens", (360, 384), (100, 384), r=190, ior=0.5)
    ln.lock(pos=0.15, param=pl("UI_IOR", 0.5, 2, 0.15))
    f = 134 / math.tan(0.5 * 134 / 190)
    L.receiver((360 + f, 384), WHITE, r=26, margin=0.8)


# Idea 3 with a see-through back: red folds and focuses off the face while
# blue shines through the back onto the same white spot.
@level(62)
def p3_8(L):
    c = (430, 300)
    red_src = (110, 300)
    e1 = L.emitter(red_src, c, RED, flux=5, r=85)
    lm = L.lensmirror(c, red_src, (430, 700), r=120, ior=0.55, back=3)
    lm.lock(rot=1.0, param=pl("UI_IOR", 0.55, 1, 0.25))
    spot = best_focus(L, e1, c)
    blue_src = (spot[0], 60)
    # Blue aims through the back of the mirror-lens at the spot.
    e2 = L.emitter(blue_src, spot, BLUE, flux=2, r=8)
    e2.lock(rot=0.4)
    backstop(L, c, L.receiver(spot, WHITE, r=16, margin=0.72))


# Ideas 1 and 3: a concave mirror-lens gathers a spread emitter's fan into a hungry receiver.
@level(63)
def p3_9(L):
    src = (200, 560)
    c = (720, 300)
    e = L.emitter(src, c, BLUE, flux=7, r=0, spread=0.06)
    lm = L.lensmirror(c, src, (250, 250), r=120, ior=0.55, back=2)
    lm.lock(pos=0.15, rot=0.3, param=pl("UI_IOR", 0.55, 3, 0.15))
    backstop(L, c, L.receiver(best_focus(L, e, c), BLUE, r=24, margin=0.8))


# Idea 2 with two emitters: one negative lens fans a red and a blue beam apart.
@fast_level(64, 8.0)
def p3_10(L):
    L.emitter((100, 330), 0.0, RED, flux=5, r=30).lock(rot=0.7)
    e2 = L.emitter((100, 438), 0.0, BLUE, flux=5, r=30)
    e2.lock(rot=0.7)
    c = (330, 384)
    ln = L.across("Lens", c, (100, 384), r=110, ior=-0.6)
    ln.lock(pos=0.15, param=pl("UI_IOR", -0.6, 0, 0.3))
    # Each beam is turned away from the axis by the lens; a pair of receivers per colour.
    for dv, col, sgn in ((-54, RED, -1), (54, BLUE, 1)):
        base = sgn * 0.6 * 54 / 110
        for t in (-0.11, 0.11):
            a = base + t
            h = dv + math.tan(a) * 560
            L.receiver((c[0] + 560, c[1] + h), col, r=46)
    L.wall((960, 150), (960, 700))


# Ideas 2 and 3: a mirror-lens folds a beam down into a negative lens that
# fans it; the lens must sit on the folded beam.
@level(65)
def p3_11(L):
    src = (120, 200)
    c = (700, 200)
    e = L.emitter(src, c, RED, flux=6, r=50)
    lm = L.lensmirror(c, src, (700, 700), r=80, ior=0.1, back=3)
    lm.lock(rot=1.0)
    lc = (700, 380)
    ln = L.across("Lens", lc, c, r=45, ior=-0.8)
    ln.lock(pos=0.07, param=pl("UI_IOR", -0.8, 0, 0.4))
    ray_row(L, e, lc, 300, (0.08, 0.92), RED, r=32, margin=0.75)
    L.wall((480, 740), (920, 740))


# Ideas 1 and 3: a periscope of a concave and a convex mirror-lens folds a
# wide beam twice; the beam's aim and the first one's turn and strength
# put the spot on a hungry receiver.
@fast_level(66, 10.0)
def p3_12(L):
    e = L.emitter((260, 220), 0.0, BLUE, flux=6, r=60)
    e.lock(rot=0.4)
    a = L.lensmirror((780, 220), (260, 220), (780, 560), r=120, ior=0.16, back=2)
    a.lock(rot=1.0, param=pl("UI_IOR", 0.16, 1, 0.2))
    L.lensmirror((780, 560), (780, 220), (120, 560), r=90, ior=-0.15, back=3)
    backstop(L, (780, 560), L.receiver(best_focus(L, e, (780, 560), hi=650), BLUE, r=28, margin=0.62))


# Ideas 1 and 2 with two emitters: a lens and a negative lens squeeze a red
# and a green beam into two parallel neighbours.
@fast_level(67, 8.0)
def p3_13(L):
    L.emitter((90, 250), 0.0, RED, flux=4, r=24).lock(rot=0.5)
    e2 = L.emitter((90, 518), 0.0, GREEN, flux=4, r=24)
    c1 = (300, 384)
    ln = L.across("Lens", c1, (90, 384), r=180, ior=0.5)
    ln.lock(param=pl("UI_IOR", 0.5, 1, 0.12), size=(0.62, 1.08))
    neg = L.across("Lens", (520, 384), (90, 384), r=80, ior=-0.6)
    neg.lock(pos=0.12, param=pl("UI_IOR", -0.6, 0, 0.25))
    for e, col in ((L.parts[0], RED), (e2, GREEN)):
        L.receiver(ray_points(L, e, (520, 384), 380)[4], col, r=26, margin=0.75)


# All three: a lens and a two-faced mirror-lens together focus a wide red
# beam into a hungry receiver; the mirror-lens's back folds blue up into a
# negative lens that fans it over two receivers.
@level(68)
def p3_14(L):
    c = (520, 400)
    e1 = L.emitter((130, 400), 0.0, RED, flux=5, r=80)
    e1.lock(rot=0.5)
    ln = L.across("Lens", (240, 400), (90, 400), r=100, ior=0.25)
    ln.lock(param=pl("UI_IOR", 0.25, 1, 0.15))
    lm = L.lensmirror(c, (90, 400), (520, 700), r=100, ior=0.6, back=1)
    lm.lock(rot=0.8, param=pl("UI_IOR", 0.6, 0, 0.15))
    e2 = L.emitter((870, 400), PI, BLUE, flux=6, r=60)
    nc = (520, 300)
    neg = L.across("Lens", nc, c, r=45, ior=-0.8)
    neg.lock(param=pl("UI_IOR", -0.8, 0, 0.5))
    backstop(L, c, L.receiver(best_focus(L, e1, c, hi=360), RED, r=16, margin=0.85), half=130)
    ray_row(L, e2, nc, 230, (0.08, 0.92), BLUE, r=34, margin=0.6)
    L.wall((200, 40), (840, 40))
