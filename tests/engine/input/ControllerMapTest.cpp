/*
 * Tests input bindings as data: writing maps to XML and JSON and reading them back, finding
 * conflicts between assignments, editing maps and evaluating axis values. Small builders make the
 * assignments, and one map with many fields set away from their defaults feeds the round trips.
 * Those compare the fields first and then the text written again from the copy. Calibration, input
 * behaviours and GUIDs are put through similar text checks at the end.
 */
#include "engine/input/ControllerMap.h"

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/input/CalibrationMap.h"
#include "engine/input/GamepadElement.h"
#include "engine/input/Guid.h"
#include "engine/input/InputBehavior.h"
#include "tests/support/CaseNames.h"

namespace {
using engine::AxisRange;
using engine::ControllerElementType;
using engine::ControllerMap;
using engine::ControllerType;
using engine::ElementAssignment;
using engine::Pole;

// Fields not named here keep the defaults of the assignment, so a test sets just what its case
// depends on.
ElementAssignment Button(int action, int element, Pole pole = Pole::Positive) {
  ElementAssignment a;
  a.actionId = action;
  a.elementIdentifierId = element;
  a.elementType = ControllerElementType::Button;
  a.axisContribution = pole;
  return a;
}

// Starts as a button assignment and changes the element type, so both builders share the same
// defaults.
ElementAssignment Axis(int action, int element, AxisRange range, Pole pole = Pole::Positive) {
  ElementAssignment a = Button(action, element, pole);
  a.elementType = ControllerElementType::Axis;
  a.axisRange = range;
  return a;
}

// A map with every kind of field set away from its default.
std::unique_ptr<ControllerMap> RichMap() {
  auto map = std::make_unique<ControllerMap>(ControllerType::Joystick, 3, 1, 0);
  map->enabled = false;
  map->hardwareGuid = *engine::Guid::Parse("03000000-5e04-0000-8e02-000010010000");
  // The inversion is set through the returned binding, after the map has created it.
  map->CreateElementMap(Axis(0, engine::GamepadElement::LeftStickX, AxisRange::Full), "Left Stick X")->invert = true;
  map->CreateElementMap(Axis(1, engine::GamepadElement::LeftStickY, AxisRange::Negative, Pole::Negative), "Left Stick Y");
  auto key = Button(3, 44);
  key.keyCode = 44;
  key.modifierKeyFlags = engine::ModifierKeyFlags::Shift | engine::ModifierKeyFlags::Alt;
  // The quotes, angle brackets and ampersand have meaning in XML, and the quotes also in JSON, so
  // the name survives only if both writers escape it.
  map->CreateElementMap(key, "Weird \"<name>\" & co");
  return map;
}

// Compares the bindings by position, so their order has to survive as well. Binding ids are left
// out of the comparison.
void ExpectSameBindings(const ControllerMap& a, const ControllerMap& b) {
  EXPECT_EQ(a.categoryId(), b.categoryId());
  EXPECT_EQ(a.layoutId(), b.layoutId());
  EXPECT_EQ(a.enabled, b.enabled);
  EXPECT_EQ(a.hardwareGuid, b.hardwareGuid);
  auto x = a.AllMaps();
  auto y = b.AllMaps();
  // Stops the helper when the counts differ, because the loop would otherwise index past the end
  // of the shorter list.
  ASSERT_EQ(x.size(), y.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    EXPECT_EQ(x[i]->actionId, y[i]->actionId);
    EXPECT_EQ(x[i]->elementType, y[i]->elementType);
    EXPECT_EQ(x[i]->elementIdentifierId, y[i]->elementIdentifierId);
    EXPECT_EQ(x[i]->elementIdentifierName, y[i]->elementIdentifierName);
    EXPECT_EQ(x[i]->axisType, y[i]->axisType);
    EXPECT_EQ(x[i]->axisRange, y[i]->axisRange);
    EXPECT_EQ(x[i]->axisContribution, y[i]->axisContribution);
    EXPECT_EQ(x[i]->keyCode, y[i]->keyCode);
    EXPECT_EQ(x[i]->modifierKeyFlags, y[i]->modifierKeyFlags);
    EXPECT_EQ(x[i]->invert, y[i]->invert);
  }
}

TEST(ControllerMapText, XmlRoundTripKeepsEveryField) {
  auto map = RichMap();
  auto back = ControllerMap::CreateFromXml(ControllerType::Joystick, map->ToXml());
  ASSERT_NE(back, nullptr);
  ExpectSameBindings(*map, *back);
  // Writing the copy again and comparing the text also catches differences in written fields that
  // the helper does not look at.
  EXPECT_EQ(back->ToXml(), map->ToXml());
}

TEST(ControllerMapText, JsonRoundTripKeepsEveryField) {
  auto map = RichMap();
  auto back = ControllerMap::CreateFromJson(ControllerType::Joystick, map->ToJson());
  ASSERT_NE(back, nullptr);
  ExpectSameBindings(*map, *back);
  EXPECT_EQ(back->ToJson(), map->ToJson());
}

TEST(ControllerMapText, DamagedOrForeignTextGivesNoMapAndALogLine) {
  const std::string xml = RichMap()->ToXml();
  const std::string json = RichMap()->ToJson();
  // In order: no text, a tag that never closes, well-formed XML with another root, and a real map
  // cut in half.
  for (const std::string& bad : {std::string(), std::string("<ControllerMap"), std::string("<Other/>"), xml.substr(0, xml.size() / 2)}) {
    // A new capture for each text, so a line logged for one cannot satisfy the check for the next.
    engine::LogCapture log;
    EXPECT_EQ(ControllerMap::CreateFromXml(ControllerType::Joystick, bad), nullptr) << bad;
    EXPECT_FALSE(log.Entries().empty());
  }
  EXPECT_EQ(ControllerMap::CreateFromXml(ControllerType::Keyboard, xml), nullptr) << "a joystick map is no keyboard map";
  EXPECT_EQ(ControllerMap::CreateFromJson(ControllerType::Joystick, "{\"controllerType\":"), nullptr);
  // This text is well-formed and the type matches; it is refused because the category is text and
  // not a number.
  EXPECT_EQ(ControllerMap::CreateFromJson(ControllerType::Joystick, "{\"controllerType\":\"Joystick\",\"categoryId\":\"x\"}"), nullptr);
  EXPECT_EQ(ControllerMap::CreateFromJson(ControllerType::Mouse, json), nullptr);
}

TEST(ControllerMapText, ABindingWithABadFieldIsSkippedAndTheRestKept) {
  engine::LogCapture log;
  auto map = ControllerMap::CreateFromXml(ControllerType::Keyboard,
                                          "<ControllerMap controllerType=\"Keyboard\" categoryId=\"0\" layoutId=\"0\">"
                                          "<ActionElementMap actionId=\"2\" elementType=\"Button\" elementIdentifierId=\"41\"/>"
                                          "<ActionElementMap actionId=\"3\" elementType=\"Wheel\" elementIdentifierId=\"44\"/>"
                                          "</ControllerMap>");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->count(), 1u);
  EXPECT_FALSE(log.Entries().empty());
}

