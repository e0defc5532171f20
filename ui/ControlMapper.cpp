/*
 * Lets the player rebind controls on two tabs, one for joysticks and one for the keyboard with the
 * mouse. buildRows makes the rows, and later code names them by their index in k_MappableButtons;
 * redraw looks up the binding each one shows. A click leads through onRowClicked to listen, which
 * switches the maps off, waits and starts the mappers. onInputMapped then tidies the maps, and
 * onStopped ends the listen once no mapper is listening. listening_ blocks a second listen
 * meanwhile, and the remembered map states serve a screen closed during one. Close saves the
 * bindings.
 */
#include "ui/ControlMapper.h"

#include <algorithm>
#include <functional>

#include "engine/assets/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/input/ActionElementMap.h"
#include "engine/input/ControllerMap.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/input/UserDataStore.h"
#include "engine/locale/LocalizedText.h"
#include "engine/text/SpriteSet.h"
#include "engine/text/Text.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/InputConsts.h"
#include "ui/ControllerSpriteMap.h"
#include "ui/TextControllerSpriteUtil.h"
#include "ui/UIManager.h"

namespace {

using Action = InputConsts::Action;

// Replaces all four links at once, so a null argument clears that direction instead of leaving the
// old link. A null s is skipped, which lets callers pass rows that were not made.
void setExplicit(engine::Selectable* s, engine::Selectable* up, engine::Selectable* down, engine::Selectable* left,
                 engine::Selectable* right) {
  if (!s) return;
  s->navigation.mode = engine::Navigation::Mode::Explicit;
  s->navigation.selectOnUp = up;
  s->navigation.selectOnDown = down;
  s->navigation.selectOnLeft = left;
  s->navigation.selectOnRight = right;
}

// Whether an action's binding on an element lands on one of these actions.
bool hitsAction(const std::vector<engine::ActionElementMap*>& conflicts, std::initializer_list<int> actions) {
  for (const engine::ActionElementMap* c : conflicts) {
    if (!c) continue;
    if (std::find(actions.begin(), actions.end(), c->actionId) != actions.end()) return true;
  }
  return false;
}

}  // namespace

ENGINE_REGISTER_COMPONENT(ControlMapper);

ControlMapper::ControlMapper() = default;
ControlMapper::~ControlMapper() = default;

void ControlMapper::Fields(engine::FieldIO& io) {
  io.Field("buttonTemplate", buttonTemplate);
  io.Field("toggleTemplate", toggleTemplate);
  io.Field("axisContainerTemplate", axisContainerTemplate);
  io.Field("textTemplate", textTemplate);
  io.Field("keyboardTab", keyboardTab);
  io.Field("joystickTab", joystickTab);
  io.Field("keyboardLabelGroup", keyboardLabelGroup);
  io.Field("keyboardButtonGroup", keyboardButtonGroup);
  io.Field("joystickLabelGroup", joystickLabelGroup);
  io.Field("joystickButtonGroup", joystickButtonGroup);
  io.Field("joystickTabToggle", joystickTabToggle);
  io.Field("keyboardTabToggle", keyboardTabToggle);
  io.Field("assignWindowBG", assignWindowBG);
  io.Field("assignWindowRect", assignWindowRect);
  io.Field("assignWindowText", assignWindowText);
  io.Field("backButton", backButton);
  io.Field("controllerNameUIText", controllerNameUIText);
  io.Field("invertAxisLocString", invertAxisLocString);
  io.Field("assignButtonText", assignButtonText);
  io.Field("assignJoystickText", assignJoystickText);
  io.Field("keyboardMouseLocString", keyboardMouseLocString);
  io.Field("glyphSpriteAsset", glyphSpriteAsset);
}

void ControlMapper::RegisterOperations(engine::OperationTable<ControlMapper>& ops) {
  ops.Add("Close", &ControlMapper::Close);
  ops.Add("RestoreDefaultControls", &ControlMapper::RestoreDefaultControls);
}

// ---- Set-up ----

void ControlMapper::createMappers() {
  // The joystick mapper is created last, so its presence means all three exist and a repeated call
  // does nothing. Without an input system nothing is made; Awake and OnEnable both call this, so a
  // later enable can still create them.
  if (k_InputMapperJoystick || !engine::InputSystem::Get()) return;
  k_InputMapperKeyboard = std::make_unique<engine::InputMapper>();
  k_InputMapperMouse = std::make_unique<engine::InputMapper>();
  k_InputMapperJoystick = std::make_unique<engine::InputMapper>();
  for (engine::InputMapper* m : {k_InputMapperKeyboard.get(), k_InputMapperMouse.get(), k_InputMapperJoystick.get()}) {
    m->options.timeout = k_ListenTimeout;
  }
  // The mouse only binds its buttons and wheel: a hand resting on it must not bind its motion.
  k_InputMapperMouse->options.ignoreMouseXAxis = true;
  k_InputMapperMouse->options.ignoreMouseYAxis = true;
  // Keys alone: a held shift would otherwise end up in every key binding.
  k_InputMapperKeyboard->options.allowKeyboardKeysWithModifiers = false;
  k_InputMapperKeyboard->options.allowAxes = false;
  k_InputMapperKeyboard->options.allowButtons = true;
  k_InputMapperJoystick->options.allowKeyboardKeysWithModifiers = false;
}

void ControlMapper::Awake() {
  createMappers();
  // The glyph sets load on first use: started now, they are there by the time the screen opens.
  ControllerSpriteMap::IsLoaded();
  buildRows();
}

engine::Routine ControlMapper::loadGlyphSprites() {
  engine::AssetLoadResult<engine::SpriteSet> loaded =
      co_await engine::Assets::LoadAssetAsync<engine::SpriteSet>(glyphSpriteAsset);
  // A failed load leaves glyphSprites_ null, so the next OnEnable starts the load again.
  if (!loaded.asset) co_return;
  glyphSprites_ = loaded.asset;
  // The sprite set must be on every text before the redraw, which writes markup that refers to its
  // pictures. redrawRow holds that markup back until glyphSprites_ is set, so this redraw is what
  // fills the rows in.
  for (const MappableButton& row : k_MappableButtons) applyGlyphSprites(row.ButtonText.get());
  redraw();
}

// Opened before the glyph sets are in, the rows would name their elements until redrawn.
engine::Routine ControlMapper::redrawOnceGlyphsArrive() {
  co_await engine::WaitUntil{[] { return ControllerSpriteMap::IsLoaded(); }};
  redraw();
}

