"""Pack 10: ECLIPSE.

One dark disc in the middle of every level, and every beam must reckon with
it:
- around it: a field round the disc turns beams past it, a well that pulls
  slow light in and lets fast light by, or a shield that pushes light off it;
- past it: lenses open a beam round the disc and close it again behind, in
  its shadow, where no straight beam can reach;
- with it: the disc as a shade that takes just enough of a wide beam off
  a breakable receiver, and as the pit that swallows a prism's green.
Earlier packs' speed, colour and flux come back in every level, and the
last one needs all of it.
"""
from shorthand import *  # noqa: F401,F403
from pack09 import gap, miss, setter, spot, tune  # noqa: F401

GROW = False
CENTRE = (512, 384)


def tune_field(L, m, lead, goal, lo, hi, pull=True, size=(0.45, 1.1)):
    """Sets the pull of `m` that brings `lead` to `goal` and locks its size,
    and its pull unless `pull` is false."""
    f = tune(L, setter(m, "force"), lo, hi, lambda: miss(L, lead, goal))
    if pull:
        m.lock(param=pl("UI_Force", f, 1, abs(f) * 0.6), size=size)
    else:
        m.lock(size=size)
    return f


def well_pair(L, slow, fast, sg, fg, force_range=(0.005, 0.6), speed_range=(5.0, 19.5), hole=44,
              pull=True, fast_aim=None, well=280):
    """A well round the disc tuned so the slow beam reaches sg; then the fast
    emitter's speed so it reaches fg, locked as a dial or, with `fast_aim`,
    as the fast emitter's aim within that turn. Returns the magnet."""
    L.hole(CENTRE, r=hole)
    m = L.magnet(CENTRE, r=well, force=0.1)
    tune_field(L, m, slow, sg, force_range[0], force_range[1], pull=pull)
    v = tune(L, setter(fast, "speed"), speed_range[0], speed_range[1], lambda: miss(L, fast, fg), digits=1)
    if fast_aim:
        fast.lock(rot=fast_aim)
    else:
        fast.lock(param=pl("UI_Force", v, 1, v * 0.4))
    return m


# With it, as a shade: the disc hides the middle of a wide beam, and the
# concentrating director takes only what passes beside it; its size sets how
# much, and with the blue laser's flux that must just fill the breakable
# white receiver.
@level(149)
def p10_1(L):
    L.emitter((90, 384), 0.0, RED, flux=7, r=110, speed=5)
    b = L.emitter((720, 60), PI / 2, BLUE, flux=1, r=6, speed=5)
    b.lock(param=pl("UI_Flux", 1, 0, 2))
    L.hole(CENTRE, r=64)
    goal = (900, 440)
    d = L.director((720, 384), (90, 384), goal, r=96, width=0.1, conc=True)
    L.wall((990, 260), (990, 508))
    d.lock(rot=0.5, size=(0.45, 1.1))
    L.receiver(goal, WHITE, r=36, breakable=True, margin=0.667)


# Past it: a negative lens opens the beam round the disc and a wide lens
# closes it again on the receiver in its shadow.
@level(150)
def p10_2(L):
    e = L.emitter((120, 384), 0.0, BLUE, flux=5, r=30, speed=7)
    neg = L.across("Lens", (230, 384), (120, 384), r=60, ior=-0.4)
    L.hole(CENTRE, r=56)
    pos = L.across("Lens", (780, 384), (90, 384), r=150, ior=0.5)
    goal = (930, 384)
    L.receiver(goal, BLUE, r=34, margin=0.8)
    tune(L, setter(pos, "ior"), 0.1, 1.5, lambda: spot(L, e, goal, reach=200))
    neg.lock(param=pl("UI_IOR", -0.4, 1, 0.2), size=(0.45, 1.1), pos=0.1)
    pos.lock(param=pl("UI_IOR", pos.props["ior"], 1, 0.25), size=(0.45, 1.1))