struct ConflictCase {
  const char* name;
  ElementAssignment existing;
  ElementAssignment incoming;
  bool conflicts;
};

// GoogleTest finds this by argument lookup, so it has to be in the same namespace as the type.
// Failures then show the name instead of raw bytes.
void PrintTo(const ConflictCase& c, std::ostream* os) { *os << c.name; }

class ControllerMapConflicts : public ::testing::TestWithParam<ConflictCase> {};

TEST_P(ControllerMapConflicts, SameElementOverlappingRangeConflicts) {
  const auto& c = GetParam();
  ControllerMap map(ControllerType::Joystick, 0, 0, 0);
  map.CreateElementMap(c.existing);
  // The incoming assignment is only asked about and never added, so the map holds just the
  // existing binding.
  EXPECT_EQ(map.DoesElementAssignmentConflict(c.incoming), c.conflicts) << c.name;
}

// The action plays no part in a conflict: the element and the overlap of the ranges decide. Full
// covers Positive, so those two clash, while Positive and Negative share nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ControllerMapConflicts,
    ::testing::Values(ConflictCase{"the same button for another action conflicts", Button(2, 6), Button(3, 6), true},
                      ConflictCase{"another button does not", Button(2, 6), Button(3, 7), false},
                      ConflictCase{"a full axis against a half conflicts", Axis(0, 0, AxisRange::Full), Axis(9, 0, AxisRange::Positive), true},
                      ConflictCase{"opposite halves do not", Axis(0, 0, AxisRange::Positive), Axis(9, 0, AxisRange::Negative), false},
                      ConflictCase{"the same half conflicts", Axis(0, 0, AxisRange::Negative), Axis(9, 0, AxisRange::Negative), true}),
    testsupport::NameOfCase{});

