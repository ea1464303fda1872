/*
 * Checks ray and sphere casts, trigger callbacks and character movement against small scenes whose
 * results can be worked out by hand. The fixture's helpers spawn a collider on a node and set its
 * position and layer; casts and character moves then answer at once, while trigger callbacks come
 * during engine steps. Default shapes here reach 0.5 to each side, which the expected distances
 * build on.
 */
#include "engine/physics/physics.h"
#include "engine/physics/character_controller.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

namespace {

// Adds one character for each callback, so a single string shows both their order and their
// number.
class ContactLog : public Component, public TriggerListener {
public:
    void OnTriggerEnter(Handle<Collider>) override { Text += '+'; }
    void OnTriggerStay(Handle<Collider>) override { Text += '='; }
    void OnTriggerExit(Handle<Collider>) override { Text += '-'; }

    std::string Text;
};

class PhysicsTest : public EngineTest {
protected:
    template <class T>
    Handle<T> Place(Vec3 position, int layer = 0) {
        const Handle<T> collider = Spawn<T>();
        collider->GetNode()->SetPosition(position);
        collider->GetNode()->SetLayer(layer);
        return collider;
    }

    Handle<BoxCollider> PlaceBox(Vec3 position, Vec3 size) {
        const Handle<BoxCollider> box = Place<BoxCollider>(position);
        box->Size = size;
        return box;
    }

    Handle<CharacterController> PlaceCharacter(Vec3 feet) {
        const Handle<CharacterController> character = Place<CharacterController>(feet);
        // Raising the centre by 1 puts the node's position at the feet, so a character on a floor
        // whose top is at 0 stands at y 0.
        character->Center = {0, 1, 0};
        return character;
    }

