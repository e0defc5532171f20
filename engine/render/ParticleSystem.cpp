/*
 * Keeps a list of particles that Simulate moves, ages and refills, and that Submit and worldBounds
 * read through toWorld. Play starts a run and Stop ends its emission, but the run itself lasts
 * until Simulate finds no particle left, and then the stop action is carried out. Emission by
 * rate, by burst and by a direct Emit call all passes through emitOne, which applies the cap and
 * draws the random start values. Particles from Emit are moved and drawn even when no run is on.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem);

namespace {
constexpr float k_Gravity = -9.81f;
constexpr float k_Pi = 3.14159265f;
constexpr int k_DotSides = 8;
}  // namespace

void ParticleSystem::Burst::Fields(FieldIO& io) {
  io.Field("time", time);
  io.Field("count", count);
}

void ParticleSystem::Fields(FieldIO& io) {
  Renderer::Fields(io);
  io.Field("duration", duration);
  io.Field("looping", looping);
  io.Field("playOnAwake", playOnAwake);
  io.Field("startLifetime", startLifetime);
  io.Field("startSpeed", startSpeed);
  io.Field("startSize", startSize);
  io.Field("startRotation", startRotation);
  io.Field("startColor", startColor);
  io.Field("gravityModifier", gravityModifier);
  io.Field("maxParticles", maxParticles);
  io.Field("simulationSpace", simulationSpace);
  io.Field("useUnscaledTime", useUnscaledTime);
  io.Field("stopAction", stopAction);
  io.Field("rateOverTime", rateOverTime);
  io.Field("bursts", bursts);
  io.Field("emitShape", emitShape);
  io.Field("shapeRadius", shapeRadius);
  io.Field("shapeSize", shapeSize);
  io.Field("spreadAngle", spreadAngle);
  io.Field("sizeOverLifetime", sizeOverLifetime);
  io.Field("colorOverLifetime", colorOverLifetime);
  io.Field("sprite", sprite);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  // A call during emission changes nothing, so the clock does not jump back. After Stop, with
  // particles still in the air, a new cycle starts and those particles live on.
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0.0f;
  emitDebt_ = 0.0f;
  burstsFired_.assign(bursts.size(), false);
}

// playing_ stays true here, even when the list is cleared; the next Simulate with a positive step
// closes the run.
void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

// The generator starts from a fixed seed, so the order of the draws matters: adding or removing
// one in emitOne changes the particles that follow.
float ParticleSystem::random01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_); }

Vector3 ParticleSystem::toWorld(Vector3 p) const {
  // Local positions go through the transform at the time of drawing, so living particles travel
  // with the object; world positions stay where they are.
  return simulationSpace == SimulationSpace::World ? p : transform().TransformPoint(p);
}

void ParticleSystem::Emit(int count) { Emit(EmitParams{}, count); }

void ParticleSystem::Emit(const EmitParams& params, int count) {
  for (int i = 0; i < count; ++i) emitOne(&params);
}

void ParticleSystem::emitOne(const EmitParams* params) {
  // At the cap the new particle is dropped and the old ones stay. A cap of zero or less counts as
  // 1.
  if (static_cast<int>(particles_.size()) >= std::max(1, maxParticles)) return;
  Particle p;
  // Local direction and offset from the shape.
  Vector2 offset{};
  Vector2 direction{0.0f, 1.0f};
  switch (emitShape) {
    case EmitShape::Circle: {
      const float a = random01() * 2.0f * k_Pi;
      direction = {std::cos(a), std::sin(a)};
      // The square root spreads points evenly over the disc, where a plain draw would crowd the
      // centre: a draw of 0.25 gives half the radius, which encloses a quarter of the area. Offset
      // and direction share one angle, so particles fly straight out.
      offset = direction * (shapeRadius * std::sqrt(random01()));
      break;
    }
    case EmitShape::Box:
      offset = {(random01() - 0.5f) * shapeSize.x, (random01() - 0.5f) * shapeSize.y};
      [[fallthrough]];
    case EmitShape::Point: {
      // The angle reaches spreadAngle to either side of up: with 25 degrees, a draw of 0.75 gives
      // 12.5 degrees, leaning left.
      const float spread = (random01() * 2.0f - 1.0f) * spreadAngle * k_Pi / 180.0f;
      direction = {-std::sin(spread), std::cos(spread)};
      break;
    }
  }
  // A position given by the caller is used exactly, unless the caller also asks for the shape's
  // offset.
  const bool useShape = !params || !params->position || params->applyShapeToPosition;
  Vector3 local = useShape ? Vector3(offset) : Vector3{};
  const float speed = startSpeed.Lerp(random01());
  Vector3 velocity = Vector3(direction * speed);
  if (simulationSpace == SimulationSpace::World) {
    const Vector2 worldDirection = transform().TransformDirection(direction);
    // Normalizing keeps the speed at the drawn value, whatever length the transformed direction
    // has.
    velocity = Vector3(worldDirection.normalized() * speed);
    // Subtracting the transform's position takes its translation back out, so that the offset can
    // be added to a caller's position as well.
    const Vector3 shapeOffset = useShape ? transform().TransformPoint(local) - transform().position() : Vector3{};
    p.position = (params && params->position ? *params->position : transform().position()) + shapeOffset;
  } else {
    p.position = params && params->position ? *params->position + local : local;
  }
  p.velocity = params && params->velocity ? *params->velocity : velocity;
  p.lifetime = params && params->startLifetime ? *params->startLifetime : startLifetime.Lerp(random01());
  p.size = params && params->startSize ? *params->startSize : startSize.Lerp(random01());
  p.color = params && params->startColor ? *params->startColor : startColor;
  p.rotation = params && params->rotation ? *params->rotation : startRotation.Lerp(random01());
  // The negated test also rejects NaN, with which age >= lifetime would never hold and the
  // particle would never be removed.
  if (!(p.lifetime > 0.0f)) return;  // a zero lifetime is born dead
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float scaledDt, float unscaledDt) {
  const float dt = useUnscaledTime ? unscaledDt : scaledDt;
  // A step of zero, as in a pause on scaled time, freezes everything, including the end of a
  // stopped run.
  if (dt <= 0.0f) return;
  // Move and age what lives.
  const float gravity = k_Gravity * gravityModifier;
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position: from rest, with modifier 1 and a step of 0.1, it becomes
    // -0.981 and the particle falls 0.0981. In local space this pull is along the object's own y
    // axis.
    p.velocity.y += gravity * dt;
    p.position += p.velocity * dt;
  }
  // The dead go before emission, which makes room under the cap; particles born below start this
  // step at age zero.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  if (emitting_) {
    const float length = duration > 0.0f ? duration : 0.0f;
    float remaining = dt;
    // Walk the cycle so that bursts and the end of a cycle are met in order.
    while (remaining > 0.0f && emitting_) {
      // A step never crosses the end of a cycle: at 4.9 of 5 seconds, a dt of 0.3 is walked as 0.1
      // and then, when looping, 0.2 of the next cycle. Without a duration the whole dt is one
      // step, after which emission ends.
      const float step = length > 0.0f ? std::min(remaining, length - time_) : remaining;
      const float start = time_;
      time_ += step;
      remaining -= step;
      emitDebt_ += std::max(0.0f, rateOverTime) * step;
      // The fraction of a particle is carried over: at 10 per second and steps of 0.016, the debt
      // reaches 1.12 on the seventh step, one particle is born and 0.12 remains.
      const int whole = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(whole);
      for (int i = 0; i < whole; ++i) emitOne(nullptr);
      // The list of bursts may have changed since Play; added entries count as not yet fired.
      burstsFired_.resize(bursts.size(), false);
      for (std::size_t b = 0; b < bursts.size(); ++b) {
        // Both ends are inclusive so that bursts at time 0 and at the very end of the cycle fire.
        // The flag keeps one that lies on the border of two steps from firing twice.
        if (!burstsFired_[b] && bursts[b].time >= start && bursts[b].time <= time_) {
          burstsFired_[b] = true;
          for (int i = 0; i < bursts[b].count; ++i) emitOne(nullptr);
        }
      }
      if (length <= 0.0f || time_ >= length) {
        if (looping && length > 0.0f) {
          time_ = 0.0f;
          burstsFired_.assign(bursts.size(), false);
        } else {
          emitting_ = false;
        }
      }
    }
  }
  if (!emitting_ && particles_.empty()) {
    // Cleared with the stop action, so that the action happens once for each run.
    playing_ = false;
    if (stopAction == StopAction::Disable) gameObject().SetActive(false);
    if (stopAction == StopAction::Destroy) World::Destroy(&gameObject());
  }
}

Rect ParticleSystem::worldBounds() const {
  if (particles_.empty()) return {};
  float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
  bool first = true;
  for (const Particle& p : particles_) {
    const Vector3 w = toWorld(p.position);
    // A full size as radius holds the square at any rotation, as its corners lie 0.71 of the size
    // from the centre when the lifetime multiplier is 1.
    const float r = p.size;
    if (first) {
      minX = w.x - r; maxX = w.x + r; minY = w.y - r; maxY = w.y + r;
      first = false;
    }
    minX = std::min(minX, w.x - r); maxX = std::max(maxX, w.x + r);
    minY = std::min(minY, w.y - r); maxY = std::max(maxY, w.y + r);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

void ParticleSystem::Submit(RenderContext& context) {
  if (particles_.empty()) return;
  DrawCommand& c = context.Begin(*this, DrawCommand::Kind::Particles);
  c.texture = sprite.path;
  c.spriteName = sprite.name;
  c.color = RenderContext::FinalColor(startColor, material());
  for (const Particle& p : particles_) {
    const float life = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    const float size = p.size * sizeOverLifetime.Lerp(life);
    const Color over = colorOverLifetime.Evaluate(life);
    // The material's effects are applied to each particle's own colour, after its start colour and
    // its colour over life are multiplied.
    const Color tint = RenderContext::FinalColor(
        {p.color.r * over.r, p.color.g * over.g, p.color.b * over.b, p.color.a * over.a}, material());
    const Vector3 centre = toWorld(p.position);
    const float half = size * 0.5f;
    const float a = p.rotation * k_Pi / 180.0f;
    // The axes are built in world units around a centre already in world space, so the object's
    // rotation and scale move the centre but do not turn or resize the picture.
    const Vector2 ax{std::cos(a) * half, std::sin(a) * half};
    const Vector2 ay{-ax.y, ax.x};
    auto at = [&](Vector2 local, Vector2 uv) {
      return RenderVertex{context.ToScreen(centre + Vector3(ax * local.x + ay * local.y)), tint, uv};
    };
    if (!sprite.empty()) {
      const RenderVertex bl = at({-1, -1}, {0, 1}), br = at({1, -1}, {1, 1}), tr = at({1, 1}, {1, 0}), tl = at({-1, 1}, {0, 0});
      c.vertices.insert(c.vertices.end(), {bl, br, tr, bl, tr, tl});
    } else {
      // The dot is a fan of eight triangles around the middle, with one constant texture
      // coordinate.
      const RenderVertex middle = at({0, 0}, {0.5f, 0.5f});
      for (int i = 0; i < k_DotSides; ++i) {
        const float a0 = 2.0f * k_Pi * static_cast<float>(i) / k_DotSides;
        const float a1 = 2.0f * k_Pi * static_cast<float>(i + 1) / k_DotSides;
        c.vertices.push_back(middle);
        c.vertices.push_back(at({std::cos(a0), std::sin(a0)}, {0.5f, 0.5f}));
        c.vertices.push_back(at({std::cos(a1), std::sin(a1)}, {0.5f, 0.5f}));
      }
    }
  }
}

}  // namespace engine
