#pragma once

#include <string>

namespace testsupport {

// The first 24 bytes of a PNG file of the given size: the signature and a first chunk of the
// given type (a real file's is "IHDR"), enough for anything that reads only a picture's size.
inline std::string PngHeaderBytes(unsigned width, unsigned height, const char* firstChunk = "IHDR") {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  bytes += std::string("\0\0\0\x0d", 4) + std::string(firstChunk, 4);
  for (unsigned v : {width, height}) {
    bytes += static_cast<char>(v >> 24);
    bytes += static_cast<char>(v >> 16);
    bytes += static_cast<char>(v >> 8);
    bytes += static_cast<char>(v);
  }
  return bytes;
}

}  // namespace testsupport
