#!/usr/bin/env bash
# Pictures of every model, rendered by Blender, in two contact sheets:
#   tools/art/contact_sheet.sh [MODELS_DIR] [OUT_DIR]
# writes OUT_DIR/models_vehicles.png (player vehicles, traffic, arena cars) and
# OUT_DIR/models_props.png (props and pick-ups); defaults data/models and docs.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
models="${1:-$here/../../data/models}"
out="${2:-$here/../../docs}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# Blender takes its Python from the first python3 on PATH: the system's has numpy.
export PATH="/usr/bin:/bin:$PATH"
sheet() {
  local name="$1"; shift
  blender -b --factory-startup --python "$here/preview.py" -- "$tmp/$name" "$@" >/dev/null 2>&1
  local pics=()
  for f in "$@"; do pics+=("$tmp/$name/$(basename "${f%.glb}").png"); done
  montage -label '%t' -font DejaVu-Sans -pointsize 11 "${pics[@]}" -tile 6x -geometry 200x150+2+2 \
    -background '#dde2e6' png:- | convert - +dither -colors 255 "PNG8:$out/$name.png"
}
# The vehicles in catalogue order, then traffic and the arena's cars.
mapfile -t vehicles < <(cd "$here" && python3 -c '
from vehicle_looks import GROUPS
for group, (_, names) in GROUPS.items():
    for n in names:
        print(f"{group}/{n}.glb")')
sheet models_vehicles "${vehicles[@]/#/$models/}"
sheet models_props "$models"/props/*.glb "$models"/pickups/*.glb "$models"/arena/Arena.glb
echo "contact sheets in $out"
