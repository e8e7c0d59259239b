#!/usr/bin/env bash
# The gallery: every screen of the game at its telling moments, in one page.
# The autopilot plays the campaign's first patient offscreen (the angina and
# the four surgeries: check-up, opening the chest, each gameplay's popup or
# transplant, closing), a screenshot is saved every few seconds of play, and
# out/gallery/index.html shows them in a grid, each captioned with its scene
# and what the autopilot had just done.
#
#   scripts/gallery.sh            # build (Release) if needed, then render
#   GALLERY_EVERY=2 scripts/gallery.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
medivane_install_missing

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMEDIVANE_TESTS=OFF -DMEDIVANE_BENCH=OFF >/dev/null
cmake --build build/release --target medivane >/dev/null

every=${GALLERY_EVERY:-4}
until=1250   # the first patient's five gameplays end at about 1,245 s of play
out=out/gallery
rm -rf "$out" && mkdir -p "$out"
shots=()
for ((t = 2; t <= until; t += every)); do
  shots+=(--screenshot "$t:$out/$(printf '%05d' "$t").png")
done
echo "Rendering $(( (until - 2) / every + 1 )) screens of the campaign's first patient into $out/ ..."
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./build/release/medivane --headless --campaign --size 960x540 \
  --log-level info --data-dir "$PWD/$out/data" "${shots[@]}" --quit-after "$until" >"$out/play.log" 2>&1 || true

python3 - "$out" <<'PY'
import html, os, re, sys
out = sys.argv[1]
# What was on screen when: the scenes entered and the autopilot's steps, by game time.
events = []
for line in open(os.path.join(out, "play.log"), encoding="utf-8", errors="replace"):
    m = re.search(r"Autopilot: (.*) \[([^,\]]+), game time ([0-9.]+) s\]", line)
    if m:
        events.append((float(m.group(3)), m.group(2), m.group(1)))
def caption(t):
    scene, step = "", ""
    for at, sc, what in events:
        if at > t:
            break
        scene, step = sc, what
    return scene, step
cells = []
for name in sorted(f for f in os.listdir(out) if f.endswith(".png")):
    t = int(name[:-4])
    scene, step = caption(t)
    cells.append(f'<figure><a href="{name}"><img src="{name}" loading="lazy"></a>'
                 f'<figcaption><b>{t} s</b> {html.escape(scene)}<br>{html.escape(step)}</figcaption></figure>')
page = f"""<!doctype html><meta charset="utf-8"><title>Medivane: every screen</title>
<style>body{{font:14px sans-serif;background:#e4f7f6;color:#1f2a44;margin:16px}}
main{{display:grid;grid-template-columns:repeat(auto-fill,minmax(320px,1fr));gap:12px}}
figure{{margin:0;background:#fff;border-radius:8px;padding:6px}} img{{width:100%;border-radius:4px}}
figcaption{{font-size:12px;margin-top:4px}}</style>
<h1>Medivane: every screen of the first patient's campaign</h1>
<p>{len(cells)} screenshots, one every few seconds of play, taken while the autopilot plays.</p>
<main>{''.join(cells)}</main>"""
open(os.path.join(out, "index.html"), "w", encoding="utf-8").write(page)
print(f"{len(cells)} screens: open {os.path.join(out, 'index.html')}")
PY
