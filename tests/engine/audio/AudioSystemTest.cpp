/*
 * Steps an engine frame by frame over a backend that records calls, then compares volumes, playing
 * sounds and playback states with values worked out from the frame count. The fixture installs the
 * audio runtime over one inline bank; Audio's static calls reach that runtime, and the handles
 * they return are checked beside the backend's record. Fades, seeks and sound ends need frames to
 * pass, while starts, immediate stops and clamping show at once. Three tests stand outside the
 * fixture: one without a runtime, one over the content bank and one that just parses a bank.
 */
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"

namespace {

using engine::AudioCall;
using engine::PlaybackState;
using engine::StopMode;

// Tones only, so the bank needs no files: a 0.1 s blip, a looping hum with a fade, a music
// event with three sections chosen by "MusicLoop", a step whose own parameter picks its sound,
// a pause snapshot that halves the music.
constexpr const char* k_Bank = R"({
  "parameters": {"MusicLoop": {"min": 0, "max": 8, "default": 0, "seekSpeed": 2}},
  "buses": ["bus:/SFX", "bus:/Music", "bus:/Ambient"],
  "vcas": {"vca:/Master": ["bus:/"], "vca:/Music": ["bus:/Music"], "vca:/SFX": ["bus:/SFX"]},
  "sounds": {
    "blip": {"tone": {"wave": "square", "from": 880, "duration": 0.1, "volume": 0.5}},
    "hum": {"tone": {"wave": "sine", "from": 110, "duration": 1.0}},
    "s0": {"tone": {"from": 220, "duration": 1.0}},
    "s1": {"tone": {"from": 330, "duration": 1.0}},
    "s2": {"tone": {"from": 440, "duration": 1.0}}
  },
  "events": {
    "event:/Blip": {"bus": "bus:/SFX", "sound": "blip"},
    "event:/Hum": {"bus": "bus:/SFX", "sound": "hum", "loop": true, "fadeOut": 0.5,
                   "parameters": {"MoveSpeed": {"min": 0, "max": 1, "default": 0.25}}},
    "event:/Intro": {"bus": "bus:/SFX", "sound": "hum", "loop": {"start": 0.5}},
    "event:/Music": {"bus": "bus:/Music", "fadeOut": 1.0, "sectionParameter": "MusicLoop",
                     "sections": [{"sound": "s0", "loop": true}, {"sound": "s1", "loop": true}, {"sound": "s2", "loop": true}]},
    "event:/Wind": {"bus": "bus:/Ambient", "sound": "hum", "loop": true, "fadeOut": 0.5},
    "event:/Step": {"bus": "bus:/SFX", "parameters": {"ground": {"min": 0, "max": 2, "default": 0}},
                    "sectionParameter": "ground", "sections": [{"sound": "s0"}, {"sound": "s1"}, {"sound": "s2"}]},
    "event:/Call": {"bus": "bus:/SFX", "sound": "s1", "loop": true, "minDistance": 2, "maxDistance": 6},
    "event:/Nowhere": {"bus": "bus:/SFX", "sound": "s2", "minDistance": 4, "maxDistance": 3}
  },
  "snapshots": {"snapshot:/GamePaused": {"fadeIn": 0.2, "fadeOut": 0.2, "buses": {"bus:/Music": 0.5}}}
})";

// Members are initialised in declaration order, and the order matters here: e must exist before
// Install takes it, and calls is bound from the runtime that Install returned. Both references
// point at objects the fixture does not own, so they hold for as long as the runtime does.
class AudioSystemTest : public ::testing::Test {
 protected:
  AudioSystemTest()
      : audio(engine::AudioSystem::Install(e, engine::AudioBank::Parse(k_Bank, ".", "test bank"),
                                           std::make_unique<engine::NullAudioBackend>())),
        calls(*audio.nullBackend()) {}

  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) e.Frame(dt);
  }
  // Gives -1 when no voice has the sound. A faded-out voice may well be at 0, so a missing voice
  // cannot pass for a silent one in the EXPECT_NEAR checks.
  float VoiceVolume(const char* sound) {
    AudioCall c;
    return calls.VoiceOf(sound, c) ? c.volume : -1.0f;
  }

  engine::Engine e;
  engine::AudioSystem& audio;
  engine::NullAudioBackend& calls;
};

