/*
 * Checks an anchor that an EventTimer turns on and off and that becomes deadly after a warm-up.
 * The timing test builds it from JSON with its own warm-up and timer phases, then samples the live
 * flag together with the kill trigger, sprites and particles, which must agree. The other two use
 * the template's own timing: one puts the hero on the anchor, the other destroys it in mid
 * warm-up.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "level/Props/Hazards/HurtToTouch.h"
#include "level/Props/Hooks/AnchorElectric.h"
#include "level/Props/Switches/EventTimer.h"
#include <nlohmann/json.hpp>
#include "tests/level/LevelTestScene.h"
#include "tests/support/CaseNames.h"

using engine::Vector2;
using level_test::LevelScene;

namespace {

constexpr const char* k_Template = "templates/Level/AnchorElectric.json";

// The template placed as a scene places it, with the case's fields set on its components.
engine::GameObject* PlaceElectric(Vector2 at, float warmup, float on, float off) {
  // The fields travel through the scene's "set" list, one entry for each component, so the timer
  // and the anchor get the case's values as the scene is built and not after the timer has
  // started.
  nlohmann::json anchorFields = nlohmann::json::object();
  anchorFields["warmupTime"] = warmup;
  nlohmann::json timerFields = nlohmann::json::object();
  timerFields["activeTimer"] = on;
  timerFields["deactiveTimer"] = off;
  nlohmann::json object = nlohmann::json::object();
  object["name"] = "Electric";
  object["template"] = k_Template;
  object["position"] = nlohmann::json::array({at.x, at.y});
  object["set"] = nlohmann::json::array();
  // The JSON library turns a braced list of pairs that start with strings into an object, so this
  // appends one object with the keys component and fields.
  object["set"].push_back({{"component", "AnchorElectric"}, {"fields", anchorFields}});
  object["set"].push_back({{"component", "EventTimer"}, {"fields", timerFields}});
  nlohmann::json document = nlohmann::json::object();
  document["objects"] = nlohmann::json::array();
  document["objects"].push_back(object);
  const std::vector<engine::GameObject*> roots =
      engine::SceneLoader::BuildScene(engine::Engine::Current().objects(), document, "electric anchor case");
  return roots.empty() ? nullptr : roots.front();
}

struct LiveCase {
  const char* name;
  float warmup;
  float on;   // the timer's on phase
  float off;  // its off phase
  // (seconds since the scene started, live then)
  std::vector<std::pair<float, bool>> samples;
};
void PrintTo(const LiveCase& c, std::ostream* os) { *os << c.name; }

class AnchorElectricTiming : public ::testing::TestWithParam<LiveCase> {};

TEST_P(AnchorElectricTiming, ItGoesLiveAWarmUpAfterTheTimerTurnsOnAndOffWithTheTimer) {
  const LiveCase& c = GetParam();
  LevelScene s({-20.0f, 0.0f});
  engine::GameObject* object = PlaceElectric({0.0f, 3.0f}, c.warmup, c.on, c.off);
  ASSERT_NE(object, nullptr);
  auto* anchor = object->GetComponent<AnchorElectric>();
  ASSERT_NE(anchor, nullptr);
  // Confirms that the value set in JSON reached the component; otherwise the samples would test
  // the template's timing.
  ASSERT_FLOAT_EQ(anchor->warmupTime, c.warmup);
  EXPECT_FALSE(anchor->isLive()) << "off when made";

  float now = 0.0f;
  for (const auto& [at, live] : c.samples) {
    s.Seconds(at - now);
    now = at;
    SCOPED_TRACE(testing::Message() << "at " << at << " s");
    EXPECT_EQ(anchor->isLive(), live);
    EXPECT_EQ(anchor->killOnTouch->enabled(), live);
    EXPECT_EQ(anchor->electricSprite->enabled(), live);
    // The plain look is the one part that runs opposite to the live state.
    EXPECT_EQ(anchor->anchorRenderer->enabled(), !live);
    EXPECT_EQ(anchor->electricParticles->isEmitting(), live);
  }
}

// In the first case the timer is on from 0 to 2 s and again from 4 s, so with a 1 s warm-up the
// anchor is live from 1 to 2 s and again from 5 s. In the third case the timer turns off at 1 s
// without cancelling the warm-up, so the anchor goes live at 1.5 s and stays so until the timer
// next turns off at 5 s. Samples stand about 0.1 s or more from each change, so frame length does
// not decide them.
INSTANTIATE_TEST_SUITE_P(
    Table, AnchorElectricTiming,
    ::testing::Values(
        LiveCase{"one second of warm up in a two and two timer", 1.0f, 2.0f, 2.0f,
                 {{0.9f, false}, {1.1f, true}, {1.9f, true}, {2.1f, false}, {4.9f, false}, {5.1f, true}}},
        LiveCase{"a short warm up in a long on phase", 0.2f, 3.0f, 1.0f,
                 {{0.1f, false}, {0.3f, true}, {2.9f, true}, {3.1f, false}, {4.1f, false}, {4.3f, true}}},
        LiveCase{"a warm up longer than the on phase still ends live and stays so", 1.5f, 1.0f, 3.0f,
                 {{0.9f, false}, {1.2f, false}, {1.6f, true}, {3.9f, true}, {4.2f, true}, {5.1f, false}}}),
    testsupport::NameOfCase{});

TEST(AnchorElectricTest, LiveItKillsTheHeroWhoTouchesItUnderTheNameAnchor) {
  LevelScene s({-20.0f, 0.0f});
  engine::GameObject* object = s.Place(k_Template, {0.0f, 0.0f});
  ASSERT_NE(object, nullptr);
  auto* anchor = object->GetComponent<AnchorElectric>();
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->killOnTouch->hazardMaterial, Constants::HAZARD_ELECTRIC_ANCHOR);

  s.MoveHero({0.0f, -0.5f});
  s.Seconds(0.5f);
  EXPECT_TRUE(s.health->isAlive()) << "warming up does not hurt";
  // The hero has been in place for 1.1 s in total by now; the first 0.5 s had to fall inside the
  // warm-up.
  s.Seconds(0.6f);
  EXPECT_FALSE(s.health->isAlive());
  // The optional is asserted first because the next line dereferences it.
  ASSERT_TRUE(s.manager->LastDeathHazard.has_value());
  EXPECT_EQ(*s.manager->LastDeathHazard, Constants::HAZARD_ELECTRIC_ANCHOR);
}

TEST(AnchorElectricTest, DestroyedWhileWarmingUpItStopsListeningAndNothingFiresLater) {
  LevelScene s({-20.0f, 0.0f});
  engine::GameObject* object = s.Place(k_Template, {0.0f, 3.0f});
  ASSERT_NE(object, nullptr);
  auto* anchor = object->GetComponent<AnchorElectric>();
  ASSERT_NE(anchor, nullptr);
  s.Seconds(0.5f);
  ASSERT_TRUE(anchor->electricSeq.IsPlaying());
  // A copy of the handle is kept because the anchor that holds the original is about to be
  // destroyed.
  const engine::TweenHandle warmup = anchor->electricSeq;
  engine::World::Destroy(object);
  s.Frames(1);
  EXPECT_FALSE(warmup.IsActive()) << "the warm-up dies with its anchor";
  // There is no value to compare here: the test passes if the time runs out without a stale
  // callback crashing it.
  s.Seconds(5.0f);  // its end and the timer's next turns would have called into it
  SUCCEED();
}

}  // namespace
