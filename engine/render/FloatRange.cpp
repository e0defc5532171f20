/*
 * Reads and writes a range as JSON, either as one number or as a pair.
 */
#include "engine/render/FloatRange.h"

#include <nlohmann/json.hpp>

namespace engine {

void FieldCodec<FloatRange>::Read(FieldIO& io, const nlohmann::json& j, FloatRange& v, const std::string& where) {
  if (j.is_number()) {
    v = FloatRange(j.get<float>());
  } else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    v = FloatRange(j[0].get<float>(), j[1].get<float>());
  } else {
    // The error path leaves v as it was, so the earlier value survives.
    io.Error(where, std::string("expected a number or [min, max], found ") + j.type_name());
  }
}

void FieldCodec<FloatRange>::Write(FieldIO&, nlohmann::json& j, const FloatRange& v) {
  // Equal bounds go back to the short form, which Read turns into the same range.
  if (v.min == v.max) j = v.min; else j = nlohmann::json::array({v.min, v.max});
}

}  // namespace engine
