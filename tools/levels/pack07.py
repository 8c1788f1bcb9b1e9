"""Pack 7: SOLAR LEVELS."""
from shorthand import *  # noqa: F401,F403


# White suns split by prisms into the colours that feed each panel; filters
# and luminophores repaint the rays, soft prisms spread them.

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
