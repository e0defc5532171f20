#include "foundation/Model/Vector3Serializer.h"

#include <nlohmann/json.hpp>

std::string Vector3Serializer::ToString() const {
  return "[" + SaveJson::PlainFloatText(x) + "," + SaveJson::PlainFloatText(y) + "," + SaveJson::PlainFloatText(z) + "]";
}

void Vector3Serializer::WriteJson(SaveJson& out) const {
  out.BeginObject();
  out.Key("x");
  out.Float(x);
  out.Key("y");
  out.Float(y);
  out.Key("z");
  out.Float(z);
  out.EndObject();
}

void Vector3Serializer::ReadJson(const SaveJson::Value& object, std::string_view where) {
  SaveJson::ReadFloat(object, "x", x, where);
  SaveJson::ReadFloat(object, "y", y, where);
  SaveJson::ReadFloat(object, "z", z, where);
}
