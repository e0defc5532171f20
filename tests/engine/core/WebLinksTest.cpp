/*
 * Replaces the process-wide link opener with a recording function, so opening a link can be
 * checked without starting a browser.
 */
#include "engine/core/WebLinks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "tests/support/ScopedGlobals.h"

namespace {

TEST(WebLinks, HandsTheLinkToTheInstalledOpener) {
  // The guard takes hold before the opener is replaced. The lambda below captures a local by
  // reference, so it must not stay installed after the test ends.
  testsupport::ScopedOverride<engine::WebLinks::Opener> guard(engine::WebLinks::opener());
  std::vector<std::string> opened;
  engine::WebLinks::opener() = [&](const std::string& url) { opened.push_back(url); };
  engine::WebLinks::Open("https://velmora.example/store");
  EXPECT_EQ(opened, (std::vector<std::string>{"https://velmora.example/store"}));
}

TEST(WebLinks, AnEmptyLinkIsLoggedAndOpensNothing) {
  testsupport::ScopedOverride<engine::WebLinks::Opener> guard(engine::WebLinks::opener());
  int calls = 0;
  engine::WebLinks::opener() = [&](const std::string&) { ++calls; };
  engine::LogCapture log;
  engine::WebLinks::Open("");
  // The opener must not be called even with an empty string.
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no link"));
}

}  // namespace
