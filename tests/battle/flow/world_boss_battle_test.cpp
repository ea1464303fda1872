#include "battle/flow/dungeon_scene.h"

#include "assets/content_test.h"
#include "assets/resource_manager.h"
#include "battle/flow/states/state_battle.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/rage_manager.h"
#include "battle/units/character_battle.h"
#include "data/battle/world_boss_tables.h"
#include "data/templet_type.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/trust/trust.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "net/service_test.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/characters/monster_data.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "presentation/character/character_render.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_boss_gauge.h"
#include "ui/battle/hud_mode_panels.h"
#include "ui/battle/world_boss_deck_change.h"
#include "ui/controls/button.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/ui_test.h"

#include <fmt/core.h>

#include <map>
#include <string>

namespace {

constexpr int DungeonID = 900001;

void League(std::string_view columns) {
    LoadRows(TEMPLET_TYPE::WorldBossLeagueTemplet,
             fmt::format(R"(<Row ID="5" DungeonID="{}" LimitTurnCount="12" DeckChangeStartLimitCount="0"
                DeckChangeIntervalLimitCount="3" UseSecondDeck="true" {}/>)",
                         DungeonID, columns));
    CPlayer::WorldBoss().m_CurrentLeagueTemplet = WorldBossTables::Instance().GetWorldBossLeagueTemplet(5);
}

/// Heroes of level 30 with unit ids from `firstUID` on; a 0 leaves its slot empty.
Shared<CWorldBossDeckData> Deck(const std::vector<int>& ids, int64_t firstUID) {
    auto deck = MakeShared<CCharacterDeck>();
    for (size_t slot = 0; slot < ids.size(); ++slot) {
        if (ids[slot] == 0) continue;
        const int64_t uid = firstUID + int64_t(slot);
        deck->AddCharactrer(int(slot), uid,
                            MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = ids[slot], .Level = 30}));
    }
    auto data = MakeShared<CWorldBossDeckData>();
    data->m_Deck = deck;
    return data;
}

/// A world boss of the sample art on the first battle map: a league whose boss changes form once the damage reaches
/// 300, and two decks of heroes, the second with an empty third place.
void LoadWorldBoss() {
    LoadRows(TEMPLET_TYPE::DungeonTemplet, fmt::format(R"(<Row ID="{}" DungeonMode="DM_WORLD_BOSS"
        DungeonPlayMode="DPM_NORMAL" SceneID="10001" SpawnID_Pos0="9001"
        BGM="BGM_Battle,BGM_Battle,BGM_Boss,BGM_Boss"/>)",
                                                       DungeonID));
    // The second form stands in the second slot of its group, a size bigger.
    LoadRows(TEMPLET_TYPE::DungeonSpawnTemplet, R"(
        <Row ID="9001" GroupID="9001" ID0="4000001" Level0="1" Scale0="1" BattleFormationType="BFT_SIDE"/>
        <Row ID="9002" GroupID="9002" ID1="4000001" Level1="5" Scale1="1.3" BattleFormationType="BFT_SIDE"/>)");
    LoadRows(TEMPLET_TYPE::WorldBossGradeTemplet, R"(
        <Row ID="1" WorldBossLeagueID="5" Rank="1" MinDamage="0" MaxDamage="100000" BaseLevel="1" TransLevel="2"/>
        <Row ID="2" WorldBossLeagueID="5" Rank="2" MinDamage="100001" MaxDamage="0" BaseLevel="5"/>)");
    League(R"(ChangeSpawnGroupID="9001,9002" ChangeTargetDamage="300" AttackerCharacterID="2000008")");

    CWorldBoss& worldBoss = CPlayer::WorldBoss();
    worldBoss.m_DeckData1 = Deck({2000001, 2000002, 2000003, 2000004}, 1);
    worldBoss.m_DeckData2 = Deck({2000005, 2000006, 0, 2000007}, 11);
}

void LoadWorldBossScene() {
    CPlayer::CurrentDungeonID = DungeonID;
    CPlayer::CurrentDungeonSpawnList.clear();
    CResourceManager::Instance()->LoadScene("10001", SceneMode::Additive);
}

/// A world boss battle, fought without a screen. Nothing of it is reported to the service.
class WorldBossBattleTest : public WithService<ContentTest> {
protected:
    WorldBossBattleTest() {
        LoadWorldBoss();
        // The battle leaves the option as it finds it.
        COption::SetSkipStoryType(COption::STORY_SKIP_TYPE::OFF);
    }