void ControlMapper::applyGlyphSprites(engine::Text* text) const {
  if (text && glyphSprites_) text->SetSpriteSet(glyphSprites_);
}

void ControlMapper::clearColumn(engine::RectTransform* column) {
  if (!column) return;
  // A copy of the child list, because detaching each child below changes the parent's own list
  // during the loop.
  std::vector<engine::Transform*> children = column->gameObject().transform().children();
  for (engine::Transform* child : children) {
    // Gone from the layout at once; destroyed at the end of the frame.
    child->SetParent(nullptr, false);
    engine::World::Destroy(&child->gameObject());
  }
}

void ControlMapper::addLabel(engine::RectTransform* column, const std::string& key) {
  if (!column || !textTemplate.valid()) return;
  engine::GameObject* label = engine::World::Instantiate(textTemplate, &column->gameObject());
  if (!label) return;
  // The key serves both as the object's name and as the entry in the "UI-Strings" table. A
  // template without a LocalizedText gets one added, so the label is localized either way.
  label->name = key;
  engine::LocalizedText* localized = label->GetComponent<engine::LocalizedText>();
  if (!localized) localized = label->AddComponent<engine::LocalizedText>();
  localized->SetEntry("UI-Strings", key);
}

int ControlMapper::addRow(engine::RectTransform* column, const engine::InputAction* action, engine::AxisRange range,
                          bool withToggle) {
  // Returns the new row's index in k_MappableButtons, or -1 when no row was added. Callers may
  // store the -1 as it is, because rowSelectable turns it into null.
  if (!column || !buttonTemplate.valid() || !action) return -1;
  engine::GameObject* parent = &column->gameObject();
  engine::GameObject* holder = nullptr;
  if (withToggle) {
    holder = engine::World::CreateGameObject("ButtonWithToggle", parent);
    holder->SetLayer(parent->layer());
    holder->AddComponent<engine::RectTransform>();
    parent = holder;
  }
  engine::GameObject* object = engine::World::Instantiate(buttonTemplate, parent);
  if (!object) return -1;
  // For an action named X the object is called "X -" for the negative half, "X +" for the positive
  // half and plain "X" for the full range.
  object->name = action->name + (range == engine::AxisRange::Negative ? " -" : range == engine::AxisRange::Positive ? " +" : "");
  MappableButton row;
  row.Action = action;
  row.ActionRange = range;
  row.Button = object->GetComponent<engine::Button>();
  row.ButtonText = object->GetComponentInChildren<engine::Text>(true);
  if (withToggle) {
    if (auto* rt = object->GetComponent<engine::RectTransform>()) {
      // The holder takes the row's place in the column, as tall as a row.
      if (auto* holderRect = holder->GetComponent<engine::RectTransform>()) holderRect->sizeDelta = rt->sizeDelta;
      // Anchors on opposite corners with a zero size delta stretch the button over the whole
      // holder. The holder must take over the button's size first, on the line above, since that
      // size is lost here.
      rt->anchorMin = {0.0f, 0.0f};
      rt->anchorMax = {1.0f, 1.0f};
      rt->anchoredPosition = {0.0f, 0.0f};
      rt->sizeDelta = {0.0f, 0.0f};
    }
    if (engine::GameObject* toggle = toggleTemplate.valid() ? engine::World::Instantiate(toggleTemplate, holder) : nullptr) {
      if (auto* rt = toggle->GetComponent<engine::RectTransform>()) {
        // Anchored to the middle of the holder's right edge with the pivot on the toggle's own
        // left edge, so the toggle starts k_ToggleOffset beyond the button. Its width is fixed,
        // while the template's height is kept.
        rt->anchorMin = {1.0f, 0.5f};
        rt->anchorMax = {1.0f, 0.5f};
        rt->pivot = {0.0f, 0.5f};
        rt->anchoredPosition = {k_ToggleOffset, 0.0f};
        rt->sizeDelta = {k_ToggleWidth, rt->sizeDelta.y};
      }
      row.InvertToggle = toggle->GetComponent<engine::Toggle>();
      if (auto* label = toggle->GetComponentInChildren<engine::LocalizedText>(true)) {
        label->SetStringReference(invertAxisLocString);
      }
    }
  }
  // Clicks and navigation both go through the Button. Returning before the push keeps such a row
  // out of k_MappableButtons, so the indices handed out refer only to rows that have one.
  if (!row.Button) {
    engine::Log::Error("ControlMapper: the button template has no Button; the row for " + action->name + " is left out",
                       this);
    return -1;
  }
  applyGlyphSprites(row.ButtonText.get());
  k_MappableButtons.push_back(std::move(row));
  return static_cast<int>(k_MappableButtons.size()) - 1;
}

// The negative half left and the positive half right, in one container; returns the positive
// row's index (the negative one follows it).
int ControlMapper::addSplitPair(engine::RectTransform* column, const engine::InputAction* action) {
  if (!column || !action) return -1;
  engine::GameObject* container = axisContainerTemplate.valid()
                                      ? engine::World::Instantiate(axisContainerTemplate, &column->gameObject())
                                      : nullptr;
  // Without a container template both halves go straight into the column. A container that lacks a
  // RectTransform gives a null target, and then addRow returns -1 for both halves.
  engine::RectTransform* target = container ? container->GetComponent<engine::RectTransform>() : column;
  if (container) container->name = action->name;
  // The positive half is added first, so when both succeed their indices are n and n + 1.
  // buildRows counts on this order when it works out the negative row's index, so the screen order
  // is put right afterwards by moving the transforms and not by swapping these calls.
  const int positive = addRow(target, action, engine::AxisRange::Positive, false);
  const int negative = addRow(target, action, engine::AxisRange::Negative, false);
  // Negative first on screen.
  if (negative >= 0) {
    if (engine::Button* b = k_MappableButtons[static_cast<std::size_t>(negative)].Button.get()) {
      engine::Transform& t = b->gameObject().transform();
      // The parent is read before the detach, which would lose it. With both halves made, the
      // children go from positive, negative to none, then negative, then negative, positive. Only
      // the transforms move; the row indices stay as they are.
      engine::Transform* parent = t.parent();
      t.SetParent(nullptr, false);
      // Re-adding the positive half after it puts the negative one first.
      if (positive >= 0) {
        if (engine::Button* p = k_MappableButtons[static_cast<std::size_t>(positive)].Button.get()) {
          engine::Transform& pt = p->gameObject().transform();
          pt.SetParent(nullptr, false);
          t.SetParent(parent, false);
          pt.SetParent(parent, false);
        }
      } else {
        t.SetParent(parent, false);
      }
    }
  }
  return positive;
}

