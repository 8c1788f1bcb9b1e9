"""The 160 levels, pack by pack. Coordinates are design units (1024 x 768)."""
import math

from levelkit import BLUE, GREEN, PI, RED, WHITE

LEVELS = {}


def level(idx):
    def reg(fn):
        LEVELS[idx] = fn
        return fn
    return reg


# ------------------------------------------------------------ pack 0: TUTORIAL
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
    m.lock(rot=1.0)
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
    mr.lock(rot=1.0)
    mb.lock(rot=1.0)
    L.receiver((560, 70), RED, r=36)
    L.receiver((560, 698), BLUE, r=36)
    L.receiver_on(e, GREEN, 560, r=36)


# ------------------------------------------------------------ shorthand
from levelkit import flip, flipv, path, pl  # noqa: E402

ROT = {"lock": {"rot": 1.0}}
HALF = {"lock": {"rot": 0.5}}
POS = {"lock": {"pos": 0.2}}
RP = {"lock": {"rot": 1.0, "pos": 0.15}}


def o(**kw):
    """Node options: o(rot=1, pos=0.15, back=3, r=60) -> lock and values."""
    lock = {k: kw.pop(k) for k in ("rot", "pos", "size", "param") if k in kw}
    if lock:
        kw["lock"] = lock
    return kw


# ------------------------------------------------------------ pack 1: LASER LOVER
# Red lasers and mirrors: turning, then moving, then several mirrors at once,
# absorbers in the way and mirrors with a see-through back.
@level(18)
def p1_1(L):
    path(L, [("E", 512, 690), ("M", 512, 200, ROT), ("R", 130, 200)])


@level(19)
def p1_2(L):
    path(L, [("E", 130, 130), ("M", 360, 640, ROT), ("M", 664, 130), ("R", 894, 640)], mr=55)


@level(20)
def p1_3(L):
    path(L, [("E", 150, 600, o(rot=0.3)), ("M", 512, 120, ROT), ("R", 874, 600)], mr=55)


@level(21)
def p1_4(L):
    left = [("E", 140, 690), ("M", 140, 160, ROT), ("R", 440, 160)]
    path(L, left)
    path(L, flip(left))


@level(22)
def p1_5(L):
    path(L, [("E", 110, 384), ("M", 700, 384, POS), ("R", 700, 90)], mr=50)


@level(23)
def p1_6(L):
    path(L, [("E", 200, 650), ("M", 200, 140), ("M", 824, 140, POS), ("M", 824, 650, ROT), ("R", 512, 650)],
         mr=55)


@level(24)
def p1_7(L):
    L.hole((512, 384), r=70)
    path(L, [("E", 110, 384), ("M", 512, 90, ROT), ("M", 914, 384, POS), ("R", 512, 680)], mr=55)


@level(25)
def p1_8(L):
    m = L.mirror_a((512, 384), 3 * PI / 4, r=80, back=3)
    m.lock(rot=1.0, param="UI_OnewayBlackBack")
    path(L, [("E", 512, 60), ("M", 512, 384), ("R", 100, 384)])
    L.parts.pop(-2)  # the path's own mirror: the locked one above does the work
    path(L, [("E", 300, 700), ("R", 700, 90)])


@level(26)
def p1_9(L):
    path(L, [("E", 100, 120), ("M", 360, 640, POS), ("M", 620, 120), ("M", 880, 640, ROT), ("R", 880, 130)],
         mr=55)


@level(27)
def p1_10(L):
    a = [("E", 120, 130), ("M", 380, 130, ROT), ("M", 380, 640), ("R", 120, 640)]
    path(L, a, mr=55)
    path(L, flip(a), color=BLUE, mr=55)
    L.wall((512, 150), (512, 618))


@level(28)
def p1_11(L):
    path(L, [("E", 512, 700), ("M", 200, 384, POS), ("M", 512, 80), ("M", 824, 384, ROT),
             ("R", 512, 384)],
         mr=55)


@level(29)
def p1_12(L):
    L.hole((512, 90), r=45)
    L.hole((512, 678), r=45)
    # Turned most of a half turn, the wide bank still finds the receiver.
    path(L, [("E", 100, 384), ("M", 380, 384, {"lock": {"rot": 0.7}}), ("M", 640, 120, POS), ("M", 900, 384),
             ("R", 640, 650)], mr=55)


@level(30)
def p1_13(L):
    m = L.mirror_a((512, 384), 3 * PI / 4 + 0.0, r=90, back=3)
    m.lock(param="UI_OnewayBlackBack")
    path(L, [("E", 512, 60, ROT), ("M", 512, 384), ("R", 100, 384)])
    L.parts.pop(-2)
    path(L, [("E", 280, 720), ("M", 720, 60, ROT), ("R", 930, 380)], mr=55)


@level(31)
def p1_14(L):
    a = [("E", 100, 700), ("M", 100, 300, ROT), ("M", 400, 80, POS), ("R", 460, 400)]
    path(L, a, mr=55)
    path(L, flip(a), mr=55)


@level(32)
def p1_15(L):
    path(L, [("E", 140, 140), ("M", 880, 140), ("M", 880, 640, POS), ("M", 140, 640), ("M", 140, 384, ROT),
             ("R", 760, 384)], mr=55)
    L.wall((400, 260), (620, 260))
    L.wall((400, 520), (620, 520))


@level(33)
def p1_16(L):
    L.hole((512, 384), r=80)
    a = [("E", 100, 120), ("M", 300, 600, ROT), ("M", 724, 600, POS), ("R", 924, 120)]
    path(L, a, mr=55)
    path(L, flipv(a), color=BLUE, mr=55)


@level(34)
def p1_17(L):
    path(L, [("E", 512, 60), ("M", 512, 384, POS), ("M", 140, 384), ("M", 140, 700), ("M", 884, 700, ROT),
             ("M", 884, 384), ("R", 700, 384)], mr=55)


@level(35)
def p1_18(L):
    L.wall((300, 300), (300, 468))
    L.wall((724, 300), (724, 468))
    a = [("E", 100, 384), ("M", 200, 120, ROT), ("M", 512, 384, RP), ("R", 824, 120)]
    path(L, a, mr=55)
    path(L, [("E", 924, 384), ("M", 824, 648, ROT), ("R", 200, 648)], color=BLUE, mr=55)


@level(36)
def p1_19(L):
    L.hole((512, 384), r=60)
    path(L, [("E", 112, 100), ("M", 112, 668, ROT), ("M", 612, 668, POS), ("R", 612, 200)], color=RED, mr=55)
    path(L, [("E", 912, 668), ("M", 912, 100, ROT), ("M", 412, 100, POS), ("R", 412, 568)], color=BLUE, mr=55)


@level(37)
def p1_20(L):
    L.hole((350, 384), r=45)
    L.hole((674, 384), r=45)
    path(L, [("E", 100, 700), ("M", 100, 100, POS), ("M", 512, 250, POS), ("M", 924, 100),
             ("M", 924, 668, ROT), ("R", 512, 560)], mr=60, rr=45)


# ------------------------------------------------------------ pack 2: THE BIG BANG
# Light that bursts into fans: the spread of an emitter, diffusing
# luminophores, and the colours that filters and luminophores give a fan.
def fan_targets(src, heading, half, n, dist):
    """n points on an arc `dist` from src, evenly within +/- half radians."""
    pts = []
    for i in range(n):
        t = 0.0 if n == 1 else (i / (n - 1) - 0.5) * 2 * half
        a = heading + t
        pts.append((round(src[0] + math.cos(a) * dist, 1), round(src[1] + math.sin(a) * dist, 1), a))
    return pts


def fan(L, src, heading, half, colours, dist=620, filters=None, flocks=(), rr=42, fr=36, fd=95, margin=0.7):
    """Receivers on a fan from src; with filters, a colour filter square to
    the ray just in front of each receiver (those in flocks colour-locked)."""
    pts = fan_targets(src, heading, half, len(colours), dist)
    for i, ((u, v, a), c) in enumerate(zip(pts, colours)):
        if filters:
            fu, fv = u - math.cos(a) * fd, v - math.sin(a) * fd
            f = L.seg("ColorFilter", (fu, fv), a + PI / 2, r=fr, color=filters[i], diffuse=0.0)
            if i in flocks:
                f.lock(param="UI_ColorPicker3")
        L.receiver((u, v), c, r=rr, margin=margin)
    return pts


def bang(L, src, heading, spread, color=RED, flux=7, speed=6.0, lock_idx=1, lock=True):
    e = L.emitter(src, heading, color, flux=flux, speed=speed, r=0.0, spread=spread)
    if lock:
        e.lock(param=pl("UI_Diffuser", spread, lock_idx, spread / lock_idx))
    return e


@level(38)
def p2_1(L):
    bang(L, (130, 384), 0.0, 0.05)
    fan(L, (130, 384), 0.0, 0.13, [RED, RED, RED])


@level(39)
def p2_2(L):
    bang(L, (130, 384), 0.0, 0.05, WHITE)
    fan(L, (130, 384), 0.0, 0.13, [RED, GREEN, BLUE], filters=[RED, GREEN, BLUE])


@level(40)
def p2_3(L):
    L.emitter((130, 384), 0.0, WHITE, flux=7, r=0.0, spread=0.05)
    fan(L, (130, 384), 0.0, 0.13, [BLUE, RED, GREEN], filters=[BLUE, RED, GREEN], flocks=(0, 2))


@level(41)
def p2_4(L):
    path(L, [("E", 120, 660), ("Lu", 120, 400, o(color=GREEN, param="UI_ColorPicker3")), ("M", 120, 130, ROT),
             ("R", 900, 130)], mr=55)
    path(L, [("E", 904, 660), ("Lu", 904, 400, o(color=BLUE, param="UI_ColorPicker3")), ("R", 904, 300)])


@level(42)
def p2_5(L):
    bang(L, (512, 700), -PI / 2, 0.07, WHITE)
    fan(L, (512, 700), -PI / 2, 0.2, [RED, GREEN, GREEN, RED], dist=560, filters=[RED, GREEN, GREEN, RED],
        flocks=(1,))


