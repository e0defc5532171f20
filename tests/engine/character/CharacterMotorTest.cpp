// The character step's tables, on the in-memory fake world: no scene, no Box2D world.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/character/CharacterMotor.h"
#include "tests/engine/character/CharacterMotorCase.h"
#include "tests/engine/character/FakeCharacterWorld.h"

namespace character_test {
namespace {

// Pi / 180, for the tan, sin and cos calls on angles given in degrees.
constexpr float k_DegToRad = 0.017453292519943295f;

// Ground whose top is at y = 0, wide enough for every case (id 1).
void Floor(FakeCharacterWorld& w) { w.Box({0.0f, -0.5f}, {40.0f, 1.0f}); }
// A ramp rising to the right through the origin at the given angle (id 1).
void Ramp(FakeCharacterWorld& w, float degrees) {
  // Rise per unit of x, so the ramp's surface is y = t * x. At 45 degrees t is 1 and the corners
  // are (-6, -6), (3, -6) and (3, 3).
  const float t = std::tan(degrees * k_DegToRad);
  w.Polygon({{-6.0f, -6.0f * t}, {3.0f, -6.0f * t}, {3.0f, 3.0f * t}});
}
// A ledge whose top corner is at the origin and whose side face meets y = -2 at sideX (id 1).
void Ledge(FakeCharacterWorld& w, float sideX) {
  // The side face's angle below the horizontal is the edge angle to expect. With sideX at 0 the
  // face is vertical, 90 degrees; with 2 * tan(10 degrees), about 0.35, it is 80.
  w.Polygon({{-4.0f, -2.0f}, {sideX, -2.0f}, {0.0f, 0.0f}, {-4.0f, 0.0f}});
}

// ---- ground probe: grounded and stable, this step and the last, slopes, edges, forcing ----

class CharacterMotorGround : public ::testing::TestWithParam<MotorCase> {};

// Each case gets a fresh world, so obstacle ids start again at 1 and follow the order in which the
// world function adds its shapes. The world must be filled before RunCase, which moves platforms
// and steps the actor but adds nothing.
TEST_P(CharacterMotorGround, EndsInTheExpectedState) {
  FakeCharacterWorld world;
  GetParam().world(world);
  CheckExpect(GetParam().expect, RunCase(GetParam(), world));
}

// A Move covers velocity * 0.02 per step, and the expected places follow from that. The single
// landing step starts at 0.6 and asks for 0.1, which would end at 0.5, so it is cut at 0.51, with
// wasGrounded still false. Walking off the ledge goes from -0.1 to 0.3, where the capsule's left
// side at 0.05 is past the box's edge at 0. Standing 0.15 too high, the actor snaps down after
// ForceGrounded and stays where it is without it. Fields that a case leaves out of Expect are not
// checked.
INSTANTIATE_TEST_SUITE_P(
    Table, CharacterMotorGround,
    ::testing::Values(
        Case("lands on flat ground",
             Floor,
             {0.0f, 2.0f},
             {Move({0.0f, -5.0f}, 40)},
             Expect().Grounded(true).WasGrounded(true).Stable(true).WasStable(true).HitWall(false).OnEdge(false)
                 .SlopeAngle(0.0f).At({0.0f, StandingY(0.0f)}).Ground(1u)),
        Case("the landing step is grounded but was not",
             Floor,
             {0.0f, 0.6f},
             {Move({0.0f, -5.0f})},
             Expect().Grounded(true).WasGrounded(false).Stable(true).WasStable(false).At({0.0f, StandingY(0.0f)})
                 .Ground(1u).Normals({{0.0f, 1.0f}})),
        Case("walking off a ledge is not grounded but was",
             [](FakeCharacterWorld& w) { w.Box({-2.0f, -0.5f}, {4.0f, 1.0f}); },
             {-0.1f, StandingY(0.0f)},
             {Move({0.0f, -1.0f}), Move({20.0f, 0.0f})},
             Expect().Grounded(false).WasGrounded(true).Stable(false).WasStable(true).At({0.3f, StandingY(0.0f)})
                 .Ground(0u).Contacts(0)),
        Case("a grounded walk snaps down a small step",
             [](FakeCharacterWorld& w) {
               // The upper level ends at x = 0, and its id is 1.
               w.Box({-2.0f, -0.5f}, {4.0f, 1.0f});
               // The lower level starts at x = 0 with its top at -0.6 + 0.5 = -0.1. The move ends
               // at x = 0.3, clear of the upper box, so snapping down 0.1 must change the ground's
               // id to 2.
               w.Box({2.0f, -0.6f}, {4.0f, 1.0f});
             },
             {-0.1f, StandingY(0.0f)},
             {Move({0.0f, -1.0f}), Move({20.0f, 0.0f})},
             Expect().Grounded(true).WasGrounded(true).At({0.3f, StandingY(-0.1f)}).Ground(2u)),
        Case("forced not grounded does not snap down the step",
             [](FakeCharacterWorld& w) {
               // The same step down as in the snapping case. The one difference is
               // ForceNotGrounded before the move, so the actor must keep its height of 0.51 and
               // report no ground, while wasGrounded still tells of the landing before.
               w.Box({-2.0f, -0.5f}, {4.0f, 1.0f});
               w.Box({2.0f, -0.6f}, {4.0f, 1.0f});
             },
             {-0.1f, StandingY(0.0f)},
             {Move({0.0f, -1.0f}), ForceNotGrounded(), Move({20.0f, 0.0f})},
             Expect().Grounded(false).WasGrounded(true).At({0.3f, StandingY(0.0f)}).Ground(0u)),
        Case("forced not grounded keeps the next move from snapping even when forced grounded again",
             [](FakeCharacterWorld& w) {
               // ForceGrounded comes after ForceNotGrounded here and must not bring snapping back:
               // the ban holds until the next move has run. The result is the same as without
               // ForceGrounded.
               w.Box({-2.0f, -0.5f}, {4.0f, 1.0f});
               w.Box({2.0f, -0.6f}, {4.0f, 1.0f});
             },
             {-0.1f, StandingY(0.0f)},
             {Move({0.0f, -1.0f}), ForceNotGrounded(), ForceGrounded(), Move({20.0f, 0.0f})},
             Expect().Grounded(false).WasGrounded(true).At({0.3f, StandingY(0.0f)}).Ground(0u)),
        Case("forced not grounded reads not grounded at once",
             Floor,
             {0.0f, StandingY(0.0f)},
             {Move({0.0f, -1.0f}, 2), ForceNotGrounded()},
             Expect().Grounded(false).WasGrounded(true).Stable(false).Ground(1u)),
        Case("forced grounded in the air reads grounded at once",
             Floor,
             {0.0f, 3.0f},
             {Move({0.0f, 0.0f}), ForceGrounded()},
             Expect().Grounded(true).WasGrounded(false).Stable(true).Ground(0u)),
        Case("forced grounded in the air ends with the next move and was grounded ignores it",
             Floor,
             {0.0f, 3.0f},
             {Move({0.0f, 0.0f}), ForceGrounded(), Move({0.0f, 0.0f})},
             Expect().Grounded(false).WasGrounded(false).At({0.0f, 3.0f})),
        Case("forced grounded just above the ground snaps down to it",
             Floor,
             {0.0f, StandingY(0.15f)},
             {ForceGrounded(), Move({0.0f, 0.0f})},
             Expect().Grounded(true).At({0.0f, StandingY(0.0f)}).Ground(1u)),
        Case("without forcing the same gap is no ground",
             Floor,
             {0.0f, StandingY(0.15f)},
             {Move({0.0f, 0.0f})},
             Expect().Grounded(false).At({0.0f, StandingY(0.15f)}).Ground(0u)),
        Case("rising leaves the ground without snapping",
             Floor,
             {0.0f, StandingY(0.0f)},
             {Move({0.0f, -1.0f}), Move({0.0f, 2.0f})},
             Expect().Grounded(false).WasGrounded(true).At({0.0f, StandingY(0.0f) + 0.04f})),
        Case("20 degree slope is stable",
             [](FakeCharacterWorld& w) { Ramp(w, 20.0f); },
             {0.0f, 1.5f},
             {Move({0.0f, -5.0f}, 60)},
             Expect().Grounded(true).Stable(true).SlopeAngle(20.0f).Ground(1u)),
        Case("45 degree slope is stable",
             [](FakeCharacterWorld& w) { Ramp(w, 45.0f); },
             {0.0f, 1.5f},
             {Move({0.0f, -5.0f}, 60)},
             Expect().Grounded(true).Stable(true).SlopeAngle(45.0f)),
        Case("70 degree slope is ground but unstable",
             [](FakeCharacterWorld& w) { Ramp(w, 70.0f); },
             {0.0f, 1.5f},
             {Move({0.0f, -5.0f}, 60)},
             Expect().Grounded(true).Stable(false).HitWall(false).SlopeAngle(70.0f)),
        Case("a slope steeper than the ground limit is no ground",
             [](FakeCharacterWorld& w) { Ramp(w, 70.0f); },
             {0.0f, 1.5f},
             {Move({0.0f, -5.0f}, 10)},
             Expect().Grounded(false).HitWall(false)
                 .Normals({{-std::sin(70.0f * k_DegToRad), std::cos(70.0f * k_DegToRad)}}))
             .MaxGroundAngle(60.0f),
        Case("box ledge is a 90 degree edge",
             [](FakeCharacterWorld& w) { Ledge(w, 0.0f); },
             {-0.02f, 0.6f},
             {Move({0.0f, -5.0f}, 20)},
             Expect().Grounded(true).Stable(true).OnEdge(true).SlopeAngle(0.0f).EdgeAngle(90.0f)),
        Case("80 degree edge",
             [](FakeCharacterWorld& w) { Ledge(w, 2.0f * std::tan(10.0f * k_DegToRad)); },
             {-0.02f, 0.6f},
             {Move({0.0f, -5.0f}, 20)},
             Expect().Grounded(true).Stable(true).OnEdge(true).EdgeAngle(80.0f)),
        Case("away from the corner there is no edge",
             [](FakeCharacterWorld& w) { Ledge(w, 0.0f); },
             {-2.0f, 0.6f},
             {Move({0.0f, -5.0f}, 20)},
             Expect().Grounded(true).OnEdge(false).EdgeAngle(0.0f)),
        Case("a one way platform is ground from above",
             [](FakeCharacterWorld& w) {
               // Added first so that it takes id 1 and the platform takes id 2, which the case
               // expects as ground.
               Floor(w);
               // The top is at 2.0 + 0.1 = 2.1. A fall of 40 steps of 0.1 from 3.5 would reach the
               // floor if the platform let the actor through, so the height and the id both prove
               // it held.
               w.Box({0.0f, 2.0f}, {4.0f, 0.2f}, true);
             },
             {0.0f, 3.5f},
             {Move({0.0f, -5.0f}, 40), Move({4.0f, 0.0f}, 5)},
             Expect().Grounded(true).Stable(true).HitWall(false).At({0.4f, StandingY(2.1f)}).Ground(2u)),
        Case("a two sided segment is ground",
             [](FakeCharacterWorld& w) { w.Segment({-5.0f, 0.0f}, {5.0f, 0.0f}); },
             {0.0f, 1.0f},
             {Move({0.0f, -5.0f}, 10)},
             Expect().Grounded(true).At({0.0f, StandingY(0.0f)}).Ground(1u))),
    CaseName);

// ---- collide and slide: walls, ceilings, slopes, creases, seams, one-way shapes from below ----

class CharacterMotorSlide : public ::testing::TestWithParam<MotorCase> {};

// Contact normals in this table point from the obstacle towards the actor: a wall on the right
// gives (-1, 0), a ceiling (0, -1).
TEST_P(CharacterMotorSlide, EndsInTheExpectedState) {
  FakeCharacterWorld world;
  GetParam().world(world);
  CheckExpect(GetParam().expect, RunCase(GetParam(), world));
}

void FloorAndWall(FakeCharacterWorld& w) {
  // The floor has to come first: cases that use this world expect it to be id 1.
  Floor(w);
  w.Box({3.0f, 2.0f}, {1.0f, 4.0f});  // its face at x = 2.5 (id 2)
}

// Blocked cases ask for more distance than there is room, so that the last step still presses on
// the obstacle and reports it. Towards the wall, 30 steps of 0.2 ask for 6 units and the actor
// stops at 2.5 - 0.25 - 0.01 = 2.24. The diagonal move needs 3 steps of 0.2 to reach the floor and
// 4 to reach the wall, so the fifth is blocked by both. The graze starts exactly one skin from the
// wall and moves parallel to it, which must count neither as a contact nor as a wall hit.
INSTANTIATE_TEST_SUITE_P(
    Table, CharacterMotorSlide,
    ::testing::Values(
        Case("flat ground moves exactly by the velocity",
             Floor,
             {0.0f, StandingY(0.0f)},
             {Move({0.0f, -1.0f}), Move({3.0f, 0.0f}, 10)},
             Expect().Grounded(true).HitWall(false).At({0.6f, StandingY(0.0f)}).Within(1e-3f)),
        Case("a wall stops the move at the skin and is reported",
             FloorAndWall,
             {0.0f, StandingY(0.0f)},
             {Move({0.0f, -1.0f}), Move({10.0f, 0.0f}, 30)},
             Expect().Grounded(true).HitWall(true).At({2.5f - 0.25f - k_Skin, StandingY(0.0f)})
                 .Normals({{-1.0f, 0.0f}})),
        Case("a diagonal move into a corner stops on both planes",
             FloorAndWall,
             {1.5f, 1.0f},
             {Move({10.0f, -10.0f}, 5)},
             Expect().Grounded(true).HitWall(true).At({2.5f - 0.25f - k_Skin, StandingY(0.0f)})),
        Case("rising along a wall only grazes it",
             FloorAndWall,
             {2.5f - 0.25f - k_Skin, StandingY(0.0f)},
             {Move({0.0f, 5.0f}, 10)},
             Expect().Grounded(false).HitWall(false).At({2.5f - 0.25f - k_Skin, StandingY(0.0f) + 1.0f}).Contacts(0)),
        Case("a ceiling stops a rise with a downward contact",
             [](FakeCharacterWorld& w) {
               Floor(w);
               // The head starts at 1.01 and has 1.98 of room below the skin. At 0.4 per step that
               // is used up in the fifth of the 11 steps, and the centre stays at 3 - 0.01 - 0.5 =
               // 2.49.
               w.Box({0.0f, 3.5f}, {4.0f, 1.0f});  // its underside at y = 3
             },
             {0.0f, StandingY(0.0f)},
             {Move({0.0f, 20.0f}, 11)},
             Expect().Grounded(false).HitWall(false).At({0.0f, 3.0f - k_Skin - k_HalfHeight})
                 .Normals({{0.0f, -1.0f}})),
        Case("walking into a 30 degree slope climbs it",
             [](FakeCharacterWorld& w) {
               Floor(w);
               // A wedge that starts on the floor at x = 1 and reaches 7 * tan(30 degrees), about
               // 4.04, at x = 8. The 30 steps of 0.1 carry the actor onto it but not to its end,
               // so the slope, id 2, is the ground when the script stops.
               w.Polygon({{1.0f, 0.0f}, {8.0f, 0.0f}, {8.0f, 7.0f * std::tan(30.0f * k_DegToRad)}});
             },
             {0.0f, StandingY(0.0f)},
             {Move({0.0f, -1.0f}), Move({5.0f, 0.0f}, 30)},
             Expect().Grounded(true).Stable(true).HitWall(false).SlopeAngle(30.0f).MinY(StandingY(0.0f) + 0.5f)
                 .Ground(2u)),
        Case("tile seams do not snag",
             [](FakeCharacterWorld& w) {
               // The tiles share their side edges and reach from -2.5 to 29.5, while the walk
               // covers 200 * 0.12 = 24 units. The ground's id changes from tile to tile, so the
               // case does not check it.
               for (int i = -2; i < 30; ++i) w.Box({static_cast<float>(i), -0.5f}, {1.0f, 1.0f});
             },
             {0.0f, StandingY(0.0f)},
             {Move({0.0f, -1.0f}), Move({6.0f, 0.0f}, 200)},
             Expect().Grounded(true).HitWall(false).At({24.0f, StandingY(0.0f)})),
        Case("a two sided segment blocks from below",
             [](FakeCharacterWorld& w) { w.Segment({-5.0f, 2.0f}, {5.0f, 2.0f}); },
             {0.0f, 0.0f},
             {Move({0.0f, 5.0f}, 20)},
             Expect().Grounded(false).At({0.0f, 2.0f - k_Skin - k_HalfHeight}).Normals({{0.0f, -1.0f}})),
        Case("a one way platform is passed from below",
             [](FakeCharacterWorld& w) {
               Floor(w);
               // The platform fills 1.9 to 2.1. Twenty rises of 0.16 lift the feet from 0.01 to
               // 3.21, well clear of it, so nothing may be left in the passing list.
               w.Box({0.0f, 2.0f}, {4.0f, 0.2f}, true);
             },
             {0.0f, StandingY(0.0f)},
             {Move({0.0f, -1.0f}), Move({0.0f, 8.0f}, 20)},
             Expect().Grounded(false).At({0.0f, StandingY(0.0f) + 3.2f}).Contacts(0).Passing(0)),
        Case("inside a one way platform on the way up it is passing",
             [](FakeCharacterWorld& w) {
               Floor(w);
               // The platform fills 0.9 to 1.1. After three rises of 0.1 the capsule spans 0.31 to
               // 1.31 and straddles it, which must count as passing and not as a contact.
               w.Box({0.0f, 1.0f}, {4.0f, 0.2f}, true);
             },
             {0.0f, StandingY(0.0f)},
             {Move({0.0f, 5.0f}, 3)},
             Expect().Grounded(false).At({0.0f, StandingY(0.0f) + 0.3f}).Contacts(0).Passing(1)),
        Case("jumping up through a one way platform lands on it",
             [](FakeCharacterWorld& w) {
               Floor(w);
               // The rise of 3.2 puts the feet 1.11 above the top, and the fall could cover 4.
               // Landing shows that having passed the platform on the way up does not keep it open
               // on the way down.
               w.Box({0.0f, 2.0f}, {4.0f, 0.2f}, true);
             },
             {0.0f, StandingY(0.0f)},
             {Move({0.0f, 8.0f}, 20), Move({0.0f, -5.0f}, 40)},
             Expect().Grounded(true).At({0.0f, StandingY(2.1f)}).Ground(2u).Passing(0))),
    CaseName);

// ---- platforms, teleports and the collider switched off ----

class CharacterMotorPlatform : public ::testing::TestWithParam<MotorCase> {};

// RunCase moves the platforms before each step of the actor, so the actor meets them where they
// stand at the end of that step. Platform distances therefore count every step of a script,
// including those before the actor lands.
TEST_P(CharacterMotorPlatform, EndsInTheExpectedState) {
  FakeCharacterWorld world;
  GetParam().world(world);
  CheckExpect(GetParam().expect, RunCase(GetParam(), world));
}

// Most expected places here are step counts times the platform's travel per step. Free steps run
// without a world: 200 * 0.02 moves the actor 4 units in one step, straight past the wall between
// 2.5 and 3.5, and clears ground and contacts.
INSTANTIATE_TEST_SUITE_P(
    Table, CharacterMotorPlatform,
    ::testing::Values(
        // Not carried on the first step (not grounded yet), then 51 steps of 0.04.
        Case(
            "a moving platform carries the actor",
            [](FakeCharacterWorld& w) {
              // The platform travels 0.04 in each of the 52 steps, 2.08 in all. The actor misses
              // the first of them and ends at 51 * 0.04 = 2.04.
              w.Platform({0.0f, -0.5f}, {4.0f, 1.0f}, {2.0f, 0.0f});
            },
            {0.0f, StandingY(0.0f)}, {Move({0.0f, -1.0f}, 2), Move({0.0f, 0.0f}, 50)},
            Expect().Grounded(true).At({2.04f, StandingY(0.0f)}).Ground(1u)),
        // 27 steps of 0.6 degrees: the ground tilts with the platform, the actor turns about its centre.
        Case(
            "a turning platform turns the actor with it",
            [](FakeCharacterWorld& w) {
              // The actor starts at (1, 1.01) from the platform's centre. Turning that by the 26
              // carried steps, 15.6 degrees, gives about (0.69, 1.24), which is (0.69, 0.74) in
              // the world. The ground itself has tilted by all 27 steps, 16.2 degrees.
              w.Platform({0.0f, -0.5f}, {4.0f, 1.0f}, {}, 30.0f);
            },
            {1.0f, StandingY(0.0f)}, {Move({0.0f, -1.0f}, 2), Move({0.0f, 0.0f}, 25)},
            Expect().Grounded(true).SlopeAngle(16.2f).At({0.69f, 0.74f}).Within(0.03f).Ground(1u)),
        Case(
            "a rising one way lift catches a falling actor and carries it up",
            [](FakeCharacterWorld& w) {
              // Feet and lift start 1.9 apart and close by 0.06 per step, so they meet around step
              // 32. After all 85 steps the lift's centre is at -1 + 3.4 and its top at 2.5, which
              // leaves the actor standing at 3.01.
              w.Platform({0.0f, -1.0f}, {4.0f, 0.2f}, {0.0f, 2.0f}, 0.0f, true);
            },
            {0.0f, 1.5f}, {Move({0.0f, -1.0f}, 60), Move({0.0f, 0.0f}, 25)},
            Expect().Grounded(true).At({0.0f, StandingY(-1.0f + 85 * 0.04f + 0.1f)}).Within(5e-3f).Ground(1u)),
        // Three steps on the lift (pushed out of it, then carried), then ten forced-off rises of 0.1:
        // the lift pushes once more at most.
        Case(
            "forced not grounded while rising is neither carried nor snapped",
            [](FakeCharacterWorld& w) {
              // The top starts at 0 and rises 0.02 per step, so after three steps the actor stands
              // on 0.06. The ten free rises then add 1.0, and the upper bound allows one further
              // push of 0.02.
              w.Platform({0.0f, -0.1f}, {4.0f, 0.2f}, {0.0f, 1.0f});
            },
            {0.0f, StandingY(0.0f)},
            Then({Move({0.0f, -1.0f}, 3)}, Repeat(10, {ForceNotGrounded(), Move({0.0f, 5.0f})})),
            Expect()
                .Grounded(false)
                .MinY(StandingY(0.06f) + 1.0f - 1e-4f)
                .MaxY(StandingY(0.06f) + 1.0f + 0.02f + 1e-4f)
                .Ground(0u)
                .Contacts(0)),
        Case(
            "a platform moving into the actor pushes it out",
            [](FakeCharacterWorld& w) {
              Floor(w);
              // The right face starts at -1.5 and advances 0.06 per step, reaching 0 after 25
              // steps. The actor's left side was at -0.25, so it must have been pushed, although
              // its own velocity has no sideways part.
              w.Platform({-2.0f, 1.0f}, {1.0f, 2.0f}, {3.0f, 0.0f});
            },
            {0.0f, StandingY(0.0f)}, {Move({0.0f, -1.0f}, 25)},
            Expect().Grounded(true).Normals({{1.0f, 0.0f}}).Pushed(true)),
        Case(
            "a crusher against a wall gives contacts on both sides",
            [](FakeCharacterWorld& w) {
              Floor(w);
              w.Box({1.0f, 2.0f}, {1.0f, 4.0f});
              // After 28 steps the crusher's face is at about 0.18 and the wall's at 0.5. The gap
              // of 0.32 is narrower than the 0.5 wide capsule, so no place is free of both; the
              // case checks the contacts and leaves the position open.
              w.Platform({-2.0f, 1.0f}, {1.0f, 2.0f}, {3.0f, 0.0f});
            },
            {0.0f, StandingY(0.0f)}, {Move({0.0f, -1.0f}, 2), Move({0.0f, 0.0f}, 26)},
            Expect().Normals({{1.0f, 0.0f}, {-1.0f, 0.0f}}).Pushed(true)),
        Case("a teleport does not sweep", FloorAndWall, {0.0f, StandingY(0.0f)},
             {Move({0.0f, -1.0f}), Teleport({6.0f, 0.51f})}, Expect().Grounded(true).At({6.0f, 0.51f}).Within(0.0f)),
        Case(
            "a teleport ends passing through a one way platform",
            [](FakeCharacterWorld& w) {
              Floor(w);
              // Three rises of 0.1 leave the actor inside this platform, as in the passing case of
              // the slide table. The teleport then goes to the very place it already has, so the
              // emptied passing list is the work of the teleport and not of a change of position.
              w.Box({0.0f, 1.0f}, {4.0f, 0.2f}, true);
            },
            {0.0f, StandingY(0.0f)}, {Move({0.0f, 5.0f}, 3), Teleport({0.0f, StandingY(0.0f) + 0.3f})},
            Expect().Passing(0)),
        Case("with the collider off the actor moves through a wall and touches nothing", FloorAndWall,
             {0.0f, StandingY(0.0f)}, {Move({0.0f, -1.0f}), Free({200.0f, 0.0f}), Free({0.0f, 0.0f})},
             Expect()
                 .Grounded(false)
                 .WasGrounded(false)
                 .Stable(false)
                 .At({4.0f, StandingY(0.0f)})
                 .Within(1e-4f)
                 .Ground(0u)
                 .Contacts(0)),
        Case("with the collider back on the actor lands again", FloorAndWall, {0.0f, StandingY(0.0f)},
             {Move({0.0f, -1.0f}), Free({200.0f, 0.0f}), Move({0.0f, -1.0f})},
             Expect().Grounded(true).WasGrounded(false).Ground(1u))),
    CaseName);

// ---- the step itself ----

CharacterState Standing() {
  // Only the position is set and the other fields keep their defaults, so a test that needs a
  // landed actor has to run one step first.
  CharacterState s;
  s.position = {0.0f, StandingY(0.0f)};
  return s;
}

// Stricter than ==, which takes 0 and -0 as equal. It also accepts two NaNs with the same bits,
// which == would not.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Compares field by field, so a field added to CharacterState has to be added here too, or a
// difference in it goes unnoticed.
bool SameState(const CharacterState& a, const CharacterState& b) {
  bool same = SameBits(a.position.x, b.position.x) && SameBits(a.position.y, b.position.y) &&
              a.grounded == b.grounded && a.wasGrounded == b.wasGrounded && a.stable == b.stable &&
              a.wasStable == b.wasStable && a.lastGrounded == b.lastGrounded && a.lastStable == b.lastStable &&
              SameBits(a.groundNormal.x, b.groundNormal.x) && SameBits(a.groundNormal.y, b.groundNormal.y) &&
              a.ground == b.ground && SameBits(a.slopeAngle, b.slopeAngle) && a.onEdge == b.onEdge &&
              SameBits(a.edgeAngle, b.edgeAngle) && a.hitWall == b.hitWall && a.snapDisabled == b.snapDisabled &&
              a.contacts.size() == b.contacts.size() && a.passing == b.passing;
  // The sizes are part of same, so the loop is not entered when they differ and b.contacts[i]
  // stays in range. It also ends at the first contact that differs.
  for (std::size_t i = 0; same && i < a.contacts.size(); ++i) {
    const auto& x = a.contacts[i];
    const auto& y = b.contacts[i];
    same = SameBits(x.normal.x, y.normal.x) && SameBits(x.normal.y, y.normal.y) && SameBits(x.point.x, y.point.x) &&
           SameBits(x.point.y, y.point.y) && x.obstacle == y.obstacle && x.fromPlatform == y.fromPlatform;
  }
  return same;
}

TEST(CharacterMotor, TheStepIsAFunctionOfItsInputsAndLeavesThemAlone) {
  FakeCharacterWorld world;
  FloorAndWall(world);
  const CharacterSettings settings = TestSettings();
  CharacterState start = Standing();
  // Lands the actor first, so that the runs compared below start from a state with real ground and
  // history in it.
  start = CharacterMotor::Step(start, settings, &world, {0.0f, -1.0f}, k_Dt);
  // A copy to hold against start after the two calls, which would expose a Step that writes to its
  // input.
  const CharacterState before = start;
  // A request of 3 units in one step, with the wall about 2.24 away and a downward part pressing
  // on the floor, so the comparison covers a blocked move and its contacts and not just free
  // motion.
  const CharacterState a = CharacterMotor::Step(start, settings, &world, {150.0f, -3.0f}, k_Dt);
  const CharacterState b = CharacterMotor::Step(start, settings, &world, {150.0f, -3.0f}, k_Dt);
  EXPECT_TRUE(SameState(start, before)) << "the input state is untouched";
  EXPECT_TRUE(SameState(a, b)) << "the same inputs give the same state, bit for bit";
  // Advance changes the state it is given, so it works on a copy and start remains the common
  // input.
  CharacterState inPlace = start;
  CharacterMotor::Advance(inPlace, settings, &world, {150.0f, -3.0f}, k_Dt);
  EXPECT_TRUE(SameState(a, inPlace)) << "Step and Advance agree";
  // Guards the test itself: without a wall hit the equal states would say little about the blocked
  // path.
  EXPECT_TRUE(a.hitWall);
}

TEST(CharacterMotor, OneGatherPerStepAndNoneWithoutAWorld) {
  FakeCharacterWorld world;
  Floor(world);
  CharacterState s = Standing();
  const CharacterSettings settings = TestSettings();
  CharacterMotor::Advance(s, settings, &world, {1.0f, 0.0f}, k_Dt);
  CharacterMotor::Advance(s, settings, &world, {1.0f, 0.0f}, k_Dt);
  // Two steps, two gathers: the world is queried once per step, however many parts of the step use
  // the result.
  EXPECT_EQ(world.gathers(), 2);
  // A null world is how the collider is switched off. The count must stay at 2, as there is
  // nothing to query.
  CharacterMotor::Advance(s, settings, nullptr, {1.0f, 0.0f}, k_Dt);
  EXPECT_EQ(world.gathers(), 2);
}

TEST(CharacterMotor, ANonZeroTimeStepScalesTheMoveAndZeroDoesNotMove) {
  FakeCharacterWorld world;
  Floor(world);
  const CharacterSettings settings = TestSettings();
  // Settles the actor on the floor, so that the two steps below start from the same grounded
  // state.
  CharacterState s = CharacterMotor::Step(Standing(), settings, &world, {0.0f, -1.0f}, k_Dt);
  const Vector2 at = s.position;
  // With no time passing, a velocity of 7 must not move the actor: x has to match exactly, while y
  // may differ by 1e-4. The step still has to find the ground.
  const CharacterState still = CharacterMotor::Step(s, settings, &world, {7.0f, 0.0f}, 0.0f);
  EXPECT_EQ(still.position.x, at.x);
  EXPECT_NEAR(still.position.y, at.y, 1e-4f);
  EXPECT_TRUE(still.grounded);
  // Half the usual time step starting again from s, which Step left as it was: 7 * 0.01 = 0.07
  // units.
  const CharacterState half = CharacterMotor::Step(s, settings, &world, {7.0f, 0.0f}, 0.01f);
  EXPECT_NEAR(half.position.x - at.x, 0.07f, 1e-5f);
}

}  // namespace
}  // namespace character_test
