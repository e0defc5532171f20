#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/DataAsset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

// How a terrain path looks: a fill texture repeated in world space inside closed paths, and
// strips of edge texture along the outline, the piece chosen by the way each segment faces.
// Its name (the document's "name", else the file's) is the surface's name: hazards take it as
// theirs. Textures are sprite addresses of the asset catalogue.
//
//   {"type": "TerrainMaterial", "name": "FactoryFloor", "fields": {"fillTexture": "terrain/FactoryFloor/Fill", ...}}
class TerrainMaterial : public DataAsset {
 public:
  enum class Edge { Top, Left, Right, Bottom };

  std::string fillTexture;
  float fillScale = 4.0f;  // world units covered by one repeat of the fill
  std::string topTexture;
  std::string leftTexture;
  std::string rightTexture;
  std::string bottomTexture;
  std::string capTexture;  // closes each run of top edge where it ends or turns into a side
  // Angles of a segment's outward normal from straight up, in degrees: up to topAngle is top,
  // from bottomAngle on is bottom, between them a side.
  float topAngle = 50.0f;
  float bottomAngle = 130.0f;
  float edgeThickness = 0.5f;
  // How far the strip's outer side stands out of the path; the rest of the thickness lies inside.
  float edgeOffset = 0.15f;
  Color tint = Color::white();

  void Fields(FieldIO& io) override;

  // The edge piece for a segment whose outside faces along outwardNormal.
  Edge EdgeFor(Vector2 outwardNormal) const;
  const std::string& TextureFor(Edge edge) const;

  // The material at a catalogue address, read now (a level's first frame needs it, and hazards
  // name themselves from it when they are created). Shared while anyone holds it. Null, with an
  // error naming the address, when there is none or it is not a terrain material.
  static std::shared_ptr<TerrainMaterial> Load(std::string_view address);
  // The content path of a sprite address (a catalogue "Sprite"), or empty with an error naming it.
  static std::string TexturePath(std::string_view address);
};

}  // namespace engine
