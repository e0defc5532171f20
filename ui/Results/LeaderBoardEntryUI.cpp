/*
 * Fills one leaderboard row with rank, name, time and the marking of the player's own entry.
 */
#include "ui/Results/LeaderBoardEntryUI.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/text/RichText.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "foundation/Util/BasicUtils.h"

ENGINE_REGISTER_COMPONENT(LeaderBoardEntryUI);

void LeaderBoardEntryUI::Fields(engine::FieldIO& io) {
  io.Field("usernameText", usernameText);
  io.Field("scoreText", scoreText);
  io.Field("highlight", highlight);
}

void LeaderBoardEntryUI::SetEntryData(const Velmora::LeaderboardEntryData& data) {
  if (engine::Text* name = usernameText.get()) {
    // Names come from other players: shown as written, never read as markup.
    name->SetText(std::to_string(data.GlobalRank) + ". " + engine::RichText::Escape(data.Username.value_or("")));
    // Rows are reused for other entries, so bold and the highlight are written both ways and not
    // just switched on.
    name->EditSettings().bold = data.IsCurrentUser;
  }
  if (engine::Image* image = highlight.get()) image->color.a = data.IsCurrentUser ? 1.0f : 0.0f;
  if (engine::Text* score = scoreText.get()) {
    // Caps at the largest int, since a greater score would turn negative in the cast: 3000000000
    // becomes 2147483647.
    const std::uint32_t capped = std::min<std::uint32_t>(data.Score, 0x7FFFFFFF);
    score->SetText(BasicUtils::GetTimeString(static_cast<int>(capped)));
  }
}
