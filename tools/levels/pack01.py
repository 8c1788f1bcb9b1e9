"""Pack 1: LASER LOVER."""
from shorthand import *  # noqa: F401,F403


# Red lasers and mirrors: turning, then moving, then several mirrors at once,
# absorbers in the way and mirrors with a see-through back.
@level(18)
def p1_1(L):
    path(L, [("E", 512, 690), ("M", 512, 200, ROT), ("R", 130, 200)])


@level(19)
def p1_2(L):
    path(L, [("E", 130, 130), ("M", 360, 640, ROT), ("M", 664, 130), ("R", 894, 640)], mr=55)


@level(20)
def p1_3(L):
    path(L, [("E", 150, 600, o(rot=0.3)), ("M", 512, 120, ROT), ("R", 874, 600)], mr=55)


@level(21)
def p1_4(L):
    left = [("E", 140, 690), ("M", 140, 160, ROT), ("R", 440, 160)]
    path(L, left)
    path(L, flip(left))


@level(22)
def p1_5(L):
    path(L, [("E", 110, 384), ("M", 700, 384, POS), ("R", 700, 90)], mr=50)


@level(23)
def p1_6(L):
    path(L, [("E", 200, 650), ("M", 200, 140), ("M", 824, 140, POS), ("M", 824, 650, ROT), ("R", 512, 650)],
         mr=55)


@level(24)
def p1_7(L):
    L.hole((512, 384), r=70)
    path(L, [("E", 110, 384), ("M", 512, 90, ROT), ("M", 914, 384, POS), ("R", 512, 680)], mr=55)


@level(25)
def p1_8(L):
    m = L.mirror_a((512, 384), 3 * PI / 4, r=80, back=3)
    m.lock(rot=1.0, param="UI_OnewayBlackBack")
    path(L, [("E", 512, 60), ("M", 512, 384), ("R", 100, 384)])
    L.parts.pop(-2)  # the path's own mirror: the locked one above does the work
    path(L, [("E", 300, 700), ("R", 700, 90)])


@level(26)
def p1_9(L):
    path(L, [("E", 100, 120), ("M", 360, 640, POS), ("M", 620, 120), ("M", 880, 640, ROT), ("R", 880, 130)],
         mr=55)


@level(27)
def p1_10(L):
    a = [("E", 120, 130), ("M", 380, 130, ROT), ("M", 380, 640), ("R", 120, 640)]
    path(L, a, mr=55)
    path(L, flip(a), color=BLUE, mr=55)
    L.wall((512, 150), (512, 618))


@level(28)
def p1_11(L):
    path(L, [("E", 512, 700), ("M", 200, 384, POS), ("M", 512, 80), ("M", 824, 384, ROT),
             ("R", 512, 384)],
         mr=55)


@level(29)
def p1_12(L):
    L.hole((512, 90), r=45)
    L.hole((512, 678), r=45)
    # Turned most of a half turn, the wide bank still finds the receiver.
    path(L, [("E", 100, 384), ("M", 380, 384, {"lock": {"rot": 0.7}}), ("M", 640, 120, POS), ("M", 900, 384),
             ("R", 640, 650)], mr=55)


@level(30)
def p1_13(L):
    m = L.mirror_a((512, 384), 3 * PI / 4 + 0.0, r=90, back=3)
    m.lock(param="UI_OnewayBlackBack")
    path(L, [("E", 512, 60, ROT), ("M", 512, 384), ("R", 100, 384)])
    L.parts.pop(-2)
    path(L, [("E", 280, 720), ("M", 720, 60, ROT), ("R", 930, 380)], mr=55)


@level(31)
def p1_14(L):
    a = [("E", 100, 700), ("M", 100, 300, ROT), ("M", 400, 80, POS), ("R", 460, 400)]
    path(L, a, mr=55)
    path(L, flip(a), mr=55)


@level(32)
def p1_15(L):
    path(L, [("E", 140, 140), ("M", 880, 140), ("M", 880, 640, POS), ("M", 140, 640), ("M", 140, 384, ROT),
             ("R", 760, 384)], mr=55)
    L.wall((400, 260), (620, 260))
    L.wall((400, 520), (620, 520))


@level(33)
def p1_16(L):
    L.hole((512, 384), r=80)
    a = [("E", 100, 120), ("M", 300, 600, ROT), ("M", 724, 600, POS), ("R", 924, 120)]
    path(L, a, mr=55)
    path(L, flipv(a), color=BLUE, mr=55)


@level(34)
def p1_17(L):
    path(L, [("E", 512, 60), ("M", 512, 384, POS), ("M", 140, 384), ("M", 140, 700), ("M", 884, 700, ROT),
             ("M", 884, 384), ("R", 700, 384)], mr=55)


@level(35)
def p1_18(L):
    L.wall((300, 300), (300, 468))
    L.wall((724, 300), (724, 468))
    a = [("E", 100, 384), ("M", 200, 120, ROT), ("M", 512, 384, RP), ("R", 824, 120)]
    path(L, a, mr=55)
    path(L, [("E", 924, 384), ("M", 824, 648, ROT), ("R", 200, 648)], color=BLUE, mr=55)


@level(36)
def p1_19(L):
    L.hole((512, 384), r=60)
    path(L, [("E", 112, 100), ("M", 112, 668, ROT), ("M", 612, 668, POS), ("R", 612, 200)], color=RED, mr=55)
    path(L, [("E", 912, 668), ("M", 912, 100, ROT), ("M", 412, 100, POS), ("R", 412, 568)], color=BLUE, mr=55)


@level(37)
def p1_20(L):
    L.hole((350, 384), r=45)
    L.hole((674, 384), r=45)
    path(L, [("E", 100, 700), ("M", 100, 100, POS), ("M", 512, 250, POS), ("M", 924, 100),
             ("M", 924, 668, ROT), ("R", 512, 560)], mr=60, rr=45)
