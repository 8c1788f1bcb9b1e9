"""Pack 3: LET THERE BE LIGHT."""
from shorthand import *  # noqa: F401,F403


# Lenses that gather light, mirrors that focus it, and prisms that open white
# light into its colours.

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