    ~WorldBossBattleTest() override {
        COption::SetAutoMode(false);
        CPlayer::WorldBoss().Clear();
    }

    /// Loads the battle and steps until its first turn is being fought.
    Handle<CDungeonScene> Start(bool automatic) {
        COption::SetAutoMode(automatic);
        LoadWorldBossScene();
        EXPECT_TRUE(RunUntil([] { return CDungeonScene::Instance() != nullptr; }, 10));
        const Handle<CDungeonScene> scene(CDungeonScene::Instance());
        if (scene) EXPECT_TRUE(RunUntil([&] { return scene->GetCurrentState() == BATTLE_STATE::BATTLE; }, 60));
        return scene;
    }

    /// Steps until `done` holds, with a trace of the states and actors on failure.
    bool Until(const CDungeonScene& scene, const std::function<bool()>& done, double seconds) {
        const bool met = RunUntil(
            [&] {
                const CCharacterBattle* unit = scene.GetActiveCharacter();
                const std::string now = std::string(EnumName(scene.GetCurrentState())) + " " +
                                        (unit ? std::to_string(unit->UID()) : std::string("-"));
                if (now != m_Last) m_Trace += fmt::format("{:.1f}s {}\n", Time::Now(), m_Last = now);
                return done();
            },
            seconds);
        EXPECT_TRUE(met) << m_Trace;
        return met;
    }

    /// The unit ids of the user team's slots, 0 for an empty one.
    static std::vector<int64_t> Field(const CDungeonScene& scene) {
        std::vector<int64_t> uids;
        for (const Handle<CCharacterBattle>& member : scene.m_UserTeam.MemberList())
            uids.push_back(member ? member->UID() : 0);
        return uids;
    }

    static CStateBattle* Battle(const CDungeonScene& scene) { return scene.GetCurrentState<CStateBattle>(); }

    /// Whether it is a turn of the player's side, waiting for an order.
    static bool UserTurn(const CDungeonScene& scene) {
        const CStateBattle* battle = Battle(scene);
        return battle && battle->CurSubState == CStateBattle::SUB_STATE::COMMAND && battle->ActiveCharacter &&
               battle->ActiveCharacter->TeamType == TEAM_TYPE::USER;
    }

    /// Asks for a change as the player does, and gives the message that refuses it; empty when it is allowed.
    std::string Refusal(CDungeonScene& scene) {
        if (scene.IsEnableChangeDeck(true, true, true)) return "";
        std::string shown = "(no message)";
        for (const Handle<CUIWindow>& window : CUIManager::Instance().GetAllNotiWindows()) {
            const Handle<CUIMessageBox> box = window.As<CUIMessageBox>();
            if (!box) continue;
            shown.clear();
            for (const Handle<Text>& text : box->GetNode()->GetComponentsInChildren<Text>())
                if (text->GetNode()->IsActiveInTree()) shown += text->GetText();
        }
        CUIMessageBox::CloseMessages();
        return shown;
    }

    /// The hit points of the units on the field, by unit id.
    static std::map<int64_t, int> HitPoints(const CDungeonScene& scene) {
        std::map<int64_t, int> points;
        for (const Handle<CCharacterBattle>& member : scene.m_UserTeam.MemberList())
            if (member) points[member->UID()] = member->HP();
        return points;
    }

    std::string m_Last, m_Trace;
};

}  // namespace

