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

GROW = False

FLUX = pl("UI_Flux", 3, 1, 2)  # 1, 3, 5, 7 photons per frame, 3 solved
WIDTH = pl("UI_EmittingWidth", 0.1, 0, 0.3)  # a band of 0.1, 0.4, 0.7 or 1.0


def ray(L, a, b, color, flux=3, r=8.0, **lock):
    e = L.emitter(a, b, color, flux=flux, r=r)
    if lock:
        e.lock(**lock)
    return e


def turn(L, p, frm, to, r=48.0, **lock):
    m = L.mirror(p, frm, to, r=r)
    if lock:
        m.lock(**lock)
    return m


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
@level(127)
def p8_1(L):
    ray(L, (150, 690), (150, 200), RED, flux=3, param=FLUX, rot=0.5)
    turn(L, (150, 200), (150, 690), (860, 420), rot=1.0)
    turn(L, (860, 420), (150, 200), (400, 640), rot=1.0)
    L.receiver((400, 640), RED, r=40, breakable=True, margin=0.75)


# Idea 1 alone: two emitters feed one breakable receiver; the first is held
# at its rate by its own breakable gate, so the second sets the balance.
@level(128)
def p8_2(L):
    ray(L, (90, 250), (600, 250), BLUE, flux=3, param=FLUX)
    L.receiver((300, 250), BLUE, r=40, transparent=True, breakable=True, margin=0.75)
    turn(L, (600, 250), (90, 250), (780, 520), rot=1.0)
    ray(L, (934, 690), (934, 250), BLUE, flux=1, param=pl("UI_Flux", 1, 0, 3))
    turn(L, (934, 250), (934, 690), (780, 520), rot=1.0)
    L.receiver((780, 520), BLUE, r=42, breakable=True, margin=0.8)


# Idea 2 alone: one plain director takes two beams from opposite sides and
# sends both straight up to a receiver that needs them together.
@level(129)
def p8_3(L):
    dp = (512, 470)
    ray(L, (150, 700), dp, GREEN, rot=0.5)
    ray(L, (874, 700), dp, GREEN, rot=0.5)
    gather(L, dp, (512, 700), (512, 160), r=60, rot=1.0, pos=0.12)
    L.receiver((512, 160), GREEN, r=44, margin=0.7)


# Idea 3 alone: a concentrator gathers a wide beam into the small receiver;
# too short it loses light, too wide a band and the light misses.
@level(130)
def p8_4(L):
    ray(L, (100, 500), (500, 500), RED, flux=4, r=80, rot=0.5)
    squeeze(L, (500, 500), (100, 500), (800, 180), r=80, width=0.1, param=WIDTH, size=(0.35, 1.0), rot=1.0)
    L.receiver((800, 180), RED, r=26, margin=0.72)


# Ideas 2 and 1: a plain director turns a flux-dialled beam and a bank shot
# into the same breakable receiver; their sum must land between dark and
# burst.
@level(131)
def p8_5(L):
    dp = (600, 384)
    ray(L, (140, 200), dp, RED, flux=3, param=FLUX, rot=0.5)
    ray(L, (330, 720), (330, 580), RED, flux=2)
    turn(L, (330, 580), (330, 720), dp, rot=1.0)
    gather(L, dp, (140, 384), (910, 384), r=60, rot=1.0)
    L.receiver((910, 384), RED, r=42, breakable=True, margin=0.66)


# Ideas 3 and 1: a wide beam's flux, the concentrator's length and its band
# together set what reaches a small breakable receiver.
@level(132)
def p8_6(L):
    ray(L, (512, 720), (512, 520), BLUE, flux=3, r=80, param=FLUX)
    squeeze(L, (512, 520), (512, 720), (200, 180), r=56, width=0.1, param=WIDTH, size=(0.5, 1.4), rot=1.0)
    L.receiver((200, 180), BLUE, r=28, breakable=True, margin=0.63)


# Ideas 2 and 3: a long plain director catches two slanting beams at its ends
# and sends them up side by side into a concentrator that squeezes both
# into one small receiver.
@level(133)
def p8_7(L):
    d1 = (400, 600)
    ray(L, (150, 730), (305, 600), GREEN, rot=0.5)
    ray(L, (650, 730), (495, 600), GREEN)
    gather(L, d1, (400, 730), (400, 380), r=110, rot=1.0, size=(0.5, 1.5))
    squeeze(L, (400, 380), d1, (620, 160), r=150, width=0.1, param=WIDTH, rot=1.0)
    L.receiver((620, 160), GREEN, r=30, margin=0.6)
