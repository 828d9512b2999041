#!/usr/bin/env bash
# Keeps the layers apart: the game's folders include no library headers (only platform/
# does; the glTF reader only platform/render/), and core/ includes no other engine module.
set -u
cd "$(dirname "$0")/.."
libs='#include\s*[<"](bullet/|btBullet|Bullet|SDL|AL/|sqlite3|GLES|EGL|KHR/|nlohmann|stb|stb_|recastnavigation|Recast|Detour|tiny_gltf)'
status=0
game=$(grep -rnE "$libs" src/state src/highway src/vehicles src/modes src/ui src/services 2>/dev/null)
if [ -n "$game" ]; then
  echo "library headers outside src/platform/:"; echo "$game"; status=1
fi
core=$(grep -rnE '#include\s*"platform/(physics|render|ui|audio|input|nav|store|services)/' src/platform/core 2>/dev/null)
if [ -n "$core" ]; then
  echo "src/platform/core/ must not include other engine modules:"; echo "$core"; status=1
fi
gltf=$(grep -rnE '#include\s*[<"]tiny_gltf' src | grep -v '^src/platform/render/')
if [ -n "$gltf" ]; then
  echo "the glTF library belongs to src/platform/render/ only:"; echo "$gltf"; status=1
fi
up=$(grep -rnE '#include\s*"(state|highway|vehicles|modes|ui|services|app)/' src/platform 2>/dev/null)
if [ -n "$up" ]; then
  echo "src/platform/ must not include the game's folders:"; echo "$up"; status=1
fi
[ $status -eq 0 ] && echo "layers: ok"
exit $status