@level(43)
def p2_6(L):
    e = L.emitter((512, 700), -PI / 2, WHITE, flux=6, r=70)
    e.lock(param="UI_ColorPicker4")
    L.seg("ColorFilter", (467, 420), 0.0, r=44, color=RED, diffuse=0.0)
    L.seg("ColorFilter", (557, 420), 0.0, r=44, color=BLUE, diffuse=0.0)
    L.hole((512, 250), r=32)
    L.receiver((440, 140), RED, r=44)
    L.receiver((584, 140), BLUE, r=44)


@level(44)
def p2_7(L):
    path(L, [("E", 120, 384), ("Lu", 420, 384, o(color=BLUE, diffuse=0.075, r=40,
                                                   param=pl("UI_Diffuser", 0.075, 1, 0.075)))],
         flux=6)
    for u, v, a in fan_targets((420, 384), 0.0, 0.22, 3, 460):
        L.receiver((u, v), BLUE, r=42)


@level(45)
def p2_8(L):
    bang(L, (110, 384), 0.0, 0.15, RED)
    bang(L, (914, 384), PI, 0.15, BLUE, lock=False).lock(param="UI_ColorPicker3")
    for v, c in ((200, BLUE), (384, RED), (568, BLUE)):
        L.receiver((512, v), c, r=42, transparent=True)


@level(46)
def p2_9(L):
    path(L, [("E", 110, 130), ("Lu", 330, 130, o(color=GREEN, param="UI_ColorPicker3")), ("M", 560, 130, ROT),
             ("Lu", 560, 400, o(color=BLUE, param="UI_ColorPicker3")), ("M", 560, 660),
             ("R", 900, 660)], mr=55)


@level(47)
def p2_10(L):
    bang(L, (120, 384), 0.0, 0.08, WHITE)
    fan(L, (120, 384), 0.0, 0.26, [RED, GREEN, BLUE, GREEN, RED], dist=640,
        filters=[RED, GREEN, BLUE, GREEN, RED], flocks=(1, 3), rr=40, margin=0.5)


@level(48)
def p2_11(L):
    path(L, [("E", 512, 700), ("M", 512, 420),
             ("Lu", 400, 420, o(color=GREEN, diffuse=0.1, pos=0.2, param=pl("UI_Diffuser", 0.1, 2, 0.05)))],
         flux=6)
    for u, v, a in fan_targets((400, 420), PI, 0.28, 3, 290):
        L.receiver((u, v), GREEN, r=36)


@level(49)
def p2_12(L):
    bang(L, (300, 80), PI / 2, 0.065, RED)
    bang(L, (724, 80), PI / 2, 0.065, GREEN, lock=False).lock(param="UI_ColorPicker3")
    fan(L, (300, 80), PI / 2, 0.2, [RED, RED, RED], dist=570)
    fan(L, (724, 80), PI / 2, 0.2, [GREEN, GREEN, GREEN], dist=570)


@level(50)
def p2_13(L):
    bang(L, (120, 200), 0.0, 0.04, RED)
    bang(L, (120, 568), 0.0, 0.04, GREEN, lock=False).lock(param=pl("UI_Diffuser", 0.04, 1, 0.04))
    fan(L, (120, 200), 0.0, 0.1, [RED, RED], dist=700)
    fan(L, (120, 568), 0.0, 0.1, [GREEN, GREEN], dist=700)


@level(51)
def p2_14(L):
    path(L, [("E", 110, 384, o(color=WHITE)),
             ("Lu", 400, 384, o(color=RED, diffuse=0.11, param=pl("UI_Diffuser", 0.11, 2, 0.055)))], flux=7)
    pts = fan_targets((400, 384), 0.0, 0.33, 4, 470)
    for i, (u, v, a) in enumerate(pts):
        c = (GREEN, BLUE, BLUE, GREEN)[i]
        f = L.seg("Luminophore", (u - math.cos(a) * 100, v - math.sin(a) * 100), a + PI / 2, r=36, color=c,
                  diffuse=0.0)
        if i in (0, 2):
            f.lock(param="UI_ColorPicker3")
        L.receiver((u, v), c, r=44)


@level(52)
def p2_15(L):
    bang(L, (512, 384), 0.0, 0.05, WHITE, lock=False).lock(param="UI_ColorPicker4")
    bang(L, (512, 384), PI, 0.05, WHITE)
    fan(L, (512, 384), 0.0, 0.13, [RED, BLUE], dist=400, filters=[RED, BLUE], flocks=(1,))
    fan(L, (512, 384), PI, 0.13, [GREEN, RED], dist=400, filters=[GREEN, RED], flocks=(0,))


@level(53)
def p2_16(L):
    path(L, [("E", 110, 660), ("M", 110, 110),
             ("Lu", 370, 238, o(color=GREEN, diffuse=0.07, param=pl("UI_Diffuser", 0.07, 1, 0.07)))],
         flux=7, mr=55)
    pts = fan_targets((370, 238), 0.45, 0.2, 3, 500)
    for i, (u, v, a) in enumerate(pts):
        c = (GREEN, RED, GREEN)[i]
        if c != GREEN:
            L.seg("Luminophore", (u - math.cos(a) * 110, v - math.sin(a) * 110), a + PI / 2, r=36, color=c,
                  diffuse=0.0).lock(param="UI_ColorPicker3")
        L.receiver((u, v), c, r=44)
    L.hole((250, 450), r=60)


@level(54)
def p2_17(L):
    bang(L, (110, 384), 0.0, 0.06, WHITE)
    pts = fan_targets((110, 384), 0.0, 0.2, 3, 420)
    for i, (u, v, a) in enumerate(pts):
        c = (RED, GREEN, BLUE)[i]
        L.seg("ColorFilter", (u, v), a + PI / 2, r=40, color=c, diffuse=0.0).lock(param="UI_ColorPicker3")
        L.seg("Luminophore", (u + math.cos(a) * 150, v + math.sin(a) * 150), a + PI / 2, r=40,
              color=(BLUE, RED, GREEN)[i], diffuse=0.0)
        # The fan's outer rays flicker with the emitter's random table: the
        # targets leave room for its unlucky runs.
        L.receiver((u + math.cos(a) * 330, v + math.sin(a) * 330), (BLUE, RED, GREEN)[i], r=42,
                   margin=0.6 if i == 1 else 0.5)


# ------------------------------------------------------------ pack 3: LET THERE BE LIGHT
# Lenses that gather light, mirrors that focus it, and prisms that open white
# light into its colours.
def focus_dist(lens_r, ior, half_beam):
    """Where the rays of a beam of that half width meet behind a lens."""
    hs = [half_beam * k / 4 for k in range(1, 5)]
    return sum(h / math.tan(ior * h / lens_r) for h in hs) / len(hs)


def at(p, a, d):
    return (p[0] + math.cos(a) * d, p[1] + math.sin(a) * d)


@level(55)
def p3_1(L):
    L.emitter((110, 384), 0.0, GREEN, flux=4, r=90)
    ln = L.across("Lens", (360, 384), (110, 384), r=120, ior=0.45)
    ln.lock(param=pl("UI_IOR", 0.45, 2, 0.225))
    L.receiver(at((360, 384), 0.0, focus_dist(120, 0.45, 76)), GREEN, r=16, margin=0.8)
    L.wall((700, 200), (700, 330))
    L.wall((700, 438), (700, 568))


@level(56)
def p3_2(L):
    L.emitter((512, 700), -PI / 2, BLUE, flux=6, r=60)
    ln = L.across("Lens", (512, 560), (512, 700), r=80, ior=-0.6)
    ln.lock(param=pl("UI_IOR", -0.6, 0, 0.4))
    for u, v, a in fan_targets((512, 560), -PI / 2, 0.42, 3, 430):
        L.receiver((u, v), BLUE, r=44)


@level(57)
def p3_3(L):
    L.emitter((130, 200), 0.0, RED, flux=4, r=70)
    lm = L.lensmirror((800, 200), (130, 200), (560, 600), r=110, ior=0.3)
    lm.lock(param=pl("UI_IOR", 0.3, 1, 0.3))
    L.receiver_on(L.parts[0], RED, 680 + 400, r=30)


@level(58)
def p3_4(L):
    e = L.emitter((110, 384), 0.0, WHITE, flux=3)
    p = L.across("Prism", (330, 384), (110, 384), r=50, spread=0.32, separation=65535)
    p.lock(param=pl("UI_IOR", 0.32, 2, 0.12))
    for c in (RED, GREEN, BLUE):
        L.receiver_on(e, c, 560, r=38)


@level(59)
def p3_5(L):
    e = L.emitter((110, 384), 0.0, WHITE, flux=3)
    L.across("Prism", (300, 384), (110, 384), r=50, spread=0.4, separation=65535).lock(pos=0.2)
    r_at = at((300, 384), -0.4, 300)
    b_at = at((300, 384), 0.4, 300)
    L.mirror(r_at, (300, 384), (r_at[0] + 130, 60), r=45).lock(rot=1.0)
    L.mirror(b_at, (300, 384), (b_at[0] + 130, 708), r=45).lock(rot=1.0)
    L.receiver((r_at[0] + 130, 60), RED, r=40)
    L.receiver((b_at[0] + 130, 708), BLUE, r=40)
    L.receiver_on(e, GREEN, 640, r=40)


@level(60)
def p3_6(L):
    for v, col, ior, idx in ((230, RED, 0.5, 2), (538, BLUE, 0.4, 1)):
        L.emitter((110, v), 0.0, col, flux=4, r=70)
        L.across("Lens", (330, v), (110, v), r=90, ior=ior).lock(param=pl("UI_IOR", ior, idx, ior / idx))
        L.receiver(at((330, v), 0.0, focus_dist(90, ior, 60)), col, r=16, margin=0.8)
    L.wall((820, 200), (820, 568))


@level(61)
def p3_7(L):
    e = L.emitter((512, 700), -PI / 2, WHITE, flux=3)
    L.across("Prism", (512, 520), (512, 700), r=50, spread=0.5, separation=65535).lock(
        param=pl("UI_IOR", 0.5, 2, 0.2))
    for c, fc in ((RED, RED), (GREEN, GREEN), (BLUE, BLUE)):
        L.receiver_on(e, c, 430, r=40)
    L.seg("ColorFilter", at((512, 520), -PI / 2 - 0.5, 250), -0.5, r=40, color=BLUE,
          diffuse=0.0).lock(param="UI_ColorPicker3")
    L.parts.insert(2, L.parts.pop())
    L.parts[2].props["color"] = RED


