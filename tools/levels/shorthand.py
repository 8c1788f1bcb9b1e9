"""What every pack file shares: the level registry and shorthand for parts,
locks and beam motifs. Coordinates are design units (1024 x 768)."""
import math

from levelkit import BLUE, GREEN, PI, RED, WHITE, flip, flipv, path, pl  # noqa: F401

LEVELS = {}


def level(idx):
    def reg(fn):
        LEVELS[idx] = fn
        return fn
    return reg


def fast_level(idx, speed):
    """Registers a level whose emitters all run at `speed`, for packs whose
    light no field bends (there the pace changes nothing but the wait): the
    last receiver lights soon after the right move, so a right move never
    looks wrong."""
    def reg(fn):
        def build(L):
            fn(L)
            for p in L.parts:
                if p.kind == "Emitter":
                    p.props["speed"] = float(speed)
        build.__module__ = fn.__module__
        return level(idx)(build)
    return reg


ROT = {"lock": {"rot": 1.0}}


HALF = {"lock": {"rot": 0.5}}


POS = {"lock": {"pos": 0.2}}


RP = {"lock": {"rot": 1.0, "pos": 0.15}}


def o(**kw):
    """Node options: o(rot=1, pos=0.15, back=3, r=60) -> lock and values."""
    lock = {k: kw.pop(k) for k in ("rot", "pos", "size", "param") if k in kw}
    if lock:
        kw["lock"] = lock
    return kw


def fan_targets(src, heading, half, n, dist):
    """n points on an arc `dist` from src, evenly within +/- half radians."""
    pts = []
    for i in range(n):
        t = 0.0 if n == 1 else (i / (n - 1) - 0.5) * 2 * half
        a = heading + t
        pts.append((round(src[0] + math.cos(a) * dist, 1), round(src[1] + math.sin(a) * dist, 1), a))
    return pts


def fan(L, src, heading, half, colours, dist=620, filters=None, flocks=(), rr=42, fr=36, fd=95, margin=0.7):
    """Receivers on a fan from src; with filters, a colour filter square to
    the ray just in front of each receiver (those in flocks colour-locked)."""
    pts = fan_targets(src, heading, half, len(colours), dist)
    for i, ((u, v, a), c) in enumerate(zip(pts, colours)):
        if filters:
            fu, fv = u - math.cos(a) * fd, v - math.sin(a) * fd
            f = L.seg("ColorFilter", (fu, fv), a + PI / 2, r=fr, color=filters[i], diffuse=0.0)
            if i in flocks:
                f.lock(param="UI_ColorPicker3")
        L.receiver((u, v), c, r=rr, margin=margin)
    return pts


def bang(L, src, heading, spread, color=RED, flux=7, speed=6.0, lock_idx=1, lock=True):
    e = L.emitter(src, heading, color, flux=flux, speed=speed, r=0.0, spread=spread)
    if lock:
        e.lock(param=pl("UI_Diffuser", spread, lock_idx, spread / lock_idx))
    return e


# Lenses that gather light, mirrors that focus it, and prisms that open white
# light into its colours.
def focus_dist(lens_r, ior, half_beam):
    """Where the rays of a beam of that half width meet behind a lens."""
    hs = [half_beam * k / 4 for k in range(1, 5)]
    return sum(h / math.tan(ior * h / lens_r) for h in hs) / len(hs)


def at(p, a, d):
    return (p[0] + math.cos(a) * d, p[1] + math.sin(a) * d)


# Fields that bend light around black holes: set the pull, place and size the
# field, and steer beams past the holes.
def hole_magnet(L, p, r=200.0, force=0.2, core=30.0, lock=None):
    m = L.magnet(p, r=r, force=force)
    if lock:
        m.lock(**lock)
    if core:
        L.hole(p, r=core)
    return m


def force_lock(f, idx=2, step=None):
    step = step if step else abs(f) / max(1, idx if f > 0 else 1)
    return pl("UI_Force", f, idx, step)


# Speed and force: accelerators, brakes and stabilisers decide how far a field
# bends the light, and speed-sensitive receivers want fast photons.
def field(L, p, r=190.0, force=0.12, core=0.0, lock=None):
    return hole_magnet(L, p, r=r, force=force, core=core, lock=lock)


