#!/usr/bin/env bash
# Sets up, builds and runs the screensaver under Wine: full screen on $DISPLAY when there
# is one (any key, click or a few mouse moves end it), otherwise on a private Xvfb display
# for a few seconds, saving screenshots and printing where they are.
# Extra arguments are passed to the screensaver instead of /s (for instance /t or /c).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZV_BUILD_DIR:-$root/build}
"$root/scripts/setup-debian.sh"
"$root/scripts/build.sh" >/dev/null

. "$root/tests/harness/wine-env.sh"
env_dir="$build/run-env"
user_display=${DISPLAY:-}
zv_wine_exports "$env_dir"
zv_make_home "$env_dir"
zv_init_prefix "$env_dir"
scr="$build/win/bin/zentavo.scr"
args=("$@")
[ ${#args[@]} -gt 0 ] || args=(/s)

if [ -n "$user_display" ]; then
  export DISPLAY=$user_display
  exec wine "$scr" "${args[@]}"
fi

read -r display pid < <(zv_start_xvfb -screen 0 1280x720x24)
export DISPLAY=:$display
shots="$build/screenshots"
mkdir -p "$shots"
rm -f "$shots"/*.png
wine "$scr" "${args[@]}" &
saver=$!
for t in 1 3 5 8; do
  sleep_for=$t
  [ -n "${last:-}" ] && sleep_for=$((t - last))
  sleep "$sleep_for"
  last=$t
  import -display ":$display" -window root "$shots/saver-${t}s.png" 2>/dev/null || true
done
kill "$saver" 2>/dev/null || true
wineserver -k 2>/dev/null || true
kill "$pid" 2>/dev/null || true
echo "No display: ran under Xvfb; screenshots in $shots:"
ls -1 "$shots"