TEST_F(AudioSystemTest, AnEventPlaysUntilItsSoundEndsAndAReleasedOneShotGoes) {
  engine::Audio::PlayOneShot("event:/Blip", {3, 4, 0});
  EXPECT_EQ(calls.Count(AudioCall::Kind::Play, "blip"), 1);
  EXPECT_EQ(audio.InstanceCount(), 1u);
  Frames(3);  // 0.05 s: still sounding
  EXPECT_EQ(calls.PlayingSounds(), std::vector<std::string>{"blip"});
  // Seven frames in total are 0.117 s, longer than the 0.1 s blip. PlayOneShot keeps no handle, so
  // the instance has to leave by itself once its sound ends.
  Frames(4);  // past 0.1 s
  EXPECT_TRUE(calls.PlayingSounds().empty());
  EXPECT_EQ(audio.InstanceCount(), 0u);
}

TEST_F(AudioSystemTest, StopAllowingFadeOutFadesThenStopsWhileImmediateCutsAtOnce) {
  auto hum = engine::Audio::CreateInstance("event:/Hum");
  hum.Start();
  Frames(1);
  EXPECT_EQ(hum.GetPlaybackState(), PlaybackState::Playing);
  hum.Stop(StopMode::AllowFadeOut);
  EXPECT_EQ(hum.GetPlaybackState(), PlaybackState::Stopping);
  Frames(15);  // 0.25 s of a 0.5 s fade
  EXPECT_NEAR(VoiceVolume("hum"), 0.5f, 0.05f);
  // With these, 35 frames or 0.58 s have passed since the stop, enough for the 0.5 s fade to
  // finish.
  Frames(20);
  EXPECT_EQ(hum.GetPlaybackState(), PlaybackState::Stopped);
  EXPECT_TRUE(hum.IsValid());  // not released: the handle stays usable

  hum.Start();
  EXPECT_EQ(hum.GetPlaybackState(), PlaybackState::Playing);
  hum.Stop(StopMode::Immediate);
  EXPECT_EQ(hum.GetPlaybackState(), PlaybackState::Stopped);
  EXPECT_TRUE(calls.PlayingSounds().empty());
  hum.Release();
  Frames(1);
  EXPECT_FALSE(hum.IsValid());
  hum.Start();  // a dead handle does nothing
  // The count covers the whole test: the first Start and the restart after the fade make two, and
  // the Start on the dead handle adds none.
  EXPECT_EQ(calls.Count(AudioCall::Kind::Play, "hum"), 2);
}

TEST_F(AudioSystemTest, ALoopRegionPlaysItsIntroOnceThenLoops) {
  auto intro = engine::Audio::CreateInstance("event:/Intro");
  intro.Start();
  // A loop that begins at 0.5 is played as two sounds, "#intro" once and "#loop" repeating, so the
  // first voice started is the part before 0.5 s and does not loop.
  EXPECT_EQ(calls.Calls().back().sound, "hum#intro");
  EXPECT_FALSE(calls.Calls().back().loop);
  Frames(40);  // 0.66 s
  AudioCall c;
  ASSERT_TRUE(calls.VoiceOf("hum#loop", c));
  EXPECT_TRUE(c.loop);
  // One voice, so the intro has made way for the loop and does not sound along with it.
  EXPECT_EQ(calls.PlayingSounds().size(), 1u);
  Frames(120);
  EXPECT_EQ(intro.GetPlaybackState(), PlaybackState::Playing);
}

TEST_F(AudioSystemTest, InstanceParametersAreClampedAndUnknownOnesLogOnce) {
  engine::LogCapture log;
  auto hum = engine::Audio::CreateInstance("event:/Hum");
  EXPECT_FLOAT_EQ(hum.GetParameterByName("MoveSpeed"), 0.25f);
  hum.SetParameterByName("MoveSpeed", 0.7f);
  EXPECT_FLOAT_EQ(hum.GetParameterByName("MoveSpeed"), 0.7f);
  // The event declares a range of 0 to 1, so 3.0 is stored as 1.0 and the getter returns the
  // clamped value.
  hum.SetParameterByName("MoveSpeed", 3.0f);
  EXPECT_FLOAT_EQ(hum.GetParameterByName("MoveSpeed"), 1.0f);
  hum.SetParameterByName("Pitch", 1.0f);
  hum.SetParameterByName("Pitch", 2.0f);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Pitch"), 1);
  // Reading an undeclared parameter gives 0, even after two attempts to set it.
  EXPECT_FLOAT_EQ(hum.GetParameterByName("Pitch"), 0.0f);
}