@level(62)
def p3_8(L):
    L.emitter((110, 600), 0.0, BLUE, flux=4, r=80)
    L.across("Lens", (420, 600), (110, 600), r=100, ior=0.4).lock(pos=0.2)
    f = focus_dist(100, 0.4, 68)
    m = L.mirror((420 + f * 0.6, 600), (110, 600), (420 + f * 0.6, 600 - f * 0.4 - 200), r=70)
    m.lock(rot=1.0)
    L.receiver((420 + f * 0.6, 600 - f * 0.4), BLUE, r=32)


@level(63)
def p3_9(L):
    L.emitter((110, 250), 0.0, GREEN, flux=4, r=70)
    L.across("Lens", (330, 250), (110, 250), r=90, ior=0.35).lock(param=pl("UI_IOR", 0.35, 1, 0.35))
    L.receiver(at((330, 250), 0.0, focus_dist(90, 0.35, 60)), GREEN, r=16, margin=0.8)
    L.emitter((760, 700), -PI / 2, BLUE, flux=4, r=70)
    L.across("Lens", (760, 520), (760, 700), r=90, ior=0.45).lock(pos=0.2)
    L.receiver(at((760, 520), -PI / 2, focus_dist(90, 0.45, 60)), BLUE, r=16, margin=0.8)


@level(64)
def p3_10(L):
    e = L.emitter((110, 130), 0.0, WHITE, flux=3)
    L.mirror((560, 130), (110, 130), (560, 500), r=50).lock(rot=1.0)
    pr = L.across("Prism", (560, 330), (560, 130), r=50, spread=0.35, separation=65535)
    pr.lock(param=pl("UI_IOR", 0.35, 1, 0.35))
    for c in (RED, GREEN, BLUE):
        L.receiver_on(e, c, 370, r=40)


@level(65)
def p3_11(L):
    L.emitter((130, 620), -0.6, RED, flux=4, r=60)
    lm = L.lensmirror((600, 330), (130, 620), (900, 620), r=100, ior=0.25, back=3)
    lm.lock(rot=1.0, param=pl("UI_IOR", 0.25, 1, 0.25))
    L.parts[0].angle = round(math.atan2(330 - 620, 600 - 130) - PI / 2, 5)
    L.emitter((600, 60), PI / 2, BLUE, flux=3)
    L.receiver_on(L.parts[0], RED, 900, r=34)
    L.receiver((600, 690), BLUE, r=40)


@level(66)
def p3_12(L):
    e = L.emitter((100, 384), 0.0, WHITE, flux=3, r=70)
    L.across("Lens", (260, 384), (100, 384), r=90, ior=0.4).lock(param=pl("UI_IOR", 0.4, 2, 0.2))
    f = focus_dist(90, 0.4, 60)
    L.across("Prism", (260 + f, 384), (100, 384), r=40, spread=0.3, separation=65535).lock(pos=0.2)
    for c in (RED, BLUE):
        L.receiver(at((260 + f, 384), -0.3 if c == RED else 0.3, 420), c, r=44, margin=0.8)
    L.receiver(at((260 + f, 384), 0.0, 420), GREEN, r=44, margin=0.8)


@level(67)
def p3_13(L):
    e = L.emitter((512, 60), PI / 2, WHITE, flux=3)
    L.across("Prism", (512, 200), (512, 60), r=45, spread=0.6, separation=65535).lock(
        param=pl("UI_IOR", 0.6, 2, 0.2))
    r_at = at((512, 200), PI / 2 - 0.6, 260)
    b_at = at((512, 200), PI / 2 + 0.6, 260)
    L.mirror(r_at, (512, 200), (r_at[0] + 0, 680), r=45)
    L.mirror(b_at, (512, 200), (b_at[0], 680), r=45)
    L.parts[-2].lock(rot=1.0)
    L.parts[-1].lock(rot=1.0)
    L.receiver((r_at[0], 680), RED, r=40)
    L.receiver((b_at[0], 680), BLUE, r=40)
    L.receiver_on(e, GREEN, 460, r=40)


@level(68)
def p3_14(L):
    e = L.emitter((60, 384), 0.0, WHITE, flux=3)
    pc = (200, 384)
    L.across("Prism", pc, (60, 384), r=45, spread=0.5, separation=65535).lock(param=pl("UI_IOR", 0.5, 2, 0.2))
    up = at(pc, -0.5, 280)
    dn = at(pc, 0.5, 280)
    L.mirror(up, pc, (up[0] + 420, up[1]), r=50).lock(rot=1.0)
    L.mirror(dn, pc, (dn[0] + 420, dn[1]), r=50).lock(rot=1.0)
    L.across("Luminophore", (560, 384), pc, r=45, color=RED, diffuse=0.0).lock(param="UI_ColorPicker3")
    L.receiver((up[0] + 420, up[1]), RED, r=40)
    L.receiver((dn[0] + 420, dn[1]), BLUE, r=40)
    L.receiver((900, 384), RED, r=40)


# ------------------------------------------------------------ pack 4: SUPERMASSIVE BLACK HOLE
# Fields that bend light around black holes: set the pull, place and size the
# field, and steer beams past the holes.
def hole_magnet(L, p, r=200.0, force=0.2, core=30.0, lock=None):
    m = L.magnet(p, r=r, force=force)
    if lock:
        m.lock(**lock)
    if core:
        L.hole(p, r=core)
    return m


def force_lock(f, idx=2, step=None):
    step = step if step else abs(f) / max(1, idx if f > 0 else 1)
    return pl("UI_Force", f, idx, step)


@level(69)
def p4_1(L):
    e = L.emitter((100, 250), 0.0, RED, flux=3, r=6)
    hole_magnet(L, (512, 420), r=230, force=0.15, lock=dict(param=pl("UI_Force", 0.15, 2, 0.1)))
    L.receiver_on(e, RED, None, r=40)


@level(70)
def p4_2(L):
    e1 = L.emitter((100, 230), 0.0, BLUE, flux=3, r=6)
    e2 = L.emitter((924, 538), PI, BLUE, flux=3, r=6)
    hole_magnet(L, (512, 384), r=240, force=0.12, core=40, lock=dict(param=pl("UI_Force", 0.12, 2, 0.08)))
    L.receiver_on(e1, BLUE, None, r=40)
    L.receiver_on(e2, BLUE, None, r=40)


@level(71)
def p4_3(L):
    e = L.emitter((100, 560), 0.0, GREEN, flux=3, r=6)
    hole_magnet(L, (520, 420), r=220, force=0.1, lock=dict(pos=0.2, param=pl("UI_Force", 0.1, 2, 0.05)))
    L.wall((860, 480), (860, 740))
    L.receiver_on(e, GREEN, None, r=40)


@level(72)
def p4_4(L):
    e = L.emitter((100, 300), 0.0, RED, flux=3, r=6)
    m = hole_magnet(L, (480, 470), r=240, force=0.18, core=34)
    m.lock(size=(0.45, 1.6))
    L.receiver_on(e, RED, None, r=40)


@level(73)
def p4_5(L):
    e = L.emitter((100, 384), 0.0, BLUE, flux=3, r=6)
    L.hole((560, 384), r=60)
    m = L.magnet((560, 430), r=200, force=-0.15)
    m.lock(param=pl("UI_Force", -0.15, 0, 0.15))
    L.receiver_on(e, BLUE, None, r=40)


@level(74)
def p4_6(L):
    e = L.emitter((120, 700), -PI / 2, RED, flux=3, r=6)
    L.mirror((120, 200), (120, 700), (900, 200), r=50).lock(pos=0.2)
    hole_magnet(L, (560, 330), r=200, force=0.15, lock=dict(param=pl("UI_Force", 0.15, 1, 0.15)))
    L.receiver_on(e, RED, None, r=42)


@level(75)
def p4_7(L):
    e = L.emitter((100, 140), 0.0, GREEN, flux=3, r=6)
    hole_magnet(L, (600, 330), r=260, force=0.22, core=44, lock=dict(param=pl("UI_Force", 0.22, 3, 0.22)))
    L.receiver_on(e, GREEN, None, r=42)


@level(76)
def p4_8(L):
    e = L.emitter((80, 384), 0.0, BLUE, flux=3, r=6)
    hole_magnet(L, (330, 250), r=170, force=0.08, core=28, lock=dict(pos=0.2, param=pl("UI_Force", 0.08, 1, 0.08)))
    hole_magnet(L, (700, 540), r=170, force=0.08, core=28, lock=dict(param=pl("UI_Force", 0.08, 2, 0.04)))
    L.receiver_on(e, BLUE, None, r=42)


@level(77)
def p4_9(L):
    e = L.emitter((90, 600), -0.25, RED, flux=3, r=6)
    for p in ((300, 250), (512, 620), (724, 250)):
        L.hole(p, r=40)
    hole_magnet(L, (512, 384), r=200, force=0.14, core=0, lock=dict(pos=0.2, param=pl("UI_Force", 0.14, 1, 0.14)))
    L.receiver_on(e, RED, None, r=42)


@level(78)
def p4_10(L):
    e = L.emitter((100, 200), 0.0, RED, flux=3, r=6)
    L.across("Luminophore", (250, 200), (100, 200), r=40, color=BLUE, diffuse=0.0).lock(param="UI_ColorPicker3")
    hole_magnet(L, (560, 380), r=230, force=0.16, core=36, lock=dict(size=(0.45, 1.5)))
    L.receiver_on(e, BLUE, None, r=50)


@level(79)
def p4_11(L):
    e = L.emitter((512, 700), -PI / 2 - 0.35, GREEN, flux=3, r=6)
    e.lock(rot=0.2)
    hole_magnet(L, (512, 330), r=230, force=0.18, core=40, lock=dict(param=pl("UI_Force", 0.18, 2, 0.09)))
    L.receiver_on(e, GREEN, None, r=42)


