#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"

namespace engine {
class Selectable;
class Text;
}  // namespace engine

// The end screen of a demo build: a pulsing thank-you and buttons that open web links (their
// addresses are the buttons' configuration), go to the hub or quit.
class DemoGameOverScreen : public engine::Component {
 public:
  static constexpr float k_LinkCooldownSeconds = 0.5f;
  static constexpr float k_HubTransitionSeconds = 0.5f;
  static constexpr float k_PulseStrength = 0.1f;
  static constexpr float k_PulseSeconds = 1.0f;
  static constexpr int k_PulseVibrato = 1;
  static constexpr float k_PulseElasticity = 1.0f;

  engine::Ref<engine::Text> thanksText;
  engine::Ref<engine::Selectable> firstSelectedButton;
  bool openingLink = false;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<DemoGameOverScreen>& ops);
  void Start() override;
  void OnDestroy() override;

  // A second press within the cooldown (game time) opens nothing.
  void OpenLink(const std::string& link);
  void GoToHub();
  void QuitApplication();
};