TEST_F(AudioSystemTest, AnUnknownPathLogsOnceAndGivesASilentInstance) {
  engine::LogCapture log;
  auto a = engine::Audio::CreateInstance("event:/Nope");
  auto b = engine::Audio::CreateInstance("event:/Nope");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "event:/Nope"), 1);
  EXPECT_TRUE(a.IsValid());
  // An instance of an unknown path has no sound, yet it goes through the normal states: Playing
  // right after Start, then Stopped by the next frame, with no Play call reaching the backend.
  a.Start();
  EXPECT_EQ(a.GetPlaybackState(), PlaybackState::Playing);
  Frames(1);
  EXPECT_EQ(a.GetPlaybackState(), PlaybackState::Stopped);
  EXPECT_EQ(calls.Count(AudioCall::Kind::Play), 0);
  // Both came from the same bad path, but they are separate instances and their handles differ.
  EXPECT_FALSE(b == a);
  EXPECT_FALSE(engine::Audio::GetBus("bus:/Nope").IsValid());
  EXPECT_FALSE(engine::Audio::GetVCA("vca:/Nope").IsValid());
}

TEST_F(AudioSystemTest, APausedBusHoldsItsEventsAndTheirFadesUntilResumed) {
  auto hum = engine::Audio::CreateInstance("event:/Hum");
  auto wind = engine::Audio::CreateInstance("event:/Wind");
  hum.Start();
  wind.Start();
  auto sfx = engine::Audio::GetBus("bus:/SFX");
  sfx.SetPaused(true);
  hum.Stop(StopMode::AllowFadeOut);
  // A full second, twice the length of the fade. Were the fade to run on under a paused bus, hum
  // would be Stopped by now.
  Frames(60);
  EXPECT_TRUE(sfx.GetPaused());
  EXPECT_EQ(hum.GetPlaybackState(), PlaybackState::Stopping);  // the fade waits for the bus
  AudioCall c;
  ASSERT_TRUE(calls.VoiceOf("hum", c));
  // Event Wind uses the sound "hum" as well, so the two voices share a name; a paused voice still
  // counts as playing.
  EXPECT_EQ(calls.PlayingSounds().size(), 2u);
  sfx.SetPaused(false);
  // 40 frames are 0.67 s, so the 0.5 s fade, held until now, can run to its end. Wind was not
  // stopped and plays on.
  Frames(40);
  EXPECT_EQ(hum.GetPlaybackState(), PlaybackState::Stopped);
  EXPECT_EQ(wind.GetPlaybackState(), PlaybackState::Playing);
}

TEST_F(AudioSystemTest, PausingTheMasterBusPausesEveryVoiceBelowIt) {
  auto wind = engine::Audio::CreateInstance("event:/Wind");
  wind.Start();
  // Wind sits on bus:/Ambient and has its own pause flag untouched; the pause comes down from the
  // root bus "bus:/". The frame that follows carries it to the backend's voice.
  engine::Audio::GetBus("bus:/").SetPaused(true);
  Frames(1);
  AudioCall c;
  ASSERT_TRUE(calls.VoiceOf("hum", c));
  EXPECT_TRUE(c.paused);
  engine::Audio::GetBus("bus:/").SetPaused(false);
  Frames(1);
  ASSERT_TRUE(calls.VoiceOf("hum", c));
  EXPECT_FALSE(c.paused);
}