@level(80)
def p4_12(L):
    e1 = L.emitter((90, 150), 0.0, RED, flux=3, r=6)
    e2 = L.emitter((90, 618), 0.0, BLUE, flux=3, r=6)
    hole_magnet(L, (500, 230), r=150, force=0.08, core=26, lock=dict(param=pl("UI_Force", 0.08, 2, 0.04)))
    hole_magnet(L, (500, 538), r=150, force=0.08, core=26, lock=dict(param=pl("UI_Force", 0.08, 1, 0.08)))
    L.receiver_on(e1, RED, None, r=42)
    L.receiver_on(e2, BLUE, None, r=42)


@level(81)
def p4_13(L):
    es = [L.emitter((100, 180), 0.0, RED, flux=3, r=6), L.emitter((100, 588), 0.0, BLUE, flux=3, r=6),
          L.emitter((512, 720), -PI / 2 + 0.05, GREEN, flux=3, r=6)]
    hole_magnet(L, (560, 384), r=250, force=0.1, core=44,
                lock=dict(pos=0.2, param=pl("UI_Force", 0.1, 2, 0.05)))
    for e, c in zip(es, (RED, BLUE, GREEN)):
        L.receiver_on(e, c, None, r=50)


@level(82)
def p4_14(L):
    e = L.emitter((100, 660), 0.0, WHITE, flux=3, r=6)
    L.mirror((400, 660), (100, 660), (400, 200), r=50).lock(rot=1.0)
    L.across("ColorFilter", (400, 420), (400, 660), r=40, color=GREEN, diffuse=0.0).lock(param="UI_ColorPicker3")
    hole_magnet(L, (530, 240), r=190, force=0.1, core=30, lock=dict(pos=0.2))
    L.hole((800, 520), r=50)
    L.receiver_on(e, GREEN, None, r=42)


# ------------------------------------------------------------ pack 5: THE FORCE IS WITH YOU
# Speed and force: accelerators, brakes and stabilisers decide how far a field
# bends the light, and speed-sensitive receivers want fast photons.
def field(L, p, r=190.0, force=0.12, core=0.0, lock=None):
    return hole_magnet(L, p, r=r, force=force, core=core, lock=lock)


@level(83)
def p5_1(L):
    e = L.emitter((90, 250), 0.0, RED, flux=3, r=6, speed=3)
    L.across("Moderator", (220, 250), (90, 250), r=40, speed=2.0).lock(param=pl("UI_Force", 2.0, 2, 0.75))
    field(L, (560, 430), r=230, force=0.12, core=36)
    L.receiver_on(e, RED, None, r=40)


@level(84)
def p5_2(L):
    e = L.emitter((90, 560), 0.0, BLUE, flux=3, r=6, speed=4)
    e.lock(param=pl("UI_Force", 4.0, 1, 2.0))
    field(L, (520, 360), r=240, force=0.12, core=40)
    L.receiver_on(e, BLUE, None, r=40)


@level(85)
def p5_3(L):
    e = L.emitter((90, 200), 0.0, GREEN, flux=3, r=6, speed=8)
    L.across("Stabilisator", (220, 200), (90, 200), r=40, speed=3.0).lock(param=pl("UI_Force", 3.0, 0, 0.8))
    field(L, (540, 400), r=240, force=0.1, core=40)
    L.receiver_on(e, GREEN, None, r=36, margin=0.7)


@level(86)
def p5_4(L):
    e = L.emitter((90, 384), 0.0, RED, flux=2, r=6, speed=3)
    L.across("Moderator", (260, 384), (90, 384), r=40, speed=2.5).lock(param=pl("UI_Force", 2.5, 2, 1.0))
    field(L, (600, 250), r=200, force=0.2, core=0, lock=dict(pos=0.2))
    L.receiver_on(e, RED, None, r=40, speed=True, margin=0.8)


@level(87)
def p5_5(L):
    e1 = L.emitter((90, 200), 0.0, RED, flux=3, r=6, speed=5)
    e2 = L.emitter((90, 568), 0.0, BLUE, flux=3, r=6, speed=3)
    L.across("Moderator", (220, 568), (90, 568), r=40, speed=1.5).lock(param=pl("UI_Force", 1.5, 1, 1.0))
    field(L, (560, 384), r=260, force=0.1, core=44, lock=dict(param=pl("UI_Force", 0.1, 2, 0.05)))
    L.receiver_on(e1, RED, None, r=40)
    L.receiver_on(e2, BLUE, None, r=40)


@level(88)
def p5_6(L):
    e = L.emitter((90, 220), 0.0, GREEN, flux=3, r=6, speed=6)
    L.across("Moderator", (250, 220), (90, 220), r=40, speed=0.5).lock(param=pl("UI_Force", 0.5, 0, 0.5))
    field(L, (600, 400), r=250, force=0.12, core=40)
    L.receiver_on(e, GREEN, None, r=40)


@level(89)
def p5_7(L):
    e = L.emitter((90, 430), 0.0, BLUE, flux=3, r=6, speed=3)
    L.across("Moderator", (230, 430), (90, 430), r=40, speed=1.6).lock(param=pl("UI_Force", 1.6, 1, 0.8))
    L.hole((600, 384), r=50)
    field(L, (600, 384), r=200, force=-0.16, lock=dict(param=pl("UI_Force", -0.16, 1, 0.08)))
    L.receiver_on(e, BLUE, None, r=40)


@level(90)
def p5_8(L):
    e = L.emitter((80, 150), 0.0, RED, flux=3, r=6, speed=3)
    L.across("Moderator", (200, 150), (80, 150), r=40, speed=1.5).lock(param=pl("UI_Force", 1.5, 1, 1.0))
    field(L, (480, 330), r=220, force=0.06, core=30, lock=dict(param=pl("UI_Force", 0.06, 1, 0.06)))
    L.receiver_on(e, RED, None, r=40)


@level(91)
def p5_9(L):
    e = L.emitter((512, 720), -PI / 2, GREEN, flux=2, r=6, speed=2)
    L.across("Moderator", (512, 620), (512, 720), r=40, speed=3.0).lock(param=pl("UI_Force", 3.0, 2, 1.25))
    field(L, (380, 330), r=200, force=0.1, core=30, lock=dict(param=pl("UI_Force", 0.1, 2, 0.05)))
    L.receiver_on(e, GREEN, None, r=44, speed=True, margin=0.8)


@level(92)
def p5_10(L):
    e = L.emitter((90, 560), 0.0, BLUE, flux=3, r=6, speed=4)
    e.lock(param=pl("UI_Force", 4.0, 1, 2.0))
    field(L, (560, 360), r=230, force=0.12, core=36, lock=dict(param=pl("UI_Force", 0.12, 2, 0.06)))
    L.receiver_on(e, BLUE, None, r=40)


@level(93)
def p5_11(L):
    e1 = L.emitter((90, 384), 0.0, RED, flux=3, r=6, speed=3)
    e2 = L.emitter((934, 384), PI, GREEN, flux=3, r=6, speed=3)
    L.across("Moderator", (220, 384), (90, 384), r=40, speed=2.0).lock(param=pl("UI_Force", 2.0, 1, 1.0))
    L.across("Moderator", (804, 384), (934, 384), r=40, speed=1.0).lock(param=pl("UI_Force", 1.0, 0, 1.0))
    field(L, (512, 260), r=200, force=0.12, core=36)
    L.receiver_on(e1, RED, None, r=40)
    L.receiver_on(e2, GREEN, None, r=40)


@level(94)
def p5_12(L):
    e = L.emitter((120, 700), -PI / 2, RED, flux=3, r=6, speed=3)
    L.mirror((120, 150), (120, 700), (900, 150), r=50).lock(pos=0.2)
    L.across("Moderator", (260, 150), (120, 150), r=40, speed=2.0).lock(param=pl("UI_Force", 2.0, 1, 1.0))
    L.hole((600, 420), r=60)
    L.receiver((900, 150), RED, r=44, speed=True, margin=0.8)


@level(95)
def p5_13(L):
    e = L.emitter((90, 300), 0.0, WHITE, flux=3, r=6, speed=3)
    L.across("ColorFilter", (200, 300), (90, 300), r=40, color=BLUE, diffuse=0.0).lock(param="UI_ColorPicker3")
    L.across("Moderator", (300, 300), (90, 300), r=40, speed=2.0).lock(param=pl("UI_Force", 2.0, 1, 1.0))
    field(L, (600, 470), r=230, force=0.12, core=40, lock=dict(pos=0.2))
    L.receiver_on(e, BLUE, None, r=42)


@level(96)
def p5_14(L):
    es = []
    for v, col, f in ((150, RED, 1.5), (384, GREEN, 1.0), (618, BLUE, 2.0)):
        es.append(L.emitter((90, v), 0.0, col, flux=2, r=6, speed=3))
        L.across("Moderator", (220, v), (90, v), r=40, speed=f).lock(param=pl("UI_Force", f, 1, f))
    field(L, (640, 300), r=300, force=0.05, core=50)
    for e, col in zip(es, (RED, GREEN, BLUE)):
        L.receiver_on(e, col, None, r=40)


@level(97)
def p5_15(L):
    e = L.emitter((90, 130), 0.0, GREEN, flux=3, r=6, speed=3)
    L.across("Moderator", (210, 130), (90, 130), r=40, speed=1.5).lock(param=pl("UI_Force", 1.5, 1, 1.0))
    field(L, (420, 250), r=180, force=0.1, core=30, lock=dict(param=pl("UI_Force", 0.1, 2, 0.05)))
    L.across("Stabilisator", (640, 600), (520, 420), r=60, speed=5.4)
    L.receiver_on(e, GREEN, None, r=42, speed=True, margin=0.8)


# ------------------------------------------------------------ pack 6: THROUGH THE LOOKING GLASS
# Mirrors with a see-through back: one beam reflects where another passes
# through, and the back-state button decides which.
def glass(L, p, frm, to, r=60.0, back=3, lock=None):
    m = L.mirror(p, frm, to, r=r, back=back)
    m.lock(**(lock or {"rot": 1.0, "param": "UI_OnewayBlackBack"}))
    return m


def beam(L, a, b, color, flux=3, lock=None, r=8.0):
    e = L.emitter(a, b, color, flux=flux, r=r)
    if lock:
        e.lock(**lock)
    return e


