#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/Template.h"
#include "hero/IInteractionPoint.h"

namespace engine {
class GameObject;
}

// A place the hero can interact with: entering it offers the interaction (and shows the
// indicator), the hero's interacting state starts it, and the scene says when it is over.
class Interactable : public engine::Component, public IInteractionPoint {
 public:
  std::vector<engine::Ref<engine::GameObject>> interactPoints;  // where the hero stands to interact
  engine::Template indicatorTemplate;                           // required
  bool onlyTriggerOnce = false;
  bool canInteract = true;
  engine::SceneEvent OnInteractStart;
  engine::SceneEvent OnInteractEnd;
  engine::Ref<engine::GameObject> interactIndicator;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<Interactable>& ops);

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  // The interaction points, or the interactable itself when it has none.
  void StandingPoints(std::vector<engine::Vector3>& out) const override;
  engine::SceneEvent& InteractionEnded() override { return OnInteractEnd; }
  // Called by the hero's interacting state.
  void DoInteraction() override;
  virtual void StartInteract();
  // Called from the scene when the interaction is over.
  virtual void EndInteract();

 private:
  void showIndicator(bool show);
};
