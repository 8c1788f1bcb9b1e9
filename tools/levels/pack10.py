"""Pack 10: ECLIPSE."""
from shorthand import *  # noqa: F401,F403


# A dark disc in the middle of every level; the light must go round it, and
# every kind of part and lock comes back for the last puzzles.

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
