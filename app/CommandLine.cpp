/*
 * Turns the program's arguments into the options struct in one pass from left to right, stopping
 * at the first argument it cannot accept. A flag that needs a value takes the argument after it,
 * and numbers go through two strict parsers that refuse trailing text. When a flag is repeated,
 * the later value replaces the earlier one.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace {

// from_chars skips no spaces and takes no plus sign, and the end check refuses leftovers: "12"
// passes, while "12x", "+12", an empty text and a number too big for long long all fail.
bool parseNumber(const std::string& text, long long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool parseSeconds(const std::string& text, double& out) {
  try {
    size_t used = 0;
    out = std::stod(text, &used);
    // stod stops quietly at the s of "0.5s" and reads "inf" and "nan" as numbers, so the length
    // and the range are checked here.
    return used == text.size() && std::isfinite(out) && out > 0.0;
  } catch (...) {
    // stod throws when there is no number or it does not fit a double; both count as a bad value.
    return false;
  }
}

}  // namespace

// Flags are written to out as they are met, so after a false return it holds a partly filled set.
bool CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // i is captured by reference, so taking a value also moves the loop past it. The next argument
    // is taken whatever it looks like: "--scene --headless" names a scene "--headless".
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--frames") {
      long long n = 0;
      if (!value(text)) return false;
      // Zero passes and gives a run of no frames; leaving the flag out sets no limit.
      if (!parseNumber(text, n) || n < 0) {
        error = "--frames takes a whole number of frames, not '" + text + "'";
        return false;
      }
      out.frames = n;
    } else if (arg == "--fixed-dt") {
      if (!value(text)) return false;
      if (!parseSeconds(text, out.fixedDt)) {
        error = "--fixed-dt takes a positive number of seconds, not '" + text + "'";
        return false;
      }
    } else if (arg == "--data-dir") {
      if (!value(out.dataDir)) return false;
      // An empty directory would quietly mean the player's real data folder.
      if (out.dataDir.empty()) {
        error = "--data-dir takes a directory, not an empty name";
        return false;
      }
    } else if (arg == "--content-dir") {
      if (!value(out.contentDir)) return false;
    } else if (arg == "--scene") {
      if (!value(out.scene)) return false;
    } else if (arg == "--platform") {
      if (!value(out.platform)) return false;
      if (out.platform != "mobile" && out.platform != "desktop") {
        error = "--platform takes mobile or desktop, not '" + out.platform + "'";
        return false;
      }
    } else if (arg == "--record") {
      if (!value(out.recordFile)) return false;
    } else if (arg == "--replay") {
      if (!value(out.replayFile)) return false;
    } else if (arg == "--screenshot") {
      long long n = 0;
      // Both values must exist before either is read. For "--screenshot 30 a.png" the frame is 30,
      // the file is a.png, and i then skips the two.
      if (i + 2 >= args.size() || !parseNumber(args[i + 1], n) || n < 0) {
        error = "--screenshot takes a frame number and a PNG file";
        return false;
      }
      out.screenshotFrame = n;
      out.screenshotFile = args[i + 2];
      i += 2;
    } else if (arg == "--no-keyboard-controller") {
      out.keyboardAsController = false;
    } else if (arg == "--no-mouse-finger") {
      out.mouseAsFinger = false;
    } else if (arg == "--sign-in") {
      out.signIn = true;
    } else if (arg == "--log-level") {
      if (!value(out.logLevel)) return false;
    } else {
      error = "unknown argument '" + arg + "'";
      return false;
    }
  }
  return true;
}

const char* CommandLine::Usage() {
  return "usage: velmora [--headless] [--frames N] [--fixed-dt S] [--data-dir DIR] [--content-dir DIR]\n"
         "               [--scene PATH] [--platform mobile|desktop] [--log-level info|warning|error]\n"
         "               [--record FILE] [--replay FILE] [--screenshot FRAME FILE]\n"
         "               [--no-keyboard-controller] [--no-mouse-finger] [--sign-in]\n";
}
