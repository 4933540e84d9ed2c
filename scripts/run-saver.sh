#!/usr/bin/env bash
# Sets up, builds and runs the screensaver under Wine. Arguments replace the default /s
# (/t the test window, /c the settings).
#  - With $DISPLAY: on that display, its sound through the user's own audio (ALSA, and
#    PulseAudio or PipeWire, as the user has them set up). ZV_AUDIO_FILE=1 sends the sound
#    to build/run-env/audio.raw instead.
#  - Without: on a private Xvfb display, the sound into build/run-env/audio.raw, and
#    screenshots timed from the first frame it draws into build/screenshots; then it ends.
# The first run builds only what the screensaver needs (scripts/build.sh saver) and makes
# the private Wine prefix build/run-env/prefix, which also keeps the settings.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZV_BUILD_DIR:-$root/build}
env_dir="$build/run-env"
scr=${ZV_SCR:-$build/win/bin/zentavo.scr}
args=("$@")
[ ${#args[@]} -gt 0 ] || args=(/s)

"$root/scripts/setup-debian.sh"
if [ ! -f "$build/win/bin/zentavo.scr" ] || [ ! -f "$env_dir/prefix/system.reg" ]; then
  cat <<MSG
First run: builds the screensaver and the tools that make its content, and a private
Wine prefix for it: about 7 CPU-minutes (under 2 minutes on 8 cores) and 0.8 GB under
build/, most of it the Wine prefix. Later runs rebuild only what changed.
MSG
fi
echo "== building the screensaver"
"$root/scripts/build.sh" saver

. "$root/tests/harness/wine-env.sh"
user_display=${DISPLAY:-}
user_home=$HOME
user_config=${XDG_CONFIG_HOME:-$HOME/.config}
user_runtime=${XDG_RUNTIME_DIR:-}
zv_wine_exports "$env_dir"
zv_make_home "$env_dir"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== making the private Wine prefix $WINEPREFIX (once)"
fi
zv_init_prefix "$env_dir"

case "${args[0]}" in
  /s | -s | /S | -S) ending="a key, a click or a few mouse moves end it" ;;
  /t | -t | /T | -T) ending="it ignores keys; Alt+F4 or its close box ends it" ;;
  *) ending="" ;;
esac

if [ -n "$user_display" ]; then
  export DISPLAY=$user_display
  if [ "${ZV_AUDIO_FILE:-0}" = 1 ]; then
    zv_file_audio
    echo "== sound into $env_dir/audio.raw"
  else
    zv_user_audio "$env_dir" "$user_home" "$user_config" "$user_runtime"
  fi
  echo "== running ${scr##*/} ${args[*]} on $DISPLAY${ending:+: $ending}"
  exec wine "$scr" "${args[@]}"
fi

read -r display xvfb < <(zv_start_xvfb -screen 0 1280x720x24) || { echo "no Xvfb display could be started" >&2; exit 1; }
export DISPLAY=:$display
saver=""
# Also when interrupted: nothing of the run is left behind.
end_run() {
  [ -z "$saver" ] || kill "$saver" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap end_run EXIT
trap 'exit 130' INT TERM
zv_file_audio
shots="$build/screenshots"
mkdir -p "$shots"
rm -f "$shots"/*.png
echo "== no display: running ${scr##*/} ${args[*]} on a private Xvfb display, sound into $env_dir/audio.raw"
wine "$scr" "${args[@]}" &
saver=$!
status=0
/usr/bin/python3 "$root/tests/harness/first_frame_shots.py" "$DISPLAY" "$shots" --pid "$saver" || status=$?
end_run
trap - EXIT
echo "screenshots in $shots:"
ls -1 "$shots"
exit "$status"
