/*
 * Exercises the text component inside a running engine, from template loading to mesh updates. The
 * fixture points content lookup at a temporary directory and then creates the engine, so a test
 * can write its own assets there. The tests show which calls cause a new layout and which leave
 * hand-edited vertices alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "engine/text/FontAsset.h"
#include "engine/text/SpriteSet.h"
#include "engine/text/Text.h"
#include "support/TestDirectory.h"
#include "tests/support/ScopedGlobals.h"

namespace texttest {
namespace {

class TextComponent : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!engine::FontAsset::Get("DejaVuSans")) GTEST_SKIP() << "the DejaVu fonts are not installed";
    dir_ = testsupport::MakeTestDirectory("velmora-text-component");
    content_.emplace(dir_.string());
    engine_ = std::make_unique<engine::Engine>();
  }
  void TearDown() override {
    // When the font check skipped the setup, no engine was made and there is nothing to undo.
    // Otherwise the engine goes first, while its content directory still exists.
    if (!engine_) return;
    engine_.reset();
    content_.reset();
    std::filesystem::remove_all(dir_);
  }
  std::unique_ptr<engine::Engine> engine_;
  std::optional<testsupport::ScopedContentDirectory> content_;
  std::filesystem::path dir_;
};

TEST_F(TextComponent, TakesAuthoredFieldsFromATemplate) {
  // Written under the temporary directory and loaded by its bare name below. Alignment 2 must come
  // out as Right, and with markup off the tags count as characters: 3 + 2 + 4 = 9.
  ASSERT_TRUE(engine::Files::WriteAtomic((dir_ / "label.json").string(), R"({"root": {"name": "Label", "components": [
      {"type": "Text", "text": "<b>Hi</b>", "fontSize": 24, "horizontalAlignment": 2, "richText": false,
       "color": [1, 0, 0, 1]}]}})"));
  engine::GameObject* label = engine::World::Instantiate(engine::Template::Load("label.json"));
  ASSERT_NE(label, nullptr);
  auto* text = label->GetComponent<engine::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "<b>Hi</b>");
  EXPECT_FLOAT_EQ(text->settings().fontSize, 24.0f);
  EXPECT_EQ(text->settings().horizontalAlignment, engine::TextSettings::HorizontalAlignment::Right);
  EXPECT_EQ(text->characterCount(), 9) << "markup switched off: every character shows";
  EXPECT_FLOAT_EQ(text->characters()[0].color.g, 0.0f);
}

TEST_F(TextComponent, VertexEditsLastUntilTheTextChanges) {
  engine::GameObject* object = engine::World::CreateGameObject("Warped");
  auto* text = object->AddComponent<engine::Text>();
  text->SetRectSize({400, 100});
  text->SetText("wave");
  text->ForceMeshUpdate();
  ASSERT_EQ(text->characterCount(), 4);
  const float y = text->characters()[1].vertices[0].y;
  for (auto& v : text->characters()[1].vertices) v.y += 10.0f;
  text->ForceMeshUpdate();
  EXPECT_FLOAT_EQ(text->characters()[1].vertices[0].y, y + 10.0f) << "nothing changed, so no new layout";
  text->SetText("wave");
  EXPECT_FLOAT_EQ(text->characters()[1].vertices[0].y, y + 10.0f) << "the same text is no change";
  // The value assigned is the same; asking for editable settings is enough to bring a new layout,
  // which discards the 10 added above without a ForceMeshUpdate call.
  text->EditSettings().fontSize = text->settings().fontSize;
  EXPECT_FLOAT_EQ(text->characters()[1].vertices[0].y, y) << "a settings edit lays out again";
  EXPECT_NE(text->atlas(), nullptr);

  auto sprites = std::make_shared<engine::SpriteSet>();
  engine::SpriteGlyph glyph;
  glyph.name = "A";
  sprites->sprites.push_back(glyph);
  text->SetText("<sprite name=\"A\">");
  EXPECT_EQ(text->characterCount(), 17) << "no sprite set yet: the tag shows as text";
  // Setting the sprites lays out the unchanged text again, so the 17 characters of the tag become
  // one sprite.
  text->SetSpriteSet(sprites);
  EXPECT_EQ(text->characterCount(), 1);
}

}  // namespace
}  // namespace texttest
