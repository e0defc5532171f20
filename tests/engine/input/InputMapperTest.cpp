/*
 * Drives the mapper through whole listening sessions on a virtual pad and the keyboard. Start
 * names a map, an action, a range and optionally a binding to replace; raw values are then set and
 * frames run, since the mapper reacts to input during a frame. Results come back through events,
 * which the fixture stores in fields for the tests to read, and through the map itself. A conflict
 * pauses the session until the callback handed out with the event is answered.
 */
#include "engine/input/InputMapper.h"

#include <SDL.h>

#include <optional>

#include "engine/input/GamepadElement.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/CaseNames.h"

namespace inputtest {
namespace {
using A = InputConsts::Action;
using engine::GamepadElement;
using engine::InputMapper;

// The mapper is built on the base fixture's input system and the subscriptions on the mapper's
// events, so set-up runs in that order and tear-down in reverse.
class InputMapperTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    pad_ = &input_->AddVirtualJoystick("Test Pad");
    mapper_ = std::make_unique<InputMapper>(*input_);
    mapped_ = engine::Subscription(mapper_->InputMappedEvent(),
                                   std::function<void(const InputMapper::InputMappedEventData&)>(
                                       [this](const auto& d) { lastMapped_ = d.actionElementMap ? d.actionElementMap->id : -1; }));
    stopped_ = engine::Subscription(mapper_->StoppedEvent(), std::function<void(const InputMapper::StoppedEventData&)>([this](const auto& d) {
                                      ++stops_;
                                      timedOut_ = d.timedOut;
                                    }));
  }
  void TearDown() override {
    // Both subscriptions point at events inside the mapper, so they are released before it is
    // destroyed.
    mapped_.Reset();
    stopped_.Reset();
    mapper_.reset();
    InputTest::TearDown();
  }
  engine::ControllerMap& PadMap(int category = InputConsts::Category::Default) {
    return *player_->GetMap(engine::ControllerType::Joystick, pad_->id(), category, 0);
  }
  // Press and release get a frame apiece, so the element is seen going down and is up again when
  // the helper returns.
  void Press(int element) {
    pad_->SetButton(element, true);
    FrameWithoutStep();
    pad_->SetButton(element, false);
    FrameWithoutStep();
  }
  // The ids keep the order in which the map lists its bindings, and the tests compare that order
  // too: an added binding is expected after the existing ones.
  std::vector<int> ElementsOf(int action, int category = InputConsts::Category::Default) {
    std::vector<int> out;
    for (auto* m : PadMap(category).ElementMapsWithAction(action)) out.push_back(m->elementIdentifierId);
    return out;
  }

  engine::Joystick* pad_ = nullptr;
  std::unique_ptr<InputMapper> mapper_;
  engine::Subscription mapped_;
  engine::Subscription stopped_;
  // Stays at -1 until a binding is reported, which lets a test tell "nothing mapped" from a real
  // id.
  int lastMapped_ = -1;
  int stops_ = 0;
  bool timedOut_ = false;
};

// Passing the existing binding as the last member of the request makes this a replacement: the
// binding keeps its id and the action ends with one element, not two.
TEST_F(InputMapperTest, TheFirstFreeElementReplacesTheBinding) {
  auto* hook = PadMap().ElementMapsWithAction(A::Hook).front();
  ASSERT_TRUE(mapper_->Start({&PadMap(), A::Hook, engine::AxisRange::Positive, hook}));
  Press(GamepadElement::ButtonWest);
  EXPECT_FALSE(mapper_->isListening());
  EXPECT_EQ(lastMapped_, hook->id) << "the same binding, now on X";
  EXPECT_EQ(ElementsOf(A::Hook), std::vector<int>{GamepadElement::ButtonWest});
  EXPECT_EQ(stops_, 1);
  EXPECT_FALSE(timedOut_);
}