# Past it, in colour: a soft prism fans the sun out, the disc swallows the
# green, and a wide lens must close red and blue again on the white receiver
# in the disc's shadow; a wider fan needs a wider lens, set where both
# colours still cross it.
@level(151)
def p10_3(L):
    s = L.emitter((512, 60), PI / 2, WHITE, flux=4, r=6, speed=8)
    s.lock(param="UI_ColorPicker4")
    pr = L.seg("Prism", (512, 145), 0.01, r=36, spread=0.25, separation=6.67)
    pr.lock(param=pl("UI_IOR", 0.25, 1, 0.1))
    L.hole(CENTRE, r=50)
    ln = L.across("Lens", (512, 500), (512, 60), r=170, ior=0.5)
    goal = (512, 725)
    L.receiver(goal, WHITE, r=36, margin=0.7)
    tune(L, setter(ln, "ior"), 0.1, 1.5, lambda: gap(L, s, (RED, BLUE), goal))
    ln.lock(pos=0.1, size=(0.45, 1.1))


# Around it: a well round the disc swings the slow red beam down past it,
# while the fast blue one is only turned aside; the red laser's aim must
# trust the well, since the straight line to its receiver runs into the disc.
@level(152)
def p10_4(L):
    red = L.emitter((90, 250), 0.0, RED, flux=3, r=6, speed=8)
    blue = L.emitter((90, 300), 0.0, BLUE, flux=3, r=6, speed=10)
    st = L.across("Moderator", (210, 300), (90, 300), r=26, speed=1.5)
    L.hole(CENTRE, r=70)
    m = L.magnet(CENTRE, r=300, force=0.1)
    rg, bg = (900, 580), (920, 440)
    L.receiver(rg, RED, r=36)
    L.receiver(bg, BLUE, r=36)
    tune(L, setter(m, "force"), 0.005, 0.5, lambda: miss(L, red, rg))
    m.lock(size=(0.45, 1.1), pos=0.25)
    v = tune(L, setter(st, "speed"), 1.1, 3.5, lambda: miss(L, blue, bg), digits=2)
    st.lock(param=pl("UI_Force", v, 1, 0.5))
    red.lock(rot=0.25)


# Around it, as a shield: a repelling field keeps two beams off the disc and
# turns each to its receiver; where the shield sits and how wide it is follow
# from the blue beam, the green one's brake then decides how far it is
# turned, and its luminophore the colour its receiver takes.
@level(153)
def p10_5(L):
    b = L.emitter((90, 410), 0.0, BLUE, flux=3, r=6, speed=8)
    b.lock(param=pl("UI_Flux", 3, 1, 2))
    g = L.emitter((545, 720), -PI / 2, GREEN, flux=3, r=6, speed=12)
    mo = L.across("Moderator", (545, 650), (545, 720), r=30, speed=0.7)
    L.across("Luminophore", (545, 590), (545, 720), r=30, color=RED, diffuse=0.0).lock(param="UI_ColorPicker3")
    L.hole(CENTRE, r=44)
    m = L.magnet(CENTRE, r=220, force=-0.1)
    bg, gg = (680, 650), (880, 190)
    L.receiver(bg, BLUE, r=36, breakable=True, margin=0.667)
    L.receiver(gg, RED, r=36)
    tune_field(L, m, b, bg, -0.8, -0.005, pull=False)
    m.lock(pos=0.2)
    v = tune(L, setter(mo, "speed"), 0.3, 1.5, lambda: miss(L, g, gg), digits=2)
    mo.lock(param=pl("UI_Force", v, 1, 0.3))


