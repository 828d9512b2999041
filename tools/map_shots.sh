#!/usr/bin/env bash
# Pictures of every map at the moments docs/maps.md names, drawn by the game:
#   tools/map_shots.sh [VOLTWAY_BINARY] [OUT_DIR]
# defaults build/release/src/voltway and docs/maps; the night map at 30 s, the others at 6 s,
# each at the high quality level, 1280x720, offscreen.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$here/build/release/src/voltway}"
out="${2:-$here/docs/maps}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
for scene in Town_Highway Village_Highway Desert_Highway Jungle_Highway Town_FreeRide \
             Village_FreeRide Arena Helicopter; do
  at=6
  [ "$scene" = Jungle_Highway ] && at=30
  SDL_VIDEODRIVER=offscreen "$bin" --headless --scene "$scene" --autopilot --seed 1 \
    --profile "$tmp/$scene.db" --pref GraphicsQuality=2 --screenshot "$tmp/$scene.png" --at "$at" \
    >/dev/null 2>"$tmp/$scene.log" || { cat "$tmp/$scene.log" >&2; exit 1; }
  convert "$tmp/$scene.png" -resize 960x540 +dither -colors 255 "PNG8:$out/$scene.png"
done
echo "map pictures in $out"
