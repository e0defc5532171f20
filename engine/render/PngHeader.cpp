/*
 * Checks the first 24 bytes of a file against PNG's fixed opening and takes the width and height
 * from them.
 */
#include "engine/render/PngHeader.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {
namespace {
constexpr std::array<unsigned char, 8> k_Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature, then the first chunk, which must be IHDR: length, type, width, height.
constexpr std::size_t k_HeaderBytes = 24;
// PNG's own limit on a dimension.
constexpr std::uint32_t k_MaxDimension = 0x7FFFFFFFu;

std::uint32_t bigEndian(const unsigned char* p) {
  // Shifting byte by byte gives the same result on any machine: 0, 0, 1, 0 reads as 256.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}
}  // namespace

std::optional<Vector2> PngHeader::Size(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, k_HeaderBytes> bytes{};
  // A missing file and one shorter than the header both fail here.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  if (std::memcmp(bytes.data(), k_Signature.data(), k_Signature.size()) != 0) return std::nullopt;
  if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  const std::uint32_t width = bigEndian(bytes.data() + 16);
  const std::uint32_t height = bigEndian(bytes.data() + 20);
  if (width == 0 || height == 0 || width > k_MaxDimension || height > k_MaxDimension) return std::nullopt;
  // A float holds whole numbers exactly up to 16777216; larger dimensions may be rounded.
  return Vector2{static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace engine
