#include "assets/content_test.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/realtime_match_start.h"
#include "battle/flow/states/state_battle.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/spawn_pack.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/stage_tables.h"
#include "features/realtime/model/match.h"
#include "features/realtime/realtime_manager.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "presentation/character/character_render.h"

#include <gtest/gtest.h>

namespace {

/// The sample hero whose ultimate brings one fallen ally back.
constexpr int Reviver = 2000002;
/// The brightness at which the fallen wait on the field as ghosts.
constexpr float GhostBrightness = 0.05f;

/// A real-time match seen by this player, whose rival's team is the reviver and two allies that have fallen. The
/// rival's units are the sample heroes with their own models, as the battle loads them.
class RealtimeReviveTest : public ContentTest {
protected:
    RealtimeReviveTest() {
        scene = Spawn<CDungeonScene>();
        machine = Spawn<CStateMachine>();
        state = MakeShared<CStateBattle>(BATTLE_STATE::BATTLE, machine);
        scene->DungeonTemplet = StageTables::Instance().GetDungeonTemplet(9999991);

        StartMatchAgainstOneRival();

        const Handle<CBattlePosition> position = Spawn<CBattlePosition>();
        CBattlePosition::Slots left, right;
        for (size_t i = 0; i < left.size(); ++i) {
            left[i] = Node::Create("Left");
            right[i] = Node::Create("Right");
        }
        position->m_LeftTransform = left;
        position->m_RightTransform = right;
        auto deck = MakeShared<CCharacterDeck>();
        const int heroes[] = {Reviver, 2000001, 2000003};
        for (int index = 0; index < 3; ++index) {
            const int64_t uid = 500 + index;
            deck->AddCharactrer(
                index, uid, MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = heroes[index], .Level = 30}));
        }
        auto pack = MakeShared<CSpawnPack>();
        pack->InitializePvp(*deck, BATTLE_FORMATION_TYPE::BFT_SIDE);
        position->m_SpawnPackList = {pack};
        scene->m_BattlePositons = {position};
        scene->BattlePositionIndex = 0;
        scene->BattleSequenceIndex = 0;

        // Only the reviver stands; the slots of the fallen are empty.
        const auto loaded = scene->LoadCharacter(pack->m_SpawnDataList[0]->GetCharacterData(0, nullptr),
                                                 TEAM_TYPE::ENEMY, right[0], Vec3(0), 1, 1, -1, -1);
        reviver = loaded.KeepWaiting() ? nullptr : loaded.Result().Get();
        EXPECT_TRUE(reviver);
        CTeam& team = scene->m_EnemyTeam;
        team.Add(reviver);
        team.Add(nullptr);
        team.Add(nullptr);
        CBattleManager::Instance()->AddCharacter(reviver);
    }
    ~RealtimeReviveTest() override { CPVPRealTimeManager::PRMInstance().Release(); }

    /// The rival's unit of that id on the field, or none.
    CCharacterBattle* OnField(int64_t uid) const {
        for (const Handle<CCharacterBattle>& member : scene->m_EnemyTeam.MemberList())
            if (member && member->UID() == uid) return member.Get();
        return nullptr;
    }

    /// The units of the field that are drawn at the ghosts' brightness.
    std::vector<int64_t> DrawnAsGhosts() const {
        std::vector<int64_t> ghosts;
        for (const Handle<CCharacterBattle>& member : scene->m_EnemyTeam.MemberList()) {
            if (!member) continue;
            const Handle<CCharacterRender> render = member->GetNode()->GetComponentInChildren<CCharacterRender>(true);
            EXPECT_TRUE(render && !render->m_MaterialList.empty()) << member->ID();
            if (!render) continue;
            for (const auto& material : render->m_MaterialList)
                if (std::abs(material.GetBrightnessValue() - GhostBrightness) < 0.01f) {
                    ghosts.push_back(member->UID());
                    break;
                }
        }
        return ghosts;
    }

    Handle<CDungeonScene> scene;
    Handle<CStateMachine> machine;
    Shared<CStateBattle> state;
    CCharacterBattle* reviver = nullptr;
};

}  // namespace

TEST_F(RealtimeReviveTest, TheRivalsReviveOverTwoFallenLeavesNobodyDrawnAsAGhost) {
    ASSERT_TRUE(reviver);
    ASSERT_EQ(CDungeonScene::Instance(), scene.Get());
    state->ActiveCharacter = Handle<CCharacterBattle>(reviver);
    state->CurSubState = CStateBattle::SUB_STATE::COMMAND;

    // The server tells this player's game that the rival's reviver brings back the first of the two fallen.
    state->OnPlaySkill(501, SKILL_TYPE::SKT_ULTIMATE);
    ASSERT_TRUE(OnField(501));
    EXPECT_EQ(reviver->TargetCharacter.Get(), OnField(501));
    EXPECT_FALSE(OnField(502)) << "the one not chosen stays on the field";

    OnField(501)->SetResurrection(100);  // the revive lands
    StepSeconds(1);
    EXPECT_TRUE(OnField(501)->IsAlive());
    EXPECT_TRUE(DrawnAsGhosts().empty());
}

TEST_F(RealtimeReviveTest, AnAimAtTheFallenThatEndsWithoutItsCastShowsThemNoLonger) {
    ASSERT_TRUE(reviver);
    state->ActiveCharacter = Handle<CCharacterBattle>(reviver);
    state->CurSubState = CStateBattle::SUB_STATE::COMMAND;
    state->SelectSkill(SKILL_TYPE::SKT_ULTIMATE);
    ASSERT_TRUE(OnField(501) && OnField(502));
    StepSeconds(1);
    EXPECT_EQ(DrawnAsGhosts().size(), 2u);

    // The turn is passed instead; the next turn begins with nobody waiting as a ghost.
    state->ChangeSubState(CStateBattle::SUB_STATE::TICK);
    EXPECT_FALSE(OnField(501) || OnField(502));
    EXPECT_TRUE(DrawnAsGhosts().empty());
}
