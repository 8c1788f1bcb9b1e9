# Shared helpers for the scripts that write the frame SVGs. The SVGs in
# assets/art/ are the editable sources; these scripts only save typing for the
# families of frames that share a construction (strips, caps, icon sets).
import math
import os

ART = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))

# Palette: luminous lines on a deep blue/violet night.
CORE = "#f2f8ff"      # hot white line core
CYAN = "#62d8ff"
ICE = "#bfefff"
VIOLET = "#9a7cff"
LILAC = "#cbbcff"
MAGENTA = "#ff5fd2"
AMBER = "#ffb54a"
NAVY = "#0c1030"
INK = "#070920"
RED = "#ff3b2f"


def write(name, w, h, body, defs=""):
    path = os.path.join(ART, name + ".svg")
    d = f"  <defs>\n{defs}  </defs>\n" if defs.strip() else ""
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{d}{body}</svg>\n')
    with open(path, "w") as f:
        f.write(text)


def blur(fid, sd, pad="50%"):
    return (f'    <filter id="{fid}" x="-{pad}" y="-{pad}" width="{100 + 2 * int(pad[:-1])}%" '
            f'height="{100 + 2 * int(pad[:-1])}%"><feGaussianBlur stdDeviation="{sd}"/></filter>\n')


def glow_filter(fid, sd):
    """Soft halo under a crisp copy of the shape."""
    return (f'    <filter id="{fid}" filterUnits="userSpaceOnUse" x="-20%" y="-20%" width="140%" height="140%">\n'
            f'      <feGaussianBlur in="SourceGraphic" stdDeviation="{sd}" result="b"/>\n'
            f'      <feMerge><feMergeNode in="b"/><feMergeNode in="b"/>'
            f'<feMergeNode in="SourceGraphic"/></feMerge>\n'
            f'    </filter>\n')


def stops(profile, flip=False):
    """profile: list of (offset 0..1, colour, opacity)."""
    out = ""
    for off, col, op in profile:
        out += f'      <stop offset="{off:.4f}" stop-color="{col}" stop-opacity="{op}"/>\n'
    return out


def sym_linear(gid, cy, R, prof):
    """Vertical gradient symmetric about cy; prof = [(distance, colour, opacity)] from
    the centre outward, last distance = R."""
    pts = []
    for d, c, o in reversed(prof):
        pts.append((0.5 - d / (2 * R), c, o))
    for d, c, o in prof:
        if d > 0:
            pts.append((0.5 + d / (2 * R), c, o))
    return (f'    <linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="0" y1="{cy - R}" '
            f'x2="0" y2="{cy + R}">\n{stops(pts)}    </linearGradient>\n')


def radial_from(gid, cx, cy, R, prof):
    pts = [(d / R, c, o) for d, c, o in prof]
    return (f'    <radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{cx}" cy="{cy}" '
            f'r="{R}">\n{stops(pts)}    </radialGradient>\n')


def pips(k, y=168, col=CYAN):
    """Four-step indicator under an icon: k + 1 of the four pips lit."""
    s = ""
    for i in range(4):
        x = 100 + (i - 1.5) * 22
        if i <= k:
            s += f'  <circle cx="{x:.1f}" cy="{y}" r="6" fill="{col}" filter="url(#g4)"/>\n'
        else:
            s += f'  <circle cx="{x:.1f}" cy="{y}" r="5" fill="none" stroke="{col}" stroke-opacity="0.45" stroke-width="2"/>\n'
    return s


def f(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")
