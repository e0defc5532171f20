/*
 * Tests the audio bank, the WAV reader and the SDL-backed mixer. The bank is loaded once from the
 * real content, to check the names the game relies on, and once from deliberately damaged text, to
 * check that each bad entry is logged and the rest kept. WAV data is encoded in memory, then
 * parsed back whole or after being spoiled. The mixer is run on SDL's dummy driver, so no sound
 * device is needed.
 */
#include "engine/audio/AudioBank.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/WavFile.h"
#include "engine/core/LogCapture.h"
#include "tests/support/SilentAudioDriver.h"

namespace {

TEST(AudioBank, TheContentBankLoadsCleanlyWithWhatTheGameAddresses) {
  // Must exist before the bank loads, or errors logged during loading would not be counted.
  engine::LogCapture log;
  const engine::AudioBank bank = engine::AudioBank::LoadFromContent();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  for (const char* bus : {"bus:/", "bus:/SFX", "bus:/Music", "bus:/Ambient"}) EXPECT_TRUE(bank.HasBus(bus)) << bus;
  for (const char* vca : {"vca:/Master", "vca:/Music", "vca:/SFX"}) EXPECT_TRUE(bank.vcas.contains(vca)) << vca;
  const auto* paused = bank.FindEvent("snapshot:/GamePaused");
  ASSERT_NE(paused, nullptr);
  EXPECT_TRUE(paused->isSnapshot);
  ASSERT_TRUE(bank.globalParameters.contains("MusicLoop"));
  EXPECT_GT(bank.globalParameters.at("MusicLoop").seekSpeed, 0.0f);
  const auto* level = bank.FindEvent("event:/Music/Level");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->sectionParameter, "MusicLoop");
  EXPECT_GE(level->sections.size(), 2u);
  for (const auto& s : bank.sounds) EXPECT_GT(s.Length(), 0.0) << s.name;
}

TEST(AudioBank, DamagedEntriesAreNamedAndLeftOutWhileTheRestLoads) {
  engine::LogCapture log;
  // Each entry breaks one thing: 7 is not a string, "Music" lacks the "bus:/" prefix, and the loop
  // from 0.2 to 0.1 ends before it starts. "event:/NoSound" is well formed but falls with its
  // sound, whose file does not exist.
  const auto bank = engine::AudioBank::Parse(R"({
    "buses": ["bus:/SFX", 7, "Music"],
    "vcas": {"vca:/SFX": ["bus:/SFX", "bus:/Nope"]},
    "sounds": {"ok": {"tone": {"duration": 0.1}}, "bad": {"tone": {"wave": "sawtooth"}},
               "missing": {"file": "nope.wav"}, "neither": {}},
    "events": {
      "event:/Ok": {"bus": "bus:/SFX", "sound": "ok"},
      "event:/LostBus": {"bus": "bus:/Gone", "sound": "ok"},
      "event:/NoSound": {"sound": "missing"},
      "event:/BadLoop": {"sound": "ok", "loop": {"start": 0.2, "end": 0.1}},
      "event:/NoParam": {"sound": "ok", "sectionParameter": "Nope", "sections": [{"sound": "ok"}]},
      "wrong:/Prefix": {"sound": "ok"}
    }
  })", "/nowhere", "damaged bank");
  EXPECT_NE(bank.FindEvent("event:/Ok"), nullptr);
  ASSERT_NE(bank.FindEvent("event:/LostBus"), nullptr);
  // An unknown bus does not cost the event its place; it is moved to the root bus.
  EXPECT_EQ(bank.FindEvent("event:/LostBus")->bus, "bus:/");
  for (const char* gone : {"event:/NoSound", "event:/BadLoop", "event:/NoParam", "wrong:/Prefix"}) {
    EXPECT_EQ(bank.FindEvent(gone), nullptr) << gone;
  }
  // Two buses were listed and the unknown one dropped, so the VCA keeps only "bus:/SFX".
  EXPECT_EQ(bank.vcas.at("vca:/SFX").size(), 1u);
  for (const char* named : {"buses", "bus:/Nope", "sawtooth", "nope.wav", "neither", "bus:/Gone", "event:/BadLoop",
                            "event:/NoParam", "wrong:/Prefix"}) {
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, named)) << named;
  }
  engine::LogCapture again;
  const auto broken = engine::AudioBank::Parse("{not json", ".", "broken bank");
  EXPECT_TRUE(again.Contains(engine::LogLevel::Error, "broken bank"));
  // The root bus exists even when nothing could be read, so there is still a bus to fall back on.
  EXPECT_TRUE(broken.HasBus("bus:/"));
}

TEST(WavFile, RoundTripsAndRejectsWhatItCannotPlay) {
  engine::SoundData s;
  s.sampleRate = 16000;
  s.channels = 2;
  // Six interleaved values in two channels make three frames, hence the length of 3/16000 seconds
  // below. The values include both ends of the 16-bit range.
  s.samples = {1, -2, 300, -32768, 32767, 0};
  std::string error;
  const auto back = engine::WavFile::Parse(engine::WavFile::Encode(s), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->samples, s.samples);
  EXPECT_EQ(back->channels, 2);
  EXPECT_EQ(back->sampleRate, 16000);
  EXPECT_DOUBLE_EQ(back->Length(), 3.0 / 16000);

  std::string eightBit = engine::WavFile::Encode(s);
  // Offset 34 is the low byte of that field in a standard WAV header, so 16 becomes 8 while the
  // rest stays valid.
  eightBit[34] = 8;  // bits per sample
  EXPECT_FALSE(engine::WavFile::Parse(eightBit, &error));
  EXPECT_NE(error.find("16-bit"), std::string::npos);
  std::string cut = engine::WavFile::Encode(s);
  cut.resize(cut.size() - 4);  // the data chunk claims more than is there
  EXPECT_FALSE(engine::WavFile::Parse(cut, &error));
  EXPECT_FALSE(engine::WavFile::Parse("RIFF", &error));
}

TEST(MixerAudioBackend, PlaysOnSdlsSilentDriver) {
  testsupport::SilentAudioDriver silent;
  auto mixer = engine::MixerAudioBackend::Open();
  // A machine without the driver skips the test instead of failing it.
  if (!mixer) GTEST_SKIP() << "SDL has no dummy audio driver here";
  engine::SoundData s;
  s.name = "tick";
  s.samples.assign(2205, 1000);
  // Sounds are played by their index in this list, so 0 is "tick" and 5 is out of range.
  mixer->LoadSounds({s});
  const auto voice = mixer->Play(0, true, 0.5f, false);
  // Zero is the answer for a sound that did not start, so a real voice is never 0.
  EXPECT_NE(voice, 0u);
  mixer->SetVolume(voice, 0.2f);
  mixer->SetPaused(voice, true);
  mixer->Stop(voice);
  mixer->Stop(voice);  // twice, and a voice that never was, are harmless
  mixer->Stop(12345);
  EXPECT_EQ(mixer->Play(5, false, 1.0f, false), 0u);  // no such sound
}

}  // namespace
