#pragma once

#include <optional>
#include <string>
#include <vector>

// The program's flags. Unknown flags and bad values are reported, never guessed at.
struct CommandLine {
  bool headless = false;
  std::optional<long long> frames;
  double fixedDt = 1.0 / 60.0;
  std::string dataDir;
  std::string contentDir;
  std::string scene;
  std::string platform;  // "mobile" or "desktop"; empty: mobile, as the phone build
  std::string logLevel;
  std::string recordFile;
  std::string replayFile;
  std::optional<long long> screenshotFrame;
  std::string screenshotFile;
  bool keyboardAsController = true;
  bool mouseAsFinger = true;
  bool signIn = false;  // the desktop's game-services stand-in accepts the interactive sign-in
  bool help = false;

  // False with the reason in error when an argument is wrong.
  static bool Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
  static const char* Usage();
};
