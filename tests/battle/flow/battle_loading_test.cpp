#include "battle/flow/dungeon_scene.h"

#include "assets/content_test.h"
#include "assets/resource_manager.h"
#include "battle/buffs/buff.h"
#include "battle/buffs/buff_manager.h"
#include "battle/flow/states/state_battle.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/rules/spawn_pack.h"
#include "battle/rules/time_scale_manager.h"
#include "battle/units/character_battle.h"
#include "data/battle/level_indexes.h"
#include "data/modes/monad_gate_tables.h"
#include "data/templet_manager.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/guild/guild_raid_messages.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "features/monad_gate/monad_gate_node_data.h"
#include "features/remains/remains_data_manager.h"
#include "foundation/option.h"
#include "net/service_test.h"
#include "player/characters/awakening.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/battle/hud.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/framework/ui_manager.h"

#include <fmt/core.h>

namespace {

constexpr int DungeonID = 900101;

/// A battle of the sample art on the first battle map, in the given mode, against one monster, loaded without a
/// screen.
class BattleLoadingTest : public WithService<ContentTest> {
protected:
    BattleLoadingTest() { COption::SetSkipStoryType(COption::STORY_SKIP_TYPE::OFF); }
    ~BattleLoadingTest() override { CPlayer::Guild().m_RaidInfo = nullptr; }

    void UseDungeon(std::string_view mode) {
        LoadRows(TEMPLET_TYPE::DungeonTemplet, fmt::format(R"(<Row ID="{}" DungeonMode="{}"
            DungeonPlayMode="DPM_NORMAL" SceneID="10001" SpawnID_Pos0="9001"
            BGM="BGM_Battle,BGM_Battle,BGM_Boss,BGM_Boss"/>)",
                                                           DungeonID, mode));
        LoadRows(TEMPLET_TYPE::DungeonSpawnTemplet, R"(
            <Row ID="9001" GroupID="9001" ID0="4000001" Level0="1" Scale0="1" BattleFormationType="BFT_SIDE"/>)");
    }

    /// Heroes of level 1 with unit ids 1 on, as the deck of the battle.
    static Shared<CCharacterDeck> Deck(const std::vector<int>& ids) {
        auto deck = MakeShared<CCharacterDeck>();
        for (size_t slot = 0; slot < ids.size(); ++slot) {
            const int64_t uid = int64_t(slot) + 1;
            deck->AddCharactrer(int(slot), uid,
                                MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = ids[slot], .Level = 1}));
        }
        CPlayer::Deck().SetTeamType(DUNGEON_TEAM_TYPE::Temp);
        CPlayer::Deck().SetSkillPracticeDeck(deck);
        return deck;
    }

    /// Loads the scene and steps until the user team is in and the enemies are warmed up.
    Handle<CDungeonScene> Load() {
        CPlayer::CurrentDungeonID = DungeonID;
        CPlayer::CurrentDungeonSpawnList.clear();
        Resources->LoadScene("10001", SceneMode::Additive);
        EXPECT_TRUE(RunUntil([] { return CDungeonScene::Instance() != nullptr; }, 10));
        const Handle<CDungeonScene> scene(CDungeonScene::Instance());
        if (!scene) return scene;
        EXPECT_TRUE(RunUntil([&] { return scene->m_UserTeam.MemberList().size() == 4; }, 30));
        StepSeconds(0.5);
        return scene;
    }
};

}  // namespace

/// The guild raid buff button, in a battle of the mode.
class GuildRaidBuffButtonTest : public BattleLoadingTest,
                                public testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(GuildRaidBuffButtonTest, ShowsOnlyInTheMainBossBattle) {
    const auto [mode, shown] = GetParam();
    UseDungeon(mode);
    LoadRows(TEMPLET_TYPE::GuildRaidGradeTemplet, R"(<Row ID="71" BossMonsterHP="9000"/>)");
    auto raid = MakeShared<CGuildRaidInfo>(CWebRES_GuildRaidInfo{});
    raid->m_MainBoss = raid->m_SelectBoss = MakeShared<CGuildRaidBossInfo>(71, 1200);
    CPlayer::Guild().m_RaidInfo = raid;
    Deck({2000001, 2000002});
    const Handle<CDungeonScene> scene = Load();
    ASSERT_TRUE(scene && scene->Hud);
    ASSERT_TRUE(scene->Hud->m_GuildRaidGeisInfoButton);
    EXPECT_EQ(scene->Hud->m_GuildRaidGeisInfoButton->IsActive(), shown);
}

