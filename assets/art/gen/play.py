# Play-field frames: photons, segment strips and caps, lens halves, rings.
# Strips are built from gradients that do not change along x (or from
# patterns whose period divides the tile), so they tile without a seam; caps
# use the same profile as a radial gradient centred on their right edge, so a
# cap meets its strip exactly.
from common import *

# --- photons -----------------------------------------------------------------
# Photons are added into a trail target that keeps 93 % of itself per paint and
# is painted twice a frame, so a steady beam sums roughly thirty copies of every
# photon: whatever a texel holds is multiplied many times over. Hence the
# frames are faint and small inside their 32 x 32 box: an elongated glow of the
# pure colour that reaches zero well inside the frame, and a thin hot filament
# on the axis that whitens only where a beam is dense. The other channels stay
# low, so a saturated beam still reads as its colour rather than white.
# (x along the flight, which the view stretches with the speed.)


def bump(gid, rx, ry, colour, peak, n=7):
    """Elliptical glow falling smoothly to zero at (rx, ry): opacity peak * (1 - t^2)^3."""
    st = "".join(f'      <stop offset="{t:.4f}" stop-color="{colour}" '
                 f'stop-opacity="{peak * (1 - t * t) ** 3:.4f}"/>\n'
                 for t in (i / (n - 1) for i in range(n)))
    return (f'    <radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="1" '
            f'gradientTransform="translate(16 16) scale({rx} {ry})">\n{st}    </radialGradient>\n')


PHOTON_GLOW = (11, 5.5, 0.03)   # rx, ry, peak opacity of the coloured glow
PHOTON_CORE = (7, 1.5, 0.05)    # ... of the hot filament
# White has all three channels lit, so it saturates first: a little fainter.
for name, glow, hot, gain in [("red", "#ff0e08", "#ff6a58", 1), ("green", "#12ff1e", "#a2ff98", 1),
                              ("blue", "#1a34ff", "#6f8cff", 1), ("white", "#f4f6ff", "#ffffff", 0.75)]:
    gx, gy, ga = PHOTON_GLOW
    cx, cy, ca = PHOTON_CORE
    write(name, 32, 32,
          f'  <ellipse cx="16" cy="16" rx="{gx}" ry="{gy}" fill="url(#g)"/>\n'
          f'  <ellipse cx="16" cy="16" rx="{cx}" ry="{cy}" fill="url(#c)"/>\n',
          bump("g", gx, gy, glow, ga * gain) + bump("c", cx, cy, hot, ca * gain))

# --- segment strips (64 x 64 tiles) and caps (32 x 64) ----------------------
DARK = [(0, "#10142f", 0.94), (8.5, "#181c44", 0.94), (10, "#e4dcff", 1), (12, "#9a84ff", 0.85),
        (15, "#6a4cff", 0.3), (24, "#6a4cff", 0)]
# The emitter draws this bar additively with its brightness raised by half,
# which pales every colour; only a thin white-hot centre over a deep, pure red
# keeps a red emitter reading red rather than white.
LUMI = [(0, "#ffd8cc", 1), (1.8, "#ffb8a6", 1), (4.5, "#ff4030", 1), (10, "#ff1408", 0.95),
        (13, "#f00a04", 0.7), (18, "#e00804", 0.22), (30, "#e00804", 0)]


def strip_and_cap(strip, cap, prof, cap_w=32):
    R = prof[-1][0]
    write(strip, 64, 64, '  <rect width="64" height="64" fill="url(#s)"/>\n',
          sym_linear("s", 32, R, prof))
    write(cap, cap_w, 64,
          f'  <rect width="{cap_w}" height="64" fill="url(#c)"/>\n',
          radial_from("c", cap_w, 32, R, prof))


strip_and_cap("segment", "tip", DARK)
strip_and_cap("lumi_bar", "lumi_bar_tip", LUMI)

# Mirror faces: a bright silver line with a cyan sheen.
FACE = [(0, CORE, 1), (1.6, CORE, 1), (3, ICE, 0.8), (6, CYAN, 0.3), (12, CYAN, 0)]


def face_line(gid, cy=32):
    return sym_linear(gid, cy, FACE[-1][0], FACE)


