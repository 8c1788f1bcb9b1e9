"""Pack 6: THROUGH THE LOOKING GLASS.

Light that passes where it also reflects, and parts it meets twice:
1. See-through mirrors and mirror-lenses: the front reflects (and focuses)
   one beam while another passes through from behind, so one part serves
   two beams.
2. Diodes and walls: a one-way absorber lets light through one way and
   swallows it coming back; plain absorbers stop it both ways.
3. Transparent receivers in series count light without stopping it, so one
   beam lights a row of them, and light that comes back through one counts
   twice.
"""
from shorthand import *  # noqa: F401,F403
from levelkit import trace, trace_point

GROW = False
# No field bends this pack's light: it runs half again the usual pace, faster
# where a long path would make the player wait (108 keeps its own: its brake
# and accelerator work on its speed).
FAST = 9.0


def fast(idx):
    return fast_level(idx, FAST)


def glass(L, p, frm, to, r=50.0, **lock):
    """A see-through mirror that turns light from `frm` towards `to`."""
    m = L.mirror(p, frm, to, r=r, back=3)
    if lock:
        m.lock(**lock)
    return m


def diode(L, p, heading, r=40.0, **lock):
    """A one-way absorber that lets light flying along `heading` through."""
    d = L.seg("SegmentBlackBody", p, heading + PI / 2, r=r, oneway=True)
    if lock:
        d.lock(**lock)
    return d


def pane(L, p, q):
    """A plain absorber from p to q: a wall for light from either side."""
    return L.wall(p, q)


def seen(L, e, color, length):
    return trace_point(L, e, color, length)


# Idea 1 alone: one see-through mirror turns the red beam up and lets the blue
# one through from behind, so both reach the white receiver together.
@fast(98)
def p6_1(L):
    g, rc = (560, 420), (880, 200)
    L.emitter((560, 720), -PI / 2, RED, flux=3, r=6)
    back = (g[0] - (rc[0] - g[0]) * 0.9, g[1] - (rc[1] - g[1]) * 0.9)
    e2 = L.emitter(back, g, BLUE, flux=3, r=6)
    e2.lock(rot=0.4)
    glass(L, g, (560, 720), rc, r=60, rot=1.0, pos=0.12)
    L.receiver(rc, WHITE, r=44, margin=0.75)


# Idea 1 alone: a see-through mirror-lens gathers the wide red beam onto the
# white receiver, where the green beam that passes behind it arrives too.
@fast(99)
def p6_2(L):
    L.emitter((120, 300), 0.0, RED, flux=4, r=70)
    lm = L.lensmirror((620, 300), (120, 300), (620, 690), r=110, ior=0.3, back=3)
    lm.lock(param=pl("UI_IOR", 0.3, 1, 0.25), rot=1.0)
    f = trace_point(L, L.parts[0], RED, 760)
    e2 = L.emitter((f[0] + 40, 60), f, GREEN, flux=3, r=6)
    e2.lock(rot=0.4)
    L.receiver(f, WHITE, r=32, margin=0.9)


def box(L, c, w, h, doors):
    """Walls round the rectangle centred on c; `doors` maps a side (l, r, t,
    b) to the heading that its diode lets through."""
    x0, x1, y0, y1 = c[0] - w / 2, c[0] + w / 2, c[1] - h / 2, c[1] + h / 2
    sides = {"t": ((x0, y0), (x1, y0)), "b": ((x0, y1), (x1, y1)),
             "l": ((x0, y0), (x0, y1)), "r": ((x1, y0), (x1, y1))}
    for k, (p, q) in sides.items():
        if k in doors:
            diode(L, ((p[0] + q[0]) / 2, (p[1] + q[1]) / 2), doors[k], r=math.hypot(q[0] - p[0], q[1] - p[1]) / 2)
        else:
            pane(L, p, q)