TEST_F(AudioSystemTest, StopAllEventsReachesOnlyTheBusAndWhatIsBelowIt) {
  auto hum = engine::Audio::CreateInstance("event:/Hum");
  auto music = engine::Audio::CreateInstance("event:/Music");
  hum.Start();
  music.Start();
  // Hum is on bus:/SFX, a sibling of bus:/Music, so it plays on. The later call on "bus:/" reaches
  // both, since both buses lie below the root.
  engine::Audio::GetBus("bus:/Music").StopAllEvents(StopMode::Immediate);
  EXPECT_EQ(music.GetPlaybackState(), PlaybackState::Stopped);
  EXPECT_EQ(hum.GetPlaybackState(), PlaybackState::Playing);
  music.Start();
  engine::Audio::GetBus("bus:/").StopAllEvents(StopMode::AllowFadeOut);
  EXPECT_EQ(music.GetPlaybackState(), PlaybackState::Stopping);
  EXPECT_EQ(hum.GetPlaybackState(), PlaybackState::Stopping);
}

TEST_F(AudioSystemTest, VcaVolumesMultiplyDownTheBusesAndAreKeptAsGiven) {
  auto music = engine::Audio::CreateInstance("event:/Music");
  auto hum = engine::Audio::CreateInstance("event:/Hum");
  music.Start();
  hum.Start();
  engine::Audio::GetVCA("vca:/Master").SetVolume(0.5f);
  engine::Audio::GetVCA("vca:/Music").SetVolume(0.4f);
  // The buses take the new VCA volumes into playing voices on the next frame. Music is under both
  // VCAs, 0.5 * 0.4 = 0.2; hum is under vca:/Master alone and gets 0.5.
  Frames(1);
  EXPECT_NEAR(VoiceVolume("s0"), 0.2f, 1e-4f);
  EXPECT_NEAR(VoiceVolume("hum"), 0.5f, 1e-4f);
  engine::Audio::GetVCA("vca:/SFX").SetVolume(1.3f);  // kept as given, the voice is capped
  EXPECT_FLOAT_EQ(engine::Audio::GetVCA("vca:/SFX").GetVolume(), 1.3f);
  // For hum, 0.5 from vca:/Master times 1.3 from vca:/SFX gives 0.65. The product stays below 1,
  // so the volume above 1 is seen in full.
  Frames(1);
  EXPECT_NEAR(VoiceVolume("hum"), 0.65f, 1e-4f);
}

// The mix is worked out once per frame for the voices it moves on; a voice started between
// frames must still hear a VCA or snapshot changed since.
TEST_F(AudioSystemTest, AVoiceStartedBetweenFramesHearsTheMixAsItIsNow) {
  auto hum = engine::Audio::CreateInstance("event:/Hum");
  auto music = engine::Audio::CreateInstance("event:/Music");
  auto paused = engine::Audio::CreateInstance("snapshot:/GamePaused");
  hum.Start();
  music.Start();
  paused.Start();
  // 0.25 s covers the snapshot's 0.2 s fade-in, so music has settled at the snapshot's 0.5 before
  // the mix is changed.
  Frames(15);
  ASSERT_NEAR(VoiceVolume("s0"), 0.5f, 1e-4f);

  engine::Audio::GetVCA("vca:/SFX").SetVolume(0.5f);
  auto blip = engine::Audio::CreateInstance("event:/Blip");
  // No frame runs between the VCA change and this Start, so the volume is read from the recorded
  // Play call. It is 0.5 from the VCA alone; the blip tone's own volume of 0.5 is not part of it,
  // or the call would show 0.25.
  blip.Start();
  ASSERT_EQ(calls.Calls().back().kind, AudioCall::Kind::Play);
  EXPECT_NEAR(calls.Calls().back().volume, 0.5f, 1e-4f);

  // An immediate stop drops the snapshot's effect without its fade-out, so music started right
  // after it begins at 1.0 rather than 0.5.
  paused.Stop(StopMode::Immediate);
  auto again = engine::Audio::CreateInstance("event:/Music");
  again.Start();
  ASSERT_EQ(calls.Calls().back().kind, AudioCall::Kind::Play);
  EXPECT_NEAR(calls.Calls().back().volume, 1.0f, 1e-4f);

  // The voice that was already playing picks up the changed VCA on this frame.
  Frames(1);
  EXPECT_NEAR(VoiceVolume("hum"), 0.5f, 1e-4f);
}

