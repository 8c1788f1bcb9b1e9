"""Pack 5: THE FORCE IS WITH YOU."""
from shorthand import *  # noqa: F401,F403


# Speed and force: accelerators, brakes and stabilisers decide how far a field
# bends the light, and speed-sensitive receivers want fast photons.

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