INSTANTIATE_TEST_SUITE_P(Modes, GuildRaidBuffButtonTest,
                         testing::Values(std::pair{"DM_GUILD_RAID_MAIN_BOSS", true}, std::pair{"DM_NORMAL", false}));

// The deck of a real-time battle brings its own board: every hero gets each node that has its records, and a node
// without one is passed over with its error.
TEST_F(BattleLoadingTest, ARealTimeDeckGivesItsAwakeningNodesToEveryHero) {
    UseDungeon("DM_PVP_REALTIME");
    LoadRows(TEMPLET_TYPE::CharacterAwakeningNodeTemplet, R"(
        <Row ID="1" AwakeningLevelGroupID="1" AwakeningApplyType="AAT_ELEMENTAL"/>
        <Row ID="2" AwakeningLevelGroupID="1" AwakeningNodeType="ANT_NORMAL"/>)");
    LoadRows(TEMPLET_TYPE::CharacterAwakeningLevelTemplet, R"(<Row ID="1" AwakeningLevelGroupID="1" AwakeningLevel="1"
        OptionType="IOT_STAT" StatType="ST_ATK" ApplyingType="OAT_ADD" OptionValue="10"/>)");
    const Shared<CCharacterDeck> deck = Deck({2000001, 2000002});
    deck->SetAwakeningNodeDatas({{1, 1}, {7, 1}, {2, 1}});
    CPlayer::Deck().PvpRealtimeDeckList = {deck};
    ExpectError("not found gift id : 7");

    const Handle<CDungeonScene> scene = Load();
    TakeError("RTPVP_Battle_Intro");  // the sample content has no music of its own for this mode
    ASSERT_TRUE(scene);
    int heroes = 0;
    for (const Handle<CCharacterBattle>& member : scene->m_UserTeam.MemberList()) {
        if (!member) continue;
        ++heroes;
        std::vector<int> nodes;
        for (const auto& node : member->CharacterData->AwakeningNodeList) nodes.push_back(node->NodeID());
        EXPECT_EQ(nodes, (std::vector{1, 2})) << member->UID();
    }
    EXPECT_EQ(heroes, 2);
}

TEST_F(BattleLoadingTest, ASummonFillsOnlyTheEmptyPlacesOfTheSummonersSideAndGoesOnWithTheMonsterIds) {
    UseDungeon("DM_NORMAL");
    Deck({2000001, 2000002});
    const Handle<CDungeonScene> scene = Load();
    ASSERT_TRUE(scene);
    CCharacterBattle* summoner = scene->m_UserTeam.GetCharacter(0);
    ASSERT_TRUE(summoner);

    // Place 1 is taken, place 2 empty, and the pack's fifth slot is one more than the side has.
    CSpawnPack pack;
    for (const int id : {0, 4000001, 4000001, 0, 0}) {
        auto spawn = MakeShared<CSpawnData>();
        spawn->m_ID = id;
        pack.m_SpawnDataList.push_back(spawn);
    }
    const int64_t next = scene->m_nMonsterUID;
    std::vector<CCharacterBattle*> summoned;
    scene->SummonEnemy(summoner, pack, summoned);

    ASSERT_EQ(summoned.size(), 1u);
    EXPECT_EQ(summoned[0]->UID(), next);
    EXPECT_EQ(scene->m_nMonsterUID, next + 1);
    const auto& members = scene->m_UserTeam.MemberList();
    ASSERT_EQ(members.size(), 5u);
    EXPECT_EQ(members[2].Get(), summoned[0]);
    EXPECT_EQ(members[1]->CharacterData->ID(), 2000002);
    EXPECT_FALSE(members[4]);
}