# Idea 2 alone: the receiver sits in a walled box with two diode doors; the
# straight way in meets the door that only lets light out, so the beam must
# come round through the mirror to the door that opens inwards.
@fast(100)
def p6_3(L):
    e = L.emitter((120, 430), (700, 670), GREEN, flux=3, r=6)
    e.lock(rot=0.4)
    L.mirror((700, 670), (120, 430), (700, 330), r=50).lock(rot=1.0, pos=0.12)
    box(L, (700, 330), 160, 160, {"l": PI, "b": -PI / 2})
    L.receiver((700, 330), GREEN, r=40)


# Idea 3 alone: transparent receivers in a row count the light and pass it
# on; the mirror has to line the beam up with all three.
@fast_level(101, 12.0)
def p6_4(L):
    L.emitter((120, 660), 0.0, BLUE, flux=3, r=6)
    m = L.mirror((700, 660), (120, 660), (300, 110), r=55, back=2).lock(rot=1.0, pos=0.062)
    for k in (0.42, 0.7):
        L.receiver((700 + (300 - 700) * k, 660 + (110 - 660) * k), BLUE, r=40, transparent=True, margin=0.7)
    L.receiver((300, 110), BLUE, r=42)


# Idea 3: the beam crosses its own path in a bow, and the transparent receiver
# where the legs cross needs the light of both passes. Black-backed mirrors
# turned the wrong way round swallow the light instead of hiding the fault.
@fast_level(102, 12.0)
def p6_5(L):
    L.emitter((150, 600), 0.0, RED, flux=3, r=6)
    L.mirror((360, 600), (150, 600), (680, 360), r=45, back=2).lock(rot=1.0)
    L.mirror((680, 360), (360, 600), (680, 600), r=50, back=2).lock(rot=1.0)
    L.mirror((680, 600), (680, 360), (360, 360), r=50, back=2).lock(rot=1.0, pos=0.12)
    L.receiver((520, 480), RED, r=50, transparent=True, margin=0.75)
    L.receiver((360, 360), RED, r=50)


# Ideas 1 and 3: the beam passes the glass from behind, is sent back by the
# far mirror through the transparent receiver a second time, and the glass's
# front then turns it up to the last receiver.
@fast_level(103, 12.0)
def p6_6(L):
    # The emitter sits close behind the glass, so no turn of it aims the
    # light straight at the receiver above.
    e = L.emitter((320, 520), 0.0, BLUE, flux=3, r=6)
    e.lock(rot=0.4)
    glass(L, (400, 520), (780, 520), (400, 160), r=55, rot=1.0, pos=0.08)
    L.mirror_a((780, 520), PI / 2 + 0.004, r=55, back=2).lock(rot=1.0)
    L.receiver((590, 520), BLUE, r=44, transparent=True, margin=0.75)
    L.receiver((400, 160), BLUE, r=42)


# Ideas 1 and 2: the glass joins a red and a blue beam into one, and the joined
# beam has to come in through the box's inward door to the white receiver.
@fast(104)
def p6_7(L):
    e1 = L.emitter((400, 700), -PI / 2, RED, flux=3, r=6)
    e1.lock(rot=0.4)
    e2 = L.emitter((100, 300), 0.0, BLUE, flux=3, r=6)
    e2.lock(rot=0.4)
    glass(L, (400, 300), (400, 700), (760, 300), r=55, rot=1.0, pos=0.12)
    box(L, (760, 300), 160, 160, {"l": 0.0, "t": -PI / 2})
    L.receiver((760, 300), WHITE, r=44, margin=0.75)


# Ideas 2 and 3: in through the door that opens inwards, past the transparent
# receiver, and out through the door that only lets light leave.
@fast_level(105, 10.5)
def p6_8(L):
    L.emitter((140, 690), -PI / 2, GREEN, flux=3, r=6)
    L.mirror((140, 330), (140, 690), (600, 330), r=50).lock(rot=1.0, pos=0.1)
    box(L, (560, 380), 240, 240, {"l": 0.0, "b": PI / 2})
    L.receiver((520, 330), GREEN, r=38, transparent=True, margin=0.7)
    L.mirror((620, 330), (140, 330), (620, 690), r=40).lock(rot=1.0)
    L.receiver((620, 680), GREEN, r=42)


