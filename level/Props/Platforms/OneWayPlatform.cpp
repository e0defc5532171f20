/*
 * Fits a platform's art, box collider and edge collider to one length when it wakes; a part that
 * is absent is skipped.
 */
#include "level/Props/Platforms/OneWayPlatform.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "level/Props/Platforms/PlatformSizing.h"

ENGINE_REGISTER_COMPONENT(OneWayPlatform);

void OneWayPlatform::Fields(engine::FieldIO& io) { io.Field("length", length); }

// The edge takes its width from the art after resizing, or from length when there is no renderer.
// A width of 6 puts its ends at -3 and 3.
void OneWayPlatform::Awake() {
  if (length < k_MinLength) length = k_MinLength;
  float width = length;
  if (auto* art = GetComponent<engine::Renderer>()) {
    PlatformSizing::SetWidth(*art, length);
    width = PlatformSizing::Width(*art);
  }
  if (auto* box = GetComponent<engine::BoxCollider2D>()) {
    box->usedByEffector = true;
    PlatformSizing::SetWidth(*box, length);
  }
  if (auto* edge = GetComponent<engine::EdgeCollider2D>()) {
    edge->points = {{-width / 2.0f, 0.0f}, {width / 2.0f, 0.0f}};
    edge->Refresh();
  }
}