// The fallen stand again as ghosts for the skills that aim at them: a hero as itself, a monster under a new id.
TEST_F(BattleLoadingTest, TheFallenComeBackAsGhostsAndAMonsterTakesANewId) {
    UseDungeon("DM_NORMAL");
    Deck({2000001, 2000002});
    const Handle<CDungeonScene> scene = Load();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(RunUntil([&] { return scene->m_EnemyTeam.MemberCount() == 1; }, 30));
    CCharacterBattle* hero = scene->m_UserTeam.GetCharacter(1);
    CCharacterBattle* monster = scene->m_EnemyTeam.GetCharacter(0);
    ASSERT_TRUE(hero && monster);
    const int64_t fallenMonster = monster->UID();
    for (CCharacterBattle* unit : {hero, monster}) {
        unit->GetTeam()->Remove(unit);
        unit->Remove();
    }
    EXPECT_TRUE(scene->IsExistDeadMember(TEAM_TYPE::USER));
    EXPECT_TRUE(scene->IsExistDeadMember(TEAM_TYPE::ENEMY));

    const int64_t next = scene->m_nMonsterUID;
    scene->LoadDead(TEAM_TYPE::USER);
    scene->LoadDead(TEAM_TYPE::ENEMY);
    CCharacterBattle* heroGhost = scene->m_UserTeam.GetCharacter(1);
    CCharacterBattle* monsterGhost = scene->m_EnemyTeam.GetCharacter(0);
    ASSERT_TRUE(heroGhost && monsterGhost);
    EXPECT_TRUE(heroGhost->IsGhost());
    EXPECT_EQ(heroGhost->UID(), 2);
    EXPECT_TRUE(monsterGhost->IsGhost());
    EXPECT_EQ(monsterGhost->UID(), next);
    EXPECT_NE(next, fallenMonster);
    EXPECT_EQ(scene->m_nMonsterUID, next + 1);
    EXPECT_FALSE(scene->IsExistDeadMember(TEAM_TYPE::USER));

    // Only the one kept stays a ghost.
    scene->UnLoadDead(TEAM_TYPE::USER, nullptr);
    scene->UnLoadDead(TEAM_TYPE::ENEMY, monsterGhost);
    EXPECT_FALSE(heroGhost->IsGhost());
    EXPECT_TRUE(monsterGhost->IsGhost());
}

// A hero that changes on its death comes back in its slot as the other character: the same unit id and level, full
// health and no action points, playing its second skill at once as the turn's owner.
TEST_F(BattleLoadingTest, AFallenHeroThatChangesOnDeathComesBackInItsSlotAsTheOtherAndPlaysItsSecondSkill) {
    UseDungeon("DM_NORMAL");
    Deck({2000001, 2000002});
    LoadRows(TEMPLET_TYPE::CharacterChangeTemplet,
             R"(<Row ID="2000002" ChangeCharacterID="2000001" CharacterChangeType="ON_DIE"/>)");
    const Handle<CDungeonScene> scene = Load();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(RunUntil([&] { return scene->GetCurrentState() == BATTLE_STATE::BATTLE; }, 60));
    CStateBattle* battle = scene->GetCurrentState<CStateBattle>();
    ASSERT_TRUE(battle);

    CCharacterBattle* fallen = scene->m_UserTeam.GetCharacter(1);
    ASSERT_TRUE(fallen);
    const int64_t uid = fallen->UID();
    const int level = fallen->CharacterData->Level();
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    manager->ReviveCharacterUIDList = {uid};
    // Still in its slot, it waits.
    EXPECT_FALSE(battle->TryRunReviveChangeCharacter());
    EXPECT_EQ(manager->ReviveCharacterUIDList, std::vector<int64_t>{uid});
    fallen->LiveType = CHARACTER_LIVE_TYPE::DEAD;
    fallen->GetTeam()->Remove(fallen);
    fallen->Remove();

    ASSERT_TRUE(battle->TryRunReviveChangeCharacter());
    EXPECT_TRUE(manager->ReviveCharacterUIDList.empty());
    ASSERT_TRUE(RunUntil([&] { return scene->m_UserTeam.IsExist(1); }, 10));
    CCharacterBattle* revived = scene->m_UserTeam.GetCharacter(1);
    EXPECT_EQ(revived->UID(), uid);
    EXPECT_EQ(revived->ID(), 2000001);
    EXPECT_EQ(revived->CharacterData->Level(), level);
    EXPECT_EQ(revived->HP(), revived->CharacterData->MaxHP());
    EXPECT_EQ(revived->ActionPoint(), 0);
    EXPECT_EQ(manager->GetCharacter(uid), revived);
    EXPECT_EQ(scene->m_UserTeam.GetGhostMemberIndex(uid), -1);
    EXPECT_EQ(battle->TurnOwnerCharacter.Get(), revived);
    EXPECT_TRUE(revived->IsTurnOwner);
    EXPECT_EQ(battle->CurSubState, CStateBattle::SUB_STATE::PLAY_SKILL);
    EXPECT_TRUE(revived->SkillRecord().IsAdditiveAction);
}

