/*
 * Converts between a GUID and its stored text, falling back to the empty GUID when the text cannot
 * be parsed.
 */
#include "services/SerializableGuid.h"

#include <optional>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"

SerializableGuid SerializableGuid::FromString(std::string_view text) {
  const std::optional<engine::Guid> parsed = engine::Guid::Parse(text);
  if (!parsed) {
    engine::Log::Error("'" + std::string(text) + "' is not a GUID; the empty GUID is used");
    return SerializableGuid();
  }
  return SerializableGuid(*parsed);
}

// The order matters: the text is refreshed from the GUID before it is written, and parsed only
// after it has been read.
void SerializableGuid::Fields(engine::FieldIO& io) {
  if (!io.reading()) OnBeforeSerialize();
  io.Field("serializedGuid", serializedGuid);
  if (io.reading()) OnAfterDeserialize();
}

void SerializableGuid::OnAfterDeserialize() {
  if (const std::optional<engine::Guid> parsed = engine::Guid::Parse(serializedGuid)) {
    guid = *parsed;
    return;
  }
  // serializedGuid keeps the bad text until the next write replaces it.
  guid = engine::Guid::Empty();
  engine::Log::Warning("Attempted to parse invalid GUID string '" + serializedGuid +
                       "'. GUID will set to System.Guid.Empty");
}

std::int32_t SerializableGuid::GetHashCode() const {
  // The GUID's hash folded to 32 bits, as the stored-data hash of a GUID is.
  const std::uint64_t h = static_cast<std::uint64_t>(guid.Hash());
  const std::uint32_t folded = static_cast<std::uint32_t>(h ^ (h >> 32));
  // Subtracting while unsigned makes the wrap well defined: a folded value of 2 gives -1324198674.
  return static_cast<std::int32_t>(folded - 1324198676u);
}
