# Circular parts, receiver pieces, buttons and the handle and parameter icons.
# Icons share the 200 x 200 canvas of "buttonBG0000" and are centred on it.
from common import *

G = glow_filter("g", 3) + glow_filter("g4", 4) + glow_filter("g2", 2)

# --- rings -------------------------------------------------------------------
write("blackRing0000", 256, 256,
      f'  <circle cx="128" cy="128" r="114" fill="url(#in)"/>\n'
      f'  <circle cx="128" cy="128" r="96" fill="none" stroke="{LILAC}" stroke-width="1.5" stroke-opacity="0.35"/>\n'
      f'  <circle cx="128" cy="128" r="116" fill="none" stroke="{VIOLET}" stroke-width="7" filter="url(#g)"/>\n'
      f'  <circle cx="128" cy="128" r="116" fill="none" stroke="#ece6ff" stroke-width="2.2"/>\n',
      radial_from("in", 128, 128, 116, [(0, INK, 0.55), (80, NAVY, 0.7), (116, "#1a1850", 0.85)]) + G)
write("blackRingSmall0000", 128, 128,
      f'  <circle cx="64" cy="64" r="46" fill="none" stroke="{LILAC}" stroke-width="2" stroke-dasharray="5 6" stroke-opacity="0.7"/>\n'
      f'  <circle cx="64" cy="64" r="56" fill="none" stroke="{VIOLET}" stroke-width="8" filter="url(#g)"/>\n'
      f'  <circle cx="64" cy="64" r="56" fill="none" stroke="#ece6ff" stroke-width="3"/>\n', G)

# Magnet arrow: points along -x (the direction it slides).
# Drawn additively and flashing, at a third of a button's height: a solid
# bright head so the direction reads even on a large magnet.
write("triangle", 64, 64,
      f'  <path d="M10 32 L48 12 L39 32 L48 52 Z" fill="{CYAN}" fill-opacity="0.55" stroke="{CYAN}" '
      f'stroke-width="7" stroke-linejoin="round" stroke-opacity="0.5" filter="url(#g)"/>\n'
      f'  <path d="M10 32 L48 12 L39 32 L48 52 Z" fill="{CORE}" fill-opacity="0.9" stroke="{CORE}" '
      f'stroke-width="2.5" stroke-linejoin="round"/>\n', G)

write("receiverGlow0000", 256, 256, '  <rect width="256" height="256" fill="url(#rg)"/>\n',
      radial_from("rg", 128, 128, 128, [(0, "#ffe4dc", 1), (8, "#ffa08c", 1), (30, "#ff2c1a", 0.9),
                                       (70, "#ff1408", 0.32), (128, "#ff1408", 0)]))


def arrowhead(name, fill, rim):
    # Points along +x; in a receiver the right edge is the inner end.
    write(name, 64, 64,
          f'  <path d="M8 12 L56 32 L8 52 L18 32 Z" fill="{fill}" fill-opacity="0.8" stroke="{rim}" '
          f'stroke-width="3" stroke-linejoin="round" filter="url(#g)"/>\n', G)


arrowhead("redTriangle0000", "#ff3b2f", "#ffc2b8")
arrowhead("greenTriangle0000", "#2cff4a", "#caffd0")
arrowhead("blueTriangle0000", "#3a5cff", "#cdd6ff")
arrowhead("speedButton0000", "#e8f0ff", "#ffffff")

write("blackCross0000", 128, 128,
      f'  <g stroke="#ff5a3c" stroke-width="16" stroke-linecap="round" filter="url(#g4)">\n'
      f'    <path d="M30 30 L98 98 M98 30 L30 98"/>\n  </g>\n'
      f'  <g stroke="#ffe0d0" stroke-width="5" stroke-linecap="round">\n'
      f'    <path d="M30 30 L98 98 M98 30 L30 98"/>\n  </g>\n', G)

