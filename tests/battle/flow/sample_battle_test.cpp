#include "battle/flow/dungeon_scene.h"
#include "battle/units/character_battle.h"
#include "data/dungeons/stage_tables.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "server/server_test.h"
#include "ui/battle/hud_option_panel.h"
#include "ui/battle/hud_pause.h"
#include "ui/battle/result_window.h"
#include "ui/controls/toggle.h"
#include "ui/framework/ui_manager.h"

#include <fmt/core.h>

#include <functional>
#include <string>

namespace {

/// A dungeon of the sample content, fought by sample heroes of level 1 in automatic play against the local server,
/// without a screen.
class SampleBattleTest : public ServerTest, public testing::WithParamInterface<int> {
protected:
    void UseDeck(const std::vector<int>& ids, int level = 1) {
        auto deck = MakeShared<CCharacterDeck>();
        for (size_t slot = 0; slot < ids.size(); ++slot) {
            const int64_t uid = int64_t(slot) + 1;
            deck->AddCharactrer(
                int(slot), uid,
                MakeShared<CCharacterData>(CharacterSetup{.UID = uid, .ID = ids[slot], .Level = level}));
        }
        CPlayer::Deck().SetTeamType(DUNGEON_TEAM_TYPE::Temp);
        CPlayer::Deck().SetSkillPracticeDeck(deck);
    }

    /// The state and the acting unit, whenever either changes, so that a battle that stops shows where.
    std::string Trace(const CDungeonScene& scene) {
        const CCharacterBattle* unit = scene.GetActiveCharacter();
        std::string now =
            std::string(EnumName(scene.GetCurrentState())) + " " + (unit ? unit->GetNode()->Name() : std::string("-"));
        if (now != m_Last) {
            m_Last = now;
            m_Trace += fmt::format("{:.1f}s {}\n", Time::Now(), now);
        }
        return m_Trace;
    }

    /// Plays the dungeon in automatic play until its result; `atStart` sees the scene once its first state is entered.
    Handle<CDungeonScene> Play(int dungeonID, const std::function<void(CDungeonScene&)>& atStart = {}) {
        CPlayer::CurrentDungeonID = dungeonID;
        CPlayer::CurrentDungeonSpawnList.clear();
        // The server lets a stage start only once the one before it is cleared: these are, on such an account.
        Local.PutInState(CPlayer::UserUID(), "worldmap");
        CWebREQ_DungeonStart start;
        start.DungeonID = dungeonID;
        start.Deck = Team();  // the player's own heroes go in; the battle fields the practice team
        EXPECT_TRUE(Send(start));
        COption::SetAutoMode(true);
        // The story scenes of these dungeons wait for a reader; with story skipping they pass at once.
        COption::SetSkipStoryType(COption::STORY_SKIP_TYPE::OFF);
        const Row<CDungeonTemplet> dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
        Resources->LoadScene(std::to_string(dungeon->SceneID), SceneMode::Additive);
        EXPECT_TRUE(RunUntil([] { return CDungeonScene::Instance() != nullptr; }, 10));
        const Handle<CDungeonScene> scene(CDungeonScene::Instance());
        if (!scene) return scene;
        if (atStart) {
            EXPECT_TRUE(RunUntil([&] { return scene->GetCurrentState() != BATTLE_STATE::NONE; }, 60));
            atStart(*scene);
        }
        const auto over = [&] {
            Trace(*scene);
            return scene->GetCurrentState() == BATTLE_STATE::RESULT;
        };
        EXPECT_TRUE(RunUntil(over, 900)) << m_Trace;
        return scene;
    }

    std::string m_Last, m_Trace;
};

}  // namespace

TEST_P(SampleBattleTest, ADungeonPlaysToItsResultInAutomaticPlay) {
    UseDeck({2000001, 2000002, 2000003, 2000004});
    // A story stage is remembered as the last one played as soon as its battle starts, won or not.
    COption::SetDungeonID(0);
    const Handle<CDungeonScene> scene =
        Play(GetParam(), [](CDungeonScene&) { EXPECT_EQ(COption::DungeonID(), GetParam()); });
    ASSERT_TRUE(scene);
    EXPECT_GT(scene->UserTurnCount(), 0) << m_Trace;
}

// The first battle of the road, and the last, with the boss.
INSTANTIATE_TEST_SUITE_P(SampleDungeons, SampleBattleTest, testing::Values(100101, 100106));

// A hero's own revival gets her up once a battle. Were it never used up, a lone hero that enemies out-heal would
// fall and rise for ever, and automatic play would never end the battle.
TEST_F(SampleBattleTest, AHerosOwnRevivalIsSpentOnceAndTheBattleEnds) {
    UseDeck({2400001});
    const Handle<CDungeonScene> scene = Play(100202);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->FinishType, FINISH_TYPE::FAIL);
    EXPECT_EQ(scene->m_UserTeam.DeathCount, 2);  // she fell, got up, and fell again
}

// The result window is loaded ahead of the battle's end. Leaving the battle hands it back to its pool, where the next
// battle takes it rather than building it anew.
TEST_F(SampleBattleTest, ALeftBattleHandsItsResultWindowBackForTheNext) {
    UseDeck({2000001, 2000002, 2000003, 2000004});
    const Handle<CDungeonScene> scene = Play(100101);
    ASSERT_TRUE(scene);
    Handle<CUIResultWindow> window;
    ASSERT_TRUE(CUIManager::Instance().GetUI(TypeName<CUIResultWindow>(), window));

    scene->Release(true);
    EXPECT_FALSE(CUIManager::Instance().IsLoaded<CUIResultWindow>());
    EXPECT_EQ(Resources->GetGameObject(RESOURCE_TYPE::RT_UI, "CUIResultWindow"), window->GetNode());
}

