#include <gtest/gtest.h>

#include <string>

#include "engine/core/LogCapture.h"
#include "engine/input/ControllerMap.h"

namespace {

// A map written by a later format is not guessed at: a reader that took its fields for ours
// could bind the wrong elements.
TEST(ControllerMapVersion, AMapOfAnotherFormatVersionIsNotReadAndSaysWhich) {
  engine::ControllerMap map(engine::ControllerType::Joystick, 0, 0, 0);
  engine::ElementAssignment hook;
  hook.actionId = 3;
  hook.elementIdentifierId = 6;
  map.CreateElementMap(hook, "A");
  const std::string text = map.ToXml();
  ASSERT_NE(engine::ControllerMap::CreateFromXml(engine::ControllerType::Joystick, text), nullptr);

  for (const char* version : {"0", "2", "x"}) {
    SCOPED_TRACE(version);
    std::string later = text;
    const auto at = later.find("dataVersion=\"1\"");
    ASSERT_NE(at, std::string::npos);
    later.replace(at, 15, std::string("dataVersion=\"") + version + "\"");
    engine::LogCapture log;
    EXPECT_EQ(engine::ControllerMap::CreateFromXml(engine::ControllerType::Joystick, later), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Input map: the XML map has data version"), 1);
  }
}

}  // namespace