TEST_F(InputMapperTest, AnElementHeldWhenListeningBeganWaitsForItsRelease) {
  pad_->SetButton(GamepadElement::ButtonNorth, true);
  // This frame makes the button count as held before Start is called. Without it, the press would
  // first show up while the mapper is already listening.
  FrameWithoutStep();
  ASSERT_TRUE(mapper_->Start({&PadMap(), A::Quick_Reset, engine::AxisRange::Positive, nullptr}));
  FrameWithoutStep();
  EXPECT_TRUE(mapper_->isListening());
  pad_->SetButton(GamepadElement::ButtonNorth, false);
  FrameWithoutStep();
  Press(GamepadElement::ButtonNorth);
  EXPECT_FALSE(mapper_->isListening());
  EXPECT_EQ(ElementsOf(A::Quick_Reset), (std::vector<int>{GamepadElement::Back, GamepadElement::ButtonNorth}));
}

TEST_F(InputMapperTest, AnAxisBindsTheHalfItWasPushedTo) {
  mapper_->options.checkForConflicts = false;  // the stick also aims
  // With no binding to replace, the mapper creates one. Its id is known from the mapped event
  // alone, so the test looks it up through lastMapped_.
  ASSERT_TRUE(mapper_->Start({&PadMap(), A::Move_Horizontal, engine::AxisRange::Negative, nullptr}));
  pad_->SetAxis(GamepadElement::RightStickX, -0.9f);
  FrameWithoutStep();
  auto* made = PadMap().GetElementMap(lastMapped_);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->elementIdentifierId, GamepadElement::RightStickX);
  EXPECT_EQ(made->axisRange, engine::AxisRange::Negative);
  EXPECT_EQ(made->axisContribution, engine::Pole::Negative);
}

// One answer to a conflict and the state expected afterwards. An empty response means the callback
// is never called; the two element lists are the full bindings of Pause and Hook, in map order.
struct ConflictCase {
  const char* name;
  std::optional<InputMapper::ConflictResponse> response;
  std::vector<int> pauseElements;
  std::vector<int> hookElements;
  bool listening;
};

void PrintTo(const ConflictCase& c, std::ostream* os) { *os << c.name; }

class InputMapperConflicts : public InputMapperTest, public ::testing::WithParamInterface<ConflictCase> {};

