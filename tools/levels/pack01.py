"""Pack 1: LASER LOVER.

Ideas:
- Bank shots: a red laser reaches its receiver over one mirror, then two,
  around absorber walls that close the straight way.
- A mirror's back: a see-through back lets a second beam pass where the
  front turns the first; a black back makes the mirror work one way round
  only, so it must face the right side (a full turn of choice).
- One beam, two receivers: a size-locked mirror takes its share of a wide
  beam and lets the rest go on; its size sets the split.
The last levels mix all three.
"""
from shorthand import *  # noqa: F401,F403

GROW = False
# Straight beams, half again the usual pace (see fast_level).
FAST = 9.0


def fast(idx):
    return fast_level(idx, FAST)


def full(**kw):
    """A rotation lock over the whole turn, for mirrors whose back matters."""
    return o(rot=1.0, **kw)


def passing(L, y, to_v, mirror_u=860):
    """The half a splitter lets pass banks off a mirror at the right to its
    receiver, so a scramble leaves no receiver lit for nothing."""
    parts = path(L, [("E", mirror_u - 160, y), ("M", mirror_u, y, ROT), ("R", mirror_u, to_v, o(r=50, margin=0.75))], mr=60)
    L.parts.remove(parts[0])  # the passing half stands in for the path's emitter
    return parts[1:]


def splitter(L, end, r=120.0, up=True, size=(0.5, 1.5), rot=None, back=1):
    """A mirror whose lower end sits on the middle of a wide rightward beam:
    it turns the half above its end up (or the half below down) and lets the
    other half pass; its size sets the share."""
    s = 1 if up else -1
    c = (end[0] + r * math.cos(PI / 4), end[1] - s * r * math.sin(PI / 4))
    # Facing the beam, so that a black or see-through back stays behind it.
    m = L.mirror_a(c, 3 * PI / 4 if up else PI / 4, r=r, back=back)
    m.lock(size=size, **({"rot": rot} if rot else {}))
    return m


# One mirror turns the laser onto its receiver.
@fast(18)
def p1_1(L):
    path(L, [("E", 220, 660), ("M", 220, 300, ROT), ("R", 800, 300)], mr=55)


# A bank shot over two mirrors.
@fast(19)
def p1_2(L):
    path(L, [("E", 150, 640), ("M", 700, 590, ROT), ("M", 780, 220, ROT), ("R", 290, 300)], mr=55)


# A wall closes the floor: the shot goes over it off a mirror that must be
# put back on the beam and turned.
@fast(20)
def p1_3(L):
    L.wall((512, 360), (512, 740))
    path(L, [("E", 170, 640), ("M", 512, 180, RP), ("R", 854, 640)], mr=55)


# Walls close the short way up: the laser banks round the room.
@fast(21)
def p1_4(L):
    L.wall((160, 330), (160, 560))
    L.wall((260, 450), (760, 450))
    path(L, [("E", 160, 670), ("M", 860, 670, ROT), ("M", 860, 240, ROT), ("R", 300, 240)], mr=55)


# A see-through back: one beam turns off the front, the other passes the
# back, and the receiver needs both.
@fast(22)
def p1_5(L):
    m = L.mirror((512, 430), (140, 430), (512, 150), r=60, back=3)
    m.lock(rot=1.0)
    L.emitter((140, 430), (512, 430), RED, flux=2, r=10)
    L.emitter((512, 700), (512, 430), RED, flux=2, r=10).lock(rot=0.3)
    L.receiver((512, 150), RED, r=44)


# A black-backed floor serves two bank shots; upside down it swallows both.
@fast(23)
def p1_6(L):
    L.mirror_a((512, 640), PI, r=90, back=2).lock(rot=1.0)
    L.emitter((350, 420), (452, 640), RED, flux=2, r=8).lock(rot=0.3)
    L.emitter((674, 420), (572, 640), RED, flux=2, r=8).lock(rot=0.3)
    L.receiver((656, 200), RED, r=48)
    L.receiver((368, 200), RED, r=48)