# Ideas 1 and 3: the glass joins red and blue, and the joined beam runs
# through a red and a blue transparent receiver, each counting its colour,
# to the white receiver at the end.
@fast(106)
def p6_9(L):
    e1 = L.emitter((100, 330), 0.0, RED, flux=3, r=6)
    e1.lock(rot=0.6)
    L.emitter((300, 700), -PI / 2, BLUE, flux=3, r=6)
    glass(L, (300, 330), (300, 700), (900, 330), r=55, rot=1.0, pos=0.12)
    for u, c in ((540, RED), (720, BLUE)):
        L.receiver((u, 330), c, r=40, transparent=True, margin=0.7)
    L.receiver((890, 330), WHITE, r=44, margin=0.75)


# Ideas 1 and 2: the see-through mirror-lens gathers the wide green beam down
# through the box's door; the red beam that passes behind the lens must
# reach the same white receiver through the same door.
@fast(107)
def p6_10(L):
    L.emitter((914, 230), PI, GREEN, flux=4, r=70)
    lm = L.lensmirror((424, 230), (914, 230), (424, 600), r=105, ior=0.3, back=3)
    lm.lock(param=pl("UI_IOR", 0.3, 0, 0.25), rot=1.0, pos=0.1)
    f = trace_point(L, L.parts[0], GREEN, 490 + 280)
    box(L, (f[0], f[1] + 40), 150, 110, {"t": PI / 2})
    e2 = L.emitter((f[0] - 40, 60), (f[0], f[1] + 40), RED, flux=3, r=6)
    e2.lock(rot=0.4)
    L.receiver((f[0], f[1] + 40), WHITE, r=42, margin=0.87)


def mod(L, p, frm, f, idx, step, r=40):
    m = L.across("Moderator", p, frm, r=r, speed=f)
    m.lock(param=pl("UI_Force", f, idx, step))
    return m


# Idea 3 with speed: transparent receivers count every frame the light spends
# in them, so the brake makes the row count more; the accelerator after it
# gives the speed-sensitive receiver at the end its fast light.
@level(108)
def p6_11(L):
    e = L.emitter((260, 640), 0.0, GREEN, flux=3, r=6, speed=8)
    mod(L, (370, 640), (260, 640), 0.5, 1, 0.25)
    L.mirror((760, 640), (260, 640), (760, 110), r=50, back=2).lock(rot=1.0, pos=0.1)
    for k, v in enumerate((500, 370)):
        L.receiver((760, v), GREEN, r=40, transparent=True, margin=0.75)
    mod(L, (760, 260), (760, 640), 4.0, 3, 1.0)
    L.receiver((760, 130), GREEN, r=42, speed=True, margin=0.8)


# Ideas 1 and 3: two glasses face each other; each beam passes one from behind
# and is turned up by the other, and the white transparent receiver between
# them counts both.
@fast(109)
def p6_12(L):
    L.emitter((90, 470), 0.0, RED, flux=3, r=6).lock(rot=0.4)
    L.emitter((934, 470), PI, BLUE, flux=3, r=6).lock(rot=0.4)
    glass(L, (330, 470), (934, 470), (330, 130), r=55, rot=1.0)
    glass(L, (694, 470), (90, 470), (694, 130), r=55, rot=1.0)
    L.receiver((512, 470), WHITE, r=44, transparent=True, margin=0.75)
    L.receiver((330, 150), BLUE, r=42)
    L.receiver((694, 150), RED, r=42)


