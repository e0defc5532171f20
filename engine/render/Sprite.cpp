/*
 * Builds sprites and converts them to and from JSON, with one list of fields serving both
 * directions. Reading takes null, a bare path or an object, while writing gives an object each
 * time, so a sprite authored as a path is saved in the longer form.
 */
#include "engine/render/Sprite.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace engine {

Sprite Sprite::FromPath(std::string path) {
  Sprite s;
  // Has to come before the move below empties path; "sprites/box.png" gives "box".
  s.name = std::filesystem::path(path).stem().string();
  s.path = std::move(path);
  return s;
}

void Sprite::Fields(FieldIO& io) {
  io.Field("path", path);
  io.Field("name", name);
  io.Field("rect", rect);
  io.Field("pivot", pivot);
  io.Field("pixelsPerUnit", pixelsPerUnit);
  io.Field("borderLeft", borderLeft);
  io.Field("borderBottom", borderBottom);
  io.Field("borderRight", borderRight);
  io.Field("borderTop", borderTop);
}

void FieldCodec<Sprite>::Read(FieldIO& io, const nlohmann::json& j, Sprite& v, const std::string& where) {
  if (j.is_null()) {
    v = Sprite{};
  } else if (j.is_string()) {
    v = Sprite::FromPath(j.get<std::string>());
  } else if (j.is_object()) {
    // FieldIO is built over a document it may also write to, and j is const.
    nlohmann::json copy = j;
    FieldIO nested(FieldIO::Mode::Read, copy, io.context(), where);
    v.Fields(nested);
    if (v.name.empty()) v.name = std::filesystem::path(v.path).stem().string();
    // Written as a negation so that NaN, which fails every comparison, is replaced too.
    if (!(v.pixelsPerUnit > 0.0f)) {
      io.Error(where, "pixelsPerUnit must be above 0; 100 is used");
      v.pixelsPerUnit = 100.0f;
    }
  } else {
    io.Error(where, std::string("expected a sprite path or object, found ") + j.type_name());
  }
}

void FieldCodec<Sprite>::Write(FieldIO& io, nlohmann::json& j, const Sprite& v) {
  j = nlohmann::json::object();
  FieldIO nested(FieldIO::Mode::Write, j, io.context(), io.path());
  const_cast<Sprite&>(v).Fields(nested);
}

}  // namespace engine