# Allowed-move circle: the visible rim is at 3/4 of the frame's radius.
write("draggingAreaFinal0000", 256, 256,
      f'  <circle cx="128" cy="128" r="96" fill="url(#da)"/>\n'
      f'  <circle cx="128" cy="128" r="96" fill="none" stroke="{CYAN}" stroke-width="6" stroke-opacity="0.6" filter="url(#g4)"/>\n'
      f'  <circle cx="128" cy="128" r="96" fill="none" stroke="{ICE}" stroke-width="2.5" stroke-dasharray="10 8"/>\n',
      radial_from("da", 128, 128, 96, [(0, CYAN, 0.05), (70, CYAN, 0.1), (96, CYAN, 0.28)]) + G)

# --- buttons -----------------------------------------------------------------
write("buttonBG0000", 200, 200,
      f'  <circle cx="100" cy="100" r="86" fill="url(#bf)"/>\n'
      f'  <circle cx="100" cy="100" r="86" fill="none" stroke="#7d8cff" stroke-width="8" stroke-opacity="0.8" filter="url(#g4)"/>\n'
      f'  <circle cx="100" cy="100" r="86" fill="none" stroke="#d8deff" stroke-width="3"/>\n'
      f'  <circle cx="100" cy="100" r="76" fill="none" stroke="#8fa2ff" stroke-width="1.5" stroke-opacity="0.35"/>\n',
      radial_from("bf", 100, 92, 90, [(0, "#222a66", 0.92), (60, "#141a48", 0.92), (90, "#0b0e2c", 0.92)]) + G)
write("buttonGlow0000", 200, 200, '  <rect width="200" height="200" fill="url(#bg)"/>\n',
      radial_from("bg", 100, 100, 100, [(0, "#ffffff", 0), (36, "#bfe6ff", 0.1), (50, "#9fdcff", 0.9),
                                       (62, "#6fb8ff", 0.45), (100, "#4f7bff", 0)]))

ICON = f'fill="none" stroke="{CORE}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round" filter="url(#g)"'
ICONC = f'fill="none" stroke="{CYAN}" stroke-width="16" stroke-linecap="round" stroke-linejoin="round" stroke-opacity="0.45" filter="url(#g4)"'


def icon(name, d, extra="", w=200, h=200):
    write(name, w, h, f'  <path d="{d}" {ICONC}/>\n  <path d="{d}" {ICON}/>\n' + extra, G)


icon("nextLevelButton0000", "M70 58 L112 100 L70 142 M108 58 L150 100 L108 142")
icon("menuButton0000", "M58 68 L142 68 M58 100 L142 100 M58 132 L142 132")
icon("moveButton0000", "M100 46 L100 154 M46 100 L154 100 M86 60 L100 46 L114 60 M86 140 L100 154 L114 140 "
                       "M60 86 L46 100 L60 114 M140 86 L154 100 L140 114")
icon("rotationButton0000", "M146 100 A46 46 0 1 1 124 60 M124 60 L104 54 M124 60 L126 80")
icon("scaleButton0000", "M44 100 L156 100 M62 82 L44 100 L62 118 M138 82 L156 100 L138 118")
# The tick is shown at a fifth of its size on level buttons: a solid badge.
write("readyButton0000", 200, 200,
      f'  <circle cx="100" cy="100" r="84" fill="#3dffa0" fill-opacity="0.45" filter="url(#g4)"/>\n'
      f'  <circle cx="100" cy="100" r="76" fill="#2be88e" stroke="#e6fff2" stroke-width="8"/>\n'
      f'  <path d="M56 102 L88 134 L146 68" fill="none" stroke="#06301c" stroke-width="22" '
      f'stroke-linecap="round" stroke-linejoin="round"/>\n', G)
icon("lock0000", "M25 42 L55 42 L55 68 L25 68 Z M31 42 L31 33 A9 9 0 0 1 49 33 L49 42",
     f'  <circle cx="40" cy="55" r="3.5" fill="{CORE}"/>\n', 80, 84)
icon("clock0000", "M62 46 L138 46 M62 154 L138 154 M70 46 C70 86 96 92 100 100 C104 108 130 114 130 154 "
                  "M130 46 C130 86 104 92 100 100 C96 108 70 114 70 154")