TEST_F(AudioSystemTest, ASnapshotFadesItsEffectInAndOutAndIsNotStoppedByBuses) {
  auto music = engine::Audio::CreateInstance("event:/Music");
  auto paused = engine::Audio::CreateInstance("snapshot:/GamePaused");
  music.Start();
  paused.Start();
  Frames(6);  // 0.1 s of a 0.2 s fade-in
  // Halfway through the fade-in the music bus is halfway from 1.0 to 0.5, hence 0.75. The wide
  // tolerance allows for a frame more or less.
  EXPECT_NEAR(VoiceVolume("s0"), 0.75f, 0.03f);
  Frames(12);
  EXPECT_NEAR(VoiceVolume("s0"), 0.5f, 1e-4f);
  engine::Audio::GetBus("bus:/").StopAllEvents(StopMode::Immediate);
  EXPECT_EQ(paused.GetPlaybackState(), PlaybackState::Playing);
  // Stopping the root bus ended the music voice, so it is started again to have something to
  // measure while the snapshot fades out.
  music.Start();
  paused.Stop(StopMode::AllowFadeOut);
  EXPECT_EQ(paused.GetPlaybackState(), PlaybackState::Stopping);
  // 0.25 s outlasts the 0.2 s fadeOut; the snapshot is then Stopped and the music is back at full
  // volume.
  Frames(15);
  EXPECT_EQ(paused.GetPlaybackState(), PlaybackState::Stopped);
  EXPECT_NEAR(VoiceVolume("s0"), 1.0f, 1e-4f);
}

TEST_F(AudioSystemTest, AGlobalParameterSeeksAndTheMusicFollowsItsSection) {
  auto music = engine::Audio::CreateInstance("event:/Music");
  music.Start();
  engine::Audio::SetParameterByName("MusicLoop", 2.0f);
  EXPECT_FLOAT_EQ(engine::Audio::GetParameterByName("MusicLoop"), 2.0f);  // the value as set
  Frames(15);                                                              // 0.25 s at 2 per second
  // The final value moves towards the target at seekSpeed, 0.25 s * 2 = 0.5, while
  // GetParameterByName already returns the target 2. Sections follow the final value, so s1 has
  // not started yet.
  EXPECT_NEAR(audio.GetParameterFinalValue("MusicLoop"), 0.5f, 0.02f);
  EXPECT_EQ(calls.Count(AudioCall::Kind::Play, "s1"), 0);
  Frames(20);  // final value passes 1: the second section cross-fades in
  EXPECT_EQ(calls.Count(AudioCall::Kind::Play, "s1"), 1);
  // The final value needs one second, 60 frames, to reach 2 and stays there. 95 frames have now
  // passed, which leaves 35 for the older sections to fade away.
  Frames(60);
  EXPECT_FLOAT_EQ(audio.GetParameterFinalValue("MusicLoop"), 2.0f);
  EXPECT_EQ(calls.PlayingSounds(), std::vector<std::string>{"s2"});
  // The last argument skips the seek, so the final value jumps to 0 without a frame.
  engine::Audio::SetParameterByName("MusicLoop", 0.0f, true);
  EXPECT_FLOAT_EQ(audio.GetParameterFinalValue("MusicLoop"), 0.0f);
  // MusicLoop runs from 0 to 8, and global parameters are clamped when set just as instance ones
  // are.
  engine::Audio::SetParameterByName("MusicLoop", 99.0f);
  EXPECT_FLOAT_EQ(engine::Audio::GetParameterByName("MusicLoop"), 8.0f);
}

// The last section voice the runtime started, with where in its sound it began.
AudioCall LastPlay(const engine::NullAudioBackend& calls, const std::string& sound) {
  // Later matches overwrite earlier ones, so the newest Play of the sound wins. Without a match a
  // default-built AudioCall comes back.
  AudioCall last;
  for (const auto& c : calls.Calls()) {
    if (c.kind == AudioCall::Kind::Play && c.sound == sound) last = c;
  }
  return last;
}