// A battle at its result has reported its end. Giving up from a pause window still open then sent a second report,
// which the server refused with an error box over the result: the give-up now does nothing there.
TEST_F(SampleBattleTest, AGiveUpOnceTheBattleIsAtItsResultSendsNoSecondReport) {
    UseDeck({2400001});
    const Handle<CDungeonScene> scene = Play(100202);
    ASSERT_TRUE(scene);
    ASSERT_TRUE(RunUntil([&] { return Local.Count("dungeon/complete") == 1; }, 10));
    const auto pause = CUIManager::Instance().GetUI<CUIPause>();
    ASSERT_TRUE(pause);
    pause->SetGiveUp();
    // A report sent meanwhile would reach the server ahead of this one, and its refusal would be an error.
    EXPECT_TRUE(Send(CWebREQ_PveInfo{}));
    EXPECT_EQ(Local.Count("dungeon/complete"), 1);
    EXPECT_EQ(scene->FinishType, FINISH_TYPE::FAIL);
}

// The pause button during the killing blow, once the battle is at its result, opens nothing and says nothing.
TEST_F(SampleBattleTest, APauseDuringTheKillingBlowOpensNothing) {
    UseDeck({2400001});
    const Handle<CDungeonScene> scene = Play(100202);
    ASSERT_TRUE(scene);
    ASSERT_TRUE(scene->IsAtResult());
    CHudOptionPanel* options = CHudOptionPanel::Instance();
    ASSERT_NE(options, nullptr);
    // The player is past the tutorial, whose own dungeons refuse the pause with a message of their own.
    options->IsTutorialDungeonMode = false;
    options->OnBtnPause();
    EXPECT_FALSE(RunUntil(
        [] {
            return CUIManager::Instance().IsOpen<CUIPause>() ||
                   Node::FindAnywhere("CUIMessageBox/m_SimpleText") != nullptr;
        },
        1));
}

// A battle of the battle-tutorial area teaches by hand: automatic play is switched off and locked for it, and the
// setting from before is kept for the flow to put back once the lesson is done.
TEST_F(SampleBattleTest, ABattleTutorialBattleLocksAutomaticPlayAndKeepsTheSettingFromBefore) {
    UseDeck({2000001});
    constexpr int Lesson = 7999901;
    CPlayer::CurrentDungeonID = Lesson;
    CPlayer::CurrentDungeonSpawnList.clear();
    Local.PutInState(CPlayer::UserUID(), "worldmap");
    CWebREQ_DungeonStart start;
    start.DungeonID = Lesson;
    start.Deck = Team();
    ASSERT_TRUE(Send(start));
    COption::SetAutoMode(true);
    COption::SetSkipStoryType(COption::STORY_SKIP_TYPE::OFF);
    Resources->LoadScene(std::to_string(StageTables::Instance().GetDungeonTemplet(Lesson)->SceneID),
                         SceneMode::Additive);
    ASSERT_TRUE(RunUntil(
        [] {
            return CDungeonScene::Instance() && CDungeonScene::Instance()->GetCurrentState() == BATTLE_STATE::BATTLE;
        },
        20));
    CHudOptionPanel* options = CHudOptionPanel::Instance();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->BattleAutoBackup);
    EXPECT_FALSE(COption::AutoMode());
    EXPECT_FALSE(options->m_TglAuto->IsOn());
    EXPECT_FALSE(options->m_TglAuto->IsInteractable());
    EXPECT_TRUE(options->GetNode()->FindByName("AutoLock")->IsActive());
}

// A give-up that counts as a finished attempt freezes the field where it stands, calls off a pending deck change and
// goes straight to the result, marked as a give-up that wins.
TEST_F(SampleBattleTest, AGiveUpOfADamageBattleFreezesTheFieldAndGoesToTheResult) {
    UseDeck({2000001, 2000002, 2000003, 2000004});
    bool changed = false;
    const Handle<CDungeonScene> scene = Play(100101, [&](CDungeonScene& battle) {
        ASSERT_TRUE(RunUntil([&] { return battle.GetCurrentState() == BATTLE_STATE::BATTLE; }, 60));
        battle.DeckChangeTween = Tweens::DelayedCall(battle.GetNode(), 0.5f, [&] { changed = true; });
        battle.GiveUpAnimationStop();
        EXPECT_EQ(battle.GetCurrentState(), BATTLE_STATE::RESULT);
    });
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->IsGiveUpToWin);
    int frozen = 0;
    for (const CTeam* team : {&scene->m_UserTeam, &scene->m_EnemyTeam})
        for (const Handle<CCharacterBattle>& unit : team->MemberList())
            if (unit && unit->Animator()) {
                EXPECT_FALSE(unit->Animator()->IsEnabled()) << unit->GetNode()->Name();
                ++frozen;
            }
    EXPECT_GT(frozen, 0);
    EXPECT_FALSE(RunUntil([&] { return changed; }, 1)) << "the pending deck change was called off";
}