write("clockSand0000", 56, 70,
      f'  <path d="M4 70 C10 40 22 16 28 2 C34 16 46 40 52 70 Z" fill="{AMBER}" fill-opacity="0.9" filter="url(#g2)"/>\n'
      f'  <path d="M16 62 C22 44 26 30 28 20" fill="none" stroke="#fff0c8" stroke-width="3" stroke-linecap="round"/>\n', G)
write("hitThis0000", 120, 64,
      f'  <path d="M8 32 L84 32 M64 10 L96 32 L64 54" fill="none" stroke="{AMBER}" stroke-width="18" '
      f'stroke-linecap="round" stroke-linejoin="round" stroke-opacity="0.45" filter="url(#g4)"/>\n'
      f'  <path d="M8 32 L84 32 M64 10 L96 32 L64 54" fill="none" stroke="#fff3d6" stroke-width="8" '
      f'stroke-linecap="round" stroke-linejoin="round" filter="url(#g2)"/>\n', G)

# --- parameter icons ---------------------------------------------------------
MIRROR = f'  <path d="M40 100 L160 100" stroke="{CORE}" stroke-width="7" stroke-linecap="round" filter="url(#g)"/>\n'


def hatches(y0, dy, col=ICE):
    return "".join(f'  <path d="M{x} {y0} l10 {dy}" stroke="{col}" stroke-width="4" stroke-linecap="round" filter="url(#g2)"/>\n'
                   for x in range(52, 150, 20))


write("OnewayBlackBack1", 200, 200, MIRROR + hatches(92, -20) + hatches(108, 20), G)
write("OnewayBlackBack2", 200, 200,
      '  <rect x="40" y="62" width="120" height="34" rx="6" fill="#0a0c22" stroke="#ff7ac0" stroke-width="3" filter="url(#g2)"/>\n'
      + MIRROR + hatches(108, 20), G)
write("OnewayBlackBack3", 200, 200,
      MIRROR + hatches(108, 20)
      + "".join(f'  <path d="M{x - 9} 88 L{x} 70 L{x + 9} 88 Z" fill="{CYAN}" fill-opacity="0.25" stroke="{ICE}" '
                f'stroke-width="3" stroke-linejoin="round" filter="url(#g2)"/>\n' for x in (62, 100, 138)), G)


def dot(x, y, col, r=17):
    return (f'  <circle cx="{x:.1f}" cy="{y:.1f}" r="{r + 6}" fill="{col}" fill-opacity="0.35" filter="url(#g4)"/>\n'
            f'  <circle cx="{x:.1f}" cy="{y:.1f}" r="{r}" fill="{col}" stroke="#ffffff" stroke-width="3"/>\n')


write("color3", 200, 200, dot(100, 66, "#ff3b2f") + dot(70, 120, "#2cff4a") + dot(130, 120, "#3a5cff"), G)
write("color4", 200, 200, dot(70, 70, "#ff3b2f") + dot(130, 70, "#2cff4a") + dot(70, 130, "#3a5cff")
      + dot(130, 130, "#ffffff"), G)

# speed0..3: one to four arrowheads; speed0 doubles as the slider handle.
for k in range(4):
    n = k + 1
    s = ""
    for i in range(n):
        x = 100 + (i - (n - 1) / 2) * 26 - (19 if n == 1 else 12)
        w, top, bot = (40, 58, 142) if n == 1 else (34, 66, 134)
        s += (f'  <path d="M{x:.1f} {top} L{x + w:.1f} 100 L{x:.1f} {bot} Z" fill="{ICE}" fill-opacity="0.5" '
              f'stroke="{CORE}" stroke-width="5" stroke-linejoin="round" filter="url(#g)"/>\n')
    write(f"speed{k}", 200, 200, s, G)


