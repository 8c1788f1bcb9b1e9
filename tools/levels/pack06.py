"""Pack 6: THROUGH THE LOOKING GLASS."""
from shorthand import *  # noqa: F401,F403


# Mirrors with a see-through back: one beam reflects where another passes
# through, and the back-state button decides which.

@level(98)
def p6_1(L):
    glass(L, (512, 384), (512, 60), (930, 384))
    beam(L, (512, 60), (512, 384), RED)
    beam(L, (200, 700), (512, 384), BLUE)
    L.receiver((930, 384), RED, r=42)
    L.receiver((512 + 312 * 0.98, 384 - 316 * 0.98), BLUE, r=42)
    L.hole((300, 384), r=40)


@level(99)
def p6_2(L):
    glass(L, (340, 384), (340, 60), (60, 384))
    glass(L, (684, 384), (684, 708), (964, 384))
    beam(L, (340, 60), (340, 384), GREEN)
    beam(L, (684, 708), (684, 384), GREEN)
    beam(L, (120, 640), (904, 128), BLUE, lock={"rot": 0.1})
    L.receiver((60, 384), GREEN, r=40)
    L.receiver((964, 384), GREEN, r=40)
    L.receiver((904, 128), BLUE, r=40)


@level(100)
def p6_3(L):
    lm = L.lensmirror((600, 384), (100, 384), (600, 700), r=110, ior=0.3, back=3)
    lm.lock(param=pl("UI_IOR", 0.3, 1, 0.3), rot=1.0)
    L.emitter((100, 384), 0.0, RED, flux=4, r=70)
    beam(L, (900, 60), (600, 384), BLUE)
    L.receiver_on(L.parts[1], RED, None, r=30, margin=0.75)
    L.receiver((600 - 300 * 0.75, 384 + 324 * 0.75), BLUE, r=42)


@level(101)
def p6_4(L):
    a = [("E", 120, 120), ("M", 512, 120, o(rot=1.0)), ("M", 512, 648, o(back=3, rot=1.0, param="UI_OnewayBlackBack")),
         ("R", 900, 648)]
    path(L, a, color=RED, mr=55)
    beam(L, (200, 384), (512, 648), GREEN)
    L.receiver((200 + 312 * 1.35, 384 + 264 * 1.35), GREEN, r=40)
    L.parts[-1].u = min(L.parts[-1].u, 930)


@level(102)
def p6_5(L):
    for sgn, col in ((1, RED), (-1, BLUE)):
        cx = 512 - sgn * 220
        glass(L, (cx, 384), (cx, 60 if sgn > 0 else 708), (512, 384))
        beam(L, (cx, 60 if sgn > 0 else 708), (cx, 384), col)
    L.receiver((512, 384), WHITE, r=46, margin=0.6)
    beam(L, (60, 100), (964, 100), GREEN, lock={"rot": 0.1})
    L.receiver((930, 100), GREEN, r=40)


@level(103)
def p6_6(L):
    path(L, [("E", 100, 600), ("M", 400, 150, o(back=3, rot=1.0, param="UI_OnewayBlackBack")), ("M", 700, 600, ROT),
             ("R", 930, 150)], color=BLUE, mr=55)
    beam(L, (400, 40), (400, 700), RED)
    L.receiver((400, 700), RED, r=40)


@level(104)
def p6_7(L):
    glass(L, (512, 200), (100, 200), (512, 700), r=60)
    glass(L, (512, 568), (850, 720), (80, 568), r=60)
    beam(L, (100, 200), (512, 200), RED)
    beam(L, (850, 720), (512, 568), BLUE)
    L.receiver((512, 710), RED, r=40)
    L.receiver((80, 568), BLUE, r=40)
    L.hole((300, 384), r=36)


@level(105)
def p6_8(L):
    lm = L.lensmirror((800, 384), (120, 384), (512, 690), r=120, ior=0.25, back=3)
    lm.lock(param=pl("UI_IOR", 0.25, 1, 0.25), pos=0.2)
    L.emitter((120, 384), 0.0, GREEN, flux=4, r=80)
    beam(L, (930, 100), (800, 384), RED, lock={"rot": 0.1})
    L.receiver_on(L.parts[1], GREEN, None, r=30, margin=0.75)
    L.receiver((800 - 130 * 0.9, 384 + 284 * 0.9), RED, r=40)


