#!/usr/bin/env bash
# Keeps the layers apart (docs/architecture.md):
# - the game's folders include no library headers (only platform/ does; the glTF reader only
#   platform/render/, Recast only platform/nav/);
# - each engine module includes only the modules its row below allows;
# - the game's folders stand in one order, each including only the folders below it and
#   platform/, and platform/ includes none of them;
# - no game folder looks a component up by its registered name: it names the class, so that
#   a rename is the compiler's to catch.
# The build enforces the game-folder order too (src/CMakeLists.txt); this names the line.
set -u
cd "$(dirname "$0")/.."
status=0
fail() {
  echo "$1"
  echo "$2"
  status=1
}

engine_libs='bullet/|btBullet|Bullet|SDL|AL/|sqlite3|GLES|EGL|KHR/|stb|stb_|recastnavigation|Recast|Detour|tiny_gltf'
game_folders=(state services ui vehicles highway modes app)

# The game's components go through platform/ for everything; app/ (the command line, the
# dump, input scripts and recordings) reads and writes JSON itself.
found=$(grep -rnE "#include\s*[<\"](nlohmann|$engine_libs)" "${game_folders[@]/#/src/}" 2>/dev/null |
  grep -vE '^src/app/[^:]*:[0-9]+:#include\s*<nlohmann/')
[ -n "$found" ] && fail "library headers outside src/platform/:" "$found"
found=$(grep -rnE '#include\s*[<"]tiny_gltf' src | grep -v '^src/platform/render/')
[ -n "$found" ] && fail "the glTF library belongs to src/platform/render/ only:" "$found"
found=$(grep -rnE '#include\s*[<"](recastnavigation/)?(Recast|Detour)' src | grep -v '^src/platform/nav/')
[ -n "$found" ] && fail "Recast/Detour belong to src/platform/nav/ only:" "$found"

# The engine's modules and what each may include, as they are.
declare -A platform_uses=(
  [core]=""
  [physics]="core"
  [audio]="core"
  [input]="core"
  [store]="core"
  [nav]="core physics"
  [ui]="core input store"
  [render]="core input ui"
  [services]="core store ui"
)
for module in "${!platform_uses[@]}"; do
  allowed="$module ${platform_uses[$module]}"
  pattern=$(echo "$allowed" | tr ' ' '|')
  found=$(grep -rnE '#include\s*"platform/' "src/platform/$module" 2>/dev/null |
    grep -vE "#include\s*\"platform/($pattern)/")
  [ -n "$found" ] && fail "src/platform/$module/ may include platform/{${allowed// /,}} only:" "$found"
done
for module in src/platform/*/; do
  module=$(basename "$module")
  [ -z "${platform_uses[$module]+set}" ] &&
    fail "src/platform/$module/ is a module this check does not know:" "  add its row above"
done

game_pattern=$(IFS='|'; echo "${game_folders[*]}")
found=$(grep -rnE "#include\s*\"($game_pattern)/" src/platform 2>/dev/null)
[ -n "$found" ] && fail "src/platform/ must not include the game's folders:" "$found"

# The game's folders, lowest first: each may include the ones before it.
below=""
for folder in "${game_folders[@]}"; do
  above=$(for f in "${game_folders[@]}"; do
    [[ " $below $folder " == *" $f "* ]] || printf '%s|' "$f"
  done)
  above=${above%|}
  if [ -n "$above" ]; then
    found=$(grep -rnE "#include\s*\"($above)/" "src/$folder" 2>/dev/null)
    [ -n "$found" ] && fail "src/$folder/ may include only the folders below it (${below:-none}):" "$found"
  fi
  below="$below $folder"
done

# Look-ups of a component by its registered name (scene data names types; code names classes).
declare -A home=()
while IFS=: read -r file name; do
  folder=${file#src/}
  home[$name]=${folder%%/*}
done < <(grep -rHoE 'VW_COMPONENT\((\w+)\)' "${game_folders[@]/#/src/}" |
  sed -E 's/VW_COMPONENT\((\w+)\)/\1/')
while IFS=: read -r file line text; do
  for name in $(echo "$text" | grep -oE '(registry\(\)\.find|type_name\(\) *[!=]=|type\(\)\.name *[!=]=) *\(? *"\w+"' |
    grep -oE '"\w+"' | tr -d '"'); do
    owner=${home[$name]:-}
    if [ -n "$owner" ]; then
      fail "$file:$line: looks $name ($owner/) up by name; name the class:" "  $text"
    fi
  done
done < <(grep -rnE 'registry\(\)\.find\(|type_name\(\) *[!=]=|type\(\)\.name *[!=]=' \
  "${game_folders[@]/#/src/}" 2>/dev/null)

[ $status -eq 0 ] && echo "layers: ok"
exit $status