TEST_F(AudioSystemTest, ANewMusicSectionComesInAtThePointOfTheLoopTheOldOneHadReached) {
  auto music = engine::Audio::CreateInstance("event:/Music");
  music.Start();
  EXPECT_EQ(LastPlay(calls, "s0").startAt, 0.0);
  // The section changes on the frame after these, the 42nd, which is why the expected start below
  // is 42/60 = 0.7 s and not 41/60.
  Frames(41);  // 0.683 s into the one-second loop
  engine::Audio::SetParameterByName("MusicLoop", 1.0f, true);
  Frames(1);
  const AudioCall second = LastPlay(calls, "s1");
  ASSERT_EQ(second.kind, AudioCall::Kind::Play);
  EXPECT_TRUE(second.loop);
  EXPECT_NEAR(second.startAt, 42.0 / 60, 1e-3) << "the second layer starts where the first one was, not at its top";
  // 42 + 54 + 1 = 97 frames by the time s2 starts, or 1.617 s. Less one turn of the one-second
  // loop that is 0.617, the place s2 must begin at.
  Frames(54);  // 1.6 s in: the loop went round once
  engine::Audio::SetParameterByName("MusicLoop", 2.0f, true);
  Frames(1);
  EXPECT_NEAR(LastPlay(calls, "s2").startAt, 97.0 / 60 - 1.0, 1e-3) << "the place is taken within the loop";
  Frames(60);
  EXPECT_EQ(calls.PlayingSounds(), std::vector<std::string>{"s2"}) << "the older layers faded out";
}

TEST_F(AudioSystemTest, CreatingAnEventAsksTheDeviceToMakeEverySectionReadyBeforeItStarts) {
  auto music = engine::Audio::CreateInstance("event:/Music");
  // Creating the instance is enough to have the three sounds prepared, in section order and with
  // nothing played, so a section chosen later can come in without waiting.
  EXPECT_EQ(calls.Prepared(), (std::vector<std::string>{"s0", "s1", "s2"}));
  EXPECT_EQ(calls.Count(AudioCall::Kind::Play), 0);
}

// One row of the step test: the value given to "ground" and the sound that must play for it.
struct StepCase {
  const char* name;
  float ground;
  const char* sound;
};

class AudioSystemStepTest : public AudioSystemTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(AudioSystemStepTest, AnEventsOwnParameterPicksItsSectionWhenItStartsAndKeepsItToTheEnd) {
  auto step = engine::Audio::CreateInstance("event:/Step");
  // Set before Start, because that is when the section is chosen.
  step.SetParameterByName("ground", GetParam().ground);
  step.Start();
  step.Release();
  EXPECT_EQ(calls.PlayingSounds(), std::vector<std::string>{GetParam().sound});
  // The instance is released but still sounding, so the handle can still set the parameter. Six
  // frames are 0.1 s of a one-second sound: a switch to s0 would show in PlayingSounds or as a
  // second Play.
  step.SetParameterByName("ground", 0.0f);
  Frames(6);
  EXPECT_EQ(calls.PlayingSounds(), std::vector<std::string>{GetParam().sound}) << "a started step does not change ground";
  EXPECT_EQ(calls.Count(AudioCall::Kind::Play), 1);
}

// Values between sections round down, so 1.6 picks section 1, and 7.0 is first clamped to the
// maximum 2 and picks the last. The lambda supplies the test name suffixes, which googletest
// requires to be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Grounds, AudioSystemStepTest,
                         ::testing::Values(StepCase{"First", 0.0f, "s0"}, StepCase{"Second", 1.0f, "s1"},
                                           StepCase{"BetweenTwoFloorsDown", 1.6f, "s1"},
                                           StepCase{"Last", 2.0f, "s2"}, StepCase{"PastTheLastClamped", 7.0f, "s2"}),
                         [](const ::testing::TestParamInfo<StepCase>& p) { return std::string(p.param.name); });

TEST_F(AudioSystemTest, AnAttachedEventFollowsItsObjectAndKeepsItsPlaceWhenTheObjectGoes) {
  auto* object = engine::World::CreateGameObject("Speaker");
  object->transform().SetPosition({5, 1, 0});
  auto hum = engine::Audio::CreateInstance("event:/Hum");
  hum.AttachTo(*object);
  hum.Start();
  // The position is read back before a frame has run, so the handle already reports where the
  // object is now and not where it was at Start.
  object->transform().SetPosition({7, 2, 0});
  EXPECT_EQ(hum.GetPosition(), engine::Vector3(7, 2, 0));
  Frames(1);
  engine::World::Destroy(object);
  // With the object gone the instance keeps the last place, (7, 2, 0), and plays on: attaching
  // does not tie its lifetime to the object.
  Frames(1);
  EXPECT_EQ(hum.GetPosition(), engine::Vector3(7, 2, 0));
  EXPECT_EQ(hum.GetPlaybackState(), PlaybackState::Playing);
}

