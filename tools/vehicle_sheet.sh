#!/usr/bin/env bash
# A contact sheet of every vehicle of the catalogue as the garage shows it, drawn by the game
# itself (not by the modelling tool):
#   tools/vehicle_sheet.sh [VOLTWAY_BINARY] [OUT_PNG]
# defaults build/release/src/voltway and docs/vehicles.png. Each vehicle is one headless run
# into the garage, stepping the turntable on to it; needs imagemagick.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$here/build/release/src/voltway}"
out="${2:-$here/docs/vehicles.png}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
count=$(ls "$here"/data/resources/PlayerVehicles/*.json | wc -l)
pics=()
for ((i = 0; i < count; i++)); do
  {
    echo '[{"t": 0.8, "click": "Menu/PlayBtn"},'
    echo ' {"t": 1.2, "click": {"calls": "MenuHandlerMainMenu.EnableMenu", "with": "HighwayStagesPanel"}},'
    echo ' {"t": 1.6, "click": {"calls": "SelectScene.OnClick", "where": {"SelectScene.sceneName": "Town_Highway"}}}'
    for ((k = 0; k < i; k++)); do
      printf ', {"t": %s, "click": {"calls": "Showroom.positiveCarIndex"}}\n' "$(echo "2.0 + $k * 0.55" | bc)"
    done
    echo ']'
  } > "$tmp/in$i.json"
  at=$(echo "3.0 + $i * 0.55" | bc)
  SDL_VIDEODRIVER=offscreen "$bin" --headless --scene MainMenu --profile "$tmp/p$i.db" \
    --input "$tmp/in$i.json" --screenshot "$tmp/full$i.png" --at "$at" \
    >/dev/null 2>"$tmp/log$i.txt" || { cat "$tmp/log$i.txt" >&2; exit 1; }
  convert "$tmp/full$i.png" -crop 560x330+360+220 +repage -resize 280x165 "$tmp/v$i.png"
  pics+=("$tmp/v$i.png")
done
montage "${pics[@]}" -tile 6x -geometry +2+2 -background '#1b1f24' png:- |
  convert - +dither -colors 255 "PNG8:$out"
echo "vehicle sheet: $out ($count vehicles)"