@level(98)
def p6_1(L):
    glass(L, (512, 384), (512, 60), (930, 384))
    beam(L, (512, 60), (512, 384), RED)
    beam(L, (200, 700), (512, 384), BLUE)
    L.receiver((930, 384), RED, r=42)
    L.receiver((512 + 312 * 0.98, 384 - 316 * 0.98), BLUE, r=42)
    L.hole((300, 384), r=40)


@level(99)
def p6_2(L):
    glass(L, (340, 384), (340, 60), (60, 384))
    glass(L, (684, 384), (684, 708), (964, 384))
    beam(L, (340, 60), (340, 384), GREEN)
    beam(L, (684, 708), (684, 384), GREEN)
    beam(L, (120, 640), (904, 128), BLUE, lock={"rot": 0.1})
    L.receiver((60, 384), GREEN, r=40)
    L.receiver((964, 384), GREEN, r=40)
    L.receiver((904, 128), BLUE, r=40)


@level(100)
def p6_3(L):
    lm = L.lensmirror((600, 384), (100, 384), (600, 700), r=110, ior=0.3, back=3)
    lm.lock(param=pl("UI_IOR", 0.3, 1, 0.3), rot=1.0)
    L.emitter((100, 384), 0.0, RED, flux=4, r=70)
    beam(L, (900, 60), (600, 384), BLUE)
    L.receiver_on(L.parts[1], RED, None, r=30, margin=0.75)
    L.receiver((600 - 300 * 0.75, 384 + 324 * 0.75), BLUE, r=42)


@level(101)
def p6_4(L):
    a = [("E", 120, 120), ("M", 512, 120, o(rot=1.0)), ("M", 512, 648, o(back=3, rot=1.0, param="UI_OnewayBlackBack")),
         ("R", 900, 648)]
    path(L, a, color=RED, mr=55)
    beam(L, (200, 384), (512, 648), GREEN)
    L.receiver((200 + 312 * 1.35, 384 + 264 * 1.35), GREEN, r=40)
    L.parts[-1].u = min(L.parts[-1].u, 930)


@level(102)
def p6_5(L):
    for sgn, col in ((1, RED), (-1, BLUE)):
        cx = 512 - sgn * 220
        glass(L, (cx, 384), (cx, 60 if sgn > 0 else 708), (512, 384))
        beam(L, (cx, 60 if sgn > 0 else 708), (cx, 384), col)
    L.receiver((512, 384), WHITE, r=46, margin=0.6)
    beam(L, (60, 100), (964, 100), GREEN, lock={"rot": 0.1})
    L.receiver((930, 100), GREEN, r=40)


@level(103)
def p6_6(L):
    path(L, [("E", 100, 600), ("M", 400, 150, o(back=3, rot=1.0, param="UI_OnewayBlackBack")), ("M", 700, 600, ROT),
             ("R", 930, 150)], color=BLUE, mr=55)
    beam(L, (400, 40), (400, 700), RED)
    L.receiver((400, 700), RED, r=40)


@level(104)
def p6_7(L):
    glass(L, (512, 200), (100, 200), (512, 700), r=60)
    glass(L, (512, 568), (850, 720), (80, 568), r=60)
    beam(L, (100, 200), (512, 200), RED)
    beam(L, (850, 720), (512, 568), BLUE)
    L.receiver((512, 710), RED, r=40)
    L.receiver((80, 568), BLUE, r=40)
    L.hole((300, 384), r=36)


@level(105)
def p6_8(L):
    lm = L.lensmirror((800, 384), (120, 384), (512, 690), r=120, ior=0.25, back=3)
    lm.lock(param=pl("UI_IOR", 0.25, 1, 0.25), pos=0.2)
    L.emitter((120, 384), 0.0, GREEN, flux=4, r=80)
    beam(L, (930, 100), (800, 384), RED, lock={"rot": 0.1})
    L.receiver_on(L.parts[1], GREEN, None, r=30, margin=0.75)
    L.receiver((800 - 130 * 0.9, 384 + 284 * 0.9), RED, r=40)


@level(106)
def p6_9(L):
    path(L, [("E", 90, 130), ("M", 340, 640, POS), ("M", 600, 130, o(back=3, rot=1.0, param="UI_OnewayBlackBack")),
             ("M", 860, 640, ROT), ("R", 930, 130)], color=RED, mr=55)
    beam(L, (600, 40), (600, 720), GREEN)
    L.receiver((600, 700), GREEN, r=38)


@level(107)
def p6_10(L):
    glass(L, (512, 384), (512, 60), (100, 384), r=70)
    beam(L, (512, 60), (512, 384), RED)
    beam(L, (800, 700), (512, 384), BLUE, lock={"rot": 0.1})
    L.receiver((100, 384), RED, r=42)
    L.receiver((240, 86), BLUE, r=42)
    L.hole((760, 200), r=50)
    L.hole((300, 620), r=50)


@level(108)
def p6_11(L):
    glass(L, (700, 192), (100, 192), (700, 384), r=55)
    glass(L, (700, 576), (100, 576), (700, 384), r=55, lock={"pos": 0.2})
    beam(L, (100, 192), (700, 192), RED)
    beam(L, (100, 576), (700, 576), BLUE)
    L.receiver((700, 384), WHITE, r=46)
    beam(L, (900, 60), (700, 192), GREEN, lock={"rot": 0.1})
    L.receiver((380, 355), GREEN, r=40)


@level(109)
def p6_12(L):
    path(L, [("E", 100, 384), ("M", 330, 384, o(back=3, rot=1.0, param="UI_OnewayBlackBack")), ("M", 330, 100, POS),
             ("M", 694, 100), ("M", 694, 668, ROT), ("R", 330, 668)], color=BLUE, mr=55)
    beam(L, (560, 720), (330, 384), RED)
    L.receiver((180, 165), RED, r=40)


@level(110)
def p6_13(L):
    lm = L.lensmirror((512, 640), (200, 100), (824, 100), r=120, ior=0.2, back=3)
    lm.lock(param=pl("UI_IOR", 0.2, 1, 0.2), pos=0.2)
    L.emitter((200, 100), math.atan2(540, 312), RED, flux=4, r=50)
    L.parts[1].angle = round(math.atan2(540, 312) - PI / 2, 5)
    beam(L, (512, 740 - 10), (512, 40), GREEN)
    L.receiver_on(L.parts[1], RED, None, r=32, margin=0.75)
    L.receiver((512, 60), GREEN, r=40)


@level(111)
def p6_14(L):
    glass(L, (300, 384), (300, 60), (724, 384), r=60, lock={"rot": 1.0, "param": "UI_OnewayBlackBack"})
    glass(L, (724, 384), (300, 384), (724, 708), r=60, lock={"pos": 0.2})
    beam(L, (300, 60), (300, 384), RED)
    beam(L, (100, 600), (300, 384), BLUE, lock={"rot": 0.1})
    L.receiver((724, 708), RED, r=40)
    L.receiver((520, 150), BLUE, r=40)
    L.hole((512, 250), r=40)
    L.hole((512, 518), r=40)


@level(112)
def p6_15(L):
    path(L, [("E", 90, 700), ("M", 90, 100, POS), ("M", 512, 384, o(back=3, pos=0.2, param="UI_OnewayBlackBack")),
             ("M", 934, 100, POS), ("R", 934, 700)], color=GREEN, mr=55, rr=52)
    beam(L, (512, 720), (512, 40), RED, lock={"rot": 0.1})
    L.receiver((512, 60), RED, r=40)
    L.hole((300, 520), r=40)
    L.hole((724, 520), r=40)


@level(113)
def p6_16(L):
    glass(L, (330, 250), (330, 40), (700, 250), r=55)
    glass(L, (700, 250), (330, 250), (700, 600), r=55, lock={"rot": 1.0})
    lm = L.lensmirror((700, 600), (700, 250), (250, 600), r=70, ior=0.1, back=3)
    lm.lock(pos=0.2, param=pl("UI_IOR", 0.1, 1, 0.1))
    beam(L, (330, 40), (330, 250), RED)
    L.receiver((250, 600), RED, r=40)
    beam(L, (120, 700), (330, 250), BLUE, lock={"rot": 0.1})
    L.receiver((414, 70), BLUE, r=40)


# ------------------------------------------------------------ pack 7: SOLAR LEVELS
# White suns split by prisms into the colours that feed each panel; filters
# and luminophores repaint the rays, soft prisms spread them.
def sun(L, p, heading, flux=3, lock4=False, r=8.0):
    e = L.emitter(p, heading, WHITE, flux=flux, r=r)
    if lock4:
        e.lock(param="UI_ColorPicker4")
    return e


def split(L, p, frm, spread=0.35, sep=65535, lock=None, r=45.0):
    pr = L.across("Prism", p, frm, r=r, spread=spread, separation=sep)
    if lock:
        pr.lock(**lock)
    return pr


@level(114)
def p7_1(L):
    e = sun(L, (100, 384), 0.0, lock4=True)
    split(L, (300, 384), (100, 384), 0.35, lock=dict(pos=0.2))
    for c in (RED, GREEN, BLUE):
        L.receiver_on(e, c, 560, r=40)


@level(115)
def p7_2(L):
    e1 = sun(L, (100, 200), 0.0, lock4=True)
    e2 = sun(L, (924, 568), PI)
    split(L, (280, 200), (100, 200), 0.3)
    split(L, (744, 568), (924, 568), 0.3, lock=dict(param=pl("UI_IOR", 0.3, 1, 0.3)))
    L.receiver_on(e1, RED, 520, r=40)
    L.receiver_on(e1, BLUE, 520, r=40)
    L.receiver_on(e2, GREEN, 560, r=40)
    L.receiver_on(e2, RED, 520, r=40)


@level(116)
def p7_3(L):
    e = sun(L, (100, 384), 0.0, flux=5)
    split(L, (280, 384), (100, 384), 0.5, sep=2.68, lock=dict(param=pl("UI_IOR", 0.5, 1, 0.5)))
    L.receiver(at((280, 384), -0.42, 520), RED, r=56, margin=0.5)
    L.receiver(at((280, 384), 0.42, 520), BLUE, r=56, margin=0.5)
    L.hole(at((280, 384), 0.0, 420), r=50)