TEST(ControllerMapConflicts, TheBindingBeingReplacedIsNoConflict) {
  ControllerMap map(ControllerType::Joystick, 0, 0, 0);
  auto* existing = map.CreateElementMap(Button(3, 6));
  auto again = Button(3, 6);
  // The id marks the assignment as an edit of the existing binding. Without it the same button
  // would count as a conflict with itself, and creating it would not replace the old binding.
  again.elementMapId = existing->id;
  EXPECT_FALSE(map.DoesElementAssignmentConflict(again));
  map.CreateElementMap(again);
  EXPECT_EQ(map.count(), 1u) << "replaced in place";
}

TEST(ControllerMapConflicts, KeysDifferOnModifiers) {
  ControllerMap map(ControllerType::Keyboard, 0, 0, 0);
  map.CreateElementMap(Button(2, 44));
  auto shifted = Button(3, 44);
  shifted.modifierKeyFlags = engine::ModifierKeyFlags::Shift;
  // Shift with key 44 and key 44 alone are different inputs, so they can serve two actions. The
  // same key without modifiers does conflict.
  EXPECT_FALSE(map.DoesElementAssignmentConflict(shifted));
  EXPECT_TRUE(map.DoesElementAssignmentConflict(Button(3, 44)));
}

TEST(ControllerMapEdit, DeleteByIdAndByAction) {
  ControllerMap map(ControllerType::Joystick, 0, 0, 0);
  // The id is copied rather than the pointer, as it is still needed after the binding has been
  // deleted.
  const int first = map.CreateElementMap(Button(2, 6))->id;
  map.CreateElementMap(Button(3, 7));
  map.CreateElementMap(Button(3, 8));
  EXPECT_TRUE(map.DeleteElementMap(first));
  EXPECT_FALSE(map.DeleteElementMap(first));
  // Returns how many bindings were removed: the two for action 3, since the one for action 2 is
  // already gone.
  EXPECT_EQ(map.DeleteElementMapsWithAction(3), 2);
  EXPECT_EQ(map.count(), 0u);
}

TEST(ControllerMapEdit, SplitBindingsEvaluateTheirHalf) {
  ControllerMap map(ControllerType::Joystick, 0, 0, 0);
  auto* left = map.CreateElementMap(Axis(0, 0, AxisRange::Negative, Pole::Negative));
  // Overlaps the binding above, and the map still accepts it: creating a binding does not check
  // for conflicts. The first pointer is used again below, so adding a binding must leave earlier
  // ones where they are.
  auto* full = map.CreateElementMap(Axis(0, 0, AxisRange::Full));
  full->invert = true;
  // The negative half passes its distance from the centre on to the negative pole: -0.4 gives 0.4
  // and then -0.4. A value of 0.4 lies on the other half and gives 0. The inverted full axis turns
  // 0.4 into -0.4.
  EXPECT_FLOAT_EQ(left->Evaluate(-0.4f), -0.4f);
  EXPECT_FLOAT_EQ(left->Evaluate(0.4f), 0.0f);
  EXPECT_FLOAT_EQ(full->Evaluate(0.4f), -0.4f);
  EXPECT_TRUE(left->ShowInField(AxisRange::Negative));
  EXPECT_FALSE(left->ShowInField(AxisRange::Positive));
  EXPECT_TRUE(full->ShowInField(AxisRange::Positive));
}

