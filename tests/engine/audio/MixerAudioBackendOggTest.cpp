/*
 * Checks how the SDL mixer backend treats Ogg sounds that are decoded apart from the call that
 * plays them. Sounds taken from the content bank are loaded by index; FinishPreparing waits for
 * the decoding, and Update starts voices that were asked for earlier. A voice id of 0 means Play
 * refused. Both tests are skipped when the silent driver cannot be opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/audio/AudioBank.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/LogCapture.h"
#include "tests/support/SilentAudioDriver.h"

namespace {

using testsupport::SilentAudioDriver;

TEST(MixerAudioBackendOgg, AnOggSoundIsDecodedOffTheFrameAndADamagedOneIsReportedOnce) {
  SilentAudioDriver silent;
  auto mixer = engine::MixerAudioBackend::Open();
  if (!mixer) GTEST_SKIP() << "SDL has no dummy audio driver here";
  const auto bank = engine::AudioBank::LoadFromContent();
  const auto select = std::find_if(bank.sounds.begin(), bank.sounds.end(), [](const auto& s) { return !s.encoded.empty(); });
  ASSERT_NE(select, bank.sounds.end()) << "the content has Ogg sounds";
  engine::SoundData damaged;
  damaged.name = "damaged";
  damaged.encoded = "OggS but nothing a decoder can read";
  damaged.encodedFrames = 100;
  engine::LogCapture log;
  // Play takes the position in this list: 0 is the good sound, 1 the damaged one.
  mixer->LoadSounds({*select, damaged});
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "loading the bank reports nothing on its own";
  // Without this wait the results of Play below would depend on how far the decoding had got.
  mixer->FinishPreparing();
  const auto voice = mixer->Play(0, false, 1.0f, false);
  EXPECT_NE(voice, 0u);
  mixer->Stop(voice);
  EXPECT_NE(mixer->Play(0, false, 1.0f, false), 0u) << "and plays again from the decoded copy";
  // Both plays of the damaged sound are refused, while its error is logged a single time.
  EXPECT_EQ(mixer->Play(1, false, 1.0f, false), 0u);
  EXPECT_EQ(mixer->Play(1, false, 1.0f, false), 0u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "damaged"), 1);
}

// A long sound is not decoded until asked for; a voice asked for before then is started by the
// update that finds it ready, paused and stopped as the runtime said in between.
TEST(MixerAudioBackendOgg, AVoiceOfASoundStillDecodingStartsAtALaterUpdateWithoutStallingPlay) {
  SilentAudioDriver silent;
  auto mixer = engine::MixerAudioBackend::Open();
  if (!mixer) GTEST_SKIP() << "SDL has no dummy audio driver here";
  const auto bank = engine::AudioBank::LoadFromContent();
  const auto music = std::find_if(bank.sounds.begin(), bank.sounds.end(), [](const auto& s) {
    return s.IsEncoded() && s.Length() > engine::MixerAudioBackend::k_EagerSeconds;
  });
  ASSERT_NE(music, bank.sounds.end()) << "the content has a long Ogg sound";
  engine::LogCapture log;
  mixer->LoadSounds({*music});
  // Looped, half volume, paused, from 12 s, in step with no other voice. The id is valid at once
  // although the sound is not yet decoded.
  const auto kept = mixer->PlayFrom(0, true, 0.5f, true, 12.0, 0);
  const auto dropped = mixer->Play(0, true, 0.5f, false);
  ASSERT_NE(kept, 0u);
  ASSERT_NE(dropped, 0u);
  mixer->Stop(dropped);
  mixer->FinishPreparing();
  mixer->Update();
  EXPECT_NEAR(mixer->Position(kept), 12.0, 0.05) << "it starts where it was asked to, paused, so it stays there";
  EXPECT_LT(mixer->Position(dropped), 0.0) << "a voice stopped while waiting never starts";
  // The last argument names the voice to keep in step with; its position wins over the 0.0 given
  // as start.
  const auto layer = mixer->PlayFrom(0, true, 0.5f, true, 0.0, kept);
  EXPECT_NEAR(mixer->Position(layer), mixer->Position(kept), 1e-6) << "a layer started in step is at the same sample";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
