#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A 128-bit identifier. Its one text form, used everywhere (keys, documents, glyph assets), is
// lower-case 8-4-4-4-12 hexadecimal; the empty GUID is all zeros.
class Guid {
 public:
  Guid() = default;
  explicit Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

  static Guid Empty() { return Guid(); }
  // Accepts the 8-4-4-4-12 form (any case, optional braces) and 32 bare hex digits (SDL's form).
  static std::optional<Guid> Parse(std::string_view text);
  // A GUID made from a name, so the same text always gives the same GUID.
  static Guid FromName(std::string_view name);

  std::string ToString() const;
  bool IsEmpty() const;
  const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }
  std::size_t Hash() const;

  friend bool operator==(const Guid&, const Guid&) = default;

 private:
  std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace engine
