# Menu frames: backdrop, grid, title logos and their glow loops, flags, the
# tutorial speech panel, the loading spinner and the share pictures.
import random
from common import *

# --- backdrop (opaque; the game turns its hue) ------------------------------
rng = random.Random(7)
stars = ""
for _ in range(260):
    x, y = rng.uniform(0, 1280), rng.uniform(0, 720)
    r = rng.choice([0.6, 0.8, 1.0, 1.0, 1.3, 1.8])
    o = rng.uniform(0.25, 0.9)
    stars += f'    <circle cx="{x:.1f}" cy="{y:.1f}" r="{r}" fill="#e8ecff" fill-opacity="{o:.2f}"/>\n'
# Nebula clouds as radial gradients (smooth at any size, no blur banding).
nebula = ""
neb_defs = ""
for i, (cx, cy, rx, ry, col, op) in enumerate([(300, 220, 520, 330, "#3b1f8c", 0.6), (980, 500, 560, 340, "#10388a", 0.6),
                                               (760, 160, 380, 230, "#6a1f7a", 0.4), (200, 620, 460, 260, "#123a7a", 0.45),
                                               (640, 380, 320, 180, "#2a2a9a", 0.35)]):
    neb_defs += (f'    <radialGradient id="n{i}"><stop offset="0" stop-color="{col}" stop-opacity="{op}"/>'
                 f'<stop offset="0.45" stop-color="{col}" stop-opacity="{op * 0.55:.3f}"/>'
                 f'<stop offset="1" stop-color="{col}" stop-opacity="0"/></radialGradient>\n')
    nebula += f'    <ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="url(#n{i})"/>\n'
write("bg", 1280, 720,
      '  <rect width="1280" height="720" fill="url(#base)"/>\n'
      f'  <g>\n{nebula}  </g>\n'
      f'  <g>\n{stars}  </g>\n',
      '    <linearGradient id="base" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#070a24"/>'
      '<stop offset="0.55" stop-color="#0d0a2c"/><stop offset="1" stop-color="#160a30"/></linearGradient>\n'
      + neb_defs)

# The grid tiles over the whole stage: lines on the tile's own edges only.
write("grid", 128, 128,
      '  <path d="M0.5 0 L0.5 128 M0 0.5 L128 0.5" stroke="#b8c4ff" stroke-opacity="0.09" stroke-width="1"/>\n'
      '  <path d="M64.5 0 L64.5 128 M0 64.5 L128 64.5" stroke="#b8c4ff" stroke-opacity="0.035" stroke-width="1"/>\n'
      '  <circle cx="0.5" cy="0.5" r="1.6" fill="#d8e0ff" fill-opacity="0.25"/>\n'
      '  <circle cx="128.5" cy="0.5" r="1.6" fill="#d8e0ff" fill-opacity="0.25"/>\n'
      '  <circle cx="0.5" cy="128.5" r="1.6" fill="#d8e0ff" fill-opacity="0.25"/>\n'
      '  <circle cx="128.5" cy="128.5" r="1.6" fill="#d8e0ff" fill-opacity="0.25"/>\n')


# --- title logos -------------------------------------------------------------
# The word is set in URW Gothic (fonts-urw-base35, a build dependency); the
# loops are soft halos drawn at low resolution and enlarged by the title screen
# (scale 2.23 for the English artwork, 2.05 for the Russian one).
def title(name, word, w, h, size, spacing):
    cy = h * 0.5 + size * 0.35
    text = (f'font-family="URW Gothic" font-weight="bold" font-size="{size}" letter-spacing="{spacing}" '
            f'text-anchor="middle" x="{w / 2}" y="{cy:.1f}"')
    write(name, w, h,
          f'  <text {text} fill="none" stroke="{VIOLET}" stroke-width="16" stroke-opacity="0.7" filter="url(#halo)">{word}</text>\n'
          f'  <text {text} fill="none" stroke="{CYAN}" stroke-width="6" filter="url(#g)">{word}</text>\n'
          f'  <text {text} fill="url(#tf)">{word}</text>\n'
          f'  <path d="M{w * 0.14:.0f} {h * 0.86:.0f} Q{w * 0.5:.0f} {h * 1.02:.0f} {w * 0.86:.0f} {h * 0.86:.0f}" '
          f'fill="none" stroke="{ICE}" stroke-width="3" stroke-linecap="round" stroke-opacity="0.8" filter="url(#g)"/>\n'
          f'  <circle cx="{w * 0.86:.0f}" cy="{h * 0.86:.0f}" r="7" fill="{CORE}" filter="url(#g)"/>\n',
          '    <linearGradient id="tf" x1="0" y1="0" x2="0" y2="1"><stop offset="0.15" stop-color="#ffffff"/>'
          '<stop offset="0.6" stop-color="#d6f4ff"/><stop offset="1" stop-color="#9ab0ff"/></linearGradient>\n'
          + glow_filter("g", 4)
          + '    <filter id="halo" x="-20%" y="-40%" width="140%" height="180%"><feGaussianBlur stdDeviation="14"/></filter>\n')