// A hero that changes on its second skill takes the other form in its slot, keeping its unit id, action points and
// buffs, and the new form plays the skill without changing again.
TEST_F(BattleLoadingTest, AHeroThatChangesOnItsSecondSkillTakesTheOtherFormWithItsBuffsAndPlaysTheSkill) {
    UseDungeon("DM_NORMAL");
    Deck({2000001, 2000002});
    LoadRows(TEMPLET_TYPE::CharacterChangeTemplet,
             R"(<Row ID="2000002" ChangeCharacterID="2000001" CharacterChangeType="ON_ACTIVE_SKILL_2"/>)");
    const Handle<CDungeonScene> scene = Load();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(RunUntil([&] { return scene->GetCurrentState() == BATTLE_STATE::BATTLE; }, 60));
    CStateBattle* battle = scene->GetCurrentState<CStateBattle>();
    ASSERT_TRUE(battle);

    const Handle<CCharacterBattle> old(scene->m_UserTeam.GetCharacter(1));
    ASSERT_TRUE(old);
    const int64_t uid = old->UID();
    old->SetAP(150);
    const Row<CBuffTemplet> buff = CBuffTempletContainer::Instance().GetBuffTemplet("BF_ATK_UP", 1);
    ASSERT_TRUE(buff);
    CBuffManager::Instance().CreateBuff(buff, old.Get(), old.Get(), false);
    ASSERT_TRUE(old->FindBuff("BF_ATK_UP"));

    battle->ChangeCharacter(old.Get(), 2000001);
    ASSERT_TRUE(RunUntil([&] { return !old || scene->m_UserTeam.GetCharacter(1) != old.Get(); }, 10));
    CCharacterBattle* changed = scene->m_UserTeam.GetCharacter(1);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->UID(), uid);
    EXPECT_EQ(changed->ID(), 2000001);
    EXPECT_EQ(changed->AP(), 150);
    const Shared<CBuff> moved = changed->FindBuff("BF_ATK_UP");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->Owner.Get(), changed);
    EXPECT_EQ(moved->Caster.Get(), changed);
    EXPECT_EQ(CBattleManager::Instance()->GetCharacter(uid), changed);
    EXPECT_EQ(battle->ActiveCharacter.Get(), changed);
    EXPECT_EQ(battle->TurnOwnerCharacter.Get(), changed);
    EXPECT_TRUE(changed->IsChanged);
    EXPECT_EQ(changed->SkillManager()->CurrentSkillType, SKILL_TYPE::SKT_SECOND);
    // Played at once: without a reserved target here the skill ends at once, and the battle is never left waiting.
    EXPECT_NE(battle->CurSubState, CStateBattle::SUB_STATE::HOLD);
}

TEST_F(BattleLoadingTest, EachSlotOfTheDeckKeepsItsPlaceInTheTeamAnEmptyOneAsAnEmptyMember) {
    UseDungeon("DM_NORMAL");
    auto deck = MakeShared<CCharacterDeck>();
    for (const int slot : {1, 3})
        deck->AddCharactrer(slot, slot, MakeShared<CCharacterData>(CharacterSetup{.UID = slot, .ID = 2000001}));
    CPlayer::Deck().SetTeamType(DUNGEON_TEAM_TYPE::Temp);
    CPlayer::Deck().SetSkillPracticeDeck(deck);

    const Handle<CDungeonScene> scene = Load();
    ASSERT_TRUE(scene);
    std::vector<int64_t> uids;
    for (const Handle<CCharacterBattle>& member : scene->m_UserTeam.MemberList())
        uids.push_back(member ? member->UID() : 0);
    EXPECT_EQ(uids, (std::vector<int64_t>{0, 1, 0, 3}));
}