# Through the back, then off the front: the laser crosses the see-through
# mirror once and comes back to be turned by it.
@fast(24)
def p1_7(L):
    L.emitter((130, 420), (400, 420), RED, flux=2, r=8)
    L.mirror((400, 420), (800, 420), (400, 150), r=60, back=3).lock(rot=1.0)
    # Square to the beam, it sends the light straight back.
    L.mirror_a((700, 420), PI / 2, r=55).lock(rot=0.9)
    L.receiver((400, 150), RED, r=50)


# A wide beam and a mirror that takes half of it: the mirror's size shares
# the light between two receivers.
@fast(25)
def p1_8(L):
    L.emitter((130, 420), (900, 420), RED, flux=6, r=50).lock(rot=1.0)
    splitter(L, (430, 420))
    L.receiver((455, 150), RED, r=45, margin=0.8)
    L.receiver((880, 445), RED, r=45, margin=0.8)


# The split half banks off a second mirror to its receiver.
@fast(26)
def p1_9(L):
    L.emitter((130, 300), (900, 300), RED, flux=6, r=50)
    splitter(L, (380, 300), up=False)
    path(L, [("E", 405, 300), ("M", 405, 650, ROT), ("R", 880, 650, o(r=55, margin=0.75))], mr=60)
    L.parts.pop(-3)  # the split beam stands in for the path's emitter
    passing(L, 275, 520, mirror_u=760)


# Level 22's see-through mirror again, the second beam now banked in.
@fast(27)
def p1_10(L):
    L.mirror((620, 450), (150, 450), (620, 170), r=60, back=3).lock(rot=1.0)
    L.emitter((150, 450), (620, 450), RED, flux=2, r=10)
    path(L, [("E", 250, 650), ("M", 620, 650, ROT), ("R", 620, 170, o(r=46))], mr=55)


# Two black-backed mirrors make a periscope over a wall: each must face
# the beam.
@fast(28)
def p1_11(L):
    L.wall((660, 380), (660, 720))
    path(L, [("E", 160, 650), ("M", 440, 650, full(back=2)), ("M", 440, 270, full(back=2)),
             ("R", 820, 270)], mr=55, rr=50)


# A two-sided mirror turns the red beam up with its front and the blue one
# down with its back.
@fast(29)
def p1_12(L):
    m = L.mirror((512, 384), (140, 384), (512, 140), r=70)
    m.lock(rot=0.9)
    L.emitter((140, 384), (512, 384), RED, flux=2, r=8)
    L.emitter((884, 384), (512, 384), BLUE, flux=2, r=8).lock(rot=0.15)
    L.receiver((512, 150), RED, r=44)
    L.receiver((512, 640), BLUE, r=44)
    # Closes the blue laser's straight way to its receiver.
    L.wall((700, 450), (700, 610))


# The splitter turned and sized: its half goes up to a bank mirror.
@fast(30)
def p1_13(L):
    L.emitter((130, 560), (900, 560), RED, flux=6, r=50)
    splitter(L, (330, 560), rot=0.6)
    # Closes the splitter's short cut to the upper receiver.
    L.wall((555, 300), (625, 380))
    path(L, [("E", 355, 560), ("M", 355, 200, ROT), ("R", 760, 200, o(r=56, margin=0.8))], mr=60)
    L.parts.pop(-3)
    passing(L, 585, 330)


# The black floor of level 23 with a see-through mirror above it: one
# bounce passes its back, the other turns off its front.
@fast(31)
def p1_14(L):
    L.mirror_a((512, 680), PI, r=120, back=2).lock(rot=1.0)
    L.emitter((140, 420), (412, 680), RED, flux=2, r=8)
    L.emitter((884, 420), (612, 680), RED, flux=2, r=8)
    L.mirror((512, 584), (612, 680), (512, 200), r=50, back=3).lock(rot=1.0)
    L.receiver((512, 200), RED, r=44)
    L.receiver((684, 420), RED, r=44)


