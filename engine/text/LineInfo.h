#pragma once

namespace engine {

// One laid-out line: its characters [firstCharacter, lastCharacter], baseline and extent.
struct LineInfo {
  int firstCharacter = 0;
  int lastCharacter = -1;  // below firstCharacter for an empty line
  float baseline = 0.0f;
  float ascent = 0.0f;
  float descent = 0.0f;
  float width = 0.0f;  // without trailing white space
};

}  // namespace engine
