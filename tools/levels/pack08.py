"""Pack 8: MASTER BLASTER.

Intensity. The pack's ideas:
1. Flux and breakable receivers: an emitter's flux sets how much light
   arrives, and a breakable receiver wants it between dark and burst; two
   emitters balance one breakable receiver, each dial pulling on the other.
2. Plain directors send every photon out along their normal whatever way
   it came, so one director gathers beams from several sides into one.
3. Concentrating directors squeeze a wide beam into a narrow band: the band's
   width and the director's length (its size) decide how much of the light a
   small receiver gets.
"""
from shorthand import *  # noqa: F401,F403
from levelkit import direction  # noqa: F401
from pack07 import ray, turn  # noqa: F401  (emitters and mirrors with their locks)

GROW = False
# No field bends this pack's light: it runs half again the usual pace.
FAST = 9.0


def fast(idx):
    return fast_level(idx, FAST)

FLUX = pl("UI_Flux", 3, 1, 2)  # 1, 3, 5, 7 photons per frame, 3 solved
LOW_FLUX = pl("UI_Flux", 2, 0, 2)  # 2, 4, 6, 8: any other doubles the light at least
WIDTH = pl("UI_EmittingWidth", 0.1, 0, 0.3)  # a band of 0.1, 0.4, 0.7 or 1.0


# A director turned by half a turn sends light the same way, so its turn is
# locked to a quarter turn either way, which reaches every distinct angle.
def gather(L, p, frm, to, r=60.0, **lock):
    """A plain director at p sending light that arrives from frm's side to `to`."""
    d = L.director(p, frm, to, r=r, width=0.1, conc=False)
    if lock:
        d.lock(**lock)
    return d


def squeeze(L, p, frm, to, r=70.0, width=0.1, **lock):
    d = L.director(p, frm, to, r=r, width=width, conc=True)
    if lock:
        d.lock(**lock)
    return d


# Idea 1 alone: the flux dial decides whether the breakable receiver stays
# dark, lights or bursts; the bank shot must bring all of it.
@fast_level(127, 10.5)
def p8_1(L):
    # Beside the receiver, so no turn of the emitter aims straight at it.
    ray(L, (150, 620), (150, 360), RED, flux=3, param=FLUX, rot=0.4)
    turn(L, (150, 360), (150, 620), (660, 470), r=55, rot=1.0)
    turn(L, (660, 470), (150, 360), (410, 620), r=55, rot=1.0)
    L.receiver((410, 620), RED, r=52, breakable=True, margin=0.75)


# Idea 1 alone: two emitters feed one breakable receiver; the first is held
# at its rate by its own breakable gate, so the second sets the balance.
@fast(128)
def p8_2(L):
    ray(L, (120, 640), (120, 300), BLUE, flux=3, param=FLUX)
    turn(L, (120, 300), (120, 640), (600, 300), r=55, rot=1.0)
    L.receiver((300, 300), BLUE, r=44, transparent=True, breakable=True, margin=0.75)
    turn(L, (560, 300), (120, 300), (640, 560), r=55, rot=1.0)
    ray(L, (900, 640), (900, 300), BLUE, flux=1, param=pl("UI_Flux", 1, 0, 3))
    turn(L, (900, 300), (900, 640), (640, 560), rot=1.0)
    L.receiver((640, 560), BLUE, r=52, breakable=True, margin=0.8)


# Idea 2 alone: one plain director takes two beams from opposite sides and
# sends both straight up to a receiver that needs them together.
@fast(129)
def p8_3(L):
    dp = (512, 440)
    ray(L, (150, 640), dp, GREEN, rot=0.5)
    ray(L, (874, 640), dp, GREEN, rot=0.5)
    gather(L, dp, (512, 700), (512, 160), r=60, rot=0.5, pos=0.12)
    L.receiver((512, 160), GREEN, r=44, margin=0.7)


# Idea 3 alone: a concentrator gathers a wide beam into the small receiver;
# too short it loses light, too wide a band and the light misses.
@fast(130)
def p8_4(L):
    ray(L, (100, 500), (500, 500), RED, flux=4, r=80, rot=0.5)
    squeeze(L, (500, 500), (100, 500), (800, 180), r=118, width=0.1, param=WIDTH, size=(0.3, 1.05), rot=0.5)
    L.receiver((800, 180), RED, r=26, margin=0.72)


# Ideas 2 and 1: a plain director turns a flux-dialled beam and a filtered
# bank shot into the same breakable receiver; their sum must land between
# dark and burst, and unfiltered white light does not count there.
@fast(131)
def p8_5(L):
    dp = (600, 384)
    ray(L, (200, 280), dp, RED, flux=3, param=FLUX, rot=0.5)
    ray(L, (330, 730), (330, 580), WHITE, flux=2)
    L.across("ColorFilter", (330, 660), (330, 730), r=36, color=RED, diffuse=0.0)
    turn(L, (330, 580), (330, 730), dp, rot=1.0)
    gather(L, dp, (140, 384), (910, 384), r=60, rot=0.5)
    L.receiver((910, 384), RED, r=42, breakable=True, margin=0.66)


# Ideas 3 and 1: a wide beam's flux and the concentrator's band together set
# what reaches a small breakable receiver: too wide a band misses it.
@fast(132)
def p8_6(L):
    ray(L, (512, 720), (512, 520), BLUE, flux=2, r=40, param=LOW_FLUX)
    squeeze(L, (512, 520), (512, 720), (200, 180), r=90, width=0.1, param=WIDTH, rot=0.5)
    L.receiver((200, 180), BLUE, r=24, breakable=True, margin=0.85)