# A split beam, its half banked twice round a wall.
@fast(32)
def p1_15(L):
    L.emitter((130, 250), (900, 250), RED, flux=6, r=50)
    splitter(L, (300, 250), up=False)
    L.wall((560, 330), (560, 560))
    path(L, [("E", 325, 250), ("M", 325, 650, ROT), ("M", 760, 650, ROT), ("R", 760, 430)], mr=66, rr=58)
    L.parts.pop(-4)
    passing(L, 225, 470, mirror_u=640)


# One beam split and joined again: the halves take two ways to the same
# receiver, one off the see-through mirror's front, one through its back.
@fast(33)
def p1_16(L):
    L.emitter((130, 250), (900, 250), RED, flux=6, r=50)
    splitter(L, (300, 250), up=False, size=None)
    L.parts[-1].locks.clear()
    L.mirror((325, 620), (325, 250), (720, 620), r=60).lock(rot=0.9)
    L.mirror((720, 225), (300, 225), (720, 620), r=60).lock(rot=0.9)
    L.mirror((720, 620), (720, 225), (900, 620), r=60, back=3).lock(rot=1.0)
    L.receiver((900, 620), RED, r=44)


# A black-backed splitter: sized and faced, its share banks to the second
# receiver.
@fast(34)
def p1_17(L):
    L.emitter((130, 420), (900, 420), RED, flux=6, r=50)
    splitter(L, (300, 420), rot=1.0, back=2)
    path(L, [("E", 325, 420), ("M", 325, 180, ROT), ("R", 640, 180, o(r=50, margin=0.75))], mr=60)
    L.parts.pop(-3)
    L.wall((520, 260), (520, 360))
    passing(L, 445, 700)


# A two-sided mirror sends one beam up and the other down; a bank mirror
# each brings them to their receivers.
@fast(35)
def p1_18(L):
    L.mirror((512, 384), (140, 384), (512, 160), r=70).lock(rot=0.9)
    L.emitter((140, 384), (512, 384), RED, flux=2, r=8)
    L.emitter((884, 384), (512, 384), BLUE, flux=2, r=8)
    path(L, [("E", 512, 384), ("M", 512, 180, ROT), ("R", 820, 180)], mr=55)
    L.parts.pop(-3)
    path(L, [("E", 512, 384), ("M", 512, 620, ROT), ("R", 204, 620)], color=BLUE, mr=55)
    L.parts.pop(-3)
    # Closes the blue beam's short cut from the two-sided mirror.
    L.wall((330, 470), (400, 530))


# Round the walls to a see-through mirror: the banked beam turns off its
# front and the other passes its back into the same receiver.
@fast(36)
def p1_19(L):
    L.wall((330, 300), (330, 560))
    L.wall((580, 420), (580, 580))
    path(L, [("E", 180, 660), ("M", 460, 660, ROT), ("M", 460, 300, ROT), ("M", 710, 300, full(back=3)),
             ("R", 710, 120, o(r=46))], mr=55)
    L.emitter((710, 660), (710, 300), RED, flux=2, r=10).lock(rot=0.3)


# Everything: a sized splitter shares a wide beam; its half banks off a
# black-backed mirror over a wall to the front of a see-through mirror,
# whose back lets a second laser join it in one receiver.
@fast(37)
def p1_20(L):
    L.emitter((130, 600), (900, 600), RED, flux=6, r=50)
    splitter(L, (300, 600))
    L.wall((500, 330), (500, 520))
    path(L, [("E", 325, 600), ("M", 325, 250, full(back=2)), ("M", 700, 250, full(back=3)),
             ("R", 700, 120, o(r=54, margin=0.9))], mr=60)
    L.parts.pop(-4)
    L.emitter((700, 480), (700, 250), RED, flux=2, r=10)
    passing(L, 625, 380)
