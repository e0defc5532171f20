#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/Guid.h"

namespace engine {
class FieldIO;
}

// A hardware GUID as a glyph set stores it: only its text is written, and the GUID is read back
// from that text. Text that is no GUID gives the empty GUID, with a warning, never a failure.
class SerializableGuid {
 public:
  SerializableGuid() = default;
  // The text stays empty until the value is stored.
  SerializableGuid(const engine::Guid& value) : guid(value) {}  // NOLINT(google-explicit-constructor)

  // Parses the text; text that is no GUID is the caller's mistake: it is logged as an error and
  // gives the empty GUID.
  static SerializableGuid FromString(std::string_view text);

  engine::Guid guid;
  std::string serializedGuid;

  // Writing stores the GUID's standard text; reading parses the stored text.
  void Fields(engine::FieldIO& io);
  // What reading does: the GUID from serializedGuid, or the empty GUID with the warning.
  void OnAfterDeserialize();
  void OnBeforeSerialize() { serializedGuid = guid.ToString(); }

  operator engine::Guid() const { return guid; }  // NOLINT(google-explicit-constructor)
  // The standard 8-4-4-4-12 form.
  std::string ToString() const { return guid.ToString(); }
  // The GUID's own 32-bit hash less 1324198676, wrapping around.
  std::int32_t GetHashCode() const;

  // Only the GUIDs count: two values with different texts but one GUID are equal.
  bool Equals(const SerializableGuid& other) const { return guid == other.guid; }
  friend bool operator==(const SerializableGuid& a, const SerializableGuid& b) { return a.Equals(b); }
};
