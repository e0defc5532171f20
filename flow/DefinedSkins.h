#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/locale/LocalizedString.h"

class Skin;

// The skin table on the game manager's object: every skin asset, the default one, the unlock
// rules evaluated at every save, and the skins unlocked since their last reveal.
class DefinedSkins : public engine::Component {
 public:
  enum class ID : int {
    Normal = 0,
    BotOfGold = 1,
    Nos4Bot2 = 2,
    Pixel = 3,
    ToxicAssembler = 4,
    GrapOTron = 5,
    Protovesk = 6,
    TwinItMekra = 7,
    TarvoVolt = 8,
  };
  static constexpr int k_Count = 9;

  // The skin the level's collectable bots wear while the hero wears a given skin.
  enum class BatteryBotSkins : int {
    Normal = 0,
    Pizza = 1,
  };

  using UnlockDel = std::function<bool()>;

  std::shared_ptr<Skin> DefaultSkin;
  std::vector<std::shared_ptr<Skin>> SkinList;
  engine::LocalizedString unlockedSkinLocalization;  // the unlock notification's headline

  static std::map<ID, UnlockDel>& requirements();
  // Skins unlocked since the last reveal, in unlock order.
  static std::vector<ID> SkinsToAnimateUnlock;

  void Fields(engine::FieldIO& io) override;

  // Called by every save of the game, before the write.
  void EvaluateSkinUnlocks();
  // The first skin of the list with the id, or the default skin.
  std::shared_ptr<Skin> GetSkin(ID id) const;

 private:
  engine::Task<void> announceUnlock(std::shared_ptr<Skin> skin);
};
