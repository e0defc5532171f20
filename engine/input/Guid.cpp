/*
 * Turns GUIDs into text and back, derives them from names and hashes them. The sixteen bytes stand
 * in the order of their hex digits, with no byte swapping inside the groups, so Parse reads back
 * exactly what ToString writes.
 */
#include "engine/input/Guid.h"

namespace engine {
namespace {
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Guid> Guid::Parse(std::string_view text) {
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
  std::string digits;
  if (text.size() == 36) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
      // Fails both for a dash out of place and for a missing one, so exactly 36 - 4 = 32
      // characters are left for the loop below.
      if (dash != (text[i] == '-')) return std::nullopt;
      if (!dash) digits.push_back(text[i]);
    }
  } else if (text.size() == 32) {
    digits = std::string(text);
  } else {
    return std::nullopt;
  }
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < 16; ++i) {
    const int hi = hexValue(digits[2 * i]);
    const int lo = hexValue(digits[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // Two digits make one byte: "a3" gives 10 * 16 + 3 = 163.
    bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return Guid(bytes);
}

Guid Guid::FromName(std::string_view name) {
  // Two FNV-1a passes with different seeds fill the 16 bytes.
  std::array<std::uint8_t, 16> bytes{};
  std::uint64_t seeds[2] = {14695981039346656037ull, 1099511628211ull * 31ull};
  for (int half = 0; half < 2; ++half) {
    std::uint64_t h = seeds[half];
    for (char c : name) {
      // The cast stops a char above 127 from being sign-extended where char is signed, which would
      // make the GUID differ between platforms.
      h ^= static_cast<std::uint8_t>(c);
      h *= 1099511628211ull;
    }
    for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(half * 8 + i)] = static_cast<std::uint8_t>(h >> (8 * i));
  }
  return Guid(bytes);
}

std::string Guid::ToString() const {
  static constexpr char k_Hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(k_Hex[bytes_[i] >> 4]);
    out.push_back(k_Hex[bytes_[i] & 0xF]);
  }
  return out;
}

bool Guid::IsEmpty() const {
  for (auto b : bytes_) {
    if (b != 0) return false;
  }
  return true;
}

std::size_t Guid::Hash() const {
  std::size_t h = 1469598103934665603ull;
  for (auto b : bytes_) h = (h ^ b) * 1099511628211ull;
  return h;
}

}  // namespace engine