# half_segment: the back half (top, local -y) is a dark absorbing slab; the
# front edge is a mirror line. Also the strip of a one-way absorber.
HALF = [(0, "#10142f", 0.94), (8.5, "#181c44", 0.94), (10, "#ffb3d9", 0.9), (12, "#c0508f", 0.7),
        (15, "#7a2a6a", 0.25), (24, "#7a2a6a", 0)]
half_defs = (
    f'    <linearGradient id="h" gradientUnits="userSpaceOnUse" x1="0" y1="8" x2="0" y2="32">\n'
    + stops([(1 - d / 24 * 1.0, c, o) for d, c, o in reversed(HALF)])
    + '    </linearGradient>\n' + face_line("fl"))
write("half_segment", 64, 64,
      '  <rect y="8" width="64" height="24" fill="url(#h)"/>\n'
      '  <rect y="20" width="64" height="24" fill="url(#fl)"/>\n', half_defs)
# Its cap: the top half of the radial profile plus the rounded end of the line.
write("half_tip", 32, 64,
      '  <path d="M32 8 A24 24 0 0 0 8 32 L32 32 Z" fill="url(#h)"/>\n'
      '  <rect width="32" height="64" fill="url(#fl)" clip-path="url(#ct)"/>\n',
      radial_from("h", 32, 32, 24, HALF)
      + radial_from("fl", 32, 32, 12, FACE)
      + '    <clipPath id="ct"><circle cx="32" cy="32" r="12"/></clipPath>\n')


def wrap(draw, period=64):
    """Draws a pattern element at x offsets -64, 0, +64 so it wraps across the tile."""
    return "".join(draw(dx) for dx in (-period, 0, period))


# bars_asimm: both faces reflect; hatching on both sides, slanted opposite ways.
def hatch(dx):
    s = ""
    for x in (8, 24, 40, 56):
        s += (f'  <path d="M{x + dx} 27 L{x + dx + 9} 15" />\n'
              f'  <path d="M{x + dx + 4} 37 L{x + dx - 5} 49" />\n')
    return s


write("bars_asimm", 64, 64,
      '  <rect y="20" width="64" height="24" fill="url(#fl)"/>\n'
      f'  <g stroke="{ICE}" stroke-width="3" stroke-linecap="round" stroke-opacity="0.9" filter="url(#g)">\n'
      + wrap(hatch) + '  </g>\n',
      face_line("fl") + glow_filter("g", 1.5))


# tris: the back lets light through: the mirror line with open triangles on the back.
def tri(dx):
    s = ""
    for x in (16, 48):
        s += f'  <path d="M{x + dx - 7} 26 L{x + dx} 13 L{x + dx + 7} 26 Z"/>\n'
    return s


write("tris", 64, 64,
      '  <rect y="20" width="64" height="24" fill="url(#fl)"/>\n'
      f'  <g fill="{CYAN}" fill-opacity="0.18" stroke="{ICE}" stroke-width="2.4" stroke-linejoin="round" filter="url(#g)">\n'
      + wrap(tri) + '  </g>\n',
      face_line("fl") + glow_filter("g", 1.2))


# stabilizer: amber locks on the strip, diamonds with a rail each side.
def diamonds(dx):
    return "".join(f'  <path d="M{x + dx} 22 L{x + dx + 9} 32 L{x + dx} 42 L{x + dx - 9} 32 Z"/>\n'
                   for x in (16, 48))


write("stabilizer", 64, 64,
      f'  <rect y="18" width="64" height="3" fill="{AMBER}" fill-opacity="0.85"/>\n'
      f'  <rect y="43" width="64" height="3" fill="{AMBER}" fill-opacity="0.85"/>\n'
      f'  <g fill="{AMBER}" fill-opacity="0.35" stroke="#ffe0a8" stroke-width="2.5" stroke-linejoin="round" filter="url(#g)">\n'
      + wrap(diamonds) + '  </g>\n', glow_filter("g", 1.5))


# bars_luminophore: pale rungs across the bar (the luminophore's overlay and the
# director's strip).
def rungs(dx):
    return "".join(f'  <rect x="{x + dx - 2.5}" y="17" width="5" height="30" rx="2.5"/>\n'
                   for x in (8, 24, 40, 56))


