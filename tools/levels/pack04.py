"""Pack 4: SUPERMASSIVE BLACK HOLE."""
from shorthand import *  # noqa: F401,F403


# Fields that bend light around black holes: set the pull, place and size the
# field, and steer beams past the holes.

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