@level(117)
def p7_4(L):
    e = sun(L, (512, 720), -PI / 2)
    pc = (512, 560)
    split(L, pc, (512, 720), 0.45, lock=dict(param=pl("UI_IOR", 0.45, 2, 0.15)))
    up_r = at(pc, -PI / 2 - 0.45, 300)
    up_b = at(pc, -PI / 2 + 0.45, 300)
    L.mirror(up_r, pc, (up_r[0], 60), r=50).lock(rot=1.0)
    L.mirror(up_b, pc, (up_b[0], 60), r=50).lock(rot=1.0)
    L.across("Luminophore", (512, 300), pc, r=40, color=BLUE, diffuse=0.0).lock(param="UI_ColorPicker3")
    L.receiver((up_r[0], 60), RED, r=40)
    L.receiver((up_b[0], 60), BLUE, r=40)
    L.receiver((512, 80), BLUE, r=40)


@level(118)
def p7_5(L):
    e = sun(L, (90, 384), 0.0, lock4=True)
    pc = (260, 384)
    split(L, pc, (90, 384), 0.4)
    for c, a in ((RED, -0.4), (GREEN, 0.0), (BLUE, 0.4)):
        q = at(pc, a, 300)
        new = {RED: GREEN, GREEN: BLUE, BLUE: RED}[c]
        L.seg("Luminophore", q, a + PI / 2, r=40, color=new, diffuse=0.0).lock(param="UI_ColorPicker3")
        L.receiver(at(pc, a, 560), new, r=42)


@level(119)
def p7_6(L):
    e = sun(L, (100, 130), 0.0)
    L.mirror((560, 130), (100, 130), (560, 600), r=50).lock(pos=0.2)
    pc = (560, 300)
    split(L, pc, (560, 130), 0.45, lock=dict(param=pl("UI_IOR", 0.45, 1, 0.45)))
    L.seg("ColorFilter", at(pc, PI / 2 + 0.45, 230), PI + 0.45, r=40, color=BLUE, diffuse=0.0).lock(
        param="UI_ColorPicker3")
    for c, a in ((RED, -0.45), (GREEN, 0.0), (BLUE, 0.45)):
        L.receiver(at(pc, PI / 2 + a, 400), c, r=40)


@level(120)
def p7_7(L):
    e = sun(L, (90, 384), 0.0)
    p1 = (240, 384)
    split(L, p1, (90, 384), 0.5, lock=dict(param=pl("UI_IOR", 0.5, 1, 0.5)))
    g = at(p1, 0.0, 300)
    split(L, g, p1, 0.4, lock=dict(pos=0.2), r=40)
    L.across("Luminophore", at(p1, 0.0, 150), p1, r=34, color=RED, diffuse=0.0).lock(param="UI_ColorPicker3")
    L.receiver(at(p1, -0.5, 480), RED, r=40)
    L.receiver(at(p1, 0.5, 480), BLUE, r=40)
    L.receiver(at(g, -0.4, 330), RED, r=40)
    L.hole(at(g, 0.0, 250), r=36)


@level(121)
def p7_8(L):
    e1 = sun(L, (100, 150), 0.35)
    e2 = sun(L, (100, 618), -0.35, lock4=True)
    L.hole((512, 384), r=70)
    pc1 = at((100, 150), 0.35, 200)
    pc2 = at((100, 618), -0.35, 200)
    split(L, pc1, (100, 150), 0.3, lock=dict(param=pl("UI_IOR", 0.3, 1, 0.3)))
    split(L, pc2, (100, 618), 0.3)
    for e, cs in ((e1, (RED, GREEN)), (e2, (BLUE, GREEN))):
        for c in cs:
            L.receiver_on(e, c, 600, r=40)


@level(122)
def p7_9(L):
    e = sun(L, (512, 60), PI / 2, lock4=True)
    pc = (512, 200)
    split(L, pc, (512, 60), 0.6, lock=dict(param=pl("UI_IOR", 0.6, 2, 0.2)))
    rl = at(pc, PI / 2 - 0.6, 250)
    bl = at(pc, PI / 2 + 0.6, 250)
    L.mirror(rl, pc, (930, rl[1]), r=55).lock(rot=1.0)
    L.mirror(bl, pc, (94, bl[1]), r=55).lock(rot=1.0)
    L.across("ColorFilter", at(pc, PI / 2, 300), pc, r=40, color=GREEN, diffuse=0.0).lock(param="UI_ColorPicker3")
    L.receiver((930, rl[1]), RED, r=40)
    L.receiver((94, bl[1]), BLUE, r=40)
    L.receiver(at(pc, PI / 2, 480), GREEN, r=40)


@level(123)
def p7_10(L):
    e = sun(L, (90, 600), -0.3, flux=5)
    pc = at((90, 600), -0.3, 200)
    split(L, pc, (90, 600), 0.45, sep=6.67, lock=dict(param=pl("UI_IOR", 0.45, 2, 0.225)))
    L.across("Lens", at(pc, -0.3 - 0.38, 260), pc, r=70, ior=0.35).lock(param=pl("UI_IOR", 0.35, 1, 0.35))
    L.receiver(at(pc, -0.3 - 0.38, 500), RED, r=44, margin=0.62)
    L.receiver(at(pc, -0.3 + 0.38, 470), BLUE, r=54, margin=0.5)


@level(124)
def p7_11(L):
    e = sun(L, (90, 384), 0.0, lock4=True)
    pc = (240, 384)
    split(L, pc, (90, 384), 0.45, lock=dict(param=pl("UI_IOR", 0.45, 1, 0.45)))
    r1 = at(pc, -0.45, 260)
    b1 = at(pc, 0.45, 260)
    L.mirror(r1, pc, (r1[0] + 380, r1[1]), r=48).lock(rot=1.0)
    L.mirror(b1, pc, (b1[0] + 380, b1[1]), r=48).lock(pos=0.2)
    L.seg("Luminophore", (r1[0] + 200, r1[1]), PI / 2 + 0.01, r=40, color=GREEN, diffuse=0.0).lock(
        param="UI_ColorPicker3")
    L.receiver((r1[0] + 380, r1[1]), GREEN, r=40)
    L.receiver((b1[0] + 380, b1[1]), BLUE, r=40)
    L.receiver(at(pc, 0.0, 600), GREEN, r=40)


@level(125)
def p7_12(L):
    suns = [sun(L, (100, 200), 0.0, lock4=True), sun(L, (100, 568), 0.0)]
    for y, sp, lk in ((200, 0.3, dict(pos=0.2)), (568, 0.3, dict(param=pl("UI_IOR", 0.3, 1, 0.3)))):
        split(L, (260, y), (100, y), sp, lock=lk)
    L.across("ColorFilter", (560, 200), (260, 200), r=40, color=GREEN, diffuse=0.0).lock(param="UI_ColorPicker3")
    L.across("Luminophore", (560, 568), (260, 568), r=40, color=RED, diffuse=0.0).lock(param="UI_ColorPicker3")
    L.receiver((860, 200), GREEN, r=40)
    L.receiver((860, 568), RED, r=40)
    L.receiver_on(suns[0], RED, 480, r=40)
    L.receiver_on(suns[1], BLUE, 480, r=40)


@level(126)
def p7_13(L):
    e = sun(L, (512, 720), -PI / 2, flux=4, lock4=True)
    pc = (512, 590)
    split(L, pc, (512, 720), 0.55, lock=dict(param=pl("UI_IOR", 0.55, 1, 0.55)))
    rl = at(pc, -PI / 2 - 0.55, 260)
    bl = at(pc, -PI / 2 + 0.55, 260)
    L.mirror(rl, pc, (rl[0], 90), r=48).lock(rot=1.0)
    L.mirror(bl, pc, (bl[0], 90), r=48).lock(rot=1.0)
    L.mirror((512, 360), pc, (250, 120), r=45).lock(pos=0.2)
    L.receiver((rl[0], 90), RED, r=40)
    L.receiver((bl[0], 90), BLUE, r=40)
    L.receiver((250, 120), GREEN, r=40)


# ------------------------------------------------------------ pack 8: MASTER BLASTER
# Directors that turn and squeeze beams, fluxes to dial in, and receivers that
# burst when they get too much.
def conc(L, p, frm, to, r=70.0, width=0.1, lock=None):
    d = L.director(p, frm, to, r=r, width=width, conc=True)
    if lock:
        d.lock(**lock)
    return d


@level(127)
def p8_1(L):
    L.emitter((100, 384), 0.0, RED, flux=4, r=70)
    conc(L, (420, 384), (100, 384), (800, 120), r=90, width=0.1,
         lock=dict(param=pl("UI_EmittingWidth", 0.1, 0, 0.3)))
    L.receiver((800, 120), RED, r=22, margin=0.8)
    L.hole((800, 300), r=40)


@level(128)
def p8_2(L):
    e = L.emitter((100, 250), 0.0, BLUE, flux=3, r=8)
    e.lock(param=pl("UI_Flux", 3, 1, 2))
    L.receiver((900, 250), BLUE, r=42, breakable=True, margin=0.75)
    e2 = L.emitter((100, 560), 0.0, BLUE, flux=4, r=60)
    conc(L, (400, 560), (100, 560), (750, 700), r=80, width=0.1, lock=dict(rot=0.5))
    L.receiver((750, 700), BLUE, r=28, margin=0.7)
    del e2


@level(129)
def p8_3(L):
    path(L, [("E", 90, 650, o(r=35, flux=3, param=pl("UI_Flux", 3, 1, 2))),
             ("D", 330, 650, o(r=100, width=0.15, conc=True, rot=0.5)),
             ("M", 560, 200, o(r=50, pos=0.2)), ("R", 930, 330, o(r=34, breakable=True, margin=0.75))], color=GREEN)


@level(130)
def p8_4(L):
    es = []
    for v in (150, 384, 618):
        es.append(L.emitter((90, v), 0.0, RED, flux=2, r=40))
    for i, v in enumerate((150, 384, 618)):
        d = conc(L, (400, v), (90, v), (820, 384), r=60, width=0.1)
        if i != 1:
            d.lock(rot=0.5)
    es[1].lock(param=pl("UI_Flux", 2, 1, 1))
    L.receiver((820, 384), RED, r=44, breakable=True, margin=0.75)