def loops(prefix, word, w, h, size, spacing):
    cy = h * 0.5 + size * 0.35
    text = (f'font-family="URW Gothic" font-weight="bold" font-size="{size}" letter-spacing="{spacing}" '
            f'text-anchor="middle" x="{w / 2}" y="{cy:.1f}"')
    blur = '    <filter id="b" x="-30%" y="-60%" width="160%" height="220%"><feGaussianBlur stdDeviation="10"/></filter>\n'
    # 0: a halo of the word itself.
    write(prefix + "0", w, h,
          f'  <text {text} fill="{CYAN}" fill-opacity="0.8" stroke="{CYAN}" stroke-width="14" filter="url(#b)">{word}</text>\n', blur)
    # 1: an orbit ring around the word.
    write(prefix + "1", w, h,
          f'  <ellipse cx="{w / 2}" cy="{h / 2}" rx="{w * 0.31:.0f}" ry="{h * 0.3:.0f}" fill="none" stroke="{VIOLET}" '
          f'stroke-width="10" transform="rotate(-6 {w / 2} {h / 2})" filter="url(#b)"/>\n'
          f'  <ellipse cx="{w / 2}" cy="{h / 2}" rx="{w * 0.31:.0f}" ry="{h * 0.3:.0f}" fill="none" stroke="{LILAC}" '
          f'stroke-width="3" stroke-opacity="0.6" transform="rotate(-6 {w / 2} {h / 2})"/>\n', blur)
    # 2: a horizontal light streak through the middle with a soft magenta bloom.
    write(prefix + "2", w, h,
          f'  <ellipse cx="{w / 2}" cy="{h / 2}" rx="{w * 0.3:.0f}" ry="{h * 0.28:.0f}" fill="{MAGENTA}" fill-opacity="0.35" filter="url(#b)"/>\n'
          f'  <ellipse cx="{w / 2}" cy="{h / 2}" rx="{w * 0.36:.0f}" ry="5" fill="{ICE}" fill-opacity="0.8" filter="url(#b)"/>\n', blur)


title("gameTitle_en0000", "Lumora", 1150, 300, 240, 8)
title("gameTitle_ru0000", "Люмора", 1100, 270, 210, 6)
# The loops' word is sized so that, enlarged by the title screen, it lies on
# the title image's word (240 / 2.23 and 210 * 1.04 / 2.05).
loops("loop_en_0000", "Lumora", 838, 294, 108, 3.6)
loops("loop_ru_0000", "Люмора", 784, 250, 106.5, 3.0)


# --- flags (192 x 128, rounded, a little sheen) ------------------------------
def flag(name, body):
    write(name, 192, 128,
          '  <g clip-path="url(#c)">\n' + body
          + '    <rect width="192" height="128" fill="url(#sheen)"/>\n  </g>\n'
          '  <rect x="1.5" y="1.5" width="189" height="125" rx="14" fill="none" stroke="#ffffff" stroke-opacity="0.55" stroke-width="3"/>\n',
          '    <clipPath id="c"><rect width="192" height="128" rx="15"/></clipPath>\n'
          '    <linearGradient id="sheen" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff" stop-opacity="0.22"/>'
          '<stop offset="0.5" stop-color="#fff" stop-opacity="0"/><stop offset="1" stop-color="#000" stop-opacity="0.18"/></linearGradient>\n')


def bands(cols, vertical=False):
    n = len(cols)
    s = ""
    for i, c in enumerate(cols):
        if vertical:
            s += f'    <rect x="{192 * i / n:.2f}" width="{192 / n + 0.5:.2f}" height="128" fill="{c}"/>\n'
        else:
            s += f'    <rect y="{128 * i / n:.2f}" width="192" height="{128 / n + 0.5:.2f}" fill="{c}"/>\n'
    return s


flag("ru0000", bands(["#ffffff", "#1c57c9", "#d8262e"]))
flag("fr0000", bands(["#1f3f9a", "#ffffff", "#e0323c"], vertical=True))
flag("de0000", bands(["#141414", "#d8262e", "#ffc61e"]))
flag("pl0000", bands(["#ffffff", "#dc143c"]))
flag("nl0000", bands(["#b8232f", "#ffffff", "#1f4a9a"]))
flag("en0000",
     '    <rect width="192" height="128" fill="#1f3a8a"/>\n'
     '    <path d="M0 0 L192 128 M192 0 L0 128" stroke="#ffffff" stroke-width="24"/>\n'
     '    <path d="M0 0 L192 128 M192 0 L0 128" stroke="#d0283a" stroke-width="8"/>\n'
     '    <path d="M96 0 L96 128 M0 64 L192 64" stroke="#ffffff" stroke-width="36"/>\n'
     '    <path d="M96 0 L96 128 M0 64 L192 64" stroke="#d0283a" stroke-width="20"/>\n')


