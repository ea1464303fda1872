#include "scenes/dev_scenes.h"

#include "battle/units/character_battle.h"
#include "engine/animation/animation_xml.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/ui_test.h"

namespace {

using DevScenes = UITest;

// The character viewer's buttons reach every placed character: a toggle turns them to face the viewer and back to
// their side, a trigger button fires the trigger of its name, and the battle's flags hold while their toggles are on.
TEST_F(DevScenes, TheCharacterViewersButtonsWorkTheCharactersPlacedInTheScene) {
    const Handle<Node> model = Node::Create("Hero");
    const Handle<Animator> animator = model->AddComponent<Animator>();
    const Handle<CCharacterBattle> unit = model->AddComponent<CCharacterBattle>();
    unit->m_nID = 2000001;
    const Handle<CDevCharacterScene> viewer = Node::Create("Viewer")->AddComponent<CDevCharacterScene>();
    Step(2);
    ASSERT_EQ(viewer->Characters().size(), 1u);
    ASSERT_TRUE(unit->CharacterData) << "the viewer makes the placed hero a character of its own";
    EXPECT_EQ(unit->CharacterData->ID(), 2000001);
    EXPECT_EQ(unit->CharacterData->UID, 1);
    EXPECT_TRUE(animator->Controller()) << "the hero's lobby animations are on";
    // A controller of two seconds whose trigger nothing takes, so that a press stays to be seen.
    animator->SetController(ReadAnimatorController(ParseXml(R"(
        <Controller>
          <Parameters bools="IsDialog IsTurn IsRunning" triggers="HitBig"/>
          <State name="Idle" tag="ST_STAND" length="2" loop="true"/>
        </Controller>)"),
                                                   "viewer"));
    const auto yaw = [&] { return unit->GetNode()->EulerAngles().y; };
    EXPECT_NEAR(yaw(), viewer->SideYaw(), 0.01f);

    Play({"tap Viewer/DevButtons/IsDialog"});
    EXPECT_NEAR(yaw(), 180, 0.01f);
    EXPECT_TRUE(animator->GetBool(AnimatorId("IsDialog")));
    Play({"tap Viewer/DevButtons/IsDialog"});
    EXPECT_NEAR(yaw(), viewer->SideYaw(), 0.01f);

    Play({"tap Viewer/DevButtons/HitBig"});
    EXPECT_TRUE(animator->GetBool(AnimatorId("HitBig")));

    Play({"tap Viewer/DevButtons/IsTurn", "tap Viewer/DevButtons/IsRunning"});
    Step();
    EXPECT_TRUE(animator->GetBool(AnimatorId("IsTurn")));
    EXPECT_FALSE(unit->IsEnabled()) << "a running character's own behaviour rests";
    Play({"tap Viewer/DevButtons/IsRunning"});
    Step();
    EXPECT_TRUE(unit->IsEnabled());
    const std::string frame = viewer->GetNode()->FindByPath("DevButtons/Label")->GetComponent<Text>()->GetText();
    EXPECT_TRUE(frame.starts_with("CurrentFrame: ") && frame.ends_with(" / 60")) << frame;
}

}  // namespace
