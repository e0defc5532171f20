/*
 * Creates a marker on the dynamic canvas in Awake and moves it in LateUpdate to where the main
 * camera sees a point near this object. If Awake finds no canvas or template, the instance
 * reference stays empty and LateUpdate returns at once. An inactive marker is not moved, so its
 * position is brought up to date only once it is shown.
 */
#include "ui/Widgets/UIFollowTransform.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIManager.h"

void UIFollowTransform::Fields(engine::FieldIO& io) {
  io.Field("UIComponent", UIComponent);
  io.Field("offset", offset);
}

void UIFollowTransform::Awake() {
  // The camera is looked up once, so a main camera that appears or changes later is not picked up.
  mainCamera = engine::Camera::main();
  // UIManager::instance has to be set before this Awake runs, as the lookup is not repeated.
  engine::Canvas* canvas = UIManager::instance ? UIManager::instance->DynamicCanvas.get() : nullptr;
  if (!canvas) {
    engine::Log::Error("UIFollowTransform: there is no dynamic canvas to put the marker on", this);
    return;
  }
  dynamicCanvasRectTransform = canvas->GetComponent<engine::RectTransform>();
  if (!UIComponent.valid()) {
    engine::Log::Error("UIFollowTransform: the marker template is missing", this);
    return;
  }
  engine::GameObject* marker = engine::World::Instantiate(UIComponent, transform().position(), 0.0f, &canvas->gameObject());
  if (!marker) return;
  marker->SetActive(false);
  UIComponentInstance = marker;
}

void UIFollowTransform::LateUpdate() {
  engine::GameObject* marker = UIComponentInstance.get();
  if (!marker || !marker->activeSelf()) return;
  engine::Camera* camera = mainCamera.get();
  engine::RectTransform* canvasRect = dynamicCanvasRectTransform.get();
  if (!camera || !canvasRect) return;
  // The offset passes through the object's transform, so it is in local space and turns and scales
  // with the object.
  const engine::Vector3 world = transform().TransformPoint({offset.x, offset.y, 0.0f});
  // Off screen the viewport values leave 0..1 and the marker leaves the canvas with them.
  const engine::Vector3 viewport = camera->WorldToViewportPoint(world);
  const engine::Rect area = canvasRect->rect();
  // Subtracting 0.5 makes the middle of the view the origin: on a 1920 by 1080 canvas, viewport
  // (0.75, 0.5) gives (480, 0).
  marker->transform().SetLocalPosition({(viewport.x - 0.5f) * area.width, (viewport.y - 0.5f) * area.height, 0.0f});
}

// The marker lives on the persistent canvas; left behind it would outlast the scene it marks.
void UIFollowTransform::OnDestroy() {
  if (engine::GameObject* marker = UIComponentInstance.get()) engine::World::Destroy(marker);
  UIComponentInstance = nullptr;
}

ENGINE_REGISTER_COMPONENT(UIFollowTransform);