// In the remains a hero whose saved health is gone stays out of the battle as an empty member; the others come in with
// the share of their health that the run saved.
TEST_F(BattleLoadingTest, ARemainsHeroWithoutSavedHealthIsAnEmptyMember) {
    UseDungeon("DM_REMAINS");
    CPlayer::Deck().SetRemainDeck(Deck({2000001, 2000002, 2000003}));
    WSRemainsPlayData play;
    play.CharList = {1, 2, 3};
    play.HPList = {100000, 0, 50000};
    CPveRemainsDataManager::Instance().SetPlayInfo(play);

    const Handle<CDungeonScene> scene = Load();
    CPveRemainsDataManager::Instance().PlayInfo = nullptr;
    ASSERT_TRUE(scene);
    std::vector<int64_t> uids;
    for (const Handle<CCharacterBattle>& member : scene->m_UserTeam.MemberList())
        uids.push_back(member ? member->UID() : 0);
    EXPECT_EQ(uids, (std::vector<int64_t>{1, 0, 3, 0}));
    const CCharacterBattle* whole = scene->m_UserTeam.GetCharacter(0);
    const CCharacterBattle* half = scene->m_UserTeam.GetCharacter(2);
    ASSERT_TRUE(whole && half);
    EXPECT_EQ(whole->HP(), whole->CharacterData->MaxHP());
    EXPECT_EQ(half->HP(), half->CharacterData->MaxHP() / 2);
}

// The result shows a winner that has changed in its form before the change, rebuilt from its deck as the only member
// of its side; a unit that is not in a changed form, or has no change at all, stays as it is.
TEST_F(BattleLoadingTest, TheResultShowsAChangedWinnerInItsFormerShapeAndLeavesAnyOtherAsItIs) {
    UseDungeon("DM_NORMAL");
    Deck({2000003, 2000003, 2000001});
    LoadRows(TEMPLET_TYPE::CharacterChangeTemplet,
             R"(<Row ID="2000003" ChangeCharacterID="2000002" CharacterChangeType="ON_ACTIVE_SKILL_2"/>)");
    const Handle<CDungeonScene> scene = Load();
    ASSERT_TRUE(scene);

    for (const int slot : {0, 2}) {
        CCharacterBattle* unit = scene->m_UserTeam.GetCharacter(slot);
        ASSERT_TRUE(unit);
        CCharacterBattle* shown = unit;
        scene->CheckChangeCharacter(shown);
        EXPECT_EQ(shown, unit) << slot;
        EXPECT_EQ(shown->ID(), slot == 0 ? 2000003 : 2000001);
        EXPECT_EQ(scene->m_UserTeam.MemberList().size(), 4u) << slot;  // a replacement leaves its side to itself
    }

    CCharacterBattle* changed = scene->m_UserTeam.GetCharacter(1);
    ASSERT_TRUE(changed);
    changed->CharacterData = MakeShared<CCharacterData>(CharacterSetup{.UID = 2, .ID = 2000002, .Level = 1});
    CCharacterBattle* shown = changed;
    scene->CheckChangeCharacter(shown);
    // The model may come back from its pool as the same object: only its data tells the forms apart.
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->UID(), 2);
    EXPECT_EQ(shown->ID(), 2000003);
    ASSERT_EQ(scene->m_UserTeam.MemberList().size(), 1u);
    EXPECT_EQ(scene->m_UserTeam.GetCharacter(0), shown);
    EXPECT_EQ(CBattleManager::Instance()->GetCharacter(2), shown);
}

