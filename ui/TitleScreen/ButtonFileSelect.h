#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/locale/LocalizedString.h"
#include "engine/tween/TweenHandle.h"
#include "foundation/Model/GameSaveData.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class LocalizedText;
class Text;
}  // namespace engine

// One save slot on the title screen: its name, and for a slot with a game the last save time,
// the rescued bots, the completion star and one icon per finished world.
class ButtonFileSelect : public engine::Component {
 public:
  static constexpr int k_Worlds = 5;
  static constexpr float k_DetailsFadeSeconds = 0.33f;

  engine::Ref<engine::Text> filenameText;
  engine::Ref<engine::Text> lastSaveText;
  engine::Ref<engine::Text> botNumText;
  engine::Ref<engine::Image> gameCompletedStar;
  std::vector<engine::Ref<engine::Image>> levelCompleteIcons;  // index = world - 1
  engine::Ref<engine::CanvasGroup> fileDetailsCanvasGroup;
  engine::LocalizedString newGameLoc;  // argument: the slot number
  engine::LocalizedString fileLoc;     // argument: the slot number
  engine::Ref<engine::GameObject> loadingGroup;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnDestroy() override;

  // Fills the button from the slot's save; none: an empty slot.
  void PopulateData(const std::optional<GameSaveData>& saveData, int fileIndex);
  void SetFileName(bool isNewGame, int fileIndex);
  void SetAsNewFile();
  void SetGameCompleted(bool completed);
  void SetSaveTimeText(const std::string& text);
  void SetBotCount(int count);
  void SetWorldCompleted(int worldIndex);

  engine::Button* button() const { return button_.get(); }
  engine::CanvasGroup* canvasGroup() const { return canvasGroup_.get(); }

 private:
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::LocalizedText> filenameLocalization;
  engine::Ref<engine::CanvasGroup> canvasGroup_;
  engine::TweenHandle detailsFade_;
};