TEST_F(WorldBossBattleTest, TheSecondDeckAndTheAttackerWaitOffTheFieldUnseen) {
    const Handle<CDungeonScene> scene = Start(false);
    ASSERT_TRUE(scene);
    EXPECT_EQ(Field(*scene), (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(scene->m_TempCharacterBattleDic.Keys(), (std::vector<int64_t>{0, 11, 12, 14}));
    for (const auto& [uid, unit] : scene->m_TempCharacterBattleDic) {
        ASSERT_TRUE(unit) << uid;
        EXPECT_FALSE(unit->Render()->IsVisible) << uid;
        EXPECT_LT(unit->GetNode()->Position().y, -500) << uid;
    }
    EXPECT_EQ(scene->m_TempCharacterBattleDic.at(0)->ID(), 2000008);
    EXPECT_EQ(scene->DeckChangeIntervalLimitCount, 3);
    EXPECT_EQ(scene->m_nWorldBossChangeTargetDamage, 300);
    EXPECT_EQ(CPlayer::Deck().m_eDungeonTeamType, DUNGEON_TEAM_TYPE::WorldBoss);
}

// In automatic play the damage reaches the threshold, the boss changes form, and at the next turn of the player's
// side the other deck comes in by itself; when the boss's turns run out the battle ends with the damage recorded and
// nothing sent.
TEST_F(WorldBossBattleTest, AutomaticPlayReachesTheSecondFormThenChangesDeckOnceAndRecordsTheDamage) {
    const Handle<CDungeonScene> scene = Start(true);
    ASSERT_TRUE(scene);
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    const Handle<CCharacterBattle> first(scene->m_EnemyTeam.GetBoss());
    ASSERT_TRUE(first);
    EXPECT_TRUE(Until(*scene, [&] { return scene->IsWorldBossChange; }, 300));
    EXPECT_GE(manager->BossTotalDamage, 300);

    // The new form takes the second group's slot, level and scale, and the damage dealt so far.
    ASSERT_TRUE(
        Until(*scene, [&] { return scene->m_EnemyTeam.GetBoss() && scene->m_EnemyTeam.GetBoss() != first.Get(); }, 10));
    const Handle<CCharacterBattle> second(scene->m_EnemyTeam.GetBoss());
    const auto* data = dynamic_cast<const CCustomBossData*>(second->CharacterData.Get());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Level(), 5);
    EXPECT_EQ(data->m_TotalDamage, manager->BossTotalDamage);
    EXPECT_NE(second->UID(), first ? first->UID() : 0);
    EXPECT_EQ(scene->m_EnemyTeam.MemberList().front(), second);
    for (const Handle<CCharacterBattle>& member : scene->m_UserTeam.MemberList())
        if (member) EXPECT_EQ(member->ActionPoint(), 0) << member->UID();
    EXPECT_TRUE(Until(
        *scene, [&] { return Battle(*scene) && Battle(*scene)->CurSubState != CStateBattle::SUB_STATE::HOLD; }, 10));
    EXPECT_EQ(Battle(*scene)->ActiveCharacter.Get(), nullptr);

    // The first turn of a hero after the change brings the other deck in, once.
    EXPECT_TRUE(Until(*scene, [&] { return scene->m_bWorldBossAutoChangeDeck; }, 120));
    EXPECT_EQ(CPlayer::WorldBoss().m_CurrentSelectDeckIndex, 1);
    EXPECT_TRUE(Until(*scene, [&] { return Field(*scene) == std::vector<int64_t>{11, 12, 0, 14}; }, 5));
    for (const int64_t uid : {1, 2, 3, 4}) EXPECT_TRUE(scene->m_TempCharacterBattleDic.Find(uid)) << uid;

    EXPECT_TRUE(Until(*scene, [&] { return scene->GetCurrentState() == BATTLE_STATE::RESULT; }, 600));
    EXPECT_TRUE(scene->IsUseWorldBossFinishAttack);
    EXPECT_EQ(CPlayer::WorldBoss().m_nBossTempTotalDamage, manager->BossTotalDamage);
    EXPECT_EQ(CPlayer::WorldBoss().m_nClearTurn, scene->BossTurnCount());
    EXPECT_TRUE(Service.Paths().empty());
}

TEST_F(WorldBossBattleTest, APlayersChangeWaitsForItsTurnAndTheCooldownAndBringsTheUnitsBackAsTheyLeft) {
    League(R"(ChangeSpawnGroupID="9001")");
    const Handle<CDungeonScene> scene = Start(false);
    ASSERT_TRUE(scene);
    CCharacterBattle* boss = scene->m_EnemyTeam.GetBoss();
    ASSERT_TRUE(Until(*scene, [&] { return UserTurn(*scene); }, 60));
    COption::SetAutoMode(true);
    EXPECT_EQ(Refusal(*scene), GetML("SYS_WORLD_BOSS_CHANGE_FAIL_AUTO_MSG"));
    COption::SetAutoMode(false);
    scene->DeckChangeRemainTurnCount = 2;
    EXPECT_EQ(Refusal(*scene), "2" + GetML("SYS_WORLD_BOSS_CHANGE_FAIL_COOL_TIME_MSG"));
    scene->DeckChangeIntervalLimitCount = 99999;
    EXPECT_EQ(Refusal(*scene), GetML("SYS_WORLD_BOSS_TEAM_CHANGE_FAIL_MES"));
    scene->DeckChangeIntervalLimitCount = 3;
    scene->DeckChangeRemainTurnCount = 0;
    // One hero held by crowd control keeps the whole team on the field.
    CCharacterBattle* held = nullptr;
    for (const Handle<CCharacterBattle>& member : scene->m_UserTeam.MemberList())
        if (member && member.Get() != scene->GetActiveCharacter()) held = member.Get();
    ASSERT_TRUE(held);
    held->BuffCCType = BUFF_CC_TYPE::BLOCK_TURN;
    EXPECT_EQ(Refusal(*scene), GetML("SYS_WORLD_BOSS_CHANGE_FAIL_IMPOSSIBLE_CHARACTER_MSG"));
    held->BuffCCType = BUFF_CC_TYPE::NONE;
    ASSERT_EQ(Refusal(*scene), "");

    // The heroes leave, one of them hurt, and the other deck comes on with its empty third place; the boss acts first.
    scene->m_UserTeam.GetCharacterByUID(2)->AddHP(-500);
    const std::map<int64_t, int> left = HitPoints(*scene);
    scene->ChangeDeck(CPlayer::WorldBoss().GetDeck(false, true));
    EXPECT_EQ(scene->DeckChangeRemainTurnCount, 3);
    EXPECT_TRUE(Until(*scene, [&] { return Battle(*scene)->CurSubState == CStateBattle::SUB_STATE::TICK; }, 5));
    EXPECT_EQ(Field(*scene), (std::vector<int64_t>{11, 12, 0, 14}));
    for (const auto& [uid, points] : HitPoints(*scene))
        EXPECT_EQ(points, scene->m_UserTeam.GetCharacterByUID(uid)->CharacterData->MaxHP()) << uid;
    EXPECT_TRUE(Until(*scene, [&] { return bool(Battle(*scene)->ActiveCharacter); }, 10));
    EXPECT_EQ(Battle(*scene)->ActiveCharacter.Get(), boss);
    EXPECT_EQ(Refusal(*scene), GetML("SYS_WORLD_BOSS_CHANGE_FAIL_ENEMY_TURN_MSG"));

    // Once the boss has had its three turns the first deck comes back with the hit points it left with.
    COption::SetAutoMode(true);
    ASSERT_TRUE(Until(*scene, [&] { return scene->DeckChangeRemainTurnCount < 1; }, 300));
    COption::SetAutoMode(false);
    ASSERT_TRUE(Until(*scene, [&] { return UserTurn(*scene); }, 60));
    ASSERT_EQ(Refusal(*scene), "");
    scene->ChangeDeck(CPlayer::WorldBoss().GetDeck(false, true));
    EXPECT_TRUE(Until(*scene, [&] { return Battle(*scene)->CurSubState == CStateBattle::SUB_STATE::TICK; }, 5));
    EXPECT_EQ(HitPoints(*scene), left);
    EXPECT_EQ(scene->m_TempCharacterBattleDic.Keys(), (std::vector<int64_t>{11, 12, 14}));

    // With a single spawn group the boss has no second form, whatever the damage.
    CBattleManager::Instance()->BossTotalDamage = 1000000;
    EXPECT_FALSE(scene->IsWorldBossChangeCondition());
}

TEST_F(WorldBossBattleTest, AFallenTeamIsReplacedByTheOtherDeckAndTheBattleGoesOn) {
    League(R"(ChangeSpawnGroupID="9001" DeckChangeStartLimitCount="5")");
    const Handle<CDungeonScene> scene = Start(false);
    ASSERT_TRUE(scene);
    CCharacterBattle* boss = scene->m_EnemyTeam.GetBoss();
    ASSERT_TRUE(Until(*scene, [&] { return UserTurn(*scene); }, 60));
    COption::SetAutoMode(true);
    ASSERT_TRUE(Until(*scene, [&] { return Battle(*scene)->ActiveCharacter.Get() == boss; }, 60));
    // The whole team falls during the boss's turn, which then finds nobody to strike; the cool-down does not hold
    // back this change.
    ExpectError("Failed to select Target!! [4000001]");
    for (const Handle<CCharacterBattle>& member : std::vector(scene->m_UserTeam.MemberList())) {
        if (!member) continue;
        member->SetDie();
        member->SetDead();
    }
    EXPECT_TRUE(Until(*scene, [&] { return Field(*scene) == std::vector<int64_t>{11, 12, 0, 14}; }, 10));
    EXPECT_EQ(CPlayer::WorldBoss().m_CurrentSelectDeckIndex, 1);
    EXPECT_TRUE(Until(*scene, [&] { return Battle(*scene)->CurSubState == CStateBattle::SUB_STATE::TICK; }, 5));
    EXPECT_EQ(scene->GetCurrentState(), BATTLE_STATE::BATTLE);
    // The fallen are not kept: nobody is left to change back to.
    EXPECT_EQ(scene->m_TempCharacterBattleDic.Keys(), std::vector<int64_t>{});
    scene->DeckChangeRemainTurnCount = 0;
    EXPECT_FALSE(scene->IsEnableChangeDeck(false, false, true));
}

TEST_F(WorldBossBattleTest, EnoughDamageEndsTheBattleEarlyOnlyWithAGradeUpTargetAndBeforeAnyChangeOfForm) {
    const Handle<CDungeonScene> scene = Start(false);
    ASSERT_TRUE(scene);
    CBattleManager::Instance()->BossTotalDamage = 400;  // past the clear target and the change's of 300
    const std::string change = R"(ChangeSpawnGroupID="9001,9002" ChangeTargetDamage="300" )";
    for (const std::string_view off :
         {R"(EnableGradeUp="false" ClearTargetDamage="200")", R"(EnableGradeUp="true" ClearTargetDamage="0")"}) {
        League(change + std::string(off));
        EXPECT_FALSE(scene->IsWorldBossClear()) << off;
    }

    League(change + R"(EnableGradeUp="true" ClearTargetDamage="200")");
    EXPECT_TRUE(scene->CheckWorldBossConditions(nullptr));
    EXPECT_EQ(scene->GetCurrentState(), BATTLE_STATE::RESULT);
    EXPECT_FALSE(scene->IsWorldBossChange);
}

// The team panel stands apart from the sliding bars; made again for the next boss, it comes back folded to its handle.
TEST_F(WorldBossBattleTest, TheTeamPanelStaysOverTheHiddenDisplayAndReturnsFolded) {
    const Handle<CDungeonScene> scene = Start(false);
    ASSERT_TRUE(scene);
    ASSERT_TRUE(Until(*scene, [&] { return UserTurn(*scene); }, 60));
    CUIHUDDeckChangeItem& panel = *scene->Hud->m_DeckChangeItem;
    ASSERT_TRUE(panel.GetNode()->IsActiveInTree());
    panel.OnClickOpen();
    StepSeconds(0.05);
    scene->Hud->SetVisible(false);
    EXPECT_TRUE(panel.GetNode()->IsActiveInTree());

    panel.GetNode()->SetActive(false);
    scene->Hud->Init();
    EXPECT_TRUE(panel.GetNode()->IsActiveInTree());
    EXPECT_TRUE(panel.GetNode()->FindByName("m_OpenArrow")->IsActive());
    EXPECT_FALSE(panel.GetNode()->FindByName("m_ChangeItemRootObject")->IsActive());
}

// The swap says when it comes: now, in so many turns, or never again once a swap has started the longest cool-down.
TEST_F(WorldBossBattleTest, TheTeamPanelTellsWhenTheNextSwapComesAndOffersItOnlyThen) {
    const Handle<CDungeonScene> scene = Start(false);
    ASSERT_TRUE(scene);
    CUIHUDDeckChangeItem& panel = *scene->Hud->m_DeckChangeItem;
    const Handle<Node> text = panel.GetNode()->FindByName("m_TeamChangeConditionTexts");
    const Handle<Node> button = panel.GetNode()->FindByName("m_DeckChangeButton");
    ASSERT_TRUE(text && button);
    struct Case {
        int remain, cooldown;
        std::string shown;
        bool offered;
    };
    for (const Case& c :
         {Case{0, 3, GetML("SYS_WORLD_BOSS_CHANGE"), true}, Case{2, 3, GetML("SYS_WORLD_BOSS_TURN_COUNT", 2), false},
          Case{2, CUIHUDDeckChangeItem::MAX_LIMIT_TURN_COUNT, GetML("SYS_WORLD_BOSS_TEAM_CHANGE_FAIL"), false}}) {
        scene->DeckChangeRemainTurnCount = c.remain;
        scene->DeckChangeIntervalLimitCount = c.cooldown;
        panel.InitUI();
        EXPECT_EQ(text->GetComponent<Text>()->GetText(), c.shown) << c.remain << " " << c.cooldown;
        EXPECT_EQ(button->GetComponent<CUIButton>()->Interactable(), c.offered) << c.remain << " " << c.cooldown;
    }

    // The second team has an empty third place: it shows neither a face nor a gauge there.
    std::string shown;
    const Handle<Node> team = panel.GetNode()->FindByName("Team2");
    for (int slot = 1; slot <= 4; ++slot) {
        const Handle<Node> place = team->FindByName("Slot" + std::to_string(slot));
        const bool face = place->GetComponentInChildren<CUICharacterThumbnail>(true)->GetNode()->IsActive();
        const bool gauge = place->GetComponentInChildren<Slider>(true)->GetNode()->IsActive();
        shown += face && gauge ? '*' : !face && !gauge ? '.' : '?';
    }
    EXPECT_EQ(shown, "**.*");
}

// The attacker strikes the broken boss from the first place, the boss's break ends and the battle goes on with the
// attacker away again; an attacker whose model has nothing to play its strike in is reported and the battle goes on.
TEST_F(WorldBossBattleTest, TheSpecialAttackOnABrokenBossEndsAndTheBattleGoesOn) {
    const Handle<CDungeonScene> scene = Start(false);
    ASSERT_TRUE(scene);
    CCharacterBattle* boss = scene->m_EnemyTeam.GetBoss();
    CCharacterBattle* attacker = scene->m_TempCharacterBattleDic.at(0).Get();
    const auto goesOn = [&] {
        const CStateBattle* battle = Battle(*scene);
        return !scene->IsUseWorldBossSpecialAttack && battle && battle->ActiveCharacter &&
               battle->ActiveCharacter.Get() != attacker && battle->CurSubState == CStateBattle::SUB_STATE::COMMAND;
    };
    ASSERT_TRUE(Until(*scene, [&] { return UserTurn(*scene); }, 60));
    const int damage = CBattleManager::Instance()->BossTotalDamage;
    boss->m_RageManager->ChangeRageStatus(RAGE_STATUS::BREAK);
    scene->WorldBossSpecialAttack();
    EXPECT_TRUE(Until(*scene, goesOn, 30));
    EXPECT_FALSE(boss->m_RageManager->IsBreak());
    EXPECT_GT(CBattleManager::Instance()->BossTotalDamage, damage);
    EXPECT_FALSE(attacker->Render()->IsVisible);
    EXPECT_TRUE(attacker->GetNode()->IsActiveInTree());

    ExpectError("The special attacker [2000008] has no state for its strike");
    attacker->Animator()->SetController({});
    boss->m_RageManager->ChangeRageStatus(RAGE_STATUS::BREAK);
    scene->WorldBossSpecialAttack();
    EXPECT_FALSE(scene->IsUseWorldBossSpecialAttack);
    EXPECT_FALSE(boss->m_RageManager->IsBreak());
    EXPECT_TRUE(Until(*scene, goesOn, 30));
}

namespace {

/// The same battle on a screen, as a player sees it; with TELVARAN_SHOTS=DIR, the pictures of it too.
class WorldBossPictures : public UITest {
protected:
    WorldBossPictures() {
        CTutorialManager::Instance().SetTutorialList({CTutorialManager::TUTORIAL_STEP_DUNGEON_START});
    }
    ~WorldBossPictures() override {
        CTutorialManager::Instance().Initialize();
        COption::SetAutoMode(false);
        CPlayer::WorldBoss().Clear();
    }

    /// Lets the battle play until `done` holds.
    bool PlayUntil(const std::function<bool()>& done, int seconds) {
        for (int i = 0; i < seconds * 10 && !done(); ++i) Play({"seconds 0.1"});
        return done();
    }
};

}  // namespace

TEST_F(WorldBossPictures, TheSecondFormComesInAndThenTheSecondTeamTakesOverByItself) {
    LoadWorldBoss();
    League(R"(ChangeSpawnGroupID="9001,9002" ChangeTargetDamage="300")");
    COption::SetAutoMode(true);
    LoadWorldBossScene();
    ASSERT_TRUE(PlayUntil([] { return CDungeonScene::Instance() != nullptr; }, 10));
    const Handle<CDungeonScene> scene(CDungeonScene::Instance());
    ASSERT_TRUE(PlayUntil([&] { return scene->GetCurrentState() == BATTLE_STATE::BATTLE; }, 60));
    Play({"seconds 1", "shot world-boss-first-form.png"});

    ASSERT_TRUE(PlayUntil([&] { return scene->IsWorldBossChange; }, 300));
    Play({"seconds 0.6", "shot world-boss-second-form-entry.png"});
    ASSERT_TRUE(PlayUntil(
        [&] {
            const CStateBattle* battle = scene->GetCurrentState<CStateBattle>();
            return battle && battle->CurSubState != CStateBattle::SUB_STATE::HOLD;
        },
        10));
    Play({"seconds 0.5", "shot world-boss-second-form.png"});

    EXPECT_EQ(CPlayer::WorldBoss().m_CurrentSelectDeckIndex, 0) << "the first team still fights the second form";

    ASSERT_TRUE(PlayUntil([&] { return scene->m_bWorldBossAutoChangeDeck; }, 120));
    Play({"seconds 1.2", "shot world-boss-deck-change.png"});
    ASSERT_TRUE(PlayUntil([&] { return !scene->DeckChangeTween; }, 10));
    EXPECT_EQ(CPlayer::WorldBoss().m_CurrentSelectDeckIndex, 1) << "the second team has taken over";
    COption::SetAutoMode(false);
    scene->Hud->m_DeckChangeItem->OnClickOpen();
    Play({"seconds 0.5", "shot world-boss-deck-panel.png", "wait m_DeckChangeItem/m_DeckChangeButton"});
}

TEST_F(WorldBossPictures, ThePlayerSwapsTeamsFromThePanelAfterSayingYes) {
    LoadWorldBoss();
    League(R"(ChangeSpawnGroupID="9001")");
    LoadWorldBossScene();
    ASSERT_TRUE(PlayUntil([] { return CDungeonScene::Instance() != nullptr; }, 10));
    const Handle<CDungeonScene> scene(CDungeonScene::Instance());
    ASSERT_TRUE(PlayUntil(
        [&] {
            const CStateBattle* battle = scene->GetCurrentState<CStateBattle>();
            return battle && battle->CurSubState == CStateBattle::SUB_STATE::COMMAND && battle->ActiveCharacter &&
                   battle->ActiveCharacter->TeamType == TEAM_TYPE::USER;
        },
        60));
    Play({"tap m_DeckChangeItem/Handle", "seconds 0.3", "tap m_DeckChangeItem/m_DeckChangeButton",
          "expect CUIMessageBox \"Send team 2 in for team 1? The next swap waits 3 turns.\"", "seconds 0.5",
          "shot world-boss-swap-question.png", "tap CUIMessageBox/Yes", "gone CUIMessageBox"});
    EXPECT_EQ(CPlayer::WorldBoss().m_CurrentSelectDeckIndex, 1);
    EXPECT_EQ(scene->DeckChangeRemainTurnCount, 3);
    ASSERT_TRUE(PlayUntil([&] { return !scene->DeckChangeTween; }, 5));
    std::vector<int64_t> field;
    for (const Handle<CCharacterBattle>& member : scene->m_UserTeam.MemberList())
        field.push_back(member ? member->UID() : 0);
    EXPECT_EQ(field, (std::vector<int64_t>{11, 12, 0, 14}));
    // The windows are free again: the panel opens, and tells how long the next swap waits, the boss having taken the
    // first turn after the swap.
    Play({"tap m_DeckChangeItem/Handle", "seconds 0.3",
          "expect m_DeckChangeItem/m_TeamChangeConditionTexts \"Swap in 2 turns\""});
}

// The turns of a broken boss do not count toward the turn limit; the others show with the limit on the gauge.
TEST_F(WorldBossBattleTest, TheBossTurnsCountOnTheGaugeExceptWhileTheBossIsBroken) {
    const Handle<CDungeonScene> scene = Start(false);
    ASSERT_TRUE(scene);
    ASSERT_TRUE(Until(*scene, [&] { return UserTurn(*scene); }, 60));
    CCharacterBattle* boss = scene->m_EnemyTeam.GetBoss();
    const auto panel = scene->Hud->m_HudBossGauge->m_EventChallengeInfo->GetNode();
    const Handle<Text> shown = panel->FindByName("Turns")->GetComponent<Text>();
    ASSERT_TRUE(shown);
    const int turns = scene->BossTurnCount();

    boss->m_RageManager->ChangeRageStatus(RAGE_STATUS::BREAK);
    const std::string before = shown->GetText();
    scene->SetBossTurnCount(turns + 1);
    EXPECT_EQ(scene->BossTurnCount(), turns);
    EXPECT_EQ(shown->GetText(), before);

    boss->m_RageManager->ChangeRageStatus(RAGE_STATUS::NORMAL);
    scene->SetBossTurnCount(turns + 1);
    EXPECT_EQ(scene->BossTurnCount(), turns + 1);
    EXPECT_NE(shown->GetText(), before);
    EXPECT_NE(shown->GetText().find(std::to_string(turns + 1)), std::string::npos) << shown->GetText();
}

// The boss's greatest hit points are those of its grade on the gauge, whatever its stats say; the heroes keep theirs.
TEST_F(WorldBossBattleTest, TheBossesHitPointsComeFromTheGaugeAndTheHeroesFromTheirStats) {
    const Handle<CDungeonScene> scene = Start(false);
    ASSERT_TRUE(scene);
    CCharacterBattle* boss = scene->m_EnemyTeam.GetBoss();
    ASSERT_TRUE(boss && boss->CharacterData->Templet->IsBoss());
    const Handle<CHudBossGauge> gauge = scene->Hud->GetBossGauge();
    ASSERT_TRUE(gauge);
    CCharacterData& hero = *scene->m_UserTeam.GetCharacterByUID(1)->CharacterData;
    const int heroMaxHP = hero.MaxHP();

    for (const int gaugeHP : {123456, 7}) {
        gauge->WorldBossMaxHP = gaugeHP;
        EXPECT_EQ(boss->CharacterData->MaxHP(), gaugeHP);
        EXPECT_NE(boss->CharacterData->GetFinalStat(STAT_TYPE::ST_HP), gaugeHP);
        EXPECT_EQ(hero.MaxHP(), heroMaxHP);
    }
}

// A hero's trust gives the buffs of every reward it has reached, to the player's units only.
TEST_F(WorldBossBattleTest, TrustGivesTheBuffsOfTheRewardsReachedToThePlayersUnitsOnly) {
    const Handle<CDungeonScene> scene = Start(false);
    ASSERT_TRUE(scene);
    CCharacterBattle* hero = scene->m_UserTeam.MemberList().front().Get();
    CCharacterBattle* boss = scene->m_EnemyTeam.GetBoss();
    ASSERT_TRUE(hero && boss);
    LoadRows(TEMPLET_TYPE::TrustBuffTemplet, R"(<Row ID="5" BuffID="BF_ATK_UP"/> <Row ID="6" BuffID="BF_RAGE"/>)");
    LoadRows(TEMPLET_TYPE::TrustRewardTemplet,
             fmt::format(R"(<Defaults CharacterID="{}"/> <Row ID="1" TrustLevel="1" RewardBuffID="5,0"/>
                            <Row ID="2" TrustLevel="9" RewardBuffID="6"/>)",
                         hero->CharacterData->ID()));
    // The trust is the owned hero's.
    CPlayer::CharacterInventory().CreateCharacter(
        CharacterSetup{.UID = hero->CharacterData->SourceUID, .ID = hero->CharacterData->ID()});
    ASSERT_TRUE(CTrust::SetTrustData(hero->CharacterData->SourceUID));
    scene->CreateTrustBuff(hero);
    EXPECT_TRUE(hero->FindBuff("BF_ATK_UP"));
    EXPECT_FALSE(hero->FindBuff("BF_RAGE")) << "a reward of a level not reached gives nothing";
    scene->CreateTrustBuff(boss);
    EXPECT_FALSE(boss->FindBuff("BF_ATK_UP"));
    CPlayer::CharacterInventory().RemoveAll();
}