    static Vec3 WalkFor(CharacterController& character, int steps, Vec3 motion) {
        for (int i = 0; i < steps; ++i) character.Move(motion);
        return character.GetNode()->Position();
    }
};

MATCHER_P(IsNear, point, "") {
    *result_listener << arg.x << ' ' << arg.y << ' ' << arg.z;
    return glm::distance(arg, point) < 5e-3f;
}

TEST_F(PhysicsTest, RaysHitNearestFirstThenOldestFirst) {
    const auto far = Place<SphereCollider>({0, 0, 900});
    const auto older = Place<BoxCollider>({0, 0, 5}, Layers::UI);
    const auto newer = Place<BoxCollider>({0, 0, 5});
    // Neither this box nor the next capsule may be hit: the ray starts inside the box and passes
    // 0.6 beside the capsule's axis.
    Place<BoxCollider>({0, 0, 0});
    Place<CapsuleCollider>({0.6f, 0, 3});
    // Enabling it again must not make it the newer one; equal distances are settled by creation.
    older->SetEnabled(false);
    older->SetEnabled(true);

    const std::vector<RaycastHit> hits = Physics::RaycastAll(Ray{});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_TRUE(hits[0].Collider == older && hits[1].Collider == newer && hits[2].Collider == far);
    EXPECT_THAT(hits[0].Normal, IsNear(Axis::Back));
    EXPECT_THAT(hits[2].Point, IsNear(Vec3(0, 0, 899.5f)));
    // The nearest faces are at 5 - 0.5 = 4.5, beyond the limit of 4.
    EXPECT_FALSE(Physics::Raycast(Ray{}, 4));

    older->GetNode()->SetEulerAngles({0, 45, 0});
    older->GetNode()->SetLocalScale({-2, 2, 2});
    const auto turned = Physics::Raycast({{0.2f, 0, 0}, Axis::Forward}, Infinity, Layers::Mask(Layers::Find("UI")));
    ASSERT_TRUE(turned);
    // Scaled to a side of 2 and turned by 45 degrees, the box points an edge at z = 5 - sqrt(2).
    // At x = 0.2 its slanted face lies 0.2 further back, about 3.786. The negative scale mirrors
    // the box without shrinking it.
    EXPECT_THAT(turned->Point, IsNear(Vec3(0.2f, 0, 5.2f - std::sqrt(2.0f))));
}

TEST_F(PhysicsTest, SphereCastsKeepTheNearestThatFit) {
    // Three capsules qualify but the array holds two, and the farthest was placed first, so
    // filling the array in creation order would give the wrong pair.
    Place<CapsuleCollider>({6, 0, 0}, 11);
    const auto ahead = Place<CapsuleCollider>({3, 0, 0}, 11);
    const auto around = Place<CapsuleCollider>({0, 0, 0.7f}, 11);
    Place<CapsuleCollider>({1, 0, 0}, 10);
    Place<CapsuleCollider>({2, 0, 0}, 11)->IsTrigger = true;

    RaycastHit hits[2];
    ASSERT_EQ(Physics::SphereCast({{}, Axis::Right}, 0.5f, 10, hits, Layers::Mask(11), Triggers::Ignore), 2);
    EXPECT_TRUE(hits[0].Collider == around && hits[1].Collider == ahead);
    // The sphere overlaps this capsule at the start, as 0.7 is less than the two radii of 0.5
    // together; the point is then the origin of the cast.
    EXPECT_EQ(hits[0].Point, Vec3(0));
    // The centre stops at 3 - 0.5 - 0.5 = 2, and the surfaces meet at 2.5.
    EXPECT_NEAR(hits[1].Distance, 2, 1e-3f);
    EXPECT_THAT(hits[1].Point, IsNear(Vec3(2.5f, 0, 0)));
}

TEST_F(PhysicsTest, TriggersReportToBothSidesInPhysicsSteps) {
    const auto zone = Place<BoxCollider>({0, 0, 0}, 9);
    zone->IsTrigger = true;
    // The bounding boxes overlap, but the sphere's centre is about 0.57 from the nearest edge of
    // the box, more than its radius.
    const auto visitor = Place<SphereCollider>({0.9f, 0.9f, 0});
    const auto zoneLog = zone->GetNode()->AddComponent<ContactLog>();
    const auto visitorLog = visitor->GetNode()->AddComponent<ContactLog>();
    Step(2);
    EXPECT_EQ(zoneLog->Text, "");

    visitor->GetNode()->SetPosition({0.9f, 0, 0});
    Step(3);
    Physics::IgnoreLayerCollision(0, 9);
    Step(2);
    // Three steps in contact give one enter and two stays; ignoring the layer pair gives a single
    // exit.
    EXPECT_EQ(visitorLog->Text, "+==-");

    Physics::IgnoreLayerCollision(0, 9, false);
    Step();
    // The visitor's log goes with its node, so the exit is checked on the zone's side.
    visitor->GetNode()->DestroyNow();
    Step(2);
    EXPECT_EQ(zoneLog->Text, "+==-+-");
}

TEST_F(PhysicsTest, ACharacterLandsAndWalksOnAHugeFloorWithoutDrift) {
    const auto floor = PlaceBox({0, -0.5f, 0}, {2000, 1, 2000});
    const auto character = PlaceCharacter({30, 1, 7});
    // Stands in the path from x 30 to x 50, so reaching the end shows that characters do not block
    // each other.
    PlaceCharacter({32, 0, 7});
    character->Move({0, -0.5f, 0});
    EXPECT_FALSE(character->IsGrounded());
    // Ten moves would fall 2.25, but the floor is 0.5 below and stops them.
    EXPECT_THAT(WalkFor(*character, 10, {0, -0.225f, 0}), IsNear(Vec3(30, 0, 7)));

    for (int i = 0; i < 200; ++i) {
        character->Move({0.1f, -0.225f, 0});
        ASSERT_TRUE(character->IsGrounded()) << i;
    }
    EXPECT_THAT(character->GetNode()->Position(), IsNear(Vec3(50, 0, 7)));
    // Compared without tolerance, since motion along x must not disturb z at all.
    EXPECT_EQ(character->GetNode()->Position().z, 7);

    // Starts 0.2 inside the floor and has to be lifted out of it.
    character->GetNode()->SetPosition({0, -0.2f, 0});
    EXPECT_THAT(WalkFor(*character, 2, {0, -0.225f, 0}), IsNear(Vec3(0)));
    floor->SetEnabled(false);
    character->Move({0, -0.225f, 0});
    EXPECT_FALSE(character->IsGrounded());
}

TEST_F(PhysicsTest, ACharacterStepsOnLedgesAndSlidesAlongWalls) {
    PlaceBox({0, -0.5f, 0}, {100, 1, 100});
    PlaceBox({7, 0.125f, 0}, {10, 0.25f, 100});
    PlaceBox({10, 0.4f, 0}, {8, 0.8f, 100});
    const auto character = PlaceCharacter({0, 0, 0});
    // Free motion would reach x 10. The ledge 0.25 high is climbed at x 2; the next rises another
    // 0.55 at x 6 and stops the character one radius before it, at 5.5. The motion along z goes
    // on, 100 * 0.02 = 2.
    EXPECT_THAT(WalkFor(*character, 100, {0.1f, -0.225f, 0.02f}), IsNear(Vec3(5.5f, 0.25f, 2)));
}

}  // namespace
