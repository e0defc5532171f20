/*
 * Plays cut-scenes in the booted game and checks how they end, what they load next and how the
 * skip prompt is set up; a separate test reads the content files without a game. The fixture
 * stands in the intro scene. Tests either use that scene's own cut-scene or have Build replace it
 * with one made from scene data, whose video is swapped for a fixture clip. Most then run until
 * the cut-scene is stopping and time the transition: two seconds after a clip's end, one after a
 * skip.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEventEmitter.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/files/Paths.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "flow/Cinematic/Cinematic.h"
#include "services/TouchUIController.h"
#include "tests/support/CaseNames.h"
#include "tests/support/CutSceneSkip.h"
#include "tests/support/GameHarness.h"
#include "ui/Widgets/HoldButton.h"

namespace {

constexpr const char* k_Intro = "scenes/00.01 Intro Cinematic.json";
constexpr const char* k_FirstLevel = "scenes/01.01 Assembly Line.json";
constexpr const char* k_Title = "scenes/Title.json";
// The step the frame limits below reckon with, 60 a second. Ends and scene changes fall on a
// frame, so the time checks allow a few of these.
constexpr double k_Frame = 1.0 / 60.0;

std::string FixtureClip(const std::string& name) {
  return std::string(VELMORA_FIXTURES_DIR) + "/video/webm/" + name + ".webm";
}

nlohmann::json readJson(const std::string& path) {
  std::ifstream in(path);
  // With exceptions off, a missing or malformed file gives a value for which is_object() is false;
  // callers test that before they look inside.
  return nlohmann::json::parse(in, nullptr, false);
}

// The game booted with a new game, standing in the intro scene.
class CinematicTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.StartNewGame(0));
    ASSERT_TRUE(game.LoadAndSettle(k_Intro));
  }

  engine::VideoPlayer* PlayerOf(Cinematic& cinematic) { return cinematic.GetComponent<engine::VideoPlayer>(); }

  // Takes the intro's own player and prompt off the stage and builds a cut-scene in their place, as
  // a scene file would, with a hold-to-skip prompt when asked. Its video is then the fixture clip
  // of that name from tests/fixtures/video/webm (Tiny: 1 s, Long: 40 s; none: not there), played
  // again from there: the game's content has no such files.
  Cinematic* Build(const std::string& video, float exitTime, bool withPrompt) {
    engine::World::Destroy(engine::GameObject::Find("Cinematic"));
    engine::World::Destroy(engine::GameObject::Find("CinematicCanvas"));
    game.Frame();
    nlohmann::json cinematic = {{"type", "Cinematic"},
                                {"videoAssetName", video},
                                {"exitTime", exitTime},
                                {"nextScene", k_Title},
                                {"holdToSkipText", {{"table", "UI-Strings"}, {"entry", "HOLD_TO_SKIP"}}}};
    nlohmann::json objects = nlohmann::json::array();
    if (withPrompt) {
      cinematic["holdButton"] = "testPrompt";
      objects.push_back({{"name", "TestPrompt"},
                         {"id", "testPrompt"},
                         {"layer", 5},
                         {"components",
                          {{{"type", "RectTransform"}},
                           {{"type", "CanvasGroup"}, {"alpha", 0}},
                           {{"type", "Slider"}},
                           {{"type", "HoldButton"}}}}});
    }
    objects.push_back({{"name", "TestCinematic"},
                       {"components",
                        {{{"type", "AudioEventEmitter"}, {"eventPath", "event:/Music/Cinematic/Intro"}}, cinematic}}});
    engine::SceneLoader::BuildScene(game.engine().objects(), nlohmann::json{{"objects", objects}}, "cinematic test");
    engine::GameObject* built = engine::GameObject::Find("TestCinematic");
    Cinematic* made = built ? built->GetComponent<Cinematic>() : nullptr;
    // The data above lists no VideoPlayer, so finding one on the object shows that it came along
    // with the cut-scene.
    engine::VideoPlayer* player = made ? PlayerOf(*made) : nullptr;
    if (!player) return nullptr;
    // Checked before the swap: the url has to be the one the game derives from the asset name.
    EXPECT_EQ(player->url, Cinematic::VideoUrl(video));
    // The player was started on the content url, so it is stopped first; Play then starts again
    // with the fixture's url.
    player->Stop();
    player->url = FixtureClip(video);
    player->Play();
    return made;
  }

  // Frames until the cut-scene asks for its next scene; the unscaled time then.
  bool RunUntilStopping(Cinematic& cinematic, int maxFrames) {
    // A Ref and not the plain reference: it tests false once the object is gone, so a scene change
    // during the run cannot lead to a read of a destroyed cut-scene.
    engine::Ref<Cinematic> held(&cinematic);
    return game.RunUntil([&held] { return held && held->isStopping(); }, maxFrames);
  }
  // The seconds from now until the title is up.
  double SecondsToTheTitle() {
    // Unscaled time keeps the result independent of the game's time scale. The wait ends after 600
    // frames, ten seconds at 60 a second, against the one or two expected.
    const double from = game.engine().time().unscaledTime;
    EXPECT_TRUE(game.RunUntil([this] { return game.InScene(k_Title); }, 600));
    return game.engine().time().unscaledTime - from;
  }

  testsupport::GameHarness game;
};

TEST_F(CinematicTest, TheIntroIsACutSceneWhoseSoundtrackStartsWithItsFirstPictureAndWhoseEndLoadsTheFirstLevel) {
  EXPECT_EQ(game.game()->GameState, GameState::InCinematic);
  auto* cinematic = engine::World::FindObjectOfType<Cinematic>();
  ASSERT_NE(cinematic, nullptr);
  engine::VideoPlayer* player = PlayerOf(*cinematic);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->url, engine::Paths::ContentPath() + "/webm/Intro.webm");
  EXPECT_GT(player->length(), 20.0) << "the real clip's length, read from the file";
  EXPECT_LT(player->length(), 31.0);
  auto* soundtrack = cinematic->GetComponent<engine::AudioEventEmitter>();
  ASSERT_NE(soundtrack, nullptr);
  EXPECT_TRUE(soundtrack->IsPlaying()) << "started with the first picture";

  // The limit is the clip's length in frames plus 120, two seconds to spare.
  ASSERT_TRUE(RunUntilStopping(*cinematic, static_cast<int>(player->length() * 60) + 120));
  EXPECT_NEAR(player->time(), player->length(), k_Frame);
  const double from = game.engine().time().unscaledTime;
  ASSERT_TRUE(game.RunUntil([this] { return game.InScene(k_FirstLevel); }, 600));
  EXPECT_NEAR(game.engine().time().unscaledTime - from, 2.0, 3 * k_Frame) << "the authored 2 s transition";
}

TEST_F(CinematicTest, HoldingTheSkipThroughTheIntroLandsInTheFirstLevelBehindAOneSecondFade) {
  // The clock is read once the skip has gone through, so the hold itself is not counted; a skip
  // fades in 1 s where a clip's end takes 2 s.
  ASSERT_TRUE(testsupport::SkipCutScene(game));
  const double from = game.engine().time().unscaledTime;
  ASSERT_TRUE(game.RunUntil([this] { return game.InScene(k_FirstLevel); }, 600));
  EXPECT_NEAR(game.engine().time().unscaledTime - from, 1.0, 3 * k_Frame);
  EXPECT_TRUE(game.RunUntil([this] { return game.game()->GameState == GameState::InLevel; }, 60));
}

struct CutSceneEnd {
  const char* description;
  const char* video;
  // A value of -1 means no exit time, so the clip plays out; otherwise it is the video second at
  // which the scene ends.
  float exitTime;
  double endsAt;  // video seconds
};

// CinematicTest is a plain fixture, so the parameter comes in through WithParamInterface;
// CinematicPrompt below does the same.
class CinematicEnd : public CinematicTest, public testing::WithParamInterface<CutSceneEnd> {};

TEST_P(CinematicEnd, LoadsTheNextSceneOnceBehindTheTwoSecondTransition) {
  Cinematic* cinematic = Build(GetParam().video, GetParam().exitTime, true);
  ASSERT_NE(cinematic, nullptr);
  // Read after Build, so the difference counts just the change this cut-scene asks for.
  const std::uint64_t changes = game.game()->sceneChangeCount();
  // For Long the limit is 30 * 60 + 120 = 1920 frames, short of the clip's 40 s, so playing on to
  // its end would fail here.
  ASSERT_TRUE(RunUntilStopping(*cinematic, static_cast<int>(GetParam().endsAt * 60) + 120));
  EXPECT_NEAR(PlayerOf(*cinematic)->time(), GetParam().endsAt, 1.5 * k_Frame);
  EXPECT_NEAR(SecondsToTheTitle(), 2.0, 3 * k_Frame);
  EXPECT_EQ(game.game()->sceneChangeCount(), changes + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, CinematicEnd,
    testing::Values(CutSceneEnd{"exit time minus one plays the clip to its end", "Tiny", -1.0f, 1.0},
                    CutSceneEnd{"exit time thirty ends a forty second clip at thirty seconds", "Long", 30.0f, 30.0}),
    [](const testing::TestParamInfo<CutSceneEnd>& c) { return testsupport::CaseName(c.param.description); });

TEST_F(CinematicTest, TheClipsEndAndACompletedSkipInTheSameFrameLoadTheNextSceneOnce) {
  // A 40 s clip without an exit time cannot end by itself within these few frames, so both endings
  // are raised by hand.
  Cinematic* cinematic = Build("Long", -1.0f, true);
  ASSERT_NE(cinematic, nullptr);
  game.Frames(3);
  ASSERT_FALSE(cinematic->isStopping());
  const std::uint64_t changes = game.game()->sceneChangeCount();
  PlayerOf(*cinematic)->loopPointReached.Invoke();
  // Raised right after the clip's end with no frame between. The change count has to rise by one,
  // and the transition has to last the end's 2 s, not the skip's 1 s.
  cinematic->holdButton->OnButtonActivated.Invoke();
  EXPECT_TRUE(cinematic->isStopping());
  EXPECT_EQ(game.game()->sceneChangeCount(), changes + 1);
  EXPECT_NEAR(SecondsToTheTitle(), 2.0, 3 * k_Frame) << "the first request, the end's, counts";
  EXPECT_EQ(game.game()->sceneChangeCount(), changes + 1);
}

struct PromptKind {
  const char* description;
  InputDeviceKind kind;
  int action;
};

class CinematicPrompt : public CinematicTest, public testing::WithParamInterface<PromptKind> {};

TEST_P(CinematicPrompt, WatchesTheActionOfTheInputKindWithTheSkipLabelAndMakesTheTouchControlsOneButton) {
  // Set before Build, and the prompt's action is read with no frame after it, so the kind has to
  // be known when the cut-scene is built.
  game.ui()->CurrentControllerType = GetParam().kind;
  Cinematic* cinematic = Build("Long", -1.0f, true);
  ASSERT_NE(cinematic, nullptr);
  HoldButton* prompt = cinematic->holdButton.get();
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->watchedAction(), GetParam().action);
  EXPECT_EQ(prompt->label().table, "UI-Strings");
  EXPECT_EQ(prompt->label().entry, "HOLD_TO_SKIP");
  auto* touch = engine::World::FindObjectOfType<Velmora::TouchUIController>(true);
  ASSERT_NE(touch, nullptr);
  // Expected for all four kinds, not for touch alone.
  EXPECT_EQ(touch->Mode(), Velmora::TouchControllerMode::FullScreenButton);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CinematicPrompt,
    testing::Values(PromptKind{"touch skips with unpause", InputDeviceKind::Touch, InputConsts::Action::UIUnpause},
                    PromptKind{"a pad skips with submit", InputDeviceKind::Joystick, InputConsts::Action::UISubmit},
                    PromptKind{"a keyboard skips with submit", InputDeviceKind::Keyboard, InputConsts::Action::UISubmit},
                    PromptKind{"a mouse skips with submit", InputDeviceKind::Mouse, InputConsts::Action::UISubmit}),
    [](const testing::TestParamInfo<PromptKind>& c) { return testsupport::CaseName(c.param.description); });

TEST_F(CinematicTest, AVideoThatCannotBePlayedIsLoggedAndTheSceneWaitsForTheSkip) {
  // Created before Build so that an error logged while the video starts is caught as well.
  engine::LogCapture log;
  Cinematic* cinematic = Build("Missing", -1.0f, true);
  ASSERT_NE(cinematic, nullptr);
  // Five seconds of frames leave room for repeats; the error has to be logged once, not on each of
  // them.
  game.RunFor(5.0);
  EXPECT_FALSE(cinematic->isStopping()) << "nothing ends it but the skip";
  const std::string missing = FixtureClip("Missing");
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Error in video: " + missing + " could not be opened"), 1);
  // The prompt still works without a picture, and a skip then takes the usual 1 s.
  ASSERT_TRUE(testsupport::SkipCutScene(game));
  EXPECT_NEAR(SecondsToTheTitle(), 1.0, 3 * k_Frame);
}

// Every cut-scene the build can play: the game manager's two and any scene with a cut-scene player.
TEST(CutSceneContentTest, EveryCutSceneOfTheBuildListHasItsSkipPromptLabelSoundtrackAndVideo) {
  const std::string content = std::string(VELMORA_SOURCE_DIR) + "/content/";
  const nlohmann::json build = readJson(content + "scenes/build.json");
  const nlohmann::json manager = readJson(content + "templates/Managers/GameManager.json");
  const nlohmann::json bank = readJson(content + "audio/bank.json");
  ASSERT_TRUE(build.is_object() && manager.is_object() && bank.is_object());
  std::set<std::string> cutScenes;
  for (const nlohmann::json& component : manager["root"]["components"]) {
    if (component.value("type", "") != "GameManager") continue;
    // The manager's two names are the scenes that must be covered; the last loop compares them
    // with the ones checked.
    cutScenes.insert(component.value("introCinematicScene", ""));
    cutScenes.insert(component.value("outroCinematicScene", ""));
  }
  EXPECT_TRUE(cutScenes.count(k_Intro)) << "the intro is the game manager's";
  std::set<std::string> inBuild(build["scenes"].begin(), build["scenes"].end());
  std::set<std::string> checked;

  for (const std::string& path : inBuild) {
    SCOPED_TRACE(path);
    const nlohmann::json scene = readJson(content + path);
    ASSERT_TRUE(scene.is_object());
    // Objects by id, and the cut-scene players with their companions on the same object.
    std::map<std::string, nlohmann::json> byId;
    std::vector<nlohmann::json> players;
    // A std::function and not a bare lambda, since the walk calls itself by name for the children.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& object) {
      if (object.contains("id")) byId[object["id"].get<std::string>()] = object;
      for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
        if (component.value("type", "") == "Cinematic") players.push_back(object);
      }
      for (const nlohmann::json& child : object.value("children", nlohmann::json::array())) walk(child);
    };
    for (const nlohmann::json& object : scene["objects"]) walk(object);
    if (players.empty()) {
      // A scene without a player is passed over, unless the game manager names it as a cut-scene.
      EXPECT_FALSE(cutScenes.count(path)) << "a cut-scene scene without its player";
      continue;
    }
    ASSERT_EQ(players.size(), 1u);
    checked.insert(path);
    // Returns a copy of the first component of that type, or a null value, which the is_object()
    // checks turn down.
    const auto componentOf = [](const nlohmann::json& object, const std::string& type) {
      for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
        if (component.value("type", "") == type) return component;
      }
      return nlohmann::json();
    };
    const nlohmann::json player = componentOf(players[0], "Cinematic");
    const std::string promptId = player.value("holdButton", "");
    // Fatal, because byId[promptId] below would quietly add a null entry for an unknown id.
    ASSERT_TRUE(byId.count(promptId)) << "the hold-to-skip prompt is missing";
    for (const char* type : {"HoldButton", "Slider", "CanvasGroup"}) {
      EXPECT_TRUE(componentOf(byId[promptId], type).is_object()) << "the prompt has no " << type;
    }
    const nlohmann::json text = player.value("holdToSkipText", nlohmann::json::object());
    for (const char* locale : {"en", "fr"}) {
      const nlohmann::json table = readJson(content + "locales/" + locale + "/" + text.value("table", "") + ".json");
      EXPECT_TRUE(table.is_object() && table.contains(text.value("entry", ""))) << "no " << locale << " skip label";
    }
    const nlohmann::json emitter = componentOf(players[0], "AudioEventEmitter");
    EXPECT_TRUE(bank["events"].contains(emitter.value("eventPath", ""))) << "the soundtrack is not in the bank";
    const std::string video = content + "webm/" + player.value("videoAssetName", "") + ".webm";
    std::string error;
    // Probe opens the clip itself, so a file that is there but is not a video fails too.
    EXPECT_TRUE(engine::VideoDecoder::Probe(video, error)) << error;
    EXPECT_TRUE(inBuild.count(player.value("nextScene", ""))) << "the next scene is not in the build";
  }
  // The other direction: a cut-scene the manager names but the build list leaves out was never
  // visited above.
  for (const std::string& path : cutScenes) EXPECT_TRUE(checked.count(path)) << path << " is not a cut-scene of the build";
}

}  // namespace