# Ideas 1 and 3: the beam goes through the glass from behind, round a loop of
# two mirrors past the transparent receiver, and meets the glass again on
# its front, which sends it down to the last receiver.
@fast(110)
def p6_13(L):
    L.emitter((90, 420), 0.0, GREEN, flux=3, r=6)
    g = (300, 420)
    m1, m2, out = (720, 420), (520, 200), (300, 700)
    glass(L, g, m2, out, r=90, rot=1.0, pos=0.1)
    L.mirror(m1, g, m2, r=50, back=2).lock(rot=1.0)
    L.mirror(m2, m1, g, r=70, back=2).lock(rot=1.0, pos=0.1)
    L.receiver(((g[0] + m2[0]) / 2, (g[1] + m2[1]) / 2), GREEN, r=40, transparent=True, margin=0.7)
    L.receiver((300, 670), GREEN, r=52)


# Ideas 1, 2 and 3: the glass joins red and blue, the mirror brings the joined
# beam in through the box's inward door, and inside the red transparent
# receiver counts the red light on the way to the blue one.
@fast_level(111, 9.5)
def p6_14(L):
    e1 = L.emitter((260, 640), -PI / 2, RED, flux=3, r=6)
    e1.lock(rot=0.4)
    e2 = L.emitter((90, 300), 0.0, BLUE, flux=3, r=6)
    e2.lock(rot=0.4)
    glass(L, (260, 300), (260, 640), (720, 300), r=55, rot=1.0)
    L.mirror((720, 300), (260, 300), (720, 600), r=50).lock(rot=1.0, pos=0.1)
    box(L, (720, 560), 160, 240, {"t": PI / 2, "l": PI})
    L.receiver((720, 505), RED, r=38, transparent=True, margin=0.7)
    L.receiver((720, 620), BLUE, r=40)


# Ideas 1 and 3: the mirror-lens gathers the wide beam through the white
# transparent receiver to a focus on the glass, which turns the light onto
# the last receiver; the faint red beam passes behind the glass to it. A
# weak lens keeps the light narrow all the way, so no wall has to catch it.
# The lens's back is black, so turned the wrong way round it goes dark.
@fast(112)
def p6_15(L):
    e = L.emitter((110, 270), 0.0, GREEN, flux=4, r=60)
    lm1 = L.lensmirror((330, 270), (110, 270), (330, 700), r=95, ior=0.16, back=2)
    lm1.lock(param=pl("UI_IOR", 0.16, 0, 0.16), rot=1.0, pos=0.07)
    f = trace_point(L, e, GREEN, 220 + 250)
    L.receiver(f, WHITE, r=28, transparent=True, margin=0.75)
    glass(L, (330, 640), (330, 270), (640, 640), r=80, rot=1.0)
    # A faint red: alone it leaves the white receiver well short.
    L.emitter((110, 640), 0.0, RED, flux=1, r=6)
    L.receiver((500, 640), WHITE, r=60, margin=0.8)


# Everything: the see-through mirror-lens gathers the wide beam up through the
# box's inward door, the white transparent receiver inside counts it, it
# leaves by the outward door, and the glass turns it onto the last receiver
# together with the red beam that passes behind the glass.
@fast(113)
def p6_16(L):
    e = L.emitter((110, 570), 0.0, GREEN, flux=4, r=60)
    lm = L.lensmirror((560, 570), (110, 570), (560, 200), r=95, ior=0.3, back=3)
    lm.lock(param=pl("UI_IOR", 0.3, 0, 0.25), rot=1.0, pos=0.1)
    f = trace_point(L, e, GREEN, 450 + 190)
    box(L, f, 150, 150, {"b": -PI / 2, "t": -PI / 2})
    L.receiver(f, WHITE, r=36, transparent=True, margin=0.75)
    glass(L, (560, 240), (560, 570), (240, 240), r=90, rot=1.0)
    e2 = L.emitter((820, 240), PI, RED, flux=3, r=6)
    e2.lock(rot=0.4)
    L.receiver((400, 240), WHITE, r=60, margin=0.8)
