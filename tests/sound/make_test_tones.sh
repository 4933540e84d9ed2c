#!/usr/bin/env bash
# Test tones for the sound tests, made with Debian's sox and lame (nothing is downloaded):
#   make_test_tones.sh OUT_DIR NAME FREQUENCY_HZ SECONDS [NAME FREQUENCY_HZ SECONDS ...]
# writes OUT_DIR/NAME.mp3, a stereo 44.1 kHz sine of that frequency and length.
set -eu
out=$1
shift
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
while [ $# -ge 3 ]; do
  name=$1 frequency=$2 seconds=$3
  shift 3
  sox -n -r 44100 -c 2 -b 16 "$work/$name.wav" synth "$seconds" sine "$frequency" gain -6
  lame --quiet --noreplaygain -b 128 "$work/$name.wav" "$out/$name.mp3"
done
