/*
 * Builds one endless tween sequence that drives the whole bucket: the tip, the shot, the wait, the
 * return and the pause. ActivateBigBucket assembles it once, either from Start or through the
 * registered operation, and from then on its callbacks call tipOver, the inherited FireProjectile
 * and pourEnd. The platform and the lid are both optional, and intervals take the place of absent
 * turns so that the timing stays the same.
 */
#include "level/Props/BigBucket.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "level/Props/Platforms/KinematicSyncedTransform.h"

ENGINE_REGISTER_COMPONENT_DERIVED(BigBucket, ProjectileVomit);

// Replaces the inherited starting values; these are in place before Fields runs.
BigBucket::BigBucket() {
  numberToFire = -1;
  poolSize = 2;
  projectileSpeed = 6.0f;
  projectileLifetime = 8.0f;
}

void BigBucket::Fields(engine::FieldIO& io) {
  ProjectileVomit::Fields(io);
  io.Field("delayBeforeActivate", delayBeforeActivate);
  io.Field("activateOnStart", activateOnStart);
  io.Field("timeToRotate", timeToRotate);
  io.Field("waitTimeWhileDipped", waitTimeWhileDipped);
  io.Field("timeBetweenDrips", timeBetweenDrips);
  io.Field("bucketPlatform", bucketPlatform);
  io.Field("lid", lid);
  io.Field("tipOverSound", tipOverSound);
}

void BigBucket::RegisterOperations(engine::OperationTable<BigBucket>& ops) {
  ops.Add("ActivateBigBucket", &BigBucket::ActivateBigBucket);
}

void BigBucket::Start() {
  pourParticles = GetComponentInChildren<engine::ParticleSystem>();
  // Set here, after the fields are loaded, so the bucket's own constant wins over an earlier
  // fireTime.
  fireTime = bucketFireTime;
  if (activateOnStart) ActivateBigBucket();
}

// A constant, so the bucket's tilt has no effect on the direction given.
engine::Vector2 BigBucket::getDirection() { return {0.0f, -1.0f}; }

void BigBucket::tipOver() {
  if (!tipOverSound.empty()) engine::Audio::PlayOneShotAttached(tipOverSound, gameObject());
  if (engine::ParticleSystem* particles = pourParticles.get()) particles->Play();
}

void BigBucket::pourEnd() {
  if (engine::ParticleSystem* particles = pourParticles.get()) particles->Stop();
}

void BigBucket::ActivateBigBucket() {
  if (wasActivated) return;
  wasActivated = true;
  // Negative times count as zero. With the defaults, the tip ends and the shot is fired at 1.5
  // seconds, the return starts at 2.5 and ends at 4, and the next round starts at 6.
  const float rotate = std::max(timeToRotate, 0.0f);
  const float dipped = std::max(waitTimeWhileDipped, 0.0f);
  const float between = std::max(timeBetweenDrips, 0.0f);
  // An endless cycle of no length would go round without end inside one update.
  if (rotate * 2.0f + dipped + between <= 0.0f) {
    engine::Log::Error("Bucket's cycle takes no time (timeToRotate, waitTimeWhileDipped and timeBetweenDrips are "
                       "all zero); it does not start",
                       this);
    // wasActivated is already set, so later calls return at once and the error appears a single
    // time.
    return;
  }
  engine::Ref<BigBucket> self(this);
  dripSeq = engine::Tweens::NewSequence();
  dripSeq.AppendCallback([self] {
    if (BigBucket* bucket = self.get()) bucket->tipOver();
  });
  KinematicSyncedTransform* platform = bucketPlatform.get();
  engine::GameObject* lidObject = lid.get();
  if (platform) {
    dripSeq.Append(engine::Tweens::LocalRotate(platform->transform(), tippedAngle, rotate).SetEase(engine::Ease::InOutBack));
  } else {
    // Without a platform, this wait keeps the shot at the moment the tip would have ended.
    dripSeq.AppendInterval(rotate);
  }
  if (lidObject) {
    dripSeq.Join(engine::Tweens::LocalRotate(lidObject->transform(), lidOpenAngle, rotate).SetEase(engine::Ease::OutBack));
  }
  dripSeq.AppendCallback([self] {
    if (BigBucket* bucket = self.get()) bucket->FireProjectile(true);
  });
  dripSeq.AppendInterval(dipped);
  if (lidObject) {
    dripSeq.Append(engine::Tweens::LocalRotate(lidObject->transform(), 0.0f, rotate).SetEase(engine::Ease::InOutSine));
  }
  if (platform) {
    const engine::TweenHandle back =
        engine::Tweens::LocalRotate(platform->transform(), 0.0f, rotate).SetEase(engine::Ease::InOutSine);
    // Joined to the lid's closing, the platform turns back at the same time; appended after it,
    // the return would take twice as long.
    if (lidObject) {
      dripSeq.Join(back);
    } else {
      dripSeq.Append(back);
    }
  } else if (!lidObject) {
    dripSeq.AppendInterval(rotate);
  }
  dripSeq.AppendCallback([self] {
    if (BigBucket* bucket = self.get()) bucket->pourEnd();
  });
  dripSeq.AppendInterval(between);
  // The start delay comes once; the loops follow one another.
  dripSeq.SetLoops(-1).SetDelay(delayBeforeActivate).SetUpdate(engine::UpdateMode::Manual).SetOwner(gameObject());
}

void BigBucket::OnDestroy() {
  // Killed before the base class cleans up, so the cycle can't call FireProjectile on a bucket
  // that is being taken down.
  dripSeq.Kill();
  ProjectileVomit::OnDestroy();
}
