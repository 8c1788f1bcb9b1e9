#!/usr/bin/env python3
"""The browser page's data, from the desktop build's data folder, in two parts:

  PACK  packed into lumora.data and loaded before the game starts: what the
        title needs. Atlases filtered at zlib level 9 (lumora_png_small),
        effects as Ogg Vorbis (lumora_sound_web), no share pictures (the
        page has no sharing service).
  LATE  fetched by the page after the title shows, in the data folder's
        layout: the music (encoded smaller), the atlas that holds only the
        Chinese glyph page (on the GPU only while Chinese is the language)
        and the atlases the title does not show (the game fills them in
        while the title animates in).

    python3 scripts/web/web_data.py HOST_DATA PACK LATE TOOLS_DIR

Only what changed is made again (by modification time); a file the desktop
no longer makes leaves the page too. Prints nothing unless it fails."""
import json
import os
import shutil
import subprocess
import sys

MUSIC_QUALITY = "-0.1"   # about 45 kbit/s, under a third of the desktop's bytes
EFFECT_QUALITY = "0.4"   # short and bright: a little more than the music
LATE_FONT = "gothic_ch"
# Changing anything above, or the title's frames, makes every file again.


def title_frames(host: str):
    """The frames the game loads first for its title (atlas/first.txt, from
    the art's names.txt); an atlas holding none of them is fetched after the
    title shows."""
    try:
        with open(os.path.join(host, "atlas", "first.txt"), encoding="utf-8") as f:
            return {line.strip() for line in f if line.strip()}
    except OSError:
        return set()


def recipe(host: str):
    return (f"2 music {MUSIC_QUALITY} effects {EFFECT_QUALITY} late {LATE_FONT} "
            f"title {' '.join(sorted(title_frames(host)))}")

def late_atlases(host: str):
    """atlas/atlasK.png of the atlases that hold nothing but the late font's
    page or none of the title's frames."""
    out = set()
    first = title_frames(host)
    folder = os.path.join(host, "atlas")
    for name in os.listdir(folder) if os.path.isdir(folder) else []:
        if not name.endswith(".json"):
            continue
        try:
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                doc = json.load(f)
        except (OSError, ValueError):
            continue
        frames = doc.get("frames", {}) if isinstance(doc, dict) else {}
        names = list(frames.keys()) if isinstance(frames, dict) else [fr.get("name") for fr in frames]
        if names == [LATE_FONT] or not first.intersection(names):
            image = doc.get("image") or name[:-5] + ".png"
            out.add("atlas/" + os.path.basename(image))
    return out


def plan(host: str, tools: str):
    """(source rel path, part, destination rel path, command or None for a copy)."""
    late = late_atlases(host)
    png_small = os.path.join(tools, "atlas", "lumora_png_small")
    sound_web = os.path.join(tools, "sound", "lumora_sound_web")
    for root, _dirs, files in os.walk(host):
        for name in sorted(files):
            rel = os.path.relpath(os.path.join(root, name), host).replace(os.sep, "/")
            if rel.startswith("images/share_"):
                continue
            if rel.startswith("sounds/music_") and rel.endswith(".ogg"):
                yield rel, "late", rel, [sound_web, "{src}", "{dst}", MUSIC_QUALITY]
            elif rel.startswith("sounds/") and rel.endswith(".wav"):
                yield rel, "pack", rel[:-4] + ".ogg", [sound_web, "{src}", "{dst}", EFFECT_QUALITY]
            elif rel.startswith("atlas/") and rel.endswith(".png"):
                yield rel, "late" if rel in late else "pack", rel, [png_small, "{src}", "{dst}"]
            else:
                yield rel, "pack", rel, None


def main() -> int:
    host, pack, late, tools = sys.argv[1:5]
    recipe_file = pack.rstrip("/") + ".recipe"
    try:
        with open(recipe_file, encoding="utf-8") as f:
            same_recipe = f.read() == recipe(host)
    except OSError:
        same_recipe = False
    if not same_recipe:
        for d in (pack, late):
            shutil.rmtree(d, ignore_errors=True)
    roots = {"pack": pack, "late": late}
    made = {"pack": set(), "late": set()}
    for rel, part, out_rel, command in plan(host, tools):
        src = os.path.join(host, rel)
        dst = os.path.join(roots[part], out_rel)
        made[part].add(out_rel)
        if os.path.exists(dst) and os.path.getmtime(dst) == os.path.getmtime(src):
            continue
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        tmp = dst + ".tmp"
        if command is None:
            shutil.copyfile(src, tmp)
        else:
            run = [a.replace("{src}", src).replace("{dst}", tmp) for a in command]
            if subprocess.run(run).returncode != 0:
                print(f"web_data: {' '.join(run)} failed", file=sys.stderr)
                return 1
        st = os.stat(src)
        os.utime(tmp, ns=(st.st_atime_ns, st.st_mtime_ns))
        os.replace(tmp, dst)
    for part, root in roots.items():
        for r, _dirs, files in os.walk(root):
            for name in files:
                rel = os.path.relpath(os.path.join(r, name), root).replace(os.sep, "/")
                if rel not in made[part]:
                    os.remove(os.path.join(r, name))
    with open(recipe_file, "w", encoding="utf-8") as f:
        f.write(recipe(host))
    return 0


if __name__ == "__main__":
    sys.exit(main())
