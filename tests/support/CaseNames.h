#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace testsupport {

// A case's description as a test name: "fast launch with its own input only decays" becomes
// "FastLaunchWithItsOwnInputOnlyDecays". Each word is capitalised and joined to the next;
// anything that is not a letter or a digit separates words and is dropped, except an apostrophe,
// which is dropped without starting a word ("the hit's side" is "TheHitsSide"). The result is
// a valid gtest name (letters, digits and nothing else).
inline std::string CaseName(std::string_view description) {
  std::string name;
  bool wordStart = true;
  for (const char ch : description) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c)) {
      name += wordStart ? static_cast<char>(std::toupper(c)) : ch;
      wordStart = false;
    } else if (ch != '\'') {
      wordStart = true;
    }
  }
  return name;
}

// The name generator, INSTANTIATE_TEST_SUITE_P's fourth argument, for a case with a `name`
// field describing it:
//
//   INSTANTIATE_TEST_SUITE_P(Table, CharacterAir, ::testing::Values(...), testsupport::NameOfCase{});
//
// gtest stops at registration should two cases of a suite come out alike. Give the case a
// PrintTo too (beside it, so that it is found), so that a failure and the test list show the
// description rather than the case's bytes:
//
//   void PrintTo(const AirCase& c, std::ostream* os) { *os << c.name; }
struct NameOfCase {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return CaseName(info.param.name);
  }
};

}  // namespace testsupport