# Around it, by speed and colour: a well round the disc lifts a braked beam
# high past it and a fast one only a little; which one arrives where says
# what colour the fast one's luminophore must give it, and where the fast
# laser must aim to skim the disc.
@level(154)
def p10_6(L):
    slow = L.emitter((90, 600), 0.0, GREEN, flux=3, r=6, speed=12)
    L.across("Moderator", (210, 600), (90, 600), r=30, speed=0.6).lock(param=pl("UI_Force", 0.6, 1, 0.4))
    fast = L.emitter((90, 505), 0.0, RED, flux=3, r=6, speed=10)
    L.across("Luminophore", (300, 505), (90, 505), r=30, color=BLUE, diffuse=0.0).lock(param="UI_ColorPicker3")
    sg, fg = (700, 110), (930, 420)
    L.receiver(sg, GREEN, r=36)
    L.receiver(fg, BLUE, r=36)
    # A wide disc: the fast beam skims it, and the slow one must be lifted
    # clear over it.
    well_pair(L, slow, fast, sg, fg, force_range=(0.005, 0.4), hole=100, pull=False,
              fast_aim=0.2)


# Around it, by speed, colour and flux: two beams fall past the disc through
# its well, whose width is read from the braked one; that one must fill its
# breakable receiver just enough, the fast one be aimed past the pit and take
# the colour of where it lands.
@level(155)
def p10_7(L):
    # Both fall close past the disc: too slow, or pulled too hard, and the
    # pit takes them.
    slow = L.emitter((390, 60), PI / 2, BLUE, flux=3, r=6, speed=9)
    slow.lock(param=pl("UI_Flux", 3, 1, 2))
    L.across("Moderator", (390, 160), (390, 60), r=30, speed=0.6).lock(param=pl("UI_Force", 0.6, 1, 0.4))
    fast = L.emitter((450, 60), PI / 2, GREEN, flux=3, r=6, speed=10)
    L.across("Luminophore", (450, 220), (450, 60), r=30, color=RED, diffuse=0.0).lock(param="UI_ColorPicker3")
    sg, fg = (900, 620), (560, 710)
    L.receiver(sg, BLUE, r=36, breakable=True, margin=0.667)
    L.receiver(fg, RED, r=36)
    well_pair(L, slow, fast, sg, fg, force_range=(0.005, 0.4), pull=False,
              fast_aim=0.2, well=250)


# Around it, as a shield, with a diffuser: the sun's light is filtered blue
# and must stay narrow to be pushed round the disc onto its small receiver;
# where the shield sits and how wide it is follow from the blue beam, and the
# green beam's brake then from the shield.
@level(156)
def p10_8(L):
    s = L.emitter((934, 350), PI, WHITE, flux=4, r=6, speed=8)
    f = L.across("ColorFilter", (820, 350), (934, 350), r=30, color=BLUE, diffuse=0.02)
    f.lock(param=pl("UI_Diffuser", 0.02, 0, 0.08))
    g = L.emitter((934, 440), PI, GREEN, flux=3, r=6, speed=12)
    mo = L.across("Moderator", (820, 440), (934, 440), r=30, speed=0.7)
    L.hole(CENTRE, r=44)
    m = L.magnet(CENTRE, r=230, force=-0.1)
    bg, gg = (190, 190), (210, 650)
    L.receiver(bg, BLUE, r=30, margin=0.9)
    L.receiver(gg, GREEN, r=36)
    fm = tune(L, setter(m, "force"), -0.8, -0.005, lambda: miss(L, s, bg))
    m.lock(size=(0.45, 1.1), pos=0.2)
    v = tune(L, setter(mo, "speed"), 0.3, 2.0, lambda: miss(L, g, gg), digits=2)
    mo.lock(param=pl("UI_Force", v, 1, 0.3))


