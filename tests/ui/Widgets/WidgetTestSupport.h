#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioCall.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Time.h"
#include "tests/engine/ui/UITestSupport.h"

namespace widgettest {

// Every menu sound the widgets play, each its own bank sound so a test can tell them apart.
inline constexpr const char* k_MenuBank = R"({
  "buses": ["bus:/SFX"],
  "sounds": {"hover": {"tone": {"duration": 0.1}}, "select": {"tone": {"duration": 0.1}},
             "click": {"tone": {"duration": 0.1}}, "positive": {"tone": {"duration": 0.1}},
             "onselect": {"tone": {"duration": 0.1}}},
  "events": {
    "event:/Test/Hover": {"bus": "bus:/SFX", "sound": "hover"},
    "event:/Test/Select": {"bus": "bus:/SFX", "sound": "select"},
    "event:/Test/Click": {"bus": "bus:/SFX", "sound": "click"},
    "event:/UI/Button onActivatePositive": {"bus": "bus:/SFX", "sound": "positive"},
    "event:/UI/Button onSelect": {"bus": "bus:/SFX", "sound": "onselect"}
  }
})";

// The UI test engine with a headless audio bank of the menu sounds.
class WidgetTest : public uitest::UITest {
 protected:
  void SetUp() override {
    uitest::UITest::SetUp();
    audio_ = &engine::AudioSystem::Install(*engine_, engine::AudioBank::Parse(k_MenuBank, ".", "menu test bank"),
                                           std::make_unique<engine::NullAudioBackend>());
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1.0f);
    uitest::UITest::TearDown();
  }

  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine_->Frame(dt);
  }

  // How many times the bank sound has started since the last call.
  int Played(const std::string& sound) {
    Frame();
    int count = 0;
    for (const engine::AudioCall& call : audio_->nullBackend()->Calls()) {
      if (call.kind == engine::AudioCall::Kind::Play && call.sound == sound) ++count;
    }
    seen_[sound] += 0;
    const int fresh = count - seen_[sound];
    seen_[sound] = count;
    return fresh;
  }

  engine::AudioSystem* audio_ = nullptr;
  std::map<std::string, int> seen_;
};

}  // namespace widgettest