@level(106)
def p6_9(L):
    path(L, [("E", 90, 130), ("M", 340, 640, POS), ("M", 600, 130, o(back=3, rot=1.0, param="UI_OnewayBlackBack")),
             ("M", 860, 640, ROT), ("R", 930, 130)], color=RED, mr=55)
    beam(L, (600, 40), (600, 720), GREEN)
    L.receiver((600, 700), GREEN, r=38)


@level(107)
def p6_10(L):
    glass(L, (512, 384), (512, 60), (100, 384), r=70)
    beam(L, (512, 60), (512, 384), RED)
    beam(L, (800, 700), (512, 384), BLUE, lock={"rot": 0.1})
    L.receiver((100, 384), RED, r=42)
    L.receiver((240, 86), BLUE, r=42)
    L.hole((760, 200), r=50)
    L.hole((300, 620), r=50)


@level(108)
def p6_11(L):
    glass(L, (700, 192), (100, 192), (700, 384), r=55)
    glass(L, (700, 576), (100, 576), (700, 384), r=55, lock={"pos": 0.2})
    beam(L, (100, 192), (700, 192), RED)
    beam(L, (100, 576), (700, 576), BLUE)
    L.receiver((700, 384), WHITE, r=46)
    beam(L, (900, 60), (700, 192), GREEN, lock={"rot": 0.1})
    L.receiver((380, 355), GREEN, r=40)


@level(109)
def p6_12(L):
    path(L, [("E", 100, 384), ("M", 330, 384, o(back=3, rot=1.0, param="UI_OnewayBlackBack")), ("M", 330, 100, POS),
             ("M", 694, 100), ("M", 694, 668, ROT), ("R", 330, 668)], color=BLUE, mr=55)
    beam(L, (560, 720), (330, 384), RED)
    L.receiver((180, 165), RED, r=40)


@level(110)
def p6_13(L):
    lm = L.lensmirror((512, 640), (200, 100), (824, 100), r=120, ior=0.2, back=3)
    lm.lock(param=pl("UI_IOR", 0.2, 1, 0.2), pos=0.2)
    L.emitter((200, 100), math.atan2(540, 312), RED, flux=4, r=50)
    L.parts[1].angle = round(math.atan2(540, 312) - PI / 2, 5)
    beam(L, (512, 740 - 10), (512, 40), GREEN)
    L.receiver_on(L.parts[1], RED, None, r=32, margin=0.75)
    L.receiver((512, 60), GREEN, r=40)


@level(111)
def p6_14(L):
    glass(L, (300, 384), (300, 60), (724, 384), r=60, lock={"rot": 1.0, "param": "UI_OnewayBlackBack"})
    glass(L, (724, 384), (300, 384), (724, 708), r=60, lock={"pos": 0.2})
    beam(L, (300, 60), (300, 384), RED)
    beam(L, (100, 600), (300, 384), BLUE, lock={"rot": 0.1})
    L.receiver((724, 708), RED, r=40)
    L.receiver((520, 150), BLUE, r=40)
    L.hole((512, 250), r=40)
    L.hole((512, 518), r=40)


@level(112)
def p6_15(L):
    path(L, [("E", 90, 700), ("M", 90, 100, POS), ("M", 512, 384, o(back=3, pos=0.2, param="UI_OnewayBlackBack")),
             ("M", 934, 100, POS), ("R", 934, 700)], color=GREEN, mr=55, rr=52)
    beam(L, (512, 720), (512, 40), RED, lock={"rot": 0.1})
    L.receiver((512, 60), RED, r=40)
    L.hole((300, 520), r=40)
    L.hole((724, 520), r=40)


@level(113)
def p6_16(L):
    glass(L, (330, 250), (330, 40), (700, 250), r=55)
    glass(L, (700, 250), (330, 250), (700, 600), r=55, lock={"rot": 1.0})
    lm = L.lensmirror((700, 600), (700, 250), (250, 600), r=70, ior=0.1, back=3)
    lm.lock(pos=0.2, param=pl("UI_IOR", 0.1, 1, 0.1))
    beam(L, (330, 40), (330, 250), RED)
    L.receiver((250, 600), RED, r=40)
    beam(L, (120, 700), (330, 250), BLUE, lock={"rot": 0.1})
    L.receiver((414, 70), BLUE, r=40)
