"""Pack 8: MASTER BLASTER."""
from shorthand import *  # noqa: F401,F403


# Directors that turn and squeeze beams, fluxes to dial in, and receivers that
# burst when they get too much.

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