void ControlMapper::buildRows() {
  for (engine::RectTransform* column :
       {keyboardLabelGroup.get(), keyboardButtonGroup.get(), joystickLabelGroup.get(), joystickButtonGroup.get()}) {
    clearColumn(column);
  }
  k_MappableButtons.clear();
  // The handler ids are keyed by row index, so they must go together with the rows. An old id left
  // here would be taken for one belonging to the new button at the same index.
  rowClickHandlers_.clear();
  engine::InputSystem* input = engine::InputSystem::Get();
  // The columns and rows are already cleared by now, so without an input system the screen is left
  // with no rows.
  if (!input) return;
  auto action = [input](int id) { return input->GetAction(id); };
  const auto positive = engine::AxisRange::Positive;
  const auto full = engine::AxisRange::Full;

  // Pad tab.
  engine::RectTransform* labels = joystickLabelGroup.get();
  engine::RectTransform* buttons = joystickButtonGroup.get();
  struct PadRow {
    int actionId;
    const char* label;  // null: the action's own name
    bool fullAxis;
  };
  // The table's order is the order on screen. Full-axis rows also get the invert toggle, because
  // addRow receives fullAxis as its withToggle argument, while the others bind the positive range
  // only.
  const PadRow padRows[] = {{Action::Hook, nullptr, false},           {Action::Move_Vertical, "Move Vertical", true},
                            {Action::Move_Horizontal, "Move Horizontal", true}, {Action::Aim_Vertical, "Aim Vertical", true},
                            {Action::Aim_Horizontal, "Aim Horizontal", true},   {Action::Pause, nullptr, false},
                            {Action::Quick_Reset, nullptr, false}};
  std::vector<int> padIndices;
  for (const PadRow& r : padRows) {
    const engine::InputAction* a = action(r.actionId);
    // An action the input system does not know gets neither label nor button, which keeps the two
    // columns level with each other.
    if (!a) continue;
    addLabel(labels, r.label ? std::string(r.label) : a->name);
    padIndices.push_back(addRow(buttons, a, r.fullAxis ? full : positive, r.fullAxis));
  }
  firstJoystickRow_ = padIndices.empty() ? -1 : padIndices.front();
  if (padIndices.size() >= 2) {
    // Up to the back button and down to the next row; the other rows keep the template's.
    setExplicit(rowSelectable(padIndices[0]), backButton.get(), rowSelectable(padIndices[1]), nullptr, nullptr);
  }

  // Keyboard tab: no aim rows; the movement axes as split pairs.
  labels = keyboardLabelGroup.get();
  buttons = keyboardButtonGroup.get();
  // The slots follow the screen order, not the order of creation. If the seven pad rows took
  // indices 0 to 6 and all keyboard rows are made, hook is 7, the vertical pair 8 and 9, the
  // horizontal pair 10 and 11, pause 12 and quick reset 13. The vector then holds 7, 9, 8, 11, 10,
  // 12, 13, with each negative half before its positive one.
  std::vector<int> rows(7, -1);  // hook, V-, V+, H-, H+, pause, quick reset
  if (const engine::InputAction* a = action(Action::Hook)) {
    addLabel(labels, a->name);
    rows[0] = addRow(buttons, a, positive, false);
  }
  if (const engine::InputAction* a = action(Action::Move_Vertical)) {
    addLabel(labels, "Move Vertical");
    rows[2] = addSplitPair(buttons, a);
    // addSplitPair returns the positive half's index, and the negative half was pushed right after
    // it.
    if (rows[2] >= 0) rows[1] = rows[2] + 1;
  }
  if (const engine::InputAction* a = action(Action::Move_Horizontal)) {
    addLabel(labels, "Move Horizontal");
    rows[4] = addSplitPair(buttons, a);
    if (rows[4] >= 0) rows[3] = rows[4] + 1;
  }
  if (const engine::InputAction* a = action(Action::Pause)) {
    addLabel(labels, a->name);
    rows[5] = addRow(buttons, a, positive, false);
  }
  if (const engine::InputAction* a = action(Action::Quick_Reset)) {
    addLabel(labels, a->name);
    rows[6] = addRow(buttons, a, positive, false);
  }
  firstKeyboardRow_ = rows[0];
  // Linked only after all the rows are made, because a row's links name rows that come later in
  // the list.
  setKeyboardNavigation(rows);
  redraw();
}

void ControlMapper::setKeyboardNavigation(const std::vector<int>& rows) {
  auto at = [this, &rows](int i) { return rowSelectable(rows[static_cast<std::size_t>(i)]); };
  engine::Selectable* back = backButton.get();
  // The split pairs form two columns, with negative halves on the left and positive ones on the
  // right. Down from hook enters the left column, each column then leads down on its own side, and
  // both end at pause. Left and right cross only within a pair. A row that was not made gives a
  // null link.
  setExplicit(at(0), back, at(1), nullptr, nullptr);
  setExplicit(at(1), at(0), at(3), nullptr, at(2));
  setExplicit(at(2), at(0), at(4), at(1), nullptr);
  setExplicit(at(3), at(1), at(5), nullptr, at(4));
  setExplicit(at(4), at(2), at(5), at(3), nullptr);
  setExplicit(at(5), at(3), at(6), nullptr, nullptr);
}

engine::Selectable* ControlMapper::rowSelectable(int index) const {
  // Takes the -1 that stands for a row not made, as well as any index beyond the list, and answers
  // null for both. Callers can therefore pass stored indices without checking them.
  if (index < 0 || index >= static_cast<int>(k_MappableButtons.size())) return nullptr;
  return k_MappableButtons[static_cast<std::size_t>(index)].Button.get();
}

engine::Selectable* ControlMapper::firstJoystickButton() const { return rowSelectable(firstJoystickRow_); }
engine::Selectable* ControlMapper::firstKeyboardButton() const { return rowSelectable(firstKeyboardRow_); }

// ---- Player and controllers ----