TEST_P(InputMapperConflicts, ConflictIsReportedAndAnswered) {
  const auto& c = GetParam();
  std::vector<int> conflictActions;
  std::function<void(InputMapper::ConflictResponse)> answer;
  // The handler writes to the locals above by reference. The subscription is declared after them
  // and therefore ends before they do.
  engine::Subscription sub(mapper_->ConflictFoundEvent(),
                           std::function<void(const InputMapper::ConflictFoundEventData&)>([&](const auto& d) {
                             for (auto* m : d.conflicts) conflictActions.push_back(m->actionId);
                             answer = d.responseCallback;
                           }));
  ASSERT_TRUE(mapper_->Start({&PadMap(), A::Pause, engine::AxisRange::Positive, nullptr}));
  Press(GamepadElement::ButtonSouth);  // A: Hook here, UISubmit in the UI map
  // Sorting makes the check independent of the order in which the conflicts are reported.
  std::sort(conflictActions.begin(), conflictActions.end());
  EXPECT_EQ(conflictActions, (std::vector<int>{A::Hook, A::UISubmit}));
  ASSERT_TRUE(answer);
  EXPECT_EQ(mapper_->status(), InputMapper::Status::WaitingForConflictResponse);
  if (c.response) answer(*c.response);  // answered after the event, as a dialog would
  // Waiting for an answer still counts as listening, which is why the unanswered case expects true
  // here.
  EXPECT_EQ(mapper_->isListening(), c.listening) << c.name;
  EXPECT_EQ(ElementsOf(A::Pause), c.pauseElements) << c.name;
  EXPECT_EQ(ElementsOf(A::Hook), c.hookElements) << c.name;
  if (c.response) {
    answer(InputMapper::ConflictResponse::Add);  // a second answer changes nothing
    EXPECT_EQ(ElementsOf(A::Pause), c.pauseElements) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Responses, InputMapperConflicts,
    ::testing::Values(ConflictCase{"cancelled, nothing changes", InputMapper::ConflictResponse::Cancel, {GamepadElement::Start}, {GamepadElement::ButtonSouth}, false},
                      ConflictCase{"added, both keep the button", InputMapper::ConflictResponse::Add, {GamepadElement::Start, GamepadElement::ButtonSouth},
                                   {GamepadElement::ButtonSouth}, false},
                      ConflictCase{"replaced, the old binding goes", InputMapper::ConflictResponse::Replace,
                                   {GamepadElement::Start, GamepadElement::ButtonSouth}, {}, false},
                      ConflictCase{"unanswered, it keeps listening", std::nullopt, {GamepadElement::Start}, {GamepadElement::ButtonSouth}, true}),
    testsupport::NameOfCase{});

// Nineteen frames of 0.25 s make 4.75 s and the mapper still listens; the twentieth brings it to
// 5.0 s and ends the session. Comparing the XML before and after catches a change anywhere in the
// map, not just in the Hook bindings.
TEST_F(InputMapperTest, TimesOutOnRealTimeWithNothingChanged) {
  const auto before = PadMap().ToXml();
  ASSERT_TRUE(mapper_->Start({&PadMap(), A::Hook, engine::AxisRange::Positive, nullptr}));
  engine_->time().timeScale = 0.0f;  // a paused game still times out
  for (int i = 0; i < 19; ++i) engine_->Frame(0.25);
  EXPECT_TRUE(mapper_->isListening());
  engine_->Frame(0.25);
  EXPECT_FALSE(mapper_->isListening());
  EXPECT_TRUE(timedOut_);
  EXPECT_EQ(stops_, 1);
  EXPECT_EQ(PadMap().ToXml(), before);
}

// The stop count runs on across both sessions: 1 after the explicit Stop, 2 after the pad is
// disconnected. The press in between must leave lastMapped_ at -1. The loss of the map is checked
// after a further frame, and a request without a map is refused by Start itself.
TEST_F(InputMapperTest, StopEndsListeningAndAMapThatGoesAwayStopsIt) {
  ASSERT_TRUE(mapper_->Start({&PadMap(), A::Hook, engine::AxisRange::Positive, nullptr}));
  mapper_->Stop();
  EXPECT_EQ(stops_, 1);
  Press(GamepadElement::ButtonWest);
  EXPECT_EQ(lastMapped_, -1);

  ASSERT_TRUE(mapper_->Start({&PadMap(), A::Hook, engine::AxisRange::Positive, nullptr}));
  input_->DisconnectJoystick(pad_->id());
  FrameWithoutStep();
  EXPECT_FALSE(mapper_->isListening());
  EXPECT_EQ(stops_, 2);
  EXPECT_FALSE(mapper_->Start({nullptr, A::Hook, engine::AxisRange::Positive, nullptr}));
}

TEST_F(InputMapperTest, KeyboardListeningTakesModifiersAlong) {
  auto& map = *player_->GetMap(engine::ControllerType::Keyboard, 0, InputConsts::Category::Default, 0);
  ASSERT_TRUE(mapper_->Start({&map, A::Quick_Reset, engine::AxisRange::Positive, nullptr}));
  // Control stays down for the rest of the test, so when K arrives a frame later it is bound
  // together with the Control flag.
  input_->keyboard().SetKey(SDL_SCANCODE_LCTRL, true);
  FrameWithoutStep();
  EXPECT_TRUE(mapper_->isListening()) << "a modifier alone does not bind";
  input_->keyboard().SetKey(SDL_SCANCODE_K, true);
  FrameWithoutStep();
  auto* made = map.GetElementMap(lastMapped_);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->keyCode, SDL_SCANCODE_K);
  EXPECT_EQ(made->modifierKeyFlags, engine::ModifierKeyFlags::Control);
}

}  // namespace
}  // namespace inputtest