// The gate's buff for one random enemy goes to the enemy that the wave chose to cast, and stays with it once the whole
// wave is in.
TEST_F(BattleLoadingTest, TheMonadGatesChosenEnemyKeepsItsRandomOneBuffBesideTheWholeSidesOnes) {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, fmt::format(R"(<Row ID="{}" DungeonMode="DM_MONAD_BATTLE_1"
        DungeonPlayMode="DPM_NORMAL" SceneID="10001" SpawnID_Pos0="9001"
        BGM="BGM_Battle,BGM_Battle,BGM_Boss,BGM_Boss"/>)",
                                                       DungeonID));
    LoadRows(TEMPLET_TYPE::DungeonSpawnTemplet, R"(<Row ID="9001" GroupID="9001" ID0="4000001" Level0="1" Scale0="1"
        ID1="4000001" Level1="1" Scale1="1" BattleFormationType="BFT_SIDE"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateThemeTemplet, R"(<Row ID="5" MonadGateAsset_02="AT_GOLD"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateDepthTemplet, R"(<Row ID="50" ThemeID="5" Grade="1"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateRouteTemplet, R"(<Row ID="9" DepthID="50"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateNodeTemplet, R"(<Row ID="1" NodeGroupID="4" Column="1" MonadGateStageLevel="1"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateArtifactRegionTemplet, R"(<Row ID="1" ThemeID="5" ArtifactGroupIDList="3"/>)");
    LoadRows(TEMPLET_TYPE::MonadGateArtifactTemplet, R"(<Defaults ArtifactRegionID="3" ArtifactLevel="1"/>
        <Row ID="504" ArtifactGroupID="53" CasterType="ENEMY_TEAM" OptionIDList="BF_ATK_UP"/>
        <Row ID="506" ArtifactGroupID="55" CasterType="ENEMY_TEAM_RANDOM_ONE" OptionIDList="BF_SHIELD_WARD"/>)");
    const Handle<CMonadGateData> gate = CDataManager::MonadGateData();
    Service.Answer("monadGate/info", R"({"MonadGateRouteList":[{"RouteID":9,"NodeGroupID":4,"Status":1}]})");
    ASSERT_TRUE(RunToEnd(gate->RequestMonadGateInfo()));
    ASSERT_TRUE(Send(CWebREQ_MonadGateGetArtifact(), R"({"MonadGateArtifactArchiveList":[
        {"ArtifactID":504,"IsPlay":1},{"ArtifactID":506,"IsPlay":1}]})"));
    auto node = MakeShared<CMonadGateNodeData>(1, 1);
    node->m_Templet = MonadGateTables::Instance().GetMonadGateNodeTemplet(4, 1);
    gate->SetLastBattleNode(node);
    ASSERT_EQ(gate->GetApplyBuffByCharacter(MakeShared<CCharacterData>(CharacterSetup{.UID = 9, .ID = 4000001}),
                                            TEAM_TYPE::ENEMY, false, true)
                  .size(),
              2u);
    Deck({2000001});

    const Handle<CDungeonScene> scene = Load();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(RunUntil([&] { return scene->m_EnemyTeam.MemberCount() == 2; }, 30));
    StepSeconds(1);  // past the wave's last slot
    const auto given = [&](int slot) {
        std::vector<std::string> ids;
        const CCharacterBattle* enemy = scene->m_EnemyTeam.GetCharacter(slot);
        if (!enemy) return ids;
        for (const auto buff : enemy->SkillManager()->m_MonadGateBuffTempletList)
            ids.push_back(buff ? buff->BuffID : "none");
        return ids;
    };
    // With the side just emptied the draw has nobody to choose from, so the first place casts.
    EXPECT_EQ(given(0), (std::vector<std::string>{"BF_ATK_UP", "BF_SHIELD_WARD"}));
    EXPECT_EQ(given(1), (std::vector<std::string>{"BF_ATK_UP"}));
}

// A wave keeps its empty slots as empty members, numbers its monsters from the battle's first monster id on, and
// moves the place of a slot by the offset its spawn row gives.
TEST_F(BattleLoadingTest, AWaveKeepsItsEmptySlotsInPlaceAndNumbersItsMonstersInSpawnOrder) {
    UseDungeon("DM_NORMAL");
    LoadRows(TEMPLET_TYPE::DungeonSpawnTemplet, R"(<Row ID="9001" GroupID="9001" ID0="4000001" Level0="1" Scale0="1"
        ID2="4000001" Level2="1" Scale2="1" Offset2="1,2" BattleFormationType="BFT_SIDE"/>)");
    Deck({2000001});
    const Handle<CDungeonScene> scene = Load();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(RunUntil([&] { return scene->m_EnemyTeam.MemberCount() == 2; }, 30));
    StepSeconds(1);  // past the wave's last slot

    const auto& members = scene->m_EnemyTeam.MemberList();
    ASSERT_EQ(members.size(), 4u);
    ASSERT_TRUE(members[0] && members[2]);
    EXPECT_FALSE(members[1]);
    EXPECT_FALSE(members[3]);
    EXPECT_EQ(members[0]->UID(), 100000000000);
    EXPECT_EQ(members[2]->UID(), 100000000001);
    EXPECT_EQ(scene->m_nMonsterUID, 100000000002);
    EXPECT_EQ(CBattleManager::Instance()->TotalSpwanEnemyCount, 2);

    const Handle<CBattlePosition> position = scene->CurrentBattlePosition();
    ASSERT_TRUE(position && position->EnemyTransform()[2]);
    const Handle<Node> place = position->EnemyTransform()[2];
    const Vec3 moved = place->LocalPosition();
    position->Reset(0, position->EnemyTransform(), 2);
    EXPECT_LT(glm::distance(moved - place->LocalPosition(), Vec3(1, 0, 2)), 1e-4f);
}