engine::InputPlayer* ControlMapper::Player() const {
  // The game manager's player wins when it has one; otherwise Player0 is asked for directly. The
  // result is null when the input system is missing as well, so callers check it each time and do
  // not keep it across waits.
  if (GameManager::instance && GameManager::instance->InputPlayer) return GameManager::instance->InputPlayer;
  engine::InputSystem* input = engine::InputSystem::Get();
  return input ? input->GetPlayer(InputConsts::Player::Player0) : nullptr;
}

bool ControlMapper::HasJoysticks() const {
  const engine::InputPlayer* p = Player();
  return p && p->joystickCount() > 0;
}

bool ControlMapper::HasKeyboard() const {
  const engine::InputPlayer* p = Player();
  return p && p->hasKeyboard();
}

engine::Joystick* ControlMapper::LastUsedJoystick() const {
  const engine::InputPlayer* p = Player();
  if (!p) return nullptr;
  if (engine::Joystick* last = p->lastActiveJoystick()) {
    // The last active joystick counts only while the player still holds it. Otherwise the first
    // held joystick is used, and null is returned when there is none.
    const auto& held = p->joysticks();
    if (std::find(held.begin(), held.end(), last) != held.end()) return last;
  }
  return p->joysticks().empty() ? nullptr : p->joysticks().front();
}

// ---- Enable and disable ----

void ControlMapper::OnEnable() {
  engine::InputSystem* input = engine::InputSystem::Get();
  // Returning here leaves the screen unwired: no listeners, no subscriptions and no tab set-up
  // until an enable that finds the input system ready.
  if (!input || !input->isReady()) return;
  createMappers();
  // Loaded while the screen is up: a routine started while it is closed would stop at once.
  if (!glyphSprites_ && !glyphSpriteAsset.empty()) StartCoroutine(loadGlyphSprites());
  if (!ControllerSpriteMap::IsLoaded()) StartCoroutine(redrawOnceGlyphsArrive());
  if (engine::Button* back = backButton.get()) {
    // Removing the remembered listener before adding a new one keeps it to one per button, so a
    // click closes the screen once. The two toggles below follow the same pattern.
    back->onClick.RemoveListener(backClick_);
    backClick_ = back->onClick.AddListener([this](bool) { Close(); });
  }
  if (engine::Toggle* t = joystickTabToggle.get()) {
    t->onValueChanged.RemoveListener(joystickToggleChange_);
    joystickToggleChange_ = t->onValueChanged.AddListener([this](bool on) {
      // Only the toggle that turns on switches the tab; the one turning off is ignored, so one
      // change of tab does not run showTab twice.
      if (on) showTab(true);
    });
  }
  if (engine::Toggle* t = keyboardTabToggle.get()) {
    t->onValueChanged.RemoveListener(keyboardToggleChange_);
    keyboardToggleChange_ = t->onValueChanged.AddListener([this](bool on) {
      if (on) showTab(false);
    });
  }
  using MappedFn = std::function<void(const engine::InputMapper::InputMappedEventData&)>;
  using ConflictFn = std::function<void(const engine::InputMapper::ConflictFoundEventData&)>;
  using StoppedFn = std::function<void(const engine::InputMapper::StoppedEventData&)>;
  // All three mappers report to the same handlers. The keyboard and the mouse listen side by side,
  // so the handlers deal with the mappers as a group and not with the one that raised the event.
  for (engine::InputMapper* m : {k_InputMapperKeyboard.get(), k_InputMapperMouse.get(), k_InputMapperJoystick.get()}) {
    if (!m) continue;
    enabledSubscriptions_.emplace_back(m->InputMappedEvent(), MappedFn([this](const auto& d) { onInputMapped(d); }));
    enabledSubscriptions_.emplace_back(m->ConflictFoundEvent(), ConflictFn([this](const auto& d) { onConflictFound(d); }));
    enabledSubscriptions_.emplace_back(m->StoppedEvent(), StoppedFn([this](const auto&) { onStopped(); }));
  }
  using StatusFn = std::function<void(const engine::ControllerStatusChangedEventArgs&)>;
  enabledSubscriptions_.emplace_back(input->controllerConnected(), StatusFn([this](const auto&) { onControllerCountChanged(); }));
  enabledSubscriptions_.emplace_back(input->controllerDisconnected(), StatusFn([this](const auto&) { onControllerCountChanged(); }));
  if (engine::InputPlayer* p = Player()) {
    enabledSubscriptions_.emplace_back(p->lastActiveControllerChanged(),
                                       std::function<void(engine::InputPlayer&, engine::Controller&)>(
                                           [this](engine::InputPlayer&, engine::Controller& c) { onLastActiveChanged(c); }));
  }
  // Tabs are set up on every enable, because controllers may have come or gone while the screen
  // was closed. This also picks the tab and redraws the rows through showTab.
  setupTabs();
  listening_ = false;
  showWindow(false);
  if (UIManager::instance) UIManager::instance->SetFirstSelected(backButton.get());
}

void ControlMapper::OnDisable() {
  // Read before anything is stopped, since it decides below whether the input maps have to be put
  // back.
  const bool wasListening = listening_;
  // Unsubscribed first: a listen cut short here is not an end of listening, which would switch
  // the menus' maps on whatever was on before.
  enabledSubscriptions_.clear();
  stopAllMappers();
  if (engine::Button* back = backButton.get()) back->onClick.RemoveListener(backClick_);
  if (engine::Toggle* t = joystickTabToggle.get()) t->onValueChanged.RemoveListener(joystickToggleChange_);
  if (engine::Toggle* t = keyboardTabToggle.get()) t->onValueChanged.RemoveListener(keyboardToggleChange_);
  backClick_ = joystickToggleChange_ = keyboardToggleChange_ = 0;
  // Closed in the middle of a listen (the UI manager closes the screen when the input kind
  // turns to touch): every map was switched off for it, so put them back as they were.
  if (wasListening) {
    listening_ = false;
    listeningRow_ = -1;
    // A listen still in its opening delay has to be stopped, or it would go on to start the
    // mappers for a closed screen.
    if (listenRoutine_) StopCoroutine(listenRoutine_);
    listenRoutine_ = {};
    restoreMapStates();
    // The window is hidden directly instead of through showWindow, which would start new tweens on
    // a screen that is going away.
    windowFade_.Kill();
    windowScale_.Kill();
    if (engine::CanvasGroup* bg = assignWindowBG.get()) {
      bg->alpha = 0.0f;
      bg->gameObject().SetActive(false);
    }
    if (engine::Text* t = assignWindowText.get()) t->SetText("");
  }
}

