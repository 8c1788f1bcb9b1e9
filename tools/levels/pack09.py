"""Pack 9: PHOTON ATTACK."""
from shorthand import *  # noqa: F401,F403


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
