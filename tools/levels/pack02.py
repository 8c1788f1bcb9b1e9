"""Pack 2: THE BIG BANG."""
from shorthand import *  # noqa: F401,F403


# Light that bursts into fans: the spread of an emitter, diffusing
# luminophores, and the colours that filters and luminophores give a fan.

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
