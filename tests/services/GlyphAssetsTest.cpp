/*
 * Loads the glyph sets and the inline-sprite set from the real content and checks that they agree
 * with each other. SetUp starts both loads and steps the engine until they finish, and the tests
 * then walk the loaded sets. A picture that is missing on disk, or that the inline set cannot find
 * by name, fails here rather than in a text on screen.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchController.h"
#include "engine/text/SpriteSet.h"
#include "services/ControllerGlyphData.h"

namespace {

// The shipped glyph sets and the inline-sprite set the texts draw them from, as the game loads
// them by their label and address.
class ShippedGlyphs : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::Engine>();
    engine::InputSystem::Options options;
    options.keyboardAsGamepad = false;
    options.mouseAsTouch = false;
    engine::InputSystem::Install(*engine_, options);
    auto sets = engine::Assets::LoadAssetsAsync<Velmora::ControllerGlyphData>("ControllerGlyphs");
    auto sprites = engine::Assets::LoadAssetAsync<engine::SpriteSet>("UI/ControllerGlyphSprites");
    // Up to a deadline in real time: the files are read in the background, which a busy
    // machine can keep behind any fixed number of frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(sets.IsDone() && sprites.IsDone()) && std::chrono::steady_clock::now() < deadline) engine_->Frame(1.0 / 60.0);
    // A fatal failure here keeps Get from being called on an unfinished load, and the test body is
    // then skipped.
    ASSERT_TRUE(sets.IsDone() && sprites.IsDone());
    sets_ = sets.Get();
    sprites_ = sprites.Get().asset;
    // A finished load can still hand back no asset, so the pointer is checked before the tests use
    // it.
    ASSERT_NE(sprites_, nullptr);
  }
  // Ends the engine first. Left to the destructor it would go last, because the members declared
  // after it are destroyed before it.
  void TearDown() override { engine_.reset(); }

  std::unique_ptr<engine::Engine> engine_;
  std::vector<std::shared_ptr<Velmora::ControllerGlyphData>> sets_;
  std::shared_ptr<engine::SpriteSet> sprites_;
};

TEST_F(ShippedGlyphs, CoverTheTouchControllerAndThePads) {
  ASSERT_EQ(sets_.size(), 3u);
  bool touch = false;
  for (const auto& set : sets_) {
    EXPECT_TRUE(set->HasGuidAssigned()) << set->name();
    EXPECT_FALSE(set->HasEmptyEntries()) << set->name();
    // Gathers over the whole loop, since the touch set may stand at any position among the three.
    touch = touch || set->GetHardwareGuid() == engine::TouchController::TypeGuid();
  }
  EXPECT_TRUE(touch) << "the glyph text always asks for the touch controller's set";
}

TEST_F(ShippedGlyphs, NameOnlyPicturesThatExistAndThatTheInlineSetCanDraw) {
  for (const engine::SpriteGlyph& glyph : sprites_->sprites) {
    EXPECT_TRUE(engine::Files::Exists(engine::Paths::ContentFile(glyph.sprite))) << glyph.sprite;
  }
  for (const auto& set : sets_) {
    for (const auto& entry : set->glyphs) {
      for (const engine::Sprite* picture : {&entry.glyph, &entry.glyphFull, &entry.glyphPositive, &entry.glyphNegative}) {
        // An entry need not fill all four pictures; the unused ones are skipped.
        if (picture->empty()) continue;
        EXPECT_TRUE(engine::Files::Exists(engine::Paths::ContentFile(picture->path))) << picture->path;
        // The inline set is searched by the sprite's own name, or by its path when it has none.
        const std::string name = picture->name.empty() ? picture->path : picture->name;
        EXPECT_NE(sprites_->Find(name), nullptr) << set->name() << ": " << entry.name << " shows " << name
                                                 << ", which a text could not draw";
      }
    }
  }
}

}  // namespace