# Mirrors with a see-through back: one beam reflects where another passes
# through, and the back-state button decides which.
def glass(L, p, frm, to, r=60.0, back=3, lock=None):
    m = L.mirror(p, frm, to, r=r, back=back)
    m.lock(**(lock or {"rot": 1.0, "param": "UI_OnewayBlackBack"}))
    return m


def beam(L, a, b, color, flux=3, lock=None, r=8.0):
    e = L.emitter(a, b, color, flux=flux, r=r)
    if lock:
        e.lock(**lock)
    return e


# White suns split by prisms into the colours that feed each panel; filters
# and luminophores repaint the rays, soft prisms spread them.
def sun(L, p, heading, flux=3, lock4=False, r=8.0):
    e = L.emitter(p, heading, WHITE, flux=flux, r=r)
    if lock4:
        e.lock(param="UI_ColorPicker4")
    return e


def split(L, p, frm, spread=0.35, sep=65535, lock=None, r=45.0):
    pr = L.across("Prism", p, frm, r=r, spread=spread, separation=sep)
    if lock:
        pr.lock(**lock)
    return pr


# Directors that turn and squeeze beams, fluxes to dial in, and receivers that
# burst when they get too much.
def conc(L, p, frm, to, r=70.0, width=0.1, lock=None):
    d = L.director(p, frm, to, r=r, width=width, conc=True)
    if lock:
        d.lock(**lock)
    return d


# Each builds one beam story in a horizontal band centred on v (x mirrored
# when flip is set), so a level can stack several and combine their locks.
def X(u, flip):
    return 1024 - u if flip else u


def H(flip):
    return PI if flip else 0.0


def m_colour(L, v, flip=False, cin=RED, cout=BLUE, extra=None):
    L.emitter((X(90, flip), v), H(flip), cin, flux=3, r=8).lock(**(extra or {}))
    L.seg("Luminophore", (X(420, flip), v), PI / 2 + 0.01, r=40, color=cout, diffuse=0.0).lock(
        param="UI_ColorPicker3")
    L.receiver((X(930, flip), v), cout, r=40)


def m_filter(L, v, flip=False, c=GREEN, pos=False):
    L.emitter((X(90, flip), v), H(flip), WHITE, flux=3, r=8)
    f = L.seg("ColorFilter", (X(420, flip), v), PI / 2 + 0.01, r=40, color=c, diffuse=0.0)
    f.lock(param="UI_ColorPicker3", **({"pos": 0.2} if pos else {}))
    L.receiver((X(930, flip), v), c, r=40)


def m_speed(L, v, flip=False, c=RED, f=2.5):
    L.emitter((X(90, flip), v), H(flip), c, flux=2, r=8, speed=3)
    L.seg("Moderator", (X(420, flip), v), PI / 2 + 0.01, r=40, speed=f).lock(param=pl("UI_Force", f, 2, f / 2))
    L.receiver((X(930, flip), v), c, r=40, speed=True, margin=0.8)


def m_flux(L, v, flip=False, c=BLUE, rot=False):
    e = L.emitter((X(90, flip), v), H(flip), c, flux=3, r=8)
    e.lock(param=pl("UI_Flux", 3, 1, 2), **({"rot": 0.1} if rot else {}))
    L.receiver((X(930, flip), v), c, r=40, breakable=True, margin=0.75)


def m_turn(L, v, up, flip=False, c=GREEN, pos=False):
    """A beam along the band turned by a mirror to a receiver `up` units away."""
    L.emitter((X(90, flip), v), H(flip), c, flux=3, r=8)
    m = L.mirror((X(620, flip), v), (X(90, flip), v), (X(620, flip), v - up), r=50)
    m.lock(rot=1.0, **({"pos": 0.2} if pos else {}))
    L.receiver((X(620, flip), v - up), c, r=40)


def m_conc(L, v, flip=False, c=RED, to_dv=-120):
    L.emitter((X(90, flip), v), H(flip), c, flux=4, r=45)
    L.director((X(330, flip), v), (X(90, flip), v), (X(900, flip), v + to_dv), r=90, width=0.1,
               conc=True).lock(param=pl("UI_EmittingWidth", 0.1, 0, 0.3))
    L.receiver((X(900, flip), v + to_dv), c, r=22, margin=0.8)


