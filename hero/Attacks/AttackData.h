#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"

class InputData;

// An attack asset: what an attack plays, moves, spawns and does to what it hits.
class AttackData : public engine::DataAsset {
 public:
  enum class AttackType : int {
    NORMAL = 0,
    EXPLOSIVE = 1,
    ELECTRIC = 2,  // no hurt animation, no knock-back
    WATER = 3,
    INERT = 4,     // breakables ignore it
    NUM_TYPES = 5,
  };

  std::string animationName;
  engine::Template projectile;
  int damage = 0;
  engine::Vector2 knockback{};
  float stunTime = 0.0f;
  bool interruptable = false;
  bool overrideVelocity = false;
  std::string useSFX;
  engine::Vector2 movement{};
  int manaUse = 0;
  std::string strikeSFX;
  engine::Vector2 movementOnStrike{};
  engine::Template particlesOnStrike;
  std::string hitSFX;
  engine::Template particles;
  AttackType attackType = AttackType::NORMAL;
  bool isAirAttack = false;

  void Fields(engine::FieldIO& io) override;

  virtual bool Reason(const InputData& input);
  virtual int getDamage() { return damage; }
  virtual engine::Vector2 getKnockback() { return knockback; }
  virtual float getStunTime() { return stunTime; }
  virtual int getManaUse() { return manaUse; }

  // The asset document at a content path, read once and shared, so every field naming the path
  // holds the same attack. None (with an error naming the path) when it cannot be used.
  static std::shared_ptr<AttackData> Load(const std::string& path);
  // The content path the attack was loaded from; empty for one made in code.
  const std::string& sourcePath() const { return sourcePath_; }

 private:
  std::string sourcePath_;
};

namespace engine {

// Authored attack fields hold the asset's content path.
template <>
struct FieldCodec<std::shared_ptr<AttackData>> {
  static void Read(FieldIO& io, const nlohmann::json& j, std::shared_ptr<AttackData>& v, const std::string& where) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    if (!j.is_string()) {
      io.Error(where, std::string("expected an attack asset path, found ") + j.type_name());
      return;
    }
    v = AttackData::Load(j.get<std::string>());
    if (!v) io.Error(where, "attack asset '" + j.get<std::string>() + "' could not be loaded");
  }
  static void Write(FieldIO&, nlohmann::json& j, const std::shared_ptr<AttackData>& v) {
    if (v && !v->sourcePath().empty()) {
      j = v->sourcePath();
    } else {
      j = nullptr;
    }
  }
};

}  // namespace engine