TEST(CalibrationAndBehaviourText, RoundTripsAndRejectDamage) {
  engine::CalibrationMap cal(6);
  cal.GetAxis(1)->deadZone = 0.25f;
  cal.GetAxis(1)->invert = true;
  cal.GetAxis(4)->sensitivity = 1.5f;
  engine::CalibrationMap fromXml(6), fromJson(6);
  ASSERT_TRUE(fromXml.ImportXml(cal.ToXml()));
  ASSERT_TRUE(fromJson.ImportJson(cal.ToJson()));
  EXPECT_EQ(fromXml.ToXml(), cal.ToXml());
  EXPECT_EQ(fromJson.ToXml(), cal.ToXml());
  // The value 0.5 lies outside the dead zone of 0.25 and passes through unscaled, then is
  // inverted. Stretching the remaining range would have given about -0.33.
  EXPECT_FLOAT_EQ(fromXml.Apply(1, 0.5f), -0.5f);
  engine::LogCapture log;
  EXPECT_FALSE(fromXml.ImportXml("<Calibration"));
  // A failed import must leave the previous calibration whole, not half replaced.
  EXPECT_EQ(fromXml.ToXml(), cal.ToXml()) << "nothing changed";

  engine::InputBehavior b;
  b.id = 4;
  b.name = "Tuned";
  b.joystickAxisSensitivity = 0.7f;
  b.digitalAxisSnap = false;
  engine::InputBehavior x, j;
  // The targets get the same id beforehand, so the comparison does not depend on whether an import
  // sets it.
  x.id = j.id = 4;
  ASSERT_TRUE(x.ImportXml(b.ToXml()));
  ASSERT_TRUE(j.ImportJson(b.ToJson()));
  EXPECT_EQ(x.ToXml(), b.ToXml());
  EXPECT_EQ(j.ToJson(), b.ToJson());
  EXPECT_FALSE(x.ImportJson("[1,"));
}

TEST(GuidText, OneLowerCaseFormEverywhere) {
  // Braces and upper-case digits are accepted on input but do not appear in the text written back.
  auto g = engine::Guid::Parse("{03000000-5E04-0000-8E02-000010010000}");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->ToString(), "03000000-5e04-0000-8e02-000010010000");
  EXPECT_EQ(engine::Guid::Parse("030000005e0400008e02000010010000"), g) << "SDL's bare form";
  EXPECT_EQ(engine::Guid().ToString(), "00000000-0000-0000-0000-000000000000");
  EXPECT_TRUE(engine::Guid().IsEmpty());
  // In order: no text, a last group one digit short, a digit in place of the first hyphen, and
  // letters that are not hexadecimal.
  for (const char* bad : {"", "03000000-5e04-0000-8e02-00001001000", "0300000005e04-0000-8e02-000010010000", "zz000000-5e04-0000-8e02-000010010000"})
    EXPECT_FALSE(engine::Guid::Parse(bad)) << bad;
  // The same name has to give the same GUID each time, so that an id made from a name can be found
  // again.
  EXPECT_EQ(engine::Guid::FromName("pad"), engine::Guid::FromName("pad"));
  EXPECT_NE(engine::Guid::FromName("pad"), engine::Guid::FromName("pad2"));
}

}  // namespace