void ControlMapper::OnDestroy() {
  // The mappers go with the screen; the input system may already have gone.
  if (!engine::InputSystem::Get()) {
    for (auto* m : {k_InputMapperKeyboard.get(), k_InputMapperMouse.get(), k_InputMapperJoystick.get()}) {
      if (m) m->detachSystem();
    }
  }
  // The mappers are still here, and so is the input system unless it went first.
  if (!engine::InputSystem::Get()) {
    for (engine::Subscription& s : enabledSubscriptions_) s.Release();
  }
  enabledSubscriptions_.clear();
}

void ControlMapper::OnCancel(engine::BaseEventData* /*eventData*/) { Close(); }

void ControlMapper::Close() {
  UIManager* ui = UIManager::instance.get();
  if (ui) {
    // The options menu is brought back by the UI manager. Without one the screen can only switch
    // its own object off. The bindings are saved in both cases, after the menus have changed.
    ui->ToggleControllerMenu(false);
    ui->ToggleOptionsMenu(true, false);
  } else {
    gameObject().SetActive(false);
  }
  engine::InputSystem* input = engine::InputSystem::Get();
  // Rebinding, inverting and restoring defaults change the live maps only; this is where they are
  // handed to the store.
  if (engine::UserDataStore* store = input ? input->userDataStore() : nullptr) {
    store->Save();
  } else {
    engine::Log::Warning("ControlMapper: no input-map store is plugged in, so the bindings are not saved", this);
  }
}

// ---- Tabs ----

void ControlMapper::setupTabs() {
  const bool joysticks = HasJoysticks();
  const bool keyboard = HasKeyboard();
  for (engine::Toggle* t : {joystickTabToggle.get(), keyboardTabToggle.get()}) {
    // The tabs can be switched only when both kinds of input are present. With just one, its
    // toggle stays visible but cannot be changed, and the other is hidden below.
    if (t) t->interactable = joysticks && keyboard;
  }
  if (engine::Toggle* t = joystickTabToggle.get()) t->gameObject().SetActive(joysticks);
  if (engine::Toggle* t = keyboardTabToggle.get()) t->gameObject().SetActive(keyboard);
  if (joysticks) {
    if (engine::Text* name = controllerNameUIText.get()) {
      engine::Joystick* last = LastUsedJoystick();
      name->SetText(last ? last->name() : std::string());
    }
  }
  // Joysticks win when both kinds are present, so a pad plugged in while the keyboard tab is open
  // moves the screen to the joystick tab. With neither, both tabs are hidden.
  if (joysticks) {
    showTab(true);
  } else if (keyboard) {
    showTab(false);
  } else {
    for (engine::CanvasGroup* tab : {joystickTab.get(), keyboardTab.get()}) {
      if (tab) tab->gameObject().SetActive(false);
    }
  }
}

void ControlMapper::showTab(bool joysticks) {
  // Set before anything else, because setTopNavigation and redraw both read it to choose the first
  // row and the controller.
  editingJoysticks_ = joysticks;
  if (engine::CanvasGroup* tab = joystickTab.get()) tab->gameObject().SetActive(joysticks);
  if (engine::CanvasGroup* tab = keyboardTab.get()) tab->gameObject().SetActive(!joysticks);
  // The toggles are set without notifying, since their change listeners call showTab and would run
  // it again.
  if (engine::Toggle* t = joysticks ? joystickTabToggle.get() : keyboardTabToggle.get()) t->SetIsOnWithoutNotify(true);
  if (engine::Toggle* t = joysticks ? keyboardTabToggle.get() : joystickTabToggle.get()) t->SetIsOnWithoutNotify(false);
  setTopNavigation();
  redraw();
}

void ControlMapper::setTopNavigation() {
  engine::Selectable* first = editingJoysticks_ ? firstJoystickButton() : firstKeyboardButton();
  engine::Selectable* back = backButton.get();
  engine::Selectable* pad = joystickTabToggle.get();
  engine::Selectable* keys = keyboardTabToggle.get();
  const bool joysticks = HasJoysticks();
  const bool keyboard = HasKeyboard();
  // The top line runs back, joystick, keyboard from left to right, and a missing kind is left out
  // of the chain. Down leads to the first row of the tab in view, so the links must be set again
  // whenever the tab changes, as showTab does.
  if (joysticks && keyboard) {
    setExplicit(back, nullptr, first, nullptr, pad);
    setExplicit(pad, nullptr, first, back, keys);
    setExplicit(keys, nullptr, first, pad, nullptr);
  } else if (joysticks) {
    setExplicit(back, nullptr, first, nullptr, pad);
    setExplicit(pad, nullptr, first, back, nullptr);
  } else if (keyboard) {
    setExplicit(back, nullptr, first, nullptr, keys);
    setExplicit(keys, nullptr, first, back, nullptr);
  }
}

void ControlMapper::onControllerCountChanged() {
  setupTabs();
  if (UIManager::instance) UIManager::instance->SetFirstSelected(backButton.get());
}

void ControlMapper::onLastActiveChanged(engine::Controller& controller) {
  // The joystick rows show the bindings of the last used pad, so moving to another pad can change
  // each of them. The keyboard tab does not depend on it and is not redrawn.
  if (controller.type() == engine::ControllerType::Joystick && editingJoysticks_) redraw();
  if (UIManager::instance) UIManager::instance->SetFirstSelected(backButton.get());
}

// ---- Rows ----

void ControlMapper::redraw() {
  // Rows of both tabs are looked up on the controller of the tab in view. The hidden tab's rows
  // get their own bindings when showTab switches to it and redraws.
  for (int i = 0; i < static_cast<int>(k_MappableButtons.size()); ++i) redrawRow(i);
}

