#!/bin/sh
# Records tests/fixtures/replays/w1l1.replay, road.replay, hubdoor.replay and boss.replay again: the autopilot in
# tools/replays/ReplayPilot.h plays the real game headless through the test harness while the
# input system records every physics step.
#
#   tools/replays/make_replays.sh [build-dir]      (default: build/debug, the debug preset)
#
# Run it after a change to the levels, the hero, the hub or the menus on the road; then run the suites
# W1L1ReplayTest, RoadReplayTest, HubDoorReplayTest and BossReplayTest.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build/debug"}
cmake --build "$build" --target velmora_tests
"$build/tests/velmora_tests" --gtest_also_run_disabled_tests --gtest_filter='DISABLED_RecordReplays.*'
