/*
 * Checks that a scene reference starts empty, converts to a string or string view of its path, and
 * keeps a changed path through the serialization hooks.
 */
#include "foundation/Util/SceneReference.h"

#include <gtest/gtest.h>

#include <string>

TEST(SceneReference, ReadsAsItsPath) {
  SceneReference empty;
  EXPECT_EQ(empty.scenePath, "");
  SceneReference hub("scenes/Hub.json");
  const std::string& text = hub;
  std::string_view view = hub;
  EXPECT_EQ(text, "scenes/Hub.json");
  EXPECT_EQ(view, "scenes/Hub.json");
  hub.SetScenePath("scenes/Title.json");
  hub.OnBeforeSerialize();
  hub.OnAfterDeserialize();
  EXPECT_EQ(hub.ScenePath(), "scenes/Title.json");
}