def star(cx, cy, r, rot=0):
    pts = []
    for i in range(10):
        a = math.radians(-90 + rot + i * 36)
        rr = r if i % 2 == 0 else r * 0.4
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return f'    <polygon points="{" ".join(pts)}" fill="#ffde00"/>\n'


flag("ch0000", '    <rect width="192" height="128" fill="#de2910"/>\n' + star(38, 38, 22)
     + star(74, 14, 8, 20) + star(88, 30, 8, 45) + star(88, 52, 8, 0) + star(74, 68, 8, 20))

# --- tutorial speech panel: the tail points right, toward the professor -------
PANEL = ("M40 24 L1180 24 Q1216 24 1216 60 L1216 250 L1272 330 L1196 300 L1196 300 "
         "Q1190 376 1156 376 L40 376 Q4 376 4 340 L4 60 Q4 24 40 24 Z")
write("tutorialTextField0000", 1280, 400,
      f'  <path d="{PANEL}" fill="url(#pf)"/>\n'
      f'  <path d="{PANEL}" fill="none" stroke="{VIOLET}" stroke-width="8" stroke-opacity="0.7" filter="url(#g)"/>\n'
      f'  <path d="{PANEL}" fill="none" stroke="url(#rim)" stroke-width="3"/>\n',
      '    <linearGradient id="pf" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#1a1f55" stop-opacity="0.93"/>'
      '<stop offset="1" stop-color="#0b0d2a" stop-opacity="0.93"/></linearGradient>\n'
      f'    <linearGradient id="rim" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="{CYAN}"/>'
      f'<stop offset="0.5" stop-color="{LILAC}"/><stop offset="1" stop-color="{MAGENTA}"/></linearGradient>\n'
      + glow_filter("g", 5))

# --- loading spinner: a comet circling; the game spins the picture -----------
arcs = ""
for i in range(12):
    a = math.radians(i * 30 - 90)
    x, y = 128 + 92 * math.cos(a), 128 + 92 * math.sin(a)
    o = 0.15 + 0.85 * (i / 11)
    r = 6 + 8 * (i / 11)
    arcs += f'  <circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="{ICE}" fill-opacity="{o:.2f}" filter="url(#g)"/>\n'
write("preloader", 256, 256, arcs, glow_filter("g", 4))


# --- share pictures (1200 x 630) ---------------------------------------------
def share(name, accent, word_y, beams):
    bs = ""
    for x1, y1, x2, y2, c in beams:
        bs += (f'  <path d="M{x1} {y1} L{x2} {y2}" stroke="{c}" stroke-width="14" stroke-opacity="0.5" filter="url(#g)"/>\n'
               f'  <path d="M{x1} {y1} L{x2} {y2}" stroke="#ffffff" stroke-width="3"/>\n')
    write(name, 1200, 630,
          '  <image href="bg.svg" width="1200" height="675" preserveAspectRatio="none"/>\n'
          '  <rect width="1200" height="630" fill="#050716" fill-opacity="0.25"/>\n' + bs
          + f'  <circle cx="{accent[0]}" cy="{accent[1]}" r="46" fill="none" stroke="{LILAC}" stroke-width="6" filter="url(#g)"/>\n'
          + f'  <circle cx="{accent[0]}" cy="{accent[1]}" r="70" fill="url(#rg)"/>\n'
          + f'  <image href="gameTitle_en0000.svg" x="225" y="{word_y}" width="750" height="196"/>\n'
          + f'  <text x="600" y="{word_y + 250}" font-family="URW Gothic" font-size="44" fill="#dfe8ff" text-anchor="middle" '
          f'letter-spacing="4">LIGHT PHYSICS PUZZLES</text>\n',
          glow_filter("g", 6) + radial_from("rg", accent[0], accent[1], 70,
                                            [(0, "#ffffff", 0.9), (20, "#ff6a5a", 0.7), (70, "#ff2a1e", 0)]))


share("share_0", (980, 470), 120, [(0, 520, 420, 470, "#ff3b2f"), (420, 470, 980, 470, "#ff3b2f"),
                                    (200, 80, 420, 470, "#3a9cff")])
share("share_1", (220, 150), 260, [(1200, 80, 760, 150, "#2cff4a"), (760, 150, 220, 150, "#2cff4a"),
                                   (900, 630, 760, 150, "#b07cff")])