# Ideas 2 and 3: a long plain director catches two slanting beams at its ends
# and sends them up side by side into a concentrator that squeezes both
# into one small receiver.
@fast(133)
def p8_7(L):
    d1 = (400, 540)
    ray(L, (150, 650), (305, 540), GREEN, rot=0.5)
    ray(L, (650, 650), (495, 540), GREEN)
    gather(L, d1, (400, 730), (400, 340), r=110, rot=0.5, size=(0.5, 1.5))
    squeeze(L, (400, 340), d1, (620, 160), r=170, width=0.1, param=WIDTH, rot=0.5)
    L.receiver((620, 160), GREEN, r=30, margin=0.6)


# Ideas 2 and 1 with a filter: a director gathers a flux-dialled red beam and
# a white one, filtered green for its gate, onto one white breakable receiver.
@fast(134)
def p8_8(L):
    dp = (512, 520)
    ray(L, (120, 680), dp, RED, flux=3, param=FLUX)
    e2a, e2b = (860, 640), dp
    ray(L, e2a, e2b, WHITE, flux=2)
    dd = direction(e2a, e2b)
    L.across("ColorFilter", at(e2a, dd, 100), e2a, r=36, color=GREEN, diffuse=0.0).lock(param="UI_ColorPicker3")
    L.receiver(at(e2a, dd, 220), GREEN, r=36, transparent=True)
    gather(L, dp, (512, 720), (512, 170), r=60, rot=0.4)
    L.receiver((512, 170), WHITE, r=42, breakable=True, margin=0.66)


# Ideas 3 and 1: the concentrated band must pass a small breakable gate and
# then a breakable receiver; the flux and the concentrator's length, which
# decides how much of the wide beam it takes, are dialled together.
@fast(135)
def p8_9(L):
    ray(L, (250, 660), (250, 560), BLUE, flux=2, r=64, param=LOW_FLUX)
    dp = (250, 590)
    # The band leaves at a slant: light that slips past a turned
    # concentrator runs straight up, away from the gate.
    squeeze(L, dp, (250, 730), at(dp, -PI / 4, 300), r=92, width=0.1, size=(0.5, 1.25), rot=0.5)
    L.receiver(at(dp, -PI / 4, 240), BLUE, r=28, transparent=True, breakable=True, margin=0.8)
    tp = at(dp, -PI / 4, 380)
    turn(L, tp, dp, (880, 420), rot=1.0)
    L.receiver((880, 420), BLUE, r=40, breakable=True, margin=0.85)


# Ideas 1 and 2: two dials feed one breakable receiver through one director;
# the first is held by its own breakable gate, the second sets the balance.
@fast(136)
def p8_10(L):
    dp = (560, 440)
    m0 = (140, 300)
    ray(L, (140, 660), m0, RED, flux=3, param=FLUX)
    turn(L, m0, (140, 660), dp, rot=1.0)
    L.receiver(at(m0, direction(m0, dp), 200), RED, r=38, transparent=True, breakable=True, margin=0.75)
    ray(L, (480, 690), dp, RED, flux=1, param=pl("UI_Flux", 1, 0, 3))
    gather(L, dp, (300, 440), (940, 440), r=60, rot=0.5)
    L.receiver((940, 440), RED, r=42, breakable=True, margin=0.8)


# Ideas 1 to 3 with a prism: a concentrated white sun is split; its green ray
# feeds a breakable gate, so the flux is set, and a long concentrator takes
# red and blue at its two ends and green at its middle to the white receiver.
@fast(137)
def p8_11(L):
    ray(L, (300, 690), (300, 600), WHITE, flux=3, r=60, param=FLUX)
    c = (300, 630)
    a = -PI / 4
    # The band leaves at a slant: light that slips past a turned
    # concentrator runs straight up, away from the prism and the gate.
    squeeze(L, c, (300, 730), at(c, a, 300), r=88, width=0.1, rot=0.5)
    pc = at(c, a, 110)
    L.across("Prism", pc, c, r=40, spread=0.35, separation=65535).lock(param=pl("UI_IOR", 0.35, 0, 0.2))
    L.receiver(at(c, a, 260), GREEN, r=30, transparent=True, breakable=True, margin=0.75)
    sq = at(c, a, 380)
    # Any smaller and red and blue miss its ends.
    squeeze(L, sq, pc, at(sq, a, 150), r=110, width=0.1, rot=0.5, size=(0.4, 1.1))
    L.receiver(at(sq, a, 150), WHITE, r=40, margin=0.78)


# Everything the pack taught: a wide beam squeezed by a concentrator through a
# breakable gate, turned by a director that also gathers a second dialled
# beam, and the two balanced on one breakable receiver.
@fast(138)
def p8_12(L):
    ray(L, (300, 650), (300, 560), GREEN, flux=3, r=64, param=FLUX)
    c = (300, 590)
    a = -PI / 4
    # The band leaves at a slant: light that slips past a turned
    # concentrator runs straight up, away from the gate.
    squeeze(L, c, (300, 730), at(c, a, 300), r=92, width=0.1, size=(0.5, 1.25), rot=0.4)
    L.receiver(at(c, a, 230), GREEN, r=28, transparent=True, breakable=True, margin=0.7)
    dp = at(c, a, 330)
    # The second beam comes from straight behind the goal, so no turn of
    # its emitter aims at the goal past the director.
    ray(L, at(dp, PI - 0.2, 330), dp, GREEN, flux=1, param=pl("UI_Flux", 1, 0, 3))
    goal = at(dp, -0.2, 330)
    gather(L, dp, at(dp, PI - 0.2, 330), goal, r=60, rot=0.4)
    L.receiver(goal, GREEN, r=42, breakable=True, margin=0.8)
