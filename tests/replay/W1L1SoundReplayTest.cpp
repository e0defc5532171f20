// What world 1 level 1 sounds like when the recorded run plays it through the real loop: its
// world's music grows section by section as the hero gets further, each new layer coming in
// where the last one was; the factory's ambience plays under it; every step is a step on metal;
// and the hook, the bots and the exit are heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioCall.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "tests/support/GameHarness.h"
#include "tools/replays/ReplayPilot.h"

namespace {

using engine::AudioCall;

std::vector<AudioCall> PlaysOf(const engine::NullAudioBackend& calls, const std::string& prefix) {
  std::vector<AudioCall> out;
  for (const auto& c : calls.Calls()) {
    if (c.kind == AudioCall::Kind::Play && c.sound.rfind(prefix, 0) == 0) out.push_back(c);
  }
  return out;
}

TEST(W1L1SoundReplayTest, TheLevelsMusicGrowsOnTheWayAndEveryActionIsHeard) {
  testsupport::GameHarness game(replays::HarnessOptions());
  ASSERT_TRUE(replays::EnterW1L1(game));
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  ASSERT_NE(audio, nullptr);
  engine::NullAudioBackend& calls = *audio->nullBackend();
  calls.ClearCalls();
  ASSERT_TRUE(game.input().StartReplay(replays::FixtureFile("w1l1.replay")));
  ASSERT_TRUE(game.RunUntil([&] { return game.input().replayFinished(); }, 20000));

  std::vector<std::string> music;
  for (const auto& c : PlaysOf(calls, "music_")) music.push_back(c.sound);
  EXPECT_EQ(music, (std::vector<std::string>{"music_level_1", "music_level_2"}))
      << "the first section plays from the level's start; two music triggers raise it";
  for (const auto& c : PlaysOf(calls, "music_")) {
    EXPECT_GT(c.startAt, 0.0) << c.sound << " started over instead of coming in where the music was";
  }

  const auto steps = PlaysOf(calls, "sfx_step_");
  EXPECT_GE(steps.size(), 20u) << "the run is mostly on foot";
  std::size_t onMetal = 0;
  for (const auto& c : steps) {
    EXPECT_TRUE(c.sound == "sfx_step_metal" || c.sound == "sfx_step_stone") << c.sound << ": the floor is metal, the crates stone";
    if (c.sound == "sfx_step_metal") ++onMetal;
  }
  EXPECT_GT(onMetal * 2, steps.size()) << "most of the run is on the factory floor";

  EXPECT_EQ(PlaysOf(calls, "sfx_hook_throw").size(), 16u) << "one throw per grapple";
  EXPECT_EQ(PlaysOf(calls, "sfx_bot_freed").size(), 8u) << "every bot freed";
  EXPECT_FALSE(PlaysOf(calls, "sfx_bot_banked").empty()) << "the freed bots are banked";
  EXPECT_FALSE(PlaysOf(calls, "sfx_checkpoint").empty());
  EXPECT_EQ(PlaysOf(calls, "sfx_exit").size(), 1u);
}

TEST(W1L1SoundReplayTest, TheLevelStartsWithItsWorldsMusicAndTheFactorysAmbience) {
  testsupport::GameHarness game(replays::HarnessOptions());
  ASSERT_TRUE(replays::EnterW1L1(game));
  const engine::NullAudioBackend& calls = *engine::AudioSystem::Current()->nullBackend();
  const auto playing = calls.PlayingSounds();
  EXPECT_NE(std::find(playing.begin(), playing.end(), "music_level_0"), playing.end());
  EXPECT_NE(std::find(playing.begin(), playing.end(), "ambience_factory"), playing.end());
  EXPECT_EQ(std::find(playing.begin(), playing.end(), "music_title_0"), playing.end()) << "the title's music made way";
}

}  // namespace