void ControlMapper::redrawRow(int index) {
  MappableButton& row = k_MappableButtons[static_cast<std::size_t>(index)];
  engine::InputSystem* input = engine::InputSystem::Get();
  engine::InputPlayer* player = Player();
  const engine::Controller* controller = nullptr;
  if (input && player) {
    controller = editingJoysticks_ ? static_cast<const engine::Controller*>(LastUsedJoystick())
                                   : static_cast<const engine::Controller*>(&input->keyboard());
  }
  const engine::ActionElementMap* binding = nullptr;
  if (controller && row.Action) {
    for (engine::ActionElementMap* b : TextControllerSpriteUtil::GetBindings(*player, *controller, *row.Action)) {
      // The first binding that fits the row's range is shown. For a split pair this lets two rows
      // with the same action find different bindings, one for each half.
      if (b->ShowInField(row.ActionRange)) {
        binding = b;
        break;
      }
    }
  }
  // The id is kept, not the pointer, because the binding may be deleted or replaced before the row
  // is clicked. -1 means that nothing is bound.
  row.bindingId = binding ? binding->id : -1;
  // Until the glyph pictures are in, the markup would be laid out as text (and warned about);
  // the rows are drawn again once they arrive.
  if (engine::Text* text = row.ButtonText.get(); text && (glyphSprites_ || glyphSpriteAsset.empty())) {
    text->SetText(binding ? TextControllerSpriteUtil::GetSpriteForBinding(*binding) : std::string());
  }
  if (engine::Toggle* toggle = row.InvertToggle.get()) {
    // Each redraw may bring a different binding, so the listener for the old one has to go, or one
    // change of the toggle would invert both. A row with no binding is left without a listener.
    toggle->onValueChanged.RemoveAllListeners();
    if (binding) {
      toggle->SetIsOnWithoutNotify(binding->invert);
      // The listener holds the id and searches all the player's maps when the toggle changes. If
      // the binding has been removed by then, no map finds it and nothing happens.
      const int bindingId = binding->id;
      toggle->onValueChanged.AddListener([this, bindingId](bool on) {
        engine::InputPlayer* p = Player();
        if (!p) return;
        for (engine::ControllerMap* m : p->GetAllMaps()) {
          if (engine::ActionElementMap* b = m->GetElementMap(bindingId)) b->invert = on;
        }
      });
    }
  }
  if (engine::Button* button = row.Button.get()) {
    auto it = rowClickHandlers_.find(index);
    // Redraws are frequent, so the row's earlier handler is taken off before a new one is added.
    // Otherwise one click would call onRowClicked once for each redraw so far.
    if (it != rowClickHandlers_.end()) button->onClick.RemoveListener(it->second);
    rowClickHandlers_[index] = button->onClick.AddListener([this, index](bool) { onRowClicked(index); });
  }
}

void ControlMapper::onRowClicked(int index) {
  if (index < 0 || index >= static_cast<int>(k_MappableButtons.size())) return;
  if (listening_) return;
  // Guards against the press that made a binding also clicking the row, which would start a new
  // listen. If the bound element still reads 0.5 or more the click is dropped: 1.0 is ignored,
  // while 0.2 goes on to listen. The record is cleared at the first click, so it can swallow one
  // click at most.
  if (justBound_) {
    const BoundElement bound = *justBound_;
    justBound_.reset();
    engine::InputSystem* input = engine::InputSystem::Get();
    const engine::Controller* c = input ? input->GetController(bound.type, bound.controllerId) : nullptr;
    if (c && c->GetValue(bound.elementIdentifierId) >= 0.5f) return;
  }
  const MappableButton& row = k_MappableButtons[static_cast<std::size_t>(index)];
  const engine::ActionElementMap* binding = nullptr;
  if (engine::InputPlayer* p = Player(); p && row.bindingId >= 0) {
    for (engine::ControllerMap* m : p->GetAllMaps()) {
      // Stops at the first map that knows the id. If none does, binding ends as null and the
      // listen adds a binding instead of replacing one.
      if ((binding = m->GetElementMap(row.bindingId))) break;
    }
  }
  if (editingJoysticks_) {
    listenOnJoystick(index, binding);
  } else {
    listenOnKeyboard(index, binding);
  }
}

// ---- Listening ----

void ControlMapper::listenOnJoystick(int index, const engine::ActionElementMap* binding) {
  if (index < 0 || index >= static_cast<int>(k_MappableButtons.size())) return;
  engine::InputPlayer* player = Player();
  engine::Joystick* joystick = LastUsedJoystick();
  const MappableButton& row = k_MappableButtons[static_cast<std::size_t>(index)];
  const int replaceId = binding ? binding->id : -1;
  // The new binding goes into the same map category as the one it replaces. An unbound row uses
  // category 0.
  const int category = binding && binding->controllerMap() ? binding->controllerMap()->categoryId() : 0;
  engine::ControllerMap* map =
      player && joystick ? player->GetMap(engine::ControllerType::Joystick, joystick->id(), category, k_Layout) : nullptr;
  // The prompt follows the element bound at present, not the row's range, so an axis row bound to
  // a button gets the button prompt.
  const bool axisPrompt = binding && binding->elementType == engine::ControllerElementType::Axis;
  // An earlier text routine may still be waiting for its strings; left running, it could write the
  // previous action's text over this one.
  if (windowTextRoutine_) StopCoroutine(windowTextRoutine_);
  windowTextRoutine_ = StartCoroutine(writeWindowText(row.Action->name, axisPrompt));
  showWindow(true);
  // The map travels as an id, because listen waits before using it and looks it up again
  // afterwards. A missing map becomes -1, and the joystick has no mouse map to pass.
  listenRoutine_ = StartCoroutine(listen(index, true, map ? map->id() : -1, -1, replaceId));
}

void ControlMapper::listenOnKeyboard(int index, const engine::ActionElementMap* binding) {
  if (index < 0 || index >= static_cast<int>(k_MappableButtons.size())) return;
  engine::InputPlayer* player = Player();
  const MappableButton& row = k_MappableButtons[static_cast<std::size_t>(index)];
  const int replaceId = binding ? binding->id : -1;
  const int category = binding && binding->controllerMap() ? binding->controllerMap()->categoryId() : 0;
  engine::ControllerMap* keys = player ? player->GetMap(engine::ControllerType::Keyboard, 0, category, k_Layout) : nullptr;
  engine::ControllerMap* mouse = player ? player->GetMap(engine::ControllerType::Mouse, 0, category, k_Layout) : nullptr;
  // Records which of the two maps holds the binding being replaced, for onInputMapped to compare
  // with the map that receives the new one. It is reset first so that nothing remains from an
  // earlier listen, and with no binding the map id stays unset.
  replaceTargetMapping = TargetMapping{};
  for (engine::ControllerMap* m : {keys, mouse}) {
    if (m && replaceId >= 0 && m->GetElementMap(replaceId)) {
      replaceTargetMapping.ControllerMap = m;
      replaceTargetMapping.controllerMapId = m->id();
      break;
    }
  }
  replaceTargetMapping.ActionElementMap = const_cast<engine::ActionElementMap*>(binding);
  replaceTargetMapping.actionId = binding ? binding->actionId : -1;
  if (windowTextRoutine_) StopCoroutine(windowTextRoutine_);
  windowTextRoutine_ = StartCoroutine(writeWindowText(row.Action->name, false));
  showWindow(true);
  listenRoutine_ = StartCoroutine(listen(index, false, keys ? keys->id() : -1, mouse ? mouse->id() : -1, replaceId));
}

