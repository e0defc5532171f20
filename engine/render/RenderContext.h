#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/DrawCommand.h"

namespace engine {

class Renderer;
class RenderBackend;
class Transform;
class Material;

// What a renderer needs to turn itself into draw commands this frame: the view, the output and
// a few geometry helpers. Screen space here is pixels, y down, as the backends draw.
class RenderContext {
 public:
  // spare: last frame's commands handed back, for the new ones to reuse (see DrawCommand::AddTo).
  RenderContext(Vector3 cameraPosition, float orthographicSize, int screenWidth, int screenHeight, RenderBackend& backend,
                std::vector<DrawCommand>& out, std::vector<DrawCommand>* spare = nullptr);

  RenderBackend& backend() const { return backend_; }
  Rect viewRect() const { return view_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Vector2 ToScreen(Vector3 world) const;

  // A new command carrying the renderer's sorting, name and mask clip.
  DrawCommand& Begin(const Renderer& renderer, DrawCommand::Kind kind);
  // A new blank command at the end of out.
  DrawCommand& NewCommand() const { return DrawCommand::AddTo(out_, spare_); }
  // The list the commands go to.
  std::vector<DrawCommand>& commands() const { return out_; }
  // A quad of the transform's local rectangle (min, max corners) with texture rectangle uv (min, max).
  void AddQuad(DrawCommand& command, const Transform& transform, Vector2 localMin, Vector2 localMax, Vector2 uvMin,
               Vector2 uvMax, Color color) const;
  // A convex fan of local points about their centre.
  void AddFan(DrawCommand& command, const Transform* transform, const std::vector<Vector2>& points, Color color) const;
  // A strip through world points with a width and a colour at each.
  void AddRibbon(DrawCommand& command, const std::vector<Vector3>& points, const std::vector<float>& widths,
                 const std::vector<Color>& colors, bool loop) const;

  // The renderer's colour with the material effects the plain renderer can show: "_OverlayColor"
  // blends toward its colour by its alpha, "_FlashAmount" toward white, "_DissolveAmount" fades.
  static Color FinalColor(Color tint, const Material& material);

 private:
  Vector3 camera_;
  float pixelsPerUnit_;
  float halfWidth_;
  float halfHeight_;
  Rect view_;
  RenderBackend& backend_;
  std::vector<DrawCommand>& out_;
  std::vector<DrawCommand>* spare_;
};

}  // namespace engine