# magnet0..3 repel (warm, arrows outward, strongest first); magnet4..7 attract
# (cool, arrows inward, growing).
def magnet(k):
    attract = k >= 4
    strength = (k - 3) if attract else (4 - k)
    col = CYAN if attract else "#ff7a9a"
    s = f'  <circle cx="100" cy="100" r="14" fill="{col}" stroke="{CORE}" stroke-width="3" filter="url(#g)"/>\n'
    for i in range(strength):
        r = 34 + i * 13
        s += f'  <circle cx="100" cy="100" r="{r}" fill="none" stroke="{col}" stroke-width="2.5" stroke-opacity="0.6" stroke-dasharray="6 7"/>\n'
    for a in range(4):
        ang = math.radians(45 + 90 * a)
        ux, uy = math.cos(ang), math.sin(ang)
        r_in, r_out = 30, 82
        tip, base = (r_in, r_in + 20) if attract else (r_out, r_out - 20)
        tx, ty = 100 + ux * tip, 100 + uy * tip
        bx, by = 100 + ux * base, 100 + uy * base
        px, py = -uy * 11, ux * 11
        s += (f'  <path d="M{100 + ux * r_in:.1f} {100 + uy * r_in:.1f} L{100 + ux * r_out:.1f} {100 + uy * r_out:.1f}" '
              f'stroke="{CORE}" stroke-width="5" stroke-linecap="round" filter="url(#g)"/>\n'
              f'  <path d="M{tx:.1f} {ty:.1f} L{bx + px:.1f} {by + py:.1f} L{bx - px:.1f} {by - py:.1f} Z" fill="{col}" '
              f'stroke="{CORE}" stroke-width="2.5" stroke-linejoin="round"/>\n')
    write(f"magnet{k}", 200, 200, s, G)


for k in range(8):
    magnet(k)

LINE = f'stroke="{CORE}" stroke-width="5" stroke-linecap="round" fill="none" filter="url(#g)"'
LINEC = f'stroke="{CYAN}" stroke-width="4" stroke-linecap="round" fill="none" filter="url(#g2)"'

for k in range(4):
    # concentrator: rays gathered into a gap between two marks, wider each step.
    half = 10 + k * 12
    s = (f'  <path d="M{100 - half} 60 L{100 - half} 140 M{100 + half} 60 L{100 + half} 140" {LINE}/>\n')
    for i, x in enumerate((44, 72, 128, 156)):
        s += f'  <path d="M{x} 56 L{100 + (x - 100) * half / 70:.1f} 100 L{100 + (x - 100) * half / 70:.1f} 138" {LINEC}/>\n'
    write(f"concentrator{k}", 200, 200, s + pips(k), G)

    # spread: a fan of rays from one point, opening wider each step.
    ang = 8 + k * 14
    s = f'  <circle cx="50" cy="100" r="9" fill="{CORE}" filter="url(#g)"/>\n'
    for i in range(5):
        a = math.radians(-ang + i * ang / 2)
        s += f'  <path d="M58 100 L{58 + 96 * math.cos(a):.1f} {100 + 96 * math.sin(a):.1f}" {LINEC}/>\n'
    write(f"spread{k}", 200, 200, s + pips(k), G)

    # ior: a lens that bulges more each step (concave at the first step).
    bulge = -14 + k * 16
    d = (f"M84 48 Q{100 - bulge:.0f} 100 84 152 L116 152 Q{100 + bulge:.0f} 100 116 48 Z")
    s = (f'  <path d="{d}" fill="{CYAN}" fill-opacity="0.25" stroke="{CORE}" stroke-width="5" '
         f'stroke-linejoin="round" filter="url(#g)"/>\n')
    write(f"ior{k}", 200, 200, s + pips(k), G)

    # flux: one to four photons in a stream.
    s = f'  <path d="M36 100 L164 100" stroke="{CYAN}" stroke-width="3" stroke-opacity="0.5"/>\n'
    for i in range(k + 1):
        x = 100 + (i - k / 2) * 30
        s += f'  <circle cx="{x:.1f}" cy="100" r="10" fill="{CORE}" filter="url(#g4)"/>\n'
    write(f"flux{k}", 200, 200, s + pips(k), G)

    # separation: two parallel rays, further apart each step.
    gap = 8 + k * 12
    s = (f'  <path d="M44 {100 - gap} L156 {100 - gap} M44 {100 + gap} L156 {100 + gap}" {LINE}/>\n'
         f'  <path d="M136 {100 - gap - 12} L156 {100 - gap} L136 {100 - gap + 12} '
         f'M136 {100 + gap - 12} L156 {100 + gap} L136 {100 + gap + 12}" {LINE}/>\n')
    write(f"separation{k}", 200, 200, s + pips(k), G)
