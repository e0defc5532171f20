/*
 * Checks the skeleton files that ship as content against what the game asks of them. The Contracts
 * table lists the names needed from each file, and the parameterised tests run once for each
 * entry, parsing the file anew. They look for missing names, loader messages, events outside their
 * animation, attachments no skin has, and bones that fly off during playback. Two further tests
 * hold the hero's run cycle and aim animations to their timing. When gameplay starts using a new
 * name, its entry in the table is what makes these tests look for it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/LogLevel.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

using namespace engine;

namespace {

// Everything the game asks of one skeleton by name: the checklist for its content file.
struct Contract {
  // Path below the content folder; ContractName also makes the test's name from it.
  const char* file;
  std::vector<const char*> animations;
  std::vector<const char*> skins;
  std::vector<const char*> bones;
  std::vector<const char*> slots;
  std::vector<const char*> events;
  // (animation, event) pairs that gameplay listens for.
  std::vector<std::pair<const char*, const char*>> keyedEvents;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Contract. Without it a failing parameter is printed as raw bytes.
void PrintTo(const Contract& c, std::ostream* os) { *os << c.file; }

// Built on the first call and kept for the whole run, so the returned reference stays valid. An
// empty list, such as the bot's events, simply asks for nothing.
const std::vector<Contract>& Contracts() {
  static const std::vector<Contract> k_contracts = {
      {"skeletons/hero.json",
       {// named by the game's code
        "Aim_Face", "Aim_Hook", "Turn_Idle", "Rise", "Idle", "Celebrate", "Edge", "Ending", "Grapple_Cog_Pull",
        // named on the hero's template (states, landing, hurt, hook)
        "Idle_Long", "Run", "Fall", "Slip", "Death", "Electrocute", "Stunned", "Interact", "Land", "Hurt",
        "Grapple_Throw", "Grapple_Pull", "Grapple_Pull_Object", "Grapple_Hang", "Attack"},
       {"default", "Normal", "BotOfGold", "Nos4Bot2", "Pixel", "ToxicAssembler", "GrapOTron", "Protovesk",
        "TwinItMekra", "TarvoVolt"},
       {"bn_HookBase", "bn_HookOffset", "bn_Hips", "bn_HeadTop", "bn_ArmFront"},
       {"slot_hook_base", "slot_hookL", "slot_hookR", "hitbox"},
       {"footstep", "projectile", "recovery"},
       {{"Run", "footstep"}, {"Grapple_Pull_Object", "footstep"}, {"Attack", "projectile"}, {"Attack", "recovery"}}},
      {"skeletons/bot.json",
       {"Idle", "Celebrate", "Following", "Fall", "Rescue", "Plugin_Start", "Plugin_Loop"},
       {"default", "Normal", "Pizza"},
       {"root", "bn_Body"},
       {"body"},
       {},
       {}},
      {"skeletons/boss.json",
       {"Idle", "Stunned", "Hurt", "Defeated", "Shields_Up", "Laser_Warmup", "Laser_Fire", "Cog Pull 1", "Cog Pull 2",
        "Cog Pull 3"},
       {"default"},
       {"bn_EyeIK", "bn_Eye", "bn_Core", "bn_HandL", "bn_HandR"},
       {"core", "eye"},
       {},
       {}},
  };
  return k_contracts;
}

// Gives nullopt both for a file that cannot be read and for text that is not JSON.
std::optional<nlohmann::json> Document(const char* file) {
  auto text = Files::ReadText(Paths::ContentFile(file));
  if (!text) return std::nullopt;
  // The false turns off exceptions: bad text comes back as a discarded value, which the next line
  // catches.
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

// Parsed fresh (not through the load cache) so every complaint of the loader is seen here.
std::shared_ptr<const SkeletonData> Parse(const char* file) {
  // A document that could not be had becomes a null pointer, so callers assert on the result
  // before using it.
  auto j = Document(file);
  if (!j) return nullptr;
  return SkeletonData::FromJson(*j, file);
}

// One skin is enough, since a skin need not fill every slot. The slot has to match too: the same
// name under another slot does not count.
bool AttachmentExistsSomewhere(const SkeletonData& d, int slot, const std::string& name) {
  for (const auto& skin : d.skins) {
    if (skin.Find(slot, name)) return true;
  }
  return false;
}

class AuthoredSkeletonsTest : public ::testing::TestWithParam<Contract> {};

TEST_P(AuthoredSkeletonsTest, LoadsWithoutComplaintAndHasEveryNameTheGameUses) {
  const Contract& c = GetParam();
  // Opened before the parse, or the loader's messages would go by unseen.
  LogCapture log;
  auto data = Parse(c.file);
  ASSERT_TRUE(data) << c.file << " is missing or not JSON";
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.file;
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << c.file;
  // Puts the text of each captured message into the test output. An entry of any level fails the
  // test here, not just the errors and warnings counted above.
  for (const auto& e : log.Entries()) ADD_FAILURE() << c.file << ": " << e.message;

  // Animations and skins are looked up as pointers, null when absent; bones, slots and events as
  // indices, negative when absent.
  for (const char* name : c.animations) EXPECT_NE(data->FindAnimation(name), nullptr) << c.file << " animation " << name;
  for (const char* name : c.skins) EXPECT_NE(data->FindSkin(name), nullptr) << c.file << " skin " << name;
  for (const char* name : c.bones) EXPECT_GE(data->FindBone(name), 0) << c.file << " bone " << name;
  for (const char* name : c.slots) EXPECT_GE(data->FindSlot(name), 0) << c.file << " slot " << name;
  for (const char* name : c.events) EXPECT_GE(data->FindEvent(name), 0) << c.file << " event " << name;
  for (const auto& [animation, event] : c.keyedEvents) {
    const AnimationData* a = data->FindAnimation(animation);
    ASSERT_NE(a, nullptr) << animation;
    // Keys hold the event's index rather than its name, so the name is resolved once before the
    // search.
    const int wanted = data->FindEvent(event);
    bool found = false;
    for (const auto& key : a->events) found = found || key.event == wanted;
    EXPECT_TRUE(found) << c.file << ": " << animation << " never raises " << event;
  }
}

TEST_P(AuthoredSkeletonsTest, AnimationsHaveALengthAndKeepTheirEventsInsideIt) {
  const Contract& c = GetParam();
  auto data = Parse(c.file);
  ASSERT_TRUE(data);
  // Goes through all animations in the file, including those the contract does not list.
  for (const auto& a : data->animations) {
    EXPECT_GT(a.duration, 0.0f) << c.file << " " << a.name;
    // Keying either a bone or a slot is enough; an animation with neither would play and change
    // nothing.
    EXPECT_FALSE(a.bones.empty() && a.slots.empty()) << c.file << " " << a.name << " keys nothing";
    for (const auto& key : a.events) {
      EXPECT_GE(key.time, 0.0f) << c.file << " " << a.name;
      // An event exactly at the end is allowed.
      EXPECT_LE(key.time, a.duration) << c.file << " " << a.name << " event past its end";
    }
  }
}

// The loader does not check attachment names; a misspelt one would silently show nothing.
TEST_P(AuthoredSkeletonsTest, EverySetupAndKeyedAttachmentExistsInSomeSkin) {
  const Contract& c = GetParam();
  auto data = Parse(c.file);
  ASSERT_TRUE(data);
  ASSERT_NE(data->defaultSkin(), nullptr);
  // The position in this list is the slot number that skins are searched by, hence the loop by
  // index.
  for (std::size_t i = 0; i < data->slots.size(); ++i) {
    const std::string& name = data->slots[i].attachment;
    // An empty name means the slot starts with no attachment, so there is nothing to look up.
    if (!name.empty()) {
      EXPECT_TRUE(AttachmentExistsSomewhere(*data, static_cast<int>(i), name)) << c.file << " slot " << data->slots[i].name;
    }
  }
  for (const auto& a : data->animations) {
    for (const auto& t : a.slots) {
      for (const auto& key : t.attachment) {
        // A key may also have an empty name, which likewise points at no attachment.
        if (!key.name.empty()) {
          EXPECT_TRUE(AttachmentExistsSomewhere(*data, t.slot, key.name)) << c.file << " " << a.name << " " << key.name;
        }
      }
    }
  }
}

// Played through the runtime, no animation flings a bone off the figure (a mistyped key would).
TEST_P(AuthoredSkeletonsTest, EveryAnimationKeepsItsBonesNearTheFigure) {
  const Contract& c = GetParam();
  auto data = Parse(c.file);
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  float reach = 0.0f;  // the setup pose's extent, with room to move
  for (const auto& b : skeleton.bones()) reach = std::max(reach, b.worldPosition().magnitude());
  // If the farthest bone is 3 units from the origin, the limit is 3 * 2 + 1 = 7. The added 1 keeps
  // the limit above zero when all bones sit at the origin.
  reach = reach * 2.0f + 1.0f;
  for (const auto& a : data->animations) {
    // A new state for each animation, so no earlier track is still playing. The skeleton is shared
    // and is not put back to its setup pose in between.
    AnimationState state(data);
    ASSERT_TRUE(state.SetAnimation(0, a.name, true));
    // Two seconds at 60 frames a second; a looped animation of half a second comes round about
    // four times.
    for (int frame = 0; frame < 120; ++frame) {
      // The order matters: Update moves the time on, Apply writes the pose into the bones, and
      // UpdateWorldTransform works out the positions read below. Without the last step the loop
      // would test old positions.
      state.Update(1.0f / 60.0f);
      state.Apply(skeleton);
      skeleton.UpdateWorldTransform();
      for (const auto& b : skeleton.bones()) {
        const Vector2 p = b.worldPosition();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.file << " " << a.name << " " << b.name();
        // Asserts so that the first stray bone ends the test, rather than being reported again on
        // every frame.
        ASSERT_LT(p.magnitude(), reach) << c.file << " " << a.name << " " << b.name();
      }
    }
  }
}

// "skeletons/hero.json" runs as Content/AuthoredSkeletonsTest.X/hero.
std::string ContractName(const ::testing::TestParamInfo<Contract>& param) {
  // For "skeletons/hero.json" the slash is at 9, leaving "hero.json", and the cut at the dot
  // leaves "hero". GoogleTest takes letters, digits and underscores in such names and wants them
  // unique, so file names must keep to that.
  std::string n = param.param.file;
  n = n.substr(n.find('/') + 1);
  return n.substr(0, n.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Content, AuthoredSkeletonsTest, ::testing::ValuesIn(Contracts()), ContractName);

// The face and the hook arm are posed by time: pose k of 60 (6 degrees each) at k / 30 s.
// One footstep per foot contact: two per run cycle, half a cycle apart.
TEST(AuthoredHeroSkeletonTest, RunCycleStepsOnceWithEachFoot) {
  auto data = Parse("skeletons/hero.json");
  ASSERT_TRUE(data);
  const AnimationData* run = data->FindAnimation("Run");
  ASSERT_NE(run, nullptr);
  ASSERT_EQ(run->events.size(), 2u);
  for (const auto& key : run->events) EXPECT_EQ(key.event, data->FindEvent("footstep"));
  EXPECT_NEAR(run->events[1].time - run->events[0].time, run->duration / 2.0f, 1e-4f);

  AnimationState state(data);
  int steps = 0;
  // The address of steps is the key this listener is filed under.
  state.Event.Add(&steps, [&steps](TrackEntry&, const SkeletonEvent& e) { steps += e.name == "footstep" ? 1 : 0; });
  state.SetAnimation(0, "Run", true);
  // With a cycle of 0.8 s this is 3 * 0.8 * 60 - 1 = 143 frames. One more could reach the start of
  // the next cycle and count a seventh step.
  const int frames = static_cast<int>(std::lround(3.0f * run->duration * 60.0f)) - 1;  // stops short of the 4th cycle
  // No Apply is needed, as events are raised while the time advances.
  for (int i = 0; i < frames; ++i) state.Update(1.0f / 60.0f);
  EXPECT_EQ(steps, 6) << "three cycles";
}

TEST(AuthoredHeroSkeletonTest, AimAnimationsHoldSixtyPosesAtThirtyPerSecond) {
  auto data = Parse("skeletons/hero.json");
  ASSERT_TRUE(data);
  for (const char* name : {"Aim_Face", "Aim_Hook"}) {
    const AnimationData* a = data->FindAnimation(name);
    ASSERT_NE(a, nullptr) << name;
    // Counting from 0, the last pose is number 59, so the animation must last at least 59 / 30,
    // about 1.97 s.
    EXPECT_GE(a->duration, 59.0f / 30.0f) << name;
    ASSERT_FALSE(a->bones.empty()) << name;
    for (const auto& t : a->bones) {
      // A bone may be keyed in other ways than by rotation; those with no rotation keys are passed
      // over.
      if (t.rotate.empty()) continue;
      ASSERT_EQ(t.rotate.size(), 60u) << name;
      // Key 30, for example, belongs at 1.0 s. An extra or missing key would shift all later poses
      // away from their angles.
      for (std::size_t k = 0; k < t.rotate.size(); ++k) EXPECT_NEAR(t.rotate[k].time, static_cast<float>(k) / 30.0f, 1e-4f);
    }
  }
  // Pose 30 (aim straight down) is the setup pose of the hook arm: no jump when the aim track clears.
  const AnimationData* hook = data->FindAnimation("Aim_Hook");
  const int arm = data->FindBone("bn_ArmFront");
  for (const auto& t : hook->bones) {
    if (t.bone == arm) {
      // Pose 30 is 30 * 6 = 180 degrees round. Rotation keys count from the setup pose, so zero
      // means the arm is not turned from it.
      EXPECT_NEAR(t.rotate[30].value, 0.0f, 1e-4f);
    }
  }
}

}  // namespace
