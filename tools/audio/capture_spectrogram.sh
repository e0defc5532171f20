#!/bin/sh
# Records what a player hears, through SDL's disk audio driver (the mixer's own output: signed
# 16-bit little-endian stereo at 44.1 kHz, written in real time), and draws its spectrogram with
# ffmpeg. Needs a display (Xvfb will do) and a built game.
#
#   tools/audio/capture_spectrogram.sh OUT.png [GAME FLAGS...]
#
# Without flags the game plays the first 15 s of world 1 level 1, the hero standing still.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:?the spectrogram PNG to write}
shift
game=${VELMORA_GAME:-$root/build/debug/velmora}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ $# -gt 0 ] || set -- --scene "scenes/01.01 Assembly Line.json" --frames 900

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/capture.raw" \
  "$game" --data-dir "$work/data" --platform desktop --log-level warning "$@"
ffmpeg -loglevel error -y -f s16le -ar 44100 -ac 2 -i "$work/capture.raw" \
  -lavfi "showspectrumpic=s=1024x512:legend=1" "$out"
echo "$out: $(($(stat -c %s "$work/capture.raw") / 176400)) s of sound"