RUNG_LINE = [(0, "#fff4ee", 0.95), (1.5, "#fff4ee", 0.95), (3, "#ffc8b8", 0.5), (8, "#ff9a88", 0)]
write("bars_luminophore", 64, 64,
      '  <rect y="20" width="64" height="24" fill="url(#rl)"/>\n'
      '  <g fill="#fff1ea" fill-opacity="0.9" filter="url(#g)">\n' + wrap(rungs) + '  </g>\n',
      sym_linear("rl", 32, 8, RUNG_LINE) + glow_filter("g", 2))
# tip_short: the director's cap: the rung bar's line rounded off, with one last
# rung set in from the edge so the cap's inner column is the bare line.
write("tip_short", 16, 64,
      '  <rect width="16" height="64" fill="url(#rl)"/>\n'
      '  <rect x="3" y="19" width="5" height="26" rx="2.5" fill="#fff1ea" fill-opacity="0.9" filter="url(#g)"/>\n',
      radial_from("rl", 16, 32, 8, RUNG_LINE) + glow_filter("g", 2))

# line: the moderator's drift lines (stretched to the part's length, 16 units
# thick) and the transparent receiver's rim ticks. A thin hot core whose glow
# is gone two pixels inside the long edges, tapering to nothing at both ends
# (quickly enough that a short rim tick keeps most of its length),
# so a stretched line reads as a streak of light, not a band.
# emittingLine: bright at its left end (its pivot) and fading out along its
# length.
LINE = [(0, CORE, 1), (1.5, CORE, 1), (3, ICE, 0.75), (8, CYAN, 0)]
STREAK = [(0, CORE, 1), (1.0, CORE, 1), (2.2, ICE, 0.6), (3.6, CYAN, 0.2), (6, CYAN, 0)]
write("line", 128, 16,
      '  <rect width="128" height="16" fill="url(#l)" mask="url(#m)"/>\n',
      sym_linear("l", 8, 6, STREAK)
      + '    <linearGradient id="e">'
      + "".join(f'<stop offset="{o}" stop-color="#fff" stop-opacity="{a}"/>'
                for o, a in [(0, 0), (0.03, 0.25), (0.07, 0.65), (0.13, 1),
                             (0.87, 1), (0.93, 0.65), (0.97, 0.25), (1, 0)])
      + '</linearGradient>\n'
      + '    <mask id="m"><rect width="128" height="16" fill="url(#e)"/></mask>\n')
write("emittingLine", 128, 16,
      '  <rect width="128" height="16" fill="url(#l)" mask="url(#m)"/>\n',
      sym_linear("l", 8, 8, LINE)
      + '    <linearGradient id="e"><stop offset="0" stop-color="#fff"/>'
        '<stop offset="0.35" stop-color="#fff" stop-opacity="0.7"/>'
        '<stop offset="1" stop-color="#fff" stop-opacity="0"/></linearGradient>\n'
      + '    <mask id="m"><rect width="128" height="16" fill="url(#e)"/></mask>\n')

# --- lens halves (256 x 96, the segment's centre at the left edge) ------------
# Shapes run past x = 0 so the glow is unbroken where the two halves meet.
CONVEX = "M-40 7 C60 7 170 14 250 48 C170 82 60 89 -40 89 Z"
CONCAVE = "M-40 35 C90 35 180 30 246 6 Q252 4 252 12 L252 84 Q252 92 246 90 C180 66 90 61 -40 61 Z"


def glass(name, d, top, bottom, rim):
    defs = (f'    <linearGradient id="gl" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}" stop-opacity="0.55"/>'
            f'<stop offset="0.5" stop-color="{bottom}" stop-opacity="0.22"/>'
            f'<stop offset="1" stop-color="{top}" stop-opacity="0.55"/></linearGradient>\n'
            + glow_filter("g", 3))
    write(name, 256, 96,
          f'  <path d="{d}" fill="url(#gl)"/>\n'
          f'  <path d="{d}" fill="none" stroke="{rim}" stroke-width="3.5" stroke-linejoin="round" filter="url(#g)"/>\n'
          f'  <path d="{d}" fill="none" stroke="{CORE}" stroke-width="1.2" stroke-opacity="0.9"/>\n', defs)


glass("lens_convex", CONVEX, "#46e6ff", "#1a6cff", CYAN)
glass("lens_concave", CONCAVE, "#c07bff", "#5a2cff", "#c59bff")

