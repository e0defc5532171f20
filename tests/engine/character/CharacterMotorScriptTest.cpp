// The scripted run of CharacterScript.h on the bare step: it meets the stored hash (the one the
// scene's run meets), and it agrees with the scene step by step.
#include <gtest/gtest.h>

#include <cstdint>
#include <ios>

#include "tests/engine/character/CharacterScript.h"
#include "tests/engine/character/FakeScriptDriver.h"
#include "tests/engine/character/SceneScriptDriver.h"

namespace character_test {
namespace {

TEST(CharacterMotorDeterminism, TheScriptedRunOnTheFakeWorldMatchesTheStoredHash) {
  FakeScriptDriver driver;
  const std::uint64_t h = RunScript(driver).hash;
  EXPECT_EQ(h, k_ScriptHash) << std::hex << "0x" << h;
}

TEST(CharacterMotorDeterminism, TheFakeWorldAndTheSceneAgreeOnEveryStep) {
  FakeScriptDriver fake;
  SceneScriptDriver scene;
  const ScriptRun a = RunScript(fake);
  const ScriptRun b = RunScript(scene);
  ASSERT_EQ(a.steps.size(), b.steps.size());
  for (std::size_t i = 0; i < a.steps.size(); ++i) {
    ASSERT_EQ(a.steps[i], b.steps[i]) << "the runs part at step " << i;
  }
}

}  // namespace
}  // namespace character_test