TEST(AudioWithoutRuntime, EveryCallIsSilentAndSafe) {
  // An engine alone, with no Install, so no runtime is there to answer. Handles come back invalid,
  // states read Stopped, flags false and parameters 0.
  engine::Engine e;
  auto i = engine::Audio::CreateInstance("event:/Blip");
  i.Start();
  EXPECT_FALSE(i.IsValid());
  EXPECT_EQ(i.GetPlaybackState(), PlaybackState::Stopped);
  engine::Audio::PlayOneShot("event:/Blip");
  EXPECT_FALSE(engine::Audio::GetBus("bus:/").GetPaused());
  EXPECT_FLOAT_EQ(engine::Audio::GetParameterByName("MusicLoop"), 0.0f);
  e.Frame(1.0 / 60);
}

}  // namespace

namespace {

TEST(AudioSystemInstall, HeadlessRecordsCallsOverTheContentBankAndInstallsOnce) {
  engine::Engine e;
  auto& audio = engine::AudioSystem::Install(e, false);
  ASSERT_NE(audio.nullBackend(), nullptr);  // no audio device headless
  // A second Install for the same engine returns the first runtime, so callers need not know
  // whether one is in place.
  EXPECT_EQ(&engine::AudioSystem::Install(e, false), &audio);
  EXPECT_EQ(engine::AudioSystem::Current(), &audio);
  auto music = engine::Audio::CreateInstance("event:/Music/Level");
  music.Start();
  e.Frame(1.0 / 60);
  EXPECT_EQ(music.GetPlaybackState(), PlaybackState::Playing);
  // The level music starts on its first section, "music_level_0", as nothing has set its section
  // parameter.
  EXPECT_EQ(audio.nullBackend()->PlayingSounds(), std::vector<std::string>{"music_level_0"});
}

TEST_F(AudioSystemTest, APlacedEventFadesWithItsDistanceFromTheListener) {
  engine::EventInstance call = engine::Audio::CreateInstance("event:/Call");
  call.SetPosition({10.0f, 0.0f, 0.0f});
  call.Start();
  struct Case {
    float listenerX;
    // The call sits at x 10. Distances 1, 4, 5, 7 and 0 give 1.0, (6 - 4) / (6 - 2) = 0.5, (6 - 5)
    // / 4 = 0.25, 0 and 1.0. The last case shows that a silenced voice comes back when the
    // listener returns.
    float volume;
  };
  // Full within 2 units, silent from 6, a straight fade between; the depth does not count.
  for (const Case c : {Case{9.0f, 1.0f}, Case{14.0f, 0.5f}, Case{5.0f, 0.25f}, Case{17.0f, 0.0f}, Case{10.0f, 1.0f}}) {
    // The listener stands 10 units away in depth, beyond the 6 unit limit, so counting z would
    // make every case silent.
    audio.SetListenerPosition({c.listenerX, 0.0f, -10.0f});
    Frames(1);
    EXPECT_NEAR(VoiceVolume("s1"), c.volume, 1e-4f) << "listener at x " << c.listenerX;
  }
}

TEST(AudioBankDistances, ADistanceRangeThatEndsBeforeItBeginsIsReportedAndHeardEverywhere) {
  engine::LogCapture log;
  const engine::AudioBank bank = engine::AudioBank::Parse(k_Bank, ".", "test bank");
  const engine::EventDescription* nowhere = bank.FindEvent("event:/Nowhere");
  ASSERT_NE(nowhere, nullptr);
  // The range from 4 to 3 is reported and its maxDistance set to 0, but the event stays in the
  // bank. The fixture parses the same bank, so this error is logged at its Install too.
  EXPECT_EQ(nowhere->maxDistance, 0.0f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "maxDistance must be above minDistance"));
}

}  // namespace
