/*
 * Loads one scene written as JSON and checks that the values reach the fields of the camera and
 * renderer components. WriteScenes has to come before LoadNow, and the objects are then looked up
 * by the names given in the text.
 */
#include <gtest/gtest.h>

#include "engine/core/CoreTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using RenderAuthoring = coretest::EngineTest;

TEST_F(RenderAuthoring, ScenesAuthorRenderersThroughTheirFields) {
  // The text mixes the forms a field may take: enums as numbers, a range as a pair or a single
  // number, points with two or three coordinates, and one value of the wrong type in the last
  // object.
  WriteScenes({R"({"objects": [
    {"name": "Cam", "components": [{"type": "Camera", "orthographicSize": 8}]},
    {"name": "Sign", "components": [{"type": "SpriteRenderer", "sprite": "sprites/Lasers_Trip_tile.png",
       "drawMode": 2, "size": [3, 1], "color": [1, 0.5, 0.5, 0.25], "sortingLayer": "Near Foreground", "sortingOrder": 4}]},
    {"name": "Blob", "components": [{"type": "ShapeRenderer", "shape": 3, "points": [[0, 0], [1, 0], [0, 1]],
       "color": [0, 1, 0, 1]}]},
    {"name": "Dust", "components": [{"type": "ParticleSystem", "startSpeed": [1, 2], "startLifetime": 3,
       "bursts": [{"time": 0.5, "count": 7}], "simulationSpace": 1,
       "colorOverLifetime": {"keys": [{"time": 1, "color": [1, 1, 1, 0]}, {"time": 0, "color": [1, 1, 1, 1]}]}}]},
    {"name": "Wire", "components": [{"type": "LineRenderer", "positions": [[0, 0], [2, 1, 0]], "useWorldSpace": false,
       "startWidth": "wide"}]}
  ]})"});
  // The capture has to exist before the load, because the error about the bad width is logged
  // while the scene is read.
  engine::LogCapture log;
  LoadNow(0);
  auto* cam = engine::GameObject::Find("Cam")->GetComponent<engine::Camera>();
  EXPECT_FLOAT_EQ(cam->orthographicSize, 8.0f);
  auto* sign = engine::GameObject::Find("Sign")->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(sign->sprite.name, "Lasers_Trip_tile");
  EXPECT_EQ(sign->drawMode, engine::SpriteRenderer::DrawMode::Tiled);
  EXPECT_EQ(sign->size(), engine::Vector2(3, 1));
  EXPECT_EQ(sign->sortingLayerName(), "Near Foreground");
  EXPECT_EQ(sign->sortingOrder(), 4);
  EXPECT_FLOAT_EQ(sign->color.a, 0.25f);
  auto* blob = engine::GameObject::Find("Blob")->GetComponent<engine::ShapeRenderer>();
  EXPECT_EQ(blob->shape, engine::ShapeRenderer::Shape::Polygon);
  EXPECT_EQ(blob->points.size(), 3u);
  auto* dust = engine::GameObject::Find("Dust")->GetComponent<engine::ParticleSystem>();
  // The pair [1, 2] becomes min 1 and max 2, while the single 3 for the lifetime fills the range's
  // min as well.
  EXPECT_FLOAT_EQ(dust->startSpeed.max, 2.0f);
  EXPECT_FLOAT_EQ(dust->startLifetime.min, 3.0f);
  ASSERT_EQ(dust->bursts.size(), 1u);
  EXPECT_EQ(dust->bursts[0].count, 7);
  EXPECT_EQ(dust->simulationSpace, engine::ParticleSystem::SimulationSpace::World);
  // The scene lists the key at time 1, with alpha 0, before the key at time 0. Alpha 1 at the
  // start shows that the order in the text does not matter.
  EXPECT_FLOAT_EQ(dust->colorOverLifetime.Evaluate(0.0f).a, 1.0f) << "keys are sorted by time";
  auto* wire = engine::GameObject::Find("Wire")->GetComponent<engine::LineRenderer>();
  EXPECT_EQ(wire->positionCount(), 2);
  EXPECT_FALSE(wire->useWorldSpace);
  EXPECT_FLOAT_EQ(wire->startWidth, 0.1f) << "a wrong type keeps the default";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "startWidth"));
}

}  // namespace