namespace {

/// The loading progress that the battle reports to the loading screen.
struct ProgressLog : IEventHandler {
    void HandleEvent(IEventType type, const EventArgs& args) override {
        if (type == IEventType::SCENE_LOADING_PROGRESS) Values.push_back(EventArg<float>(args, 0));
    }
    std::vector<float> Values;
};

}  // namespace

// Each unit loaded, the player's and each warmed-up enemy alike, moves the bar by its share of the stretch from 0.3
// to 0.8; an empty enemy place is no unit to wait for.
TEST_F(BattleLoadingTest, EachLoadedUnitMovesTheProgressByItsShareUpToFourFifths) {
    UseDungeon("DM_NORMAL");
    LoadRows(TEMPLET_TYPE::DungeonSpawnTemplet, R"(<Row ID="9001" GroupID="9001" ID0="4000001" Level0="1"
        ID1="0" ID2="4000001" Level2="1" BattleFormationType="BFT_SIDE"/>)");
    Deck({2000001, 2000002});
    ProgressLog progress;
    CUIManager::Instance().AttachEvent(&progress);
    const Handle<CDungeonScene> scene = Load();
    StepSeconds(1);
    CUIManager::Instance().DetachEvent(&progress);
    ASSERT_TRUE(scene);

    std::vector<float> expected{0.3f};
    for (int k = 1; k <= 4; ++k) expected.push_back(0.3f + float(k) / 4.0f * 0.5f);
    expected.push_back(0.9f);
    ASSERT_GE(progress.Values.size(), expected.size());
    progress.Values.resize(expected.size());
    EXPECT_EQ(progress.Values, expected);
}

/// Whether the battle is loaded as a run of a repeat battle that its player has paused.
class LoadingSpeedTest : public BattleLoadingTest, public testing::WithParamInterface<bool> {
protected:
    ~LoadingSpeedTest() override {
        CRepeatBattleManager::IsRepeatBattle = CRepeatBattleManager::IsRepeatBattleEndCall = false;
        CTimeScaleManager::Instance()->IsPause = false;
        COption::SetGameSpeedType(COption::GAME_SPEED_TYPE::GST_BASIC);
        Time::SetScale(1);
    }
};

// Once loaded, a battle runs at the player's speed; a repeat run keeps the pause that its player set meanwhile.
TEST_P(LoadingSpeedTest, TheBattleRunsAtThePlayersSpeedUnlessARepeatRunIsPaused) {
    const bool pausedRepeat = GetParam();
    UseDungeon("DM_NORMAL");
    Deck({2000001});
    COption::SetGameSpeedType(COption::GAME_SPEED_TYPE::GST_2X);
    // A run that is ending opens no repeat panel, which this fixture has no screen for.
    CRepeatBattleManager::IsRepeatBattle = CRepeatBattleManager::IsRepeatBattleEndCall = pausedRepeat;
    CTimeScaleManager::Instance()->IsPause = pausedRepeat;
    const Handle<CDungeonScene> scene = Load();
    ASSERT_TRUE(scene);
    ASSERT_TRUE(RunUntil([&] { return scene->GetCurrentState() != BATTLE_STATE::NONE; }, 10));
    EXPECT_FLOAT_EQ(Time::Scale(), pausedRepeat ? 1.0f : 1.3f);
}

INSTANTIATE_TEST_SUITE_P(Runs, LoadingSpeedTest, testing::Bool());