@level(131)
def p8_5(L):
    L.emitter((512, 720), -PI / 2, GREEN, flux=5, r=90)
    d = conc(L, (512, 560), (512, 720), (150, 200), r=110, width=0.1,
             lock=dict(pos=0.2, param=pl("UI_EmittingWidth", 0.1, 0, 0.3)))
    L.mirror((150, 200), (512, 560), (874, 200), r=50).lock(pos=0.2)
    L.receiver((874, 200), GREEN, r=26, margin=0.75)
    del d


@level(132)
def p8_6(L):
    e1 = L.emitter((90, 200), 0.0, RED, flux=3, r=8)
    e2 = L.emitter((90, 568), 0.0, BLUE, flux=3, r=8)
    e1.lock(param=pl("UI_Flux", 3, 1, 2))
    e2.lock(param=pl("UI_Flux", 3, 1, 2))
    L.mirror((512, 200), (90, 200), (512, 384), r=50, back=3).lock(rot=1.0)
    L.mirror((512, 568), (90, 568), (512, 384), r=50, back=3).lock(rot=1.0)
    L.receiver((512, 384), WHITE, r=46, breakable=True, margin=0.75)


@level(133)
def p8_7(L):
    path(L, [("E", 90, 130, o(r=45, flux=5)), ("D", 380, 130, o(r=120, width=0.12, conc=True,
                                                                   param=pl("UI_EmittingWidth", 0.12, 0, 0.29))),
             ("M", 560, 620, o(rot=1.0)), ("R", 930, 620, o(r=36, breakable=True, margin=0.75))], color=BLUE)
    e = L.emitter((930, 90), PI / 2, BLUE, flux=2, r=8)
    e.lock(param=pl("UI_Flux", 2, 1, 1))
    L.receiver((930, 400), BLUE, r=40)


@level(134)
def p8_8(L):
    L.emitter((100, 384), 0.0, WHITE, flux=6, r=80)
    base = math.atan2(300 - 384, 700 - 330)
    conc(L, (330, 384), (100, 384), (700, 300), r=100, width=0.1, lock=dict(rot=0.5))
    pc = at((330, 384), base, 160)
    L.across("Prism", pc, (330, 384), r=40, spread=0.35, separation=65535).lock(param=pl("UI_IOR", 0.35, 1, 0.35))
    for c, a in ((RED, -0.35), (GREEN, 0.0), (BLUE, 0.35)):
        L.receiver(at(pc, base + a, 360), c, r=40, breakable=(c == GREEN), margin=0.7)


@level(135)
def p8_9(L):
    for sgn, col in ((1, RED), (-1, GREEN)):
        x0 = 512 - sgn * 420
        L.emitter((x0, 700), -PI / 2, col, flux=4, r=40)
        conc(L, (x0, 420), (x0, 700), (512, 120), r=100, width=0.1,
             lock=dict(rot=0.5) if sgn > 0 else dict(param=pl("UI_EmittingWidth", 0.1, 0, 0.3)))
    L.receiver((512, 120), WHITE, r=36, breakable=True, margin=0.7)
    L.hole((512, 420), r=60)


@level(136)
def p8_10(L):
    e = L.emitter((90, 600), 0.0, RED, flux=4, r=8)
    e.lock(param=pl("UI_Flux", 4, 1, 2))
    L.across("Luminophore", (260, 600), (90, 600), r=40, color=BLUE, diffuse=0.0).lock(param="UI_ColorPicker3")
    conc(L, (520, 600), (90, 600), (820, 200), r=60, width=0.2, lock=dict(pos=0.2))
    L.receiver((820, 200), BLUE, r=40, breakable=True, margin=0.75)
    L.wall((300, 300), (600, 300))


@level(137)
def p8_11(L):
    path(L, [("E", 90, 384, o(r=60, flux=3, param=pl("UI_Flux", 3, 1, 2))),
             ("D", 300, 384, o(r=80, width=0.1, conc=True, rot=1.0)),
             ("D", 520, 180, o(r=50, width=0.2, conc=True, pos=0.2)),
             ("D", 760, 300, o(r=50, width=0.2, conc=True, param=pl("UI_EmittingWidth", 0.2, 0, 0.25))),
             ("R", 900, 600, o(r=30, breakable=True, margin=0.75))], color=GREEN)
    L.hole((520, 384), r=60)


@level(138)
def p8_12(L):
    es = [L.emitter((90, 130), 0.0, RED, flux=3, r=40), L.emitter((90, 638), 0.0, BLUE, flux=3, r=40)]
    conc(L, (330, 130), (90, 130), (760, 300), r=60, width=0.1, lock=dict(rot=0.5))
    conc(L, (330, 638), (90, 638), (760, 468), r=60, width=0.1, lock=dict(param=pl("UI_EmittingWidth", 0.1, 0, 0.3)))
    es[0].lock(param=pl("UI_Flux", 3, 1, 2))
    es[1].lock(param=pl("UI_Flux", 3, 1, 2))
    L.receiver((760, 300), RED, r=40, breakable=True, margin=0.75)
    L.receiver((760, 468), BLUE, r=40, breakable=True, margin=0.75)
    L.hole((920, 384), r=50)


# ------------------------------------------------------------ motifs for the last packs
# Each builds one beam story in a horizontal band centred on v (x mirrored
# when flip is set), so a level can stack several and combine their locks.
def X(u, flip):
    return 1024 - u if flip else u


def H(flip):
    return PI if flip else 0.0


def m_colour(L, v, flip=False, cin=RED, cout=BLUE, extra=None):
    L.emitter((X(90, flip), v), H(flip), cin, flux=3, r=8).lock(**(extra or {}))
    L.seg("Luminophore", (X(420, flip), v), PI / 2 + 0.01, r=40, color=cout, diffuse=0.0).lock(
        param="UI_ColorPicker3")
    L.receiver((X(930, flip), v), cout, r=40)


def m_filter(L, v, flip=False, c=GREEN, pos=False):
    L.emitter((X(90, flip), v), H(flip), WHITE, flux=3, r=8)
    f = L.seg("ColorFilter", (X(420, flip), v), PI / 2 + 0.01, r=40, color=c, diffuse=0.0)
    f.lock(param="UI_ColorPicker3", **({"pos": 0.2} if pos else {}))
    L.receiver((X(930, flip), v), c, r=40)


def m_speed(L, v, flip=False, c=RED, f=2.5):
    L.emitter((X(90, flip), v), H(flip), c, flux=2, r=8, speed=3)
    L.seg("Moderator", (X(420, flip), v), PI / 2 + 0.01, r=40, speed=f).lock(param=pl("UI_Force", f, 2, f / 2))
    L.receiver((X(930, flip), v), c, r=40, speed=True, margin=0.8)


def m_flux(L, v, flip=False, c=BLUE, rot=False):
    e = L.emitter((X(90, flip), v), H(flip), c, flux=3, r=8)
    e.lock(param=pl("UI_Flux", 3, 1, 2), **({"rot": 0.1} if rot else {}))
    L.receiver((X(930, flip), v), c, r=40, breakable=True, margin=0.75)


def m_turn(L, v, up, flip=False, c=GREEN, pos=False):
    """A beam along the band turned by a mirror to a receiver `up` units away."""
    L.emitter((X(90, flip), v), H(flip), c, flux=3, r=8)
    m = L.mirror((X(620, flip), v), (X(90, flip), v), (X(620, flip), v - up), r=50)
    m.lock(rot=1.0, **({"pos": 0.2} if pos else {}))
    L.receiver((X(620, flip), v - up), c, r=40)


def m_conc(L, v, flip=False, c=RED, to_dv=-120):
    L.emitter((X(90, flip), v), H(flip), c, flux=4, r=45)
    L.director((X(330, flip), v), (X(90, flip), v), (X(900, flip), v + to_dv), r=90, width=0.1,
               conc=True).lock(param=pl("UI_EmittingWidth", 0.1, 0, 0.3))
    L.receiver((X(900, flip), v + to_dv), c, r=22, margin=0.8)


def m_prism(L, v, flip=False, spread=0.25, cols=(RED, BLUE), dist=560):
    e = L.emitter((X(90, flip), v), H(flip), WHITE, flux=3, r=8)
    pc = (X(260, flip), v)
    L.seg("Prism", pc, PI / 2 + 0.01, r=40, spread=spread, separation=65535).lock(
        param=pl("UI_IOR", spread, 1, spread))
    for c, a in ((RED, -spread), (GREEN, 0.0), (BLUE, spread)):
        if c in cols:
            L.receiver(at(pc, H(flip) + (a if not flip else -a), dist), c, r=40)
    return e


def m_field(L, v, flip=False, c=BLUE, dv=130, force=0.1):
    e = L.emitter((X(90, flip), v), H(flip), c, flux=3, r=6)
    hole_magnet(L, (X(520, flip), v + dv), r=200, force=force, core=32,
                lock=dict(param=pl("UI_Force", force, 2, force / 2)))
    L.receiver_on(e, c, None, r=42)


# ------------------------------------------------------------ pack 9: PHOTON ATTACK
# Swarms of beams at once: every band of the screen has its own stream to
# tame, and the streams share the receivers' space.
@level(139)
def p9_1(L):
    L.emitter((90, 150), (930, 618), RED, flux=3, r=8)
    L.across("Luminophore", (370, 306), (90, 150), r=40, color=GREEN, diffuse=0.0).lock(param="UI_ColorPicker3")
    L.receiver((930, 618), GREEN, r=42)
    L.emitter((90, 618), (930, 150), BLUE, flux=2, r=8, speed=3)
    L.across("Moderator", (370, 462), (90, 618), r=40, speed=2.5).lock(param=pl("UI_Force", 2.5, 2, 1.25))
    L.receiver((930, 150), BLUE, r=42, speed=True, margin=0.8)
    e = L.emitter((90, 384), 0.0, RED, flux=3, r=8)
    e.lock(param=pl("UI_Flux", 3, 1, 2))
    L.receiver((930, 384), RED, r=42, breakable=True, margin=0.75)


@level(140)
def p9_2(L):
    m_filter(L, 130, c=BLUE)
    m_flux(L, 384, flip=True, c=GREEN, rot=True)
    m_colour(L, 638, cin=BLUE, cout=RED)


@level(141)
def p9_3(L):
    m_turn(L, 330, 210, c=RED)
    m_turn(L, 438, -200, flip=True, c=BLUE)
    m_speed(L, 720, c=GREEN)
    m_flux(L, 45, flip=True, c=GREEN)


