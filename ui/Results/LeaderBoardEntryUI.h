#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/LeaderboardSystem/LeaderboardEntryData.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One row of the leaderboard panel: "rank. name" (bold for the player) and the time.
class LeaderBoardEntryUI : public engine::Component {
 public:
  engine::Ref<engine::Text> usernameText;
  engine::Ref<engine::Text> scoreText;
  engine::Ref<engine::Image> highlight;

  void Fields(engine::FieldIO& io) override;

  void SetEntryData(const Velmora::LeaderboardEntryData& data);
};