engine::Routine ControlMapper::listen(int index, bool joystick, int mapId, int mouseMapId, int replaceId) {
  engine::InputPlayer* player = Player();
  if (!player) co_return;
  // Set before the wait, so clicks during the delay are already turned away by onRowClicked.
  listening_ = true;
  listeningRow_ = index;
  // The states must be recorded before the next line switches every map off, or there would be
  // nothing but disabled maps to restore.
  rememberMapStates();
  player->SetAllMapsEnabled(false);
  // Real time, so the delay also passes while game time stands still. It gives the press that
  // clicked the row a chance to end before the mappers start to listen.
  co_await engine::WaitForSecondsRealtime{k_ListenDelay};
  player = Player();
  const MappableButton& row = k_MappableButtons[static_cast<std::size_t>(index)];
  engine::ControllerMap* map = player ? player->FindMap(mapId) : nullptr;
  bool started = false;
  if (map) {
    engine::InputMapper* mapper = joystick ? k_InputMapperJoystick.get() : k_InputMapperKeyboard.get();
    // The id belongs to a binding in one map only. If the keyboard map holds it, the keyboard
    // context gets the binding to replace and the mouse context below gets null, so input from the
    // mouse is added as a new binding.
    engine::InputMapper::Context context{map, row.Action->id, row.ActionRange, map->GetElementMap(replaceId)};
    started = mapper && mapper->Start(context);
  }
  if (!joystick) {
    if (engine::ControllerMap* mouse = player ? player->FindMap(mouseMapId) : nullptr) {
      engine::InputMapper::Context context{mouse, row.Action->id, row.ActionRange, mouse->GetElementMap(replaceId)};
      // Start comes before the or on purpose: the other way round, a started keyboard mapper would
      // short-circuit the expression and the mouse mapper would never start.
      started = (k_InputMapperMouse && k_InputMapperMouse->Start(context)) || started;
    }
  }
  // Cleared before endListening can run, which would otherwise stop the very routine it is called
  // from.
  listenRoutine_ = {};
  // Nothing to listen on (the controller has no map of that category): give up at once.
  if (!started) {
    engine::Log::Warning("ControlMapper: there is no map to bind " + row.Action->name + " in; nothing was changed", this);
    endListening();
  }
}

engine::Routine ControlMapper::writeWindowText(std::string actionName, bool joystickAxisPrompt) {
  // The action's name doubles as its key in the string table. It is passed by value, so it stays
  // valid through the waits below.
  const engine::LocalizedString name{"UI-Strings", actionName, {}};
  const std::string title = co_await name.GetLocalizedStringAsync();
  const engine::LocalizedString& prompt = joystickAxisPrompt ? assignJoystickText : assignButtonText;
  std::string text;
  if (!prompt.IsEmpty()) text = co_await prompt.GetLocalizedStringAsync();
  // The routine is past its last wait, so the handle is dropped and a later listen does not try to
  // stop it.
  windowTextRoutine_ = {};
  if (engine::Text* t = assignWindowText.get()) t->SetText("<b>" + title + "</b>\n" + text);
}

void ControlMapper::showWindow(bool show) {
  engine::CanvasGroup* bg = assignWindowBG.get();
  engine::RectTransform* window = assignWindowRect.get();
  // Tweens still running from an earlier call would go on writing the same alpha and scale, so
  // they end before the starting values are set.
  windowFade_.Kill();
  windowScale_.Kill();
  if (bg) {
    bg->alpha = show ? 0.0f : 1.0f;
    // Showing activates the background at once, so the fade can be seen. Hiding leaves it active
    // until the fade completes, and only then is it switched off.
    if (show) bg->gameObject().SetActive(true);
  }
  if (window) {
    const float from = show ? k_WindowRestScale : 1.0f;
    window->transform().SetLocalScale({from, from, 1.0f});
  }
  if (!show) {
    if (engine::Text* t = assignWindowText.get()) t->SetText("");
  }
  if (bg) {
    // The tween's callbacks hold a reference they can test, because the background may be
    // destroyed before the fade ends.
    engine::Ref<engine::CanvasGroup> held(bg);
    windowFade_ = engine::Tweens::To([held] { return held ? held->alpha : 0.0f; },
                                     [held](float a) {
                                       if (held) held->alpha = a;
                                     },
                                     show ? 1.0f : 0.0f, k_WindowSeconds)
                      .SetEase(engine::Ease::OutBack)
                      .SetUpdate(engine::UpdateMode::Unscaled)
                      .SetOwner(gameObject())
                      .OnComplete([held, show] {
                        if (held) held->gameObject().SetActive(show);
                      });
  }
  if (window) {
    windowScale_ = engine::Tweens::Scale(window->transform(), show ? 1.0f : k_WindowRestScale, k_WindowSeconds)
                       .SetEase(engine::Ease::OutBack)
                       .SetUpdate(engine::UpdateMode::Unscaled)
                       .SetOwner(gameObject());
  }
}

void ControlMapper::stopAllMappers() {
  for (engine::InputMapper* m : {k_InputMapperKeyboard.get(), k_InputMapperMouse.get(), k_InputMapperJoystick.get()}) {
    if (m) m->Stop();
  }
}

void ControlMapper::onConflictFound(const engine::InputMapper::ConflictFoundEventData& data) {
  const int action = data.assignment.actionId;
  // Pause must never share a button with submitting in menus or with quick reset, which would
  // make one press do both.
  const bool refused = (action == Action::Pause && hitsAction(data.conflicts, {Action::UISubmit, Action::Quick_Reset})) ||
                       (action == Action::Quick_Reset && hitsAction(data.conflicts, {Action::Pause}));
  // Without a callback there is no way to answer the conflict, so nothing is decided here.
  if (!data.responseCallback) return;
  if (refused) {
    data.responseCallback(engine::InputMapper::ConflictResponse::Cancel);
    // A refused press ends the whole attempt. Both mappers are stopped, so that neither the
    // keyboard nor the mouse goes on listening after the other's binding was turned down.
    stopAllMappers();
    return;
  }
  // Other conflicts are allowed: the binding is added and the conflicting action keeps its own.
  // The same action's older bindings are removed later, in onInputMapped.
  data.responseCallback(engine::InputMapper::ConflictResponse::Add);
}

