#include "scenes/scene_manager.h"

#include "account/platform/platform_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/rules/skill_manager.h"
#include "battle/units/character_battle.h"
#include "data/table_test.h"
#include "data/templet_type.h"
#include "foundation/common_define.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "player/ticket_manager.h"
#include "scenes/loading_scene.h"
#include "ui/adventure/online_ui_test.h"
#include "ui/archive/archive_character_info.h"
#include "ui/battle/repeat_battle_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/ui_test.h"

#include <algorithm>

namespace {

struct RestartProbe : Singleton<RestartProbe> {
    int Visits = 0;

    void RestartAndGoOn() {
        CSceneManager::Instance().Restart();
        ++Visits;
    }
};

using SceneChanges = UITest;

TEST_F(SceneChanges, ASingletonMayAskForTheRestartThatResetsIt) {
    RestartProbe::Instance().RestartAndGoOn();
    EXPECT_EQ(RestartProbe::Instance().Visits, 1);
    EXPECT_TRUE(CSceneManager::Instance().CheckCurrentScene(SCENE_TYPE::INTRO));

    Engine::Current().Step();
    EXPECT_TRUE(RestartProbe::IsNull());
    Play({"seconds 0.2"});
    EXPECT_EQ(CSceneManager::Instance().CurrentScene, SCENE_TYPE::INTRO);
    EXPECT_TRUE(CUIRoot::IsNull());
}

// The managers that outlive the reset of the singletons, and the repeat run, forget the player who is gone.
TEST_F(SceneChanges, ARestartForgetsTheAccountTheTicketsAndTheRepeatRun) {
    const Handle<CPlatformBase> platform = CPlatformManager::Platform();
    platform->AccountInfo = MakeShared<CAccountInfo>(CAccountInfo{platform});
    CPlayer::Tickets.at(size_t(TICKET_TYPE::TICKET_STAMINA)) =
        WSTicketData{.TicketType = int(TICKET_TYPE::TICKET_STAMINA), .Quantity = 5};
    CTicketManager::Instance()->Initialize();
    ASSERT_TRUE(CTicketManager::Instance()->GetTicket(TICKET_TYPE::TICKET_STAMINA));
    CRepeatBattleManager::IsRepeatBattle = true;
    CRepeatBattleManager::CurrentRepeatCount = 3;

    CSceneManager::Instance().Restart();
    Play({"seconds 0.2"});
    EXPECT_FALSE(platform->AccountInfo);
    EXPECT_FALSE(CTicketManager::Instance()->GetTicket(TICKET_TYPE::TICKET_STAMINA));
    EXPECT_FALSE(CRepeatBattleManager::IsRepeatBattle);
    EXPECT_EQ(CRepeatBattleManager::CurrentRepeatCount, 0);
}

TEST_F(SceneChanges, OnlyTheLastAfterLoadActionRunsOnceBehindBlack) {
    CSceneManager& scenes = CSceneManager::Instance();
    std::string heard;
    for (const char* name : {"first", "second"})
        scenes.AddSceneLoadAfterAction(SCENE_TYPE::LOBBY, name, [&](const std::string& window) { heard += window; });
    scenes.CheckLoadAfterAction(SCENE_TYPE::LOBBY);
    scenes.CheckLoadAfterAction(SCENE_TYPE::LOBBY);
    EXPECT_EQ(heard, "second");

    Play({"wait Black"});
    Ui().GetUI<CUIWindow>(false, "TrialMap")->OpenUI();
    Play({"wait TrialMap", "gone Black"});
}

TEST_F(SceneChanges, ASkillPracticeFieldsTheCharacterAtItsBestAgainstTheProfilesSpawns) {
    CSceneManager& scenes = CSceneManager::Instance();
    // The profile's spawn group is not in the tables: everything is set up, and the battle does not load.
    LoadRows(TEMPLET_TYPE::ArchiveCharacterProfileTemplet,
             R"(<Row ID="1" CharacterID="2000001" SkillSceneID="10001" SkillSpawnID="999"/>)");
    CPlayer::CurrentDungeonSpawnList[1] = {1011};
    scenes.LoadSkillScene(MENU_STATE::ARCHIVE, 2000001);

    EXPECT_EQ(CPlayer::CurrentDungeonID, CCommonDefine::TEMP_DUNGEON_ID);
    EXPECT_TRUE(CPlayer::CurrentDungeonSpawnList.empty());
    EXPECT_EQ(scenes.DungeonMoveBackUpState, MENU_STATE::NONE);
    const Shared<CCharacterData> practiced = CPlayer::CharacterInventory().GetTempCharacters(0);
    ASSERT_TRUE(practiced);
    EXPECT_EQ(practiced->UID, CCommonDefine::CHARACTER_TEMP_UID);
    EXPECT_EQ(practiced->Level(), 110);  // the sample game's cap, and its highest transcendence
    EXPECT_EQ(practiced->Star(), 9);
    EXPECT_EQ(practiced->SkillManager().GetSkillLevelList(), (std::vector<uint8_t>{5, 5, 5, 5}));
    EXPECT_FALSE(practiced->IsFusion());

    // With its spawn group, the practice battle loads and knows where to go back to.
    LoadRows(TEMPLET_TYPE::ArchiveCharacterProfileTemplet,
             R"(<Row ID="1" CharacterID="2000001" SkillSceneID="10001" SkillSpawnID="1011"/>)");
    scenes.LoadSkillScene(MENU_STATE::ARCHIVE, 2000001);
    EXPECT_EQ(CPlayer::CurrentDungeonSpawnList.size(), 1u);
    EXPECT_EQ(CPlayer::CurrentDungeonSpawnList[0], std::vector<int>{1011});
    EXPECT_EQ(scenes.DungeonMoveBackUpState, MENU_STATE::ARCHIVE);
    EXPECT_TRUE(scenes.SkillMode);
    EXPECT_EQ(scenes.LoadingTargetSceneName, "10001");
}

// The target counts as current from the call on, while the scene being left is still the current one; only a battle
// sets the practice flag, and a change to no scene loads nothing.
TEST_F(SceneChanges, ATargetCountsAsCurrentAtOnceAndOnlyABattleSetsThePracticeFlag) {
    CSceneManager& scenes = CSceneManager::Instance();
    const SCENE_TYPE left = scenes.CurrentScene;
    scenes.SkillMode = true;
    scenes.LoadScene(SCENE_TYPE::NONE, {}, false);
    EXPECT_EQ(scenes.LoadingTargetScene, SCENE_TYPE::NONE);
    EXPECT_TRUE(scenes.SkillMode);

    scenes.LoadScene(SCENE_TYPE::AFFINITY, {}, false);
    EXPECT_TRUE(scenes.CheckCurrentScene(SCENE_TYPE::AFFINITY));
    EXPECT_EQ(scenes.CurrentScene, left);
    EXPECT_TRUE(scenes.SkillMode);

    scenes.LoadScene(SCENE_TYPE::DUNGEON, "10001", false);
    EXPECT_FALSE(scenes.SkillMode);
    EXPECT_EQ(scenes.LoadingTargetSceneName, "10001");
    EXPECT_TRUE(scenes.CheckCurrentScene(left));
    EXPECT_FALSE(scenes.CheckCurrentScene(SCENE_TYPE::AFFINITY));
}

/// A player with the first area behind, whose battles no longer wait for the lessons.
class PracticeBattle : public OnlineUITest {
protected:
    PracticeBattle() {
        Server.PutInState(CPlayer::UserUID(), "road");
        LoadAccount();
    }
};

// The sample leader's practice, from the archive: the loading screen goes, the hero fights at full power with the
// foes of the profile, and leaving it brings back the leader's page, the server none the wiser.
TEST_F(PracticeBattle, LeavesItsLoadingScreenFightsInSkillModeAndGoesBackToTheArchivePage) {
    CSceneManager::Instance().LoadSkillScene(MENU_STATE::ARCHIVE, 2000001);
    ASSERT_TRUE(StepUntilReally([] {
        const CDungeonScene* scene = CDungeonScene::Instance();
        return scene && scene->GetCurrentState() == BATTLE_STATE::BATTLE && !CLoadingScene::Instance();
    })) << "the practice battle did not come out of its loading screen";

    const CDungeonScene& scene = *CDungeonScene::Instance();
    EXPECT_TRUE(scene.IsSkillPracticeMode);
    ASSERT_TRUE(scene.DungeonTemplet);
    EXPECT_EQ(scene.DungeonTemplet->ID, CCommonDefine::TEMP_DUNGEON_ID);
    EXPECT_FALSE(scene.IsBattleChainUnLock);
    ASSERT_FALSE(scene.m_UserTeam.MemberList().empty());
    ASSERT_TRUE(scene.m_UserTeam.MemberList()[0]);
    EXPECT_EQ(scene.m_UserTeam.MemberList()[0]->ID(), 2000001);
    EXPECT_EQ(std::ranges::count_if(scene.m_EnemyTeam.MemberList(), [](const auto& foe) { return bool(foe); }), 3);

    Play({"seconds 2", "tap CHudOptionPanel/Pause", "wait CUIPause/GiveUp", "tap CUIPause/GiveUp",
          "wait CUIArchiveCharacterInfo/SkillPractice"});
    const Handle<CUIArchiveCharacterInfo> page = Ui().FindOpen<CUIArchiveCharacterInfo>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->CurrentCharacter(), 2000001);
    EXPECT_EQ(CSceneManager::Instance().CurrentScene, SCENE_TYPE::LOBBY);
    EXPECT_EQ(Server.Count("dungeon/start"), 0);
    EXPECT_EQ(Server.Count("dungeon/complete"), 0);
}

}  // namespace
