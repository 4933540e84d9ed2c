# Shared by the harness scripts: the private Wine environment of one harness folder.
# Nothing here touches the user's own ~/.wine, display or sound settings.

zv_wine_exports() {
  local dir=$1
  export WINEPREFIX="$dir/prefix"
  export WINEARCH=win64
  export WINEDEBUG=${ZV_WINEDEBUG:--all}
  # winedbg disabled: a crash must exit non-zero instead of printing a backtrace and exiting 0.
  export WINEDLLOVERRIDES="winedbg.exe=d;winemenubuilder.exe=d;mscoree=d;mshtml=d"
  export MESA_SHADER_CACHE_DISABLE=true
  export HOME="$dir/home"
  export XDG_CACHE_HOME="$dir/home/.cache"
  export XDG_CONFIG_HOME="$dir/home/.config"
  export XDG_RUNTIME_DIR="$dir/home/run"
  export LANG=C.UTF-8
}

# A private HOME whose ALSA default device writes raw PCM to a file, so DirectSound opens.
zv_make_home() {
  local dir=$1
  mkdir -p "$dir/home/run" "$dir/home/.cache" "$dir/home/.config"
  chmod 700 "$dir/home/run"
  # Removed first: a run on the user's display links the user's own files here
  # (zv_user_audio), and writing through the link would change them.
  rm -f "$dir/home/.asoundrc" "$dir/home/.config/alsa/asoundrc"
  [ "${ZV_NO_AUDIO:-0}" != 1 ] || return 0
  cat > "$dir/home/.asoundrc" <<ASOUND
pcm.!default { type file slave.pcm "null" file "$dir/audio.raw" format "raw" }
pcm.null { type null }
ASOUND
}

# Sound through the user's own audio, for a run on the user's display. The private HOME
# and runtime folder would hide the user's ALSA configuration and the sound server's socket
# (PulseAudio's or PipeWire's, under XDG_RUNTIME_DIR), so the file sink goes and those come
# from the user; everything else stays private. The arguments are the user's HOME,
# XDG_CONFIG_HOME and XDG_RUNTIME_DIR as they were before zv_wine_exports.
zv_user_audio() {
  local dir=$1 user_home=$2 user_config=$3 user_runtime=$4
  rm -f "$dir/home/.asoundrc" "$dir/home/.config/alsa/asoundrc"  # the file sink
  [ ! -f "$user_home/.asoundrc" ] || ln -s "$user_home/.asoundrc" "$dir/home/.asoundrc"
  if [ -f "$user_config/alsa/asoundrc" ]; then
    mkdir -p "$dir/home/.config/alsa"
    ln -s "$user_config/alsa/asoundrc" "$dir/home/.config/alsa/asoundrc"
  fi
  [ -z "$user_runtime" ] || export XDG_RUNTIME_DIR=$user_runtime
  if [ -z "${PULSE_COOKIE:-}" ] && [ -f "$user_config/pulse/cookie" ]; then
    export PULSE_COOKIE=$user_config/pulse/cookie
  fi
}

# Sound into the private file sink (zv_make_home) even where a sound server is reachable
# (one the caller's PULSE_SERVER names, or one announced on an X display reached over ssh):
# with a server named that is not there, Wine's PulseAudio driver gives up and ALSA, so the
# file, takes the sound.
zv_file_audio() {
  export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/no-sound-server"
}

# Initialises the prefix once; later runs reuse it.
zv_init_prefix() {
  local dir=$1
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1
    wineserver -w
  fi
}

# A Unix path as Wine's Z: drive (the Unix root) names it.
zv_windows_path() {
  local path=$1
  printf 'Z:%s' "${path//\//\\}"
}

# Starts the prefix's server for good (until `wineserver -k`), then its services and its
# desktop on display $1, all detached from the caller's output: a service or a desktop
# that a test's program started would hold that test's output pipe open until the server
# ends. Wine closes a desktop a second after its last program leaves it, and the next
# window then waits for a new one, at most 10 s: on a loaded machine the window was never
# made. The desktop keeper (ZV_DESKTOP_KEEPER, tests/harness/desktop_keeper.cpp) stays on
# it for the whole session; without the keeper the desktop is only made once, now.
zv_start_wine() {
  local display=$1 ready keeper
  DISPLAY=:$display wineserver -p </dev/null >/dev/null 2>&1
  DISPLAY=:$display wineboot </dev/null >/dev/null 2>&1
  if [ -z "${ZV_DESKTOP_KEEPER:-}" ] || [ ! -f "$ZV_DESKTOP_KEEPER" ]; then
    DISPLAY=:$display wine rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1
    return 0
  fi
  ready=$(mktemp -u)
  for _ in 1 2 3; do
    # Its own session, so that no signal meant for the test's processes reaches it.
    DISPLAY=:$display setsid wine "$ZV_DESKTOP_KEEPER" "$(zv_windows_path "$ready")" </dev/null >/dev/null 2>&1 &
    keeper=$!
    for _ in $(seq 1 300); do
      [ -e "$ready" ] || ! kill -0 "$keeper" 2>/dev/null && break
      sleep 0.1
    done
    [ -e "$ready" ] && break
  done
  if [ ! -e "$ready" ]; then
    echo "the desktop keeper did not start" >&2
    return 1
  fi
  rm -f "$ready"
}

# Finds a display number with no X server and no lock file.
zv_free_display() {
  local n
  for n in $(seq "${1:-90}" 399); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      echo "$n"
      return 0
    fi
  done
  return 1
}

# Starts Xvfb on a free display with the given screen arguments; prints "display pid".
zv_start_xvfb() {
  local n pid tries
  for tries in 1 2 3 4 5; do
    n=$(zv_free_display $((90 + RANDOM % 200))) || return 1
    Xvfb ":$n" -nolisten tcp -noreset "$@" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 100); do
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then
        echo "$n $pid"
        return 0
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    kill "$pid" 2>/dev/null
  done
  return 1
}
