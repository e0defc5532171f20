/*
 * Finds one skin through the game manager and puts it on a skeleton figure, keeping no state
 * between calls. wornSkin supplies the skin or null, and Dress turns null into the Normal id, so
 * the caller gets an id even without a manager or a figure.
 */
#include "ui/HeroFigure.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "flow/Managers/GameManager.h"
#include "flow/Skin.h"
#include "foundation/Model/GameSaveData.h"
#include "foundation/Model/SaveIdNames.h"
#include "hero/Hero.h"

namespace {

std::shared_ptr<Skin> wornSkin(const GameManager& manager) {
  if (const Hero* hero = manager.hero.get(); hero && hero->CurrentSkin()) return hero->CurrentSkin();
  const DefinedSkins* table = manager.definedSkins.get();
  if (!table) return nullptr;
  // With a save loaded, GetSkin's answer is final: if it is null, DefaultSkin is not tried and
  // Dress reports Normal.
  if (manager.SaveManager.CurrentSave) {
    return table->GetSkin(static_cast<DefinedSkins::ID>(manager.SaveManager.CurrentSave->HUB_DATA.CURRENT_SKIN));
  }
  return table->DefaultSkin;
}

}  // namespace

DefinedSkins::ID HeroFigure::Dress(engine::SkeletonAnimation* figure) {
  const GameManager* manager = GameManager::instance.get();
  const std::shared_ptr<Skin> skin = manager ? wornSkin(*manager) : nullptr;
  const DefinedSkins::ID id = skin ? skin->ID : DefinedSkins::ID::Normal;
  if (!figure) return id;
  // The slots are reset only when SetSkin accepts the name, so a refused skin leaves the pose
  // alone.
  if (figure->SetSkin(SaveIdNames::NameOf(SaveIdNames::Skins(), static_cast<int>(id)))) {
    if (engine::Skeleton* skeleton = figure->skeleton()) skeleton->SetSlotsToSetupPose();
  }
  if (skin && skin->ambientParticles.valid()) engine::World::Instantiate(skin->ambientParticles, &figure->gameObject());
  return id;
}
