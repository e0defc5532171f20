/*
 * Fires shots from a fixed pool, made in Awake and used in turn. FireProjectile picks the next
 * shot and places it at the muzzle at scale zero; Update then grows it there for fireTime seconds
 * and hands it to release, which sends it off. isFiring covers that growing time and blocks
 * further requests. numberFired goes up at release and serves both the shot limit and the choice
 * of the pool slot.
 */
#include "level/Props/ProjectileVomit.h"

#include <algorithm>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/Util/EasingFunction.h"
#include "level/Props/Projectile.h"

ENGINE_REGISTER_COMPONENT(ProjectileVomit);

void ProjectileVomit::Fields(engine::FieldIO& io) {
  io.Field("projectileTemplate", projectileTemplate);
  io.Field("projectileSpeed", projectileSpeed);
  io.Field("projectileLifetime", projectileLifetime);
  io.Field("firePosition", firePosition);
  io.Field("numberToFire", numberToFire);
  io.Field("fireParticles", fireParticles);
  io.Field("fireSound", fireSound);
  io.Field("poolSize", poolSize);
}

void ProjectileVomit::RegisterOperations(engine::OperationTable<ProjectileVomit>& ops) {
  ops.Add("FireProjectile", &ProjectileVomit::FireProjectile);
  ops.Add("SetProjectileSpeed", &ProjectileVomit::SetProjectileSpeed);
}

// Falls back to the launcher itself, so callers get a valid object even when the muzzle object is
// gone.
engine::GameObject& ProjectileVomit::muzzle() const {
  engine::GameObject* muzzleObject = firePosition.get();
  return muzzleObject ? *muzzleObject : gameObject();
}

void ProjectileVomit::Awake() {
  if (!firePosition) firePosition = &gameObject();
  // Collected once, so that FireProjectile can keep a shot from colliding with its own launcher.
  // Colliders added later are not covered.
  std::vector<engine::Collider2D*> colliders;
  gameObject().GetComponentsInChildren<engine::Collider2D>(colliders, true);
  allColliders.assign(colliders.begin(), colliders.end());
  if (!projectileTemplate.valid()) {
    engine::Log::Error("Launcher has no projectile template; it fires nothing", this);
    return;
  }
  // A pool of none would have nothing to fire and nothing to take the shot count modulo.
  if (poolSize < 1) {
    engine::Log::Warning("Launcher pool size " + std::to_string(poolSize) + " is less than one; it keeps one shot",
                         this);
    poolSize = 1;
  }
  const engine::Vector3 at = muzzle().transform().position();
  const float rotation = transform().rotation();
  pool.reserve(static_cast<std::size_t>(poolSize));
  for (int i = 0; i < poolSize; ++i) {
    engine::GameObject* made = engine::World::Instantiate(projectileTemplate, at, rotation);
    Projectile* shot = made ? made->GetComponent<Projectile>() : nullptr;
    if (!shot) {
      engine::Log::Error("Launcher's projectile template \"" + projectileTemplate.path() + "\" holds no Projectile",
                         this);
      // One failed shot gives up the whole pool: this one and those already made are destroyed.
      // FireProjectile then returns early on the empty pool.
      if (made) engine::World::Destroy(made);
      for (const engine::Ref<Projectile>& kept : pool) engine::World::Destroy(&kept->gameObject());
      pool.clear();
      return;
    }
    // Without this mark the first Deactivate would destroy the shot instead of keeping it for
    // reuse.
    shot->isPooled = true;
    pool.emplace_back(shot);
  }
}

void ProjectileVomit::OnDestroy() {
  // The shots live free in the scene; they go with their launcher.
  for (const engine::Ref<Projectile>& shot : pool) {
    if (Projectile* alive = shot.get()) engine::World::Destroy(&alive->gameObject());
  }
}

void ProjectileVomit::SetProjectileSpeed(float speed) { projectileSpeed = speed; }

void ProjectileVomit::FireProjectile(bool shouldFire) {
  // A request made while a shot is growing is dropped, not queued.
  if (!shouldFire || isFiring) return;
  // numberFired counts the shots already released, so a limit of 3 lets the counts 0 to 3 through,
  // which makes four shots.
  if (numberToFire != -1 && numberFired > numberToFire) return;
  if (pool.empty()) return;
  // With a pool of 2, shots 0, 1, 2 and 3 use slots 0, 1, 0 and 1, so the slot taken is the one
  // used longest ago.
  currentPoolIndex = numberFired % static_cast<int>(pool.size());
  Projectile* shot = pool[static_cast<std::size_t>(currentPoolIndex)].get();
  if (!shot) {
    engine::Log::Warning("Launcher's pooled shot is gone; it cannot fire", this);
    return;
  }
  firingTimer = 0.0f;
  isFiring = true;
  currentProjectile = shot;
  // Shrunk before it is activated, so it does not appear at full size before the first Update.
  shot->transform().SetLocalScale(engine::Vector3::zero());
  // The oldest shot is taken back even mid-flight.
  if (shot->isFired || shot->gameObject().activeSelf()) shot->Deactivate();
  shot->Activate(muzzle().transform().position());
  if (engine::Collider2D* shotCollider = shot->collide.get()) {
    // Otherwise the shot could touch the launcher's colliders as it leaves the muzzle and burst at
    // once. Pairs already ignored from an earlier use are left alone.
    for (const engine::Ref<engine::Collider2D>& own : allColliders) {
      engine::Collider2D* c = own.get();
      if (c && !engine::Physics2D::GetIgnoreCollision(*c, *shotCollider)) {
        engine::Physics2D::IgnoreCollision(*c, *shotCollider);
      }
    }
  }
  if (!fireSound.empty()) engine::Audio::PlayOneShotAttached(fireSound, gameObject());
}

void ProjectileVomit::Update() {
  if (!isFiring) return;
  Projectile* shot = currentProjectile.get();
  if (!shot) {
    isFiring = false;  // taken away while it grew
    return;
  }
  firingTimer += engine::Time::deltaTime();
  // Once the time is up the shot is released without another growth step; Fire sets its final
  // scale and position.
  if (firingTimer >= fireTime) {
    release(*shot);
    return;
  }
  engine::Transform& at = muzzle().transform();
  // Repeated each frame so the growing shot stays on a muzzle that moves. Its rotation comes from
  // the launcher, not from the muzzle.
  shot->transform().SetPosition(at.position());
  shot->transform().SetRotation(transform().rotation());
  const float grown = fireTime > 0.0f ? std::clamp(firingTimer / fireTime, 0.0f, 1.0f) : 1.0f;
  // Growth starts slowly: halfway through the time the scale is about 0.29, not 0.5.
  const float scale = EasingFunction::EaseInSine(0.0f, 1.0f, grown);
  shot->transform().SetLocalScale({scale, scale, scale});
}

// Read at release, so the shot leaves along the muzzle's direction at that moment. Derived
// launchers can override it to aim differently.
engine::Vector2 ProjectileVomit::getDirection() { return muzzle().transform().up(); }

// Clearing isFiring allows the next request, and the raised count moves that request on to the
// next pool slot.
void ProjectileVomit::release(Projectile& shot) {
  shot.Fire(muzzle().transform().position(), getDirection(), projectileSpeed, projectileLifetime);
  currentProjectile = nullptr;
  if (engine::ParticleSystem* particles = fireParticles.get()) particles->Play();
  isFiring = false;
  ++numberFired;
}
