#!/bin/sh
# Takes the README's screenshots in a real window: the title, the intro, the hub and world 1 level 1,
# written to docs/screenshots/title.png, intro.png, hub.png and level-01-01.png.
#
#   tools/screenshots/take.sh [build-dir]      (default: build/debug, the debug preset)
#
# Needs Debian's xvfb, xdotool, x11-utils and imagemagick (import, compare). It starts an Xvfb of
# its own at 1280 x 720 on a free display and stops it at the end; the game runs with the dummy
# audio driver and a fresh data directory, so no save of yours is touched.
#
# The title and world 1 level 1 are reached the way a player reaches them: keys pressed with
# xdotool on the title (press to start, the first slot, start the game), then a short run to the
# right in the level. The hub is started with --scene, which begins a new game there.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build/debug"}
game="$build/velmora"
out="$root/docs/screenshots"
SDL_AUDIODRIVER=dummy
export DISPLAY SDL_AUDIODRIVER

[ -x "$game" ] || { echo "no game at $game: build it first (cmake --build --preset debug)" >&2; exit 1; }
for tool in Xvfb xdotool xdpyinfo import compare; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: apt-get install xvfb xdotool x11-utils imagemagick" >&2; exit 1; }
done

data=$(mktemp -d)
xvfb=""
running=""
cleanup() {
  [ -n "$running" ] && kill "$running" 2>/dev/null && wait "$running" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT INT TERM

# A display of its own, on the first free number, so that no other window takes the keys.
Xvfb -displayfd 3 -screen 0 1280x720x24 3>"$data/display" >/dev/null 2>&1 &
xvfb=$!
tries=0
until [ -s "$data/display" ] && DISPLAY=":$(cat "$data/display")" xdpyinfo >/dev/null 2>&1; do
  tries=$((tries + 1))
  [ "$tries" -lt 100 ] || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
DISPLAY=":$(cat "$data/display")"

# start NAME [flags]: runs the game with its own data directory and log.
start() {
  name=$1
  shift
  log="$data/$name.log"
  : >"$log"
  "$game" --data-dir "$data/$name" --platform desktop "$@" >"$log" 2>&1 &
  running=$!
}
stop() {
  kill "$running" 2>/dev/null || true
  wait "$running" 2>/dev/null || true
  running=""
}
# until LINE: waits (at most a minute) for the game to log a line holding LINE.
until_logged() {
  tries=0
  until grep -qF "$1" "$log"; do
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || { echo "the game never logged \"$1\"; its log:" >&2; cat "$log" >&2; exit 1; }
    sleep 0.1
  done
}
window() { xdotool search --name '^Velmora$' | head -n 1; }
# Keys go to the game's window (there is no window manager to give it the focus). Quick taps can be
# missed between two frames, so every key is held a little.
press() { xdotool windowfocus "$(window)" 2>/dev/null || true; xdotool keydown "$1"; sleep 0.12; xdotool keyup "$1"; }
hold() { xdotool windowfocus "$(window)" 2>/dev/null || true; xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
grab() { import -window "$(window)" "$1"; }
shot() {
  grab "$out/$1"
  echo "wrote docs/screenshots/$1"
}
# changed A B: whether two pictures differ in more than a few pixels.
changed() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1)" -gt 100 ] 2>/dev/null; }
# A menu ignores a key pressed before it takes input: press until the screen changes.
press_until_changed() {
  grab "$data/before.png"
  tries=0
  while :; do
    press "$1"
    sleep 1.5
    grab "$data/after.png"
    changed "$data/before.png" "$data/after.png" && return 0
    tries=$((tries + 1))
    [ "$tries" -lt 10 ] || { echo "pressing $1 changed nothing on the screen" >&2; exit 1; }
  done
}

mkdir -p "$out"

start road
until_logged "Game state: InMenu (scenes/Title.json)"
sleep 2
press_until_changed Return    # past "press to start": the save slots
sleep 3                       # the slot page slides in and its first slot's details fade up
shot title.png
press_until_changed Return    # the first slot
press Return                  # start the game: the intro, then world 1 level 1
until_logged "Game state: InCinematic"
sleep 6
shot intro.png
hold Return 2.6               # hold to skip the intro
until_logged "Game state: InLevel (scenes/01.01 Assembly Line.json)"
sleep 4
hold d 1.0                    # a few steps to the right, to see the level move past its backdrop
sleep 1.5
shot level-01-01.png
stop

start hub --scene "scenes/Hub.json"
until_logged "Game state: InHub"
sleep 4
shot hub.png
stop