def m_prism(L, v, flip=False, spread=0.25, cols=(RED, BLUE), dist=560):
    e = L.emitter((X(90, flip), v), H(flip), WHITE, flux=3, r=8)
    pc = (X(260, flip), v)
    L.seg("Prism", pc, PI / 2 + 0.01, r=40, spread=spread, separation=65535).lock(
        param=pl("UI_IOR", spread, 1, spread))
    for c, a in ((RED, -spread), (GREEN, 0.0), (BLUE, spread)):
        if c in cols:
            L.receiver(at(pc, H(flip) + (a if not flip else -a), dist), c, r=40)
    return e


def m_field(L, v, flip=False, c=BLUE, dv=130, force=0.1):
    e = L.emitter((X(90, flip), v), H(flip), c, flux=3, r=6)
    hole_magnet(L, (X(520, flip), v + dv), r=200, force=force, core=32,
                lock=dict(param=pl("UI_Force", force, 2, force / 2)))
    L.receiver_on(e, c, None, r=42)


# A dark disc in the middle of every level; the light must go round it, and
# every kind of part and lock comes back for the last puzzles.
def corner(L, fx, fy, c, mlock=None, elock=None, lu=None, ulock=None):
    """A beam in one corner: emitter, mirror, receiver, mirrored into the
    corner (fx, fy); optionally a luminophore on the second leg."""
    def P(u, v):
        return (1024 - u if fx else u, 768 - v if fy else v)
    e = L.emitter(P(100, 330), P(100, 90), c, flux=3, r=8)
    if elock:
        e.lock(**elock)
    m = L.mirror(P(100, 90), P(100, 330), P(430, 90), r=50)
    if mlock:
        m.lock(**mlock)
    out = c
    if lu:
        f = L.seg("Luminophore", P(270, 90), PI / 2 + 0.01, r=36, color=lu, diffuse=0.0)
        f.lock(param="UI_ColorPicker3", **(ulock or {}))
        out = lu
    L.receiver(P(430, 90), out, r=40)


def eclipse(L, r=90):
    L.hole((512, 384), r=min(r, 170 * 1.28))


__all__ = ['LEVELS', 'level', 'fast_level', 'paced_level', 'math', 'BLUE', 'GREEN', 'PI', 'RED', 'WHITE', 'flip', 'flipv', 'path', 'pl', 'ROT', 'HALF', 'POS', 'RP', 'o', 'fan_targets', 'fan', 'bang', 'focus_dist', 'at', 'hole_magnet', 'force_lock', 'field', 'glass', 'beam', 'sun', 'split', 'conc', 'X', 'H', 'm_colour', 'm_filter', 'm_speed', 'm_flux', 'm_turn', 'm_conc', 'm_prism', 'm_field', 'corner', 'eclipse']


def paced_level(idx, k):
    """Registers a level whose light flies k times as fast as written, with
    every field k^2 as strong, so each beam takes the same path in 1/k of
    the time: the last receiver lights soon after the right move. Speeds
    (emitters, stabilisers) and pulls (magnets) scale with their locks;
    moderators' factors are ratios and stay. Pick k whose square has few
    decimals (1.2, 1.25, 1.5): level files keep five, and a scaled value
    must stay one of its lock's four."""
    scale = {"Emitter": ("speed", k), "Stabilisator": ("speed", k), "Magnet": ("force", k * k)}

    def reg(fn):
        def build(L):
            add = L.add

            def paced_add(p):
                kind = scale.get(p.kind)
                if kind:
                    key, f = kind
                    p.props[key] = round(p.props[key] * f, 6)
                    lock = p.lock

                    def paced_lock(param=None, **more):
                        if param is not None and not isinstance(param, str):
                            param = (param[0], round(param[1] * f, 6), round(param[2] * f, 6))
                        return lock(param=param, **more)
                    p.lock = paced_lock
                return add(p)
            L.add = paced_add
            try:
                fn(L)
            finally:
                del L.add
        build.__module__ = fn.__module__
        return level(idx)(build)
    return reg