# The prism half: from its apex above the centre down to the end of the base.
PRISM = "M-40 92 L-40 4 L0 4 L252 92 Z"
write("prism", 256, 96,
      f'  <path d="{PRISM}" fill="url(#pg)"/>\n'
      f'  <path d="M0 4 L252 92" fill="none" stroke="url(#rb)" stroke-width="5" filter="url(#g)"/>\n'
      f'  <path d="M-40 92 L252 92" fill="none" stroke="{ICE}" stroke-width="3" filter="url(#g)"/>\n'
      f'  <path d="M-40 4 L0 4 L252 92" fill="none" stroke="{CORE}" stroke-width="1.2"/>\n',
      '    <linearGradient id="pg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8fe9ff" stop-opacity="0.18"/>'
      '<stop offset="1" stop-color="#6f7bff" stop-opacity="0.45"/></linearGradient>\n'
      '    <linearGradient id="rb" gradientUnits="userSpaceOnUse" x1="0" y1="4" x2="252" y2="92">'
      '<stop offset="0" stop-color="#ff4a4a"/><stop offset="0.25" stop-color="#ffd84a"/>'
      '<stop offset="0.5" stop-color="#4aff6a"/><stop offset="0.75" stop-color="#4ab4ff"/>'
      '<stop offset="1" stop-color="#b04aff"/></linearGradient>\n' + glow_filter("g", 2.5))

# Mirror coatings for the mirror lens (256 x 48): the lens outline of one face,
# silvered, with hatching outside the glass. Top edge = the segment.
CONVEX_FACE = "M-40 41 C60 41 170 34 250 0"      # lower outline of lens_convex
CONCAVE_FACE = "M-40 13 C90 13 180 18 246 42"     # lower outline of lens_concave


def coating(name, d, ticks):
    s = "".join(f'  <path d="M{x} {y} l{dx} {dy}"/>\n' for x, y, dx, dy in ticks)
    write(name, 256, 48,
          f'  <path d="{d}" fill="none" stroke="{ICE}" stroke-width="4" filter="url(#g)"/>\n'
          f'  <path d="{d}" fill="none" stroke="{CORE}" stroke-width="1.6"/>\n'
          f'  <g stroke="{ICE}" stroke-width="2.4" stroke-linecap="round" stroke-opacity="0.85">\n{s}  </g>\n',
          glow_filter("g", 2))


def along(points_fn, n, start, end):
    return [points_fn(start + (end - start) * i / (n - 1)) for i in range(n)]


def convex_y(x):  # approximation of the convex face height at x
    t = max(0.0, min(1.0, (x + 40) / 290))
    return 41 - 41 * t ** 2.2


def concave_y(x):
    t = max(0.0, min(1.0, (x + 40) / 286))
    return 13 + 29 * t ** 2.4


coating("bars_convex", CONVEX_FACE,
        [(x, convex_y(x) + 3, -7, 7) for x in range(10, 230, 22) if convex_y(x) + 3 < 44])
coating("bars_concave", CONCAVE_FACE,
        [(x, concave_y(x) + 3, -7, 7) for x in range(10, 230, 22) if concave_y(x) + 3 < 44])


def tri_marks(name, d, ypos, above):
    s = ""
    for x in range(20, 236, 36):
        y = ypos(x)
        if above:   # triangles on the side away from the glass
            s += f'  <path d="M{x - 6:.1f} {y - 3:.1f} L{x:.1f} {y - 13:.1f} L{x + 6:.1f} {y - 3:.1f} Z"/>\n'
        else:
            s += f'  <path d="M{x - 6:.1f} {y + 3:.1f} L{x:.1f} {y + 13:.1f} L{x + 6:.1f} {y + 3:.1f} Z"/>\n'
    write(name, 256, 48,
          f'  <path d="{d}" fill="none" stroke="{CYAN}" stroke-width="2" stroke-dasharray="8 6" stroke-opacity="0.8"/>\n'
          f'  <g fill="{CYAN}" fill-opacity="0.2" stroke="{ICE}" stroke-width="2" stroke-linejoin="round" filter="url(#g)">\n{s}  </g>\n',
          glow_filter("g", 1.2))


# tris_concave sits above the segment (bottom edge on it): the upper outline of
# the concave lens; tris_convex is drawn like a lower face and flipped in use.
CONCAVE_TOP = "M-40 35 C90 35 180 30 246 6"
tri_marks("tris_concave", CONCAVE_TOP, lambda x: 48 - concave_y(x), True)
tri_marks("tris_convex", CONVEX_FACE, convex_y, False)