# Around it, from the other side: a slow red beam and a fast one from the
# right swing under the disc through its well, with no brake to lean on: the
# red one's flux must just fill its breakable receiver, the fast one is aimed
# past the pit and painted for the receiver it reaches, which only the well's
# pull decides.
@level(157)
def p10_9(L):
    slow = L.emitter((934, 230), PI, RED, flux=3, r=6, speed=4)
    slow.lock(param=pl("UI_Flux", 3, 1, 2))
    fast = L.emitter((934, 310), PI, BLUE, flux=3, r=6, speed=6)
    L.across("Luminophore", (740, 310), (934, 310), r=30, color=GREEN, diffuse=0.0).lock(param="UI_ColorPicker3")
    sg, fg = (380, 700), (110, 470)
    L.receiver(sg, RED, r=36, breakable=True, margin=0.667)
    L.receiver(fg, GREEN, r=36)
    well_pair(L, slow, fast, sg, fg, force_range=(0.01, 0.3), speed_range=(5.0, 19.0), fast_aim=0.15)


# Around it, as a shield, by speed, colour and flux: two beams rising past
# the disc are pushed off it, the braked one far, the fast one a little;
# where the shield sits follows from the braked one, which must just fill its
# breakable receiver, and the fast one is aimed and painted for the receiver
# it is pushed to.
@level(158)
def p10_10(L):
    slow = L.emitter((560, 720), -PI / 2, GREEN, flux=3, r=6, speed=10)
    slow.lock(param=pl("UI_Flux", 3, 1, 2))
    L.across("Moderator", (560, 640), (560, 720), r=26, speed=0.6).lock(param=pl("UI_Force", 0.6, 1, 0.4))
    fast = L.emitter((470, 720), -PI / 2, RED, flux=3, r=6, speed=10)
    L.across("Luminophore", (470, 640), (470, 720), r=26, color=BLUE, diffuse=0.0).lock(param="UI_ColorPicker3")
    L.hole(CENTRE, r=44)
    m = L.magnet(CENTRE, r=240, force=-0.05)
    sg, fg = (900, 330), (260, 130)
    L.receiver(sg, GREEN, r=36, breakable=True, margin=0.667)
    L.receiver(fg, BLUE, r=36)
    tune_field(L, m, slow, sg, -0.8, -0.005, pull=False)
    m.lock(pos=0.15)
    tune(L, setter(fast, "speed"), 5.0, 19.5, lambda: miss(L, fast, fg), digits=1)
    fast.lock(rot=0.2)


# Everything at the disc: it swallows the prism's green, its well bends red
# and blue round it and the lens behind it closes them again on the white
# receiver in its shadow; the same well swings a braked blue laser down past
# it, whose brake and flux must just fill its breakable receiver.
@level(159)
def p10_11(L):
    s = L.emitter((90, 384), 0.0, WHITE, flux=4, r=6, speed=9)
    s.lock(param="UI_ColorPicker4")
    pr = L.seg("Prism", (180, 384), PI / 2 + 0.01, r=36, spread=0.25, separation=65535)
    pr.lock(param=pl("UI_IOR", 0.25, 1, 0.15))
    las = L.emitter((330, 60), PI / 2, BLUE, flux=3, r=6, speed=8)
    las.lock(param=pl("UI_Flux", 3, 1, 2))
    mo = L.across("Moderator", (330, 135), (330, 60), r=26, speed=0.6)
    L.hole(CENTRE, r=50)
    m = L.magnet(CENTRE, r=260, force=0.045)
    ln = L.across("Lens", (640, 384), (90, 384), r=170, ior=0.5)
    goal, lg = (940, 384), (590, 712)
    L.receiver(goal, WHITE, r=30, margin=0.75)
    L.receiver(lg, BLUE, r=34, breakable=True, margin=0.667)
    tune(L, setter(ln, "ior"), 0.1, 1.5, lambda: gap(L, s, (RED, BLUE), goal))
    v = tune(L, setter(mo, "speed"), 0.3, 2.0, lambda: miss(L, las, lg), digits=2)
    mo.lock(param=pl("UI_Force", v, 1, 0.3))
    ln.lock(pos=0.1)
    m.lock(size=(0.45, 1.1))
    las.lock(rot=0.15)  # aimed so the well swings it past the disc onto its receiver