@level(142)
def p9_4(L):
    m_conc(L, 200, c=GREEN, to_dv=-100)
    m_conc(L, 568, flip=True, c=BLUE, to_dv=100)
    m_colour(L, 384, cin=GREEN, cout=RED, extra={"rot": 0.1})


@level(143)
def p9_5(L):
    m_prism(L, 384)
    m_flux(L, 70, c=GREEN)
    m_speed(L, 700, flip=True, c=GREEN)


@level(144)
def p9_6(L):
    m_filter(L, 110, c=RED, pos=True)
    m_filter(L, 658, flip=True, c=BLUE, pos=True)
    m_turn(L, 384, 170, c=GREEN, pos=True)


@level(145)
def p9_7(L):
    m_colour(L, 70, cin=GREEN, cout=BLUE)
    m_speed(L, 220, flip=True, c=BLUE)
    m_field(L, 420, c=RED, dv=150)


@level(146)
def p9_8(L):
    for (a, b), c, rot in ((((90, 120), (640, 600)), RED, True), (((934, 120), (384, 600)), GREEN, False),
                           (((90, 648), (640, 168)), BLUE, False), (((934, 648), (384, 168)), RED, True)):
        e = L.emitter(a, b, c, flux=3, r=6)
        e.lock(param=pl("UI_Flux", 3, 1, 2), **({"rot": 0.1} if rot else {}))
        L.receiver(b, c, r=40, breakable=True, margin=0.75)


@level(147)
def p9_9(L):
    m_prism(L, 250, spread=0.2, cols=(RED, GREEN, BLUE))
    m_conc(L, 640, flip=True, c=GREEN, to_dv=-60)
    m_colour(L, 730, cin=RED, cout=BLUE)


@level(148)
def p9_10(L):
    m_turn(L, 260, 200, c=BLUE, pos=True)
    m_speed(L, 384, flip=True, c=RED)
    m_filter(L, 520, c=GREEN, pos=True)
    m_flux(L, 700, flip=True, c=BLUE, rot=True)


# ------------------------------------------------------------ pack 10: ECLIPSE
# A dark disc in the middle of every level; the light must go round it, and
# every kind of part and lock comes back for the last puzzles.
def corner(L, fx, fy, c, mlock=None, elock=None, lu=None, ulock=None):
    """A beam in one corner: emitter, mirror, receiver, mirrored into the
    corner (fx, fy); optionally a luminophore on the second leg."""
    def P(u, v):
        return (1024 - u if fx else u, 768 - v if fy else v)
    e = L.emitter(P(100, 330), P(100, 90), c, flux=3, r=8)
    if elock:
        e.lock(**elock)
    m = L.mirror(P(100, 90), P(100, 330), P(430, 90), r=50)
    if mlock:
        m.lock(**mlock)
    out = c
    if lu:
        f = L.seg("Luminophore", P(270, 90), PI / 2 + 0.01, r=36, color=lu, diffuse=0.0)
        f.lock(param="UI_ColorPicker3", **(ulock or {}))
        out = lu
    L.receiver(P(430, 90), out, r=40)


def eclipse(L, r=90):
    L.hole((512, 384), r=min(r, 170 * 1.28))


@level(149)
def p10_1(L):
    eclipse(L)
    corner(L, 0, 0, RED, mlock={"rot": 1.0}, elock={"param": "UI_ColorPicker3"})
    corner(L, 1, 0, GREEN, mlock={"rot": 1.0})
    corner(L, 0, 1, BLUE, mlock={"pos": 0.2})
    corner(L, 1, 1, RED, mlock={"rot": 1.0}, elock={"param": "UI_ColorPicker3"})


@level(150)
def p10_2(L):
    eclipse(L, 110)
    corner(L, 0, 0, RED, mlock={"rot": 1.0}, lu=BLUE)
    corner(L, 1, 0, RED, mlock={"pos": 0.2}, lu=GREEN)
    corner(L, 0, 1, GREEN, mlock={"rot": 1.0}, lu=RED)
    corner(L, 1, 1, BLUE, mlock={"pos": 0.2}, lu=GREEN)


@level(151)
def p10_3(L):
    eclipse(L, 80)
    e = L.emitter((90, 384), 0.0, WHITE, flux=3, r=8)
    e.lock(param="UI_ColorPicker4")
    pc = (260, 384)
    L.seg("Prism", pc, PI / 2 + 0.01, r=40, spread=0.45, separation=65535).lock(param=pl("UI_IOR", 0.45, 1, 0.45))
    up = at(pc, -0.45, 250)
    dn = at(pc, 0.45, 250)
    L.mirror(up, pc, (up[0] + 300, up[1]), r=50).lock(rot=1.0)
    L.mirror(dn, pc, (dn[0] + 300, dn[1]), r=50).lock(rot=1.0)
    L.receiver((up[0] + 300, up[1]), RED, r=40)
    L.receiver((dn[0] + 300, dn[1]), BLUE, r=40)
    corner(L, 1, 0, GREEN, mlock={"pos": 0.2}, elock={"param": "UI_ColorPicker3"})
    corner(L, 1, 1, GREEN, mlock={"rot": 1.0})


@level(152)
def p10_4(L):
    L.magnet((512, 384), r=270, force=0.06).lock(param=pl("UI_Force", 0.06, 1, 0.06), size=(0.6, 1.4))
    eclipse(L, 80)
    es = []
    for v, cin, cout in ((200, RED, BLUE), (568, GREEN, RED)):
        e = L.emitter((90, v), 0.0, cin, flux=3, r=6)
        e.lock(rot=0.1)
        L.seg("Luminophore", (200, v), PI / 2 + 0.01, r=36, color=cout, diffuse=0.0).lock(param="UI_ColorPicker3")
        es.append((e, cout))
    for e, c in es:
        L.receiver_on(e, c, None, r=44)


@level(153)
def p10_5(L):
    eclipse(L, 100)
    m_conc(L, 130, c=RED, to_dv=60)
    m_conc(L, 638, flip=True, c=BLUE, to_dv=-60)
    corner(L, 0, 1, GREEN, mlock={"rot": 1.0}, lu=BLUE, ulock={"pos": 0.2})
    corner(L, 1, 0, BLUE, mlock={"rot": 1.0}, elock={"param": "UI_ColorPicker3"})


@level(154)
def p10_6(L):
    eclipse(L, 120)
    m_flux(L, 200, c=RED, rot=True)
    m_flux(L, 568, flip=True, c=BLUE, rot=True)
    m_speed(L, 60, c=GREEN)
    m_speed(L, 708, flip=True, c=RED)


@level(155)
def p10_7(L):
    eclipse(L, 90)
    for fx, fy, c in ((0, 0, RED), (1, 1, BLUE)):
        glass_p = (1024 - 300 if fx else 300, 768 - 384 if fy else 384)
    g1 = glass(L, (300, 230), (300, 40), (724, 230), r=55)
    beam(L, (300, 40), (300, 230), RED)
    L.receiver((724, 230), RED, r=40)
    beam(L, (120, 520), (300, 230), BLUE, lock={"rot": 0.1})
    L.receiver((395, 80), BLUE, r=40)
    g2 = glass(L, (724, 538), (724, 728), (300, 538), r=55, lock={"pos": 0.2, "param": "UI_OnewayBlackBack"})
    beam(L, (724, 728), (724, 538), GREEN)
    L.receiver((300, 538), GREEN, r=40)
    m_filter(L, 690, c=BLUE)
    del g1, g2, glass_p


@level(156)
def p10_8(L):
    eclipse(L, 80)
    m_prism(L, 384, spread=0.45, dist=500)
    corner(L, 1, 0, GREEN, mlock={"rot": 1.0}, lu=RED, ulock={})
    corner(L, 1, 1, RED, mlock={"pos": 0.2}, elock={"param": "UI_ColorPicker3"})
    m_flux(L, 45, c=BLUE)


@level(157)
def p10_9(L):
    eclipse(L, 100)
    corner(L, 0, 0, BLUE, mlock={"rot": 1.0, "pos": 0.2}, lu=GREEN)
    corner(L, 1, 1, RED, mlock={"rot": 1.0, "pos": 0.2}, lu=BLUE)
    corner(L, 1, 0, GREEN, mlock={"rot": 1.0}, elock={"param": "UI_ColorPicker3"})
    corner(L, 0, 1, RED, mlock={"pos": 0.2}, lu=GREEN, ulock={"pos": 0.2})


@level(158)
def p10_10(L):
    eclipse(L, 110)
    corner(L, 0, 0, RED, mlock={"rot": 1.0}, elock={"param": "UI_ColorPicker3"}, lu=GREEN)
    corner(L, 1, 0, BLUE, mlock={"pos": 0.2}, lu=RED, ulock={"pos": 0.2})
    corner(L, 0, 1, GREEN, mlock={"rot": 1.0}, elock={"param": "UI_Flux" and "UI_ColorPicker3"}, lu=BLUE)
    corner(L, 1, 1, RED, mlock={"rot": 1.0, "pos": 0.2})


@level(159)
def p10_11(L):
    eclipse(L, 100)
    e = L.emitter((512, 60), PI / 2, WHITE, flux=3, r=8)
    e.lock(param="UI_ColorPicker4")
    pc = (512, 170)
    L.seg("Prism", pc, 0.01, r=40, spread=0.7, separation=65535).lock(param=pl("UI_IOR", 0.7, 2, 0.35))
    rl = at(pc, PI / 2 - 0.7, 300)
    bl = at(pc, PI / 2 + 0.7, 300)
    L.mirror(rl, pc, (rl[0], 700), r=55).lock(rot=1.0)
    L.mirror(bl, pc, (bl[0], 700), r=55).lock(pos=0.2)
    L.seg("Luminophore", (rl[0], 560), 0.01, r=40, color=GREEN, diffuse=0.0).lock(param="UI_ColorPicker3")
    L.receiver((rl[0], 700), GREEN, r=40)
    L.receiver((bl[0], 700), BLUE, r=40)
    corner(L, 0, 0, GREEN, mlock={"rot": 1.0})
    corner(L, 1, 0, BLUE, mlock={"pos": 0.2}, lu=RED)