void ControlMapper::onInputMapped(const engine::InputMapper::InputMappedEventData& data) {
  // The first input wins. The keyboard and mouse mappers run together, and one left listening
  // could bind a second element to the same row.
  stopAllMappers();
  engine::InputPlayer* player = Player();
  engine::ControllerMap* map = data.controllerMap;
  engine::ActionElementMap* added = data.actionElementMap;
  if (!player || !map || !added) {
    redraw();
    return;
  }
  // A keyboard binding moved to the mouse, or back: the old map keeps none of the action's buttons.
  if (!editingJoysticks_ && replaceTargetMapping.controllerMapId >= 0 && replaceTargetMapping.controllerMapId != map->id()) {
    if (engine::ControllerMap* old = player->FindMap(replaceTargetMapping.controllerMapId)) {
      for (engine::ActionElementMap* b : old->ElementMapsWithAction(replaceTargetMapping.actionId)) {
        if (b->elementType == engine::ControllerElementType::Button) old->DeleteElementMap(b->id);
      }
    }
  }
  replaceTargetMapping = TargetMapping{};
  // Read by onRowClicked, to tell a press still held from a new click.
  justBound_ = BoundElement{map->controllerType(), map->controllerId(), added->elementIdentifierId};
  // The unpause binding follows the pause binding on the same controller.
  if (added->actionId == Action::Pause) {
    const std::vector<engine::ActionElementMap*> unpause =
        player->GetElementMapsWithAction(map->controllerType(), map->controllerId(), Action::UIUnpause, false);
    if (!unpause.empty() && unpause.front()->controllerMap()) {
      engine::ActionElementMap& follower = *unpause.front();
      // The copy starts from the follower's own assignment, so the fields not set below keep their
      // values. Only the element, its type, key, modifiers and range are taken from the new pause
      // binding.
      engine::ElementAssignment moved = follower.ToElementAssignment();
      moved.elementIdentifierId = added->elementIdentifierId;
      moved.elementType = added->elementType;
      moved.keyCode = added->keyCode;
      moved.modifierKeyFlags = added->modifierKeyFlags;
      moved.axisRange = added->axisRange;
      follower.controllerMap()->ReplaceElementMap(moved, added->elementIdentifierName);
    }
  }
  // One binding per action direction in a map.
  const int keepId = added->id;
  const int actionId = added->actionId;
  const engine::Pole contribution = added->axisContribution;
  // Bindings that contribute in the other direction are kept. After a new key for the positive
  // half of a movement axis, the old positive key goes while the negative one stays. The new
  // binding is spared by its id.
  for (engine::ActionElementMap* b : map->ElementMapsWithAction(actionId)) {
    if (b->id != keepId && b->axisContribution == contribution) map->DeleteElementMap(b->id);
  }
  // Redrawn after the deletions, so that the rows pick up the ids and pictures of the bindings
  // that remain.
  redraw();
}

void ControlMapper::onStopped() {
  // A mapper can also be stopped when no listen is under way, and then there is nothing to end.
  if (!listening_) return;
  // The keyboard and mouse listen together: the listen ends once neither does.
  for (engine::InputMapper* m : {k_InputMapperKeyboard.get(), k_InputMapperMouse.get(), k_InputMapperJoystick.get()}) {
    if (m && m->isListening()) return;
  }
  endListening();
}

void ControlMapper::endListening() {
  listening_ = false;
  listeningRow_ = -1;
  if (listenRoutine_) StopCoroutine(listenRoutine_);
  listenRoutine_ = {};
  // The remembered states are dropped, not restored. listen switched every map off, and a listen
  // that ends with the screen still open turns on only the menus' category, so gameplay maps stay
  // off. Restoring is left to OnDisable, when the screen closes during a listen.
  mapStatesBeforeListening_.clear();
  categoriesBeforeListening_.clear();
  showWindow(false);
  if (engine::InputPlayer* p = Player()) p->SetMapsEnabled(true, k_UiCategory);
}

void ControlMapper::rememberMapStates() {
  mapStatesBeforeListening_.clear();
  categoriesBeforeListening_.clear();
  engine::InputPlayer* p = Player();
  if (!p) return;
  for (const engine::ControllerMap* m : p->GetAllMaps()) {
    mapStatesBeforeListening_.push_back({m->id(), m->enabled});
    // try_emplace adds false only for a category not seen before and otherwise returns the
    // existing entry. A category with one map off and one on therefore ends up as on.
    bool& on = categoriesBeforeListening_.try_emplace(m->categoryId(), false).first->second;
    on = on || m->enabled;
  }
}

void ControlMapper::restoreMapStates() {
  engine::InputPlayer* p = Player();
  if (!p) return;
  // Categories go first, because switching one sets all its maps alike. With one map on and one
  // off the category is turned on, which enables both, and the loop below then switches the second
  // off again. In the other order that difference would be lost.
  for (const auto& [category, on] : categoriesBeforeListening_) p->SetMapsEnabled(on, category);
  for (const MapState& state : mapStatesBeforeListening_) {
    // A map replaced since the states were recorded is not found by its id and keeps what its
    // category was given.
    if (engine::ControllerMap* m = p->FindMap(state.mapId)) m->enabled = state.enabled;
  }
  mapStatesBeforeListening_.clear();
  categoriesBeforeListening_.clear();
}

void ControlMapper::RestoreDefaultControls() {
  engine::InputPlayer* p = Player();
  if (!p) return;
  // Only the tab in view is reset. The keyboard tab also resets the mouse, because its rows can be
  // bound to either. The redraw is needed since the rows still hold the ids of the earlier
  // bindings.
  if (editingJoysticks_) {
    p->LoadDefaultMaps(engine::ControllerType::Joystick);
  } else {
    p->LoadDefaultMaps(engine::ControllerType::Keyboard);
    p->LoadDefaultMaps(engine::ControllerType::Mouse);
  }
  redraw();
}
