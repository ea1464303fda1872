#include "scenes/ruin_island/ruin_island_scene.h"
#include "data/modes/exploration_tables.h"
#include "engine/io/preferences.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/ruin_island/ruin_island_data.h"
#include "features/ruin_island/scene_spots.h"
#include "foundation/text.h"
#include "player/messages/exploration_messages.h"
#include "scenes/lobby_scene.h"
#include "server/server_test.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/ruin_island/ruin_island_battle_popups.h"
#include "ui/ruin_island/ruin_island_explorer_popup.h"
#include "ui/ruin_island/ruin_island_grade_popups.h"
#include "ui/ruin_island/ruin_island_main.h"
#include "ui/ruin_island/ruin_island_rewards.h"
#include "ui/ruin_island/ruin_island_spot_labels.h"
#include "ui/ruin_island/ruin_island_tool_tips.h"

#include <set>

namespace {

constexpr int SubBossSpot = 4;

/// The island as the explorers left it, with a sub-boss on spot 4 for another forty minutes, opened from the lobby
/// so many hours later.
class RuinIslandSceneTest : public ServerTest {
protected:
    Handle<CRuinIslandScene> Enter(int hoursLater, const char* state = "island-returned") {
        Local.PutInState(CPlayer::UserUID(), state);
        Local.SetTime(LocalServer::StartTime().AddHours(hoursLater));
        LoadAccount();
        EXPECT_TRUE(EnterLobbyScene());
        EXPECT_TRUE(RunUntil([] { return !CUIManager::Instance().IsBlocked(); }));
        CUIManager::MoveWindow(MENU_STATE::RUIN_ISLAND);
        EXPECT_TRUE(RunUntil(
            [] {
                const Handle<CRuinIslandScene> scene = CRuinIslandScene::Instance();
                return scene && scene->m_ActiveSpotByIDDic.contains(SubBossSpot) && !CUIManager::Instance().IsBlocked();
            },
            60));
        // Long enough for the first visit's presentation and the line to the boss.
        Step(300);
        return CRuinIslandScene::Instance();
    }

    /// What the island brought back, put away.
    void PutAwayFinds() {
        CUIManager& ui = CUIManager::Instance();
        for (int left = 3; left > 0 && ui.GetCurrentNotiWindow(); --left) {
            ui.GetCurrentNotiWindow()->Close();
            StepSeconds(0.5);
        }
        ASSERT_FALSE(ui.GetCurrentNotiWindow());
    }

    static std::vector<std::string> Toasts() {
        std::vector<std::string> toasts;
        for (const Handle<CUIMessageBox>& box : Node::FindComponentsAnywhere<CUIMessageBox>())
            if (const Handle<Node> words = box->IsOpen ? box->GetNode()->FindByName("m_SimpleText") : nullptr)
                if (words->IsActiveInTree()) toasts.push_back(words->GetComponent<Text>()->GetText());
        return toasts;
    }

    /// The kinds of spot that the sweep's rows show, in their order.
    static std::vector<std::string> SweepRows() {
        std::vector<std::string> rows;
        for (int row = 1; row <= 5; ++row) {
            const Handle<Node> item = Node::FindAnywhere("CUIRuinIsland/SweepSpot" + std::to_string(row), true);
            if (item && item->IsActive()) rows.push_back(item->FindByName("SpotType")->GetComponent<Text>()->GetText());
        }
        return rows;
    }
};

TEST_F(RuinIslandSceneTest, ANewSubBossGetsItsLineAndIsRememberedAsPresented) {
    const Handle<CRuinIslandScene> scene = Enter(0);
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->m_ActiveBossSpotByIDDic.contains(SubBossSpot));
    const Handle<CUIRuinIslandSlider> line = scene->m_ActiveSlidersBySpotIDDic.ValueOr(SubBossSpot);
    ASSERT_TRUE(line && line->m_Slider);
    EXPECT_EQ(line->m_Slider->Value(), 1.0f);
    EXPECT_TRUE(scene->m_SpawnedBossSpotIDs.contains(SubBossSpot));
}

TEST_F(RuinIslandSceneTest, ASubBossWhoseTimeHasPassedGetsNoSpotNorLineAndItsSpotIsDone) {
    const Handle<CRuinIslandScene> scene = Enter(1);
    ASSERT_TRUE(scene);
    const Handle<CRuinIslandSpot> plain = scene->m_ActiveSpotByIDDic.ValueOr(SubBossSpot);
    ASSERT_TRUE(plain && plain->Data());
    EXPECT_EQ(plain->Data()->m_SpotState, EXPLORATION_SPOT_STATE::FINISH);
    EXPECT_FALSE(scene->m_ActiveBossSpotByIDDic.contains(SubBossSpot));
    EXPECT_FALSE(scene->m_ActiveSlidersBySpotIDDic.contains(SubBossSpot));
}

// The defeat presentation: the clear mark for a second, then the chest. A spot let go half way stops it, and whoever
// waited for it goes on.
TEST_F(RuinIslandSceneTest, ABeatenSubBossGivesWayToItsChestAndItsCallerGoesOnWhenTheSpotIsLetGo) {
    const Handle<CRuinIslandScene> scene = Enter(0);
    ASSERT_TRUE(scene);
    const Handle<CRuinIslandBossSpot> boss = scene->m_ActiveBossSpotByIDDic.ValueOr(SubBossSpot);
    ASSERT_TRUE(boss && boss->m_ClearObj && boss->m_RewardObj);
    for (const bool letGo : {false, true}) {
        boss->Refresh();
        bool done = false;
        RunDetached([](Handle<CRuinIslandBossSpot> spot, bool* finished) -> Routine {
            co_await spot->CoRewardProduction();
            *finished = true;
        }(boss, &done));
        Step(2);
        EXPECT_TRUE(boss->m_ClearObj->IsActive());
        EXPECT_FALSE(boss->m_RewardObj->IsActive());
        if (letGo) boss->Release();
        StepSeconds(1.2);
        EXPECT_TRUE(done) << letGo;
        EXPECT_EQ(boss->m_RewardObj->IsActive(), !letGo);
        EXPECT_EQ(boss->m_ClearObj->IsActive(), letGo) << "a presentation stopped half way leaves its mark";
    }
}

// Once the first visit's presentation has played, a refresh shows the spots at once, and a sub-boss already presented
// gets its line at full length with no warning.
TEST_F(RuinIslandSceneTest, AfterTheFirstPresentationARefreshShowsTheSpotsAndThePresentedBossLineAtOnce) {
    const Handle<CRuinIslandScene> scene = Enter(0);
    ASSERT_TRUE(scene);
    EXPECT_EQ(Preferences().GetString(CRuinIslandData::m_FirstSpawnProductionSpotKey), "true");
    ASSERT_TRUE(scene->m_SpawnedBossSpotIDs.contains(SubBossSpot));

    scene->Notify(IEventType::RUIN_ISLAND_SPOT_REFRESH);
    Step(3);
    const Handle<CRuinIslandSpot> plain = scene->m_ActiveSpotByIDDic.ValueOr(SubBossSpot);
    ASSERT_TRUE(plain && plain->m_MainObj);
    EXPECT_TRUE(plain->m_MainObj->IsActive());
    const Handle<CUIRuinIslandSlider> line = scene->m_ActiveSlidersBySpotIDDic.ValueOr(SubBossSpot);
    ASSERT_TRUE(line && line->m_Slider);
    EXPECT_EQ(line->m_Slider->Value(), 1.0f);
    const Handle<CRuinIslandBossSpot> boss = scene->m_ActiveBossSpotByIDDic.ValueOr(SubBossSpot);
    ASSERT_TRUE(boss && boss->m_MainObj);
    EXPECT_TRUE(boss->m_MainObj->IsActive());
}

// The explorers back, the exploration is ended once every spot is done, and once only; the bare island then shows its
// empty places alone, none of the explorers' spots left over on it, and a tap on one asks for explorers where the
// camera stands.
TEST_F(RuinIslandSceneTest, TheExplorationEndsOnceEverySpotIsDoneAndTheBareIslandShowsOnlyItsEmptyPlaces) {
    const Handle<CRuinIslandScene> scene = Enter(0);
    ASSERT_TRUE(scene);
    const std::string path(CWebREQ_ExplorationComplete::Path);
    EXPECT_EQ(Local.Count(path), 0) << "a sub-boss still waits on its spot";

    for (const Handle<CRuinIslandSpot>& spot : scene->m_ActiveSpotByIDDic.Values())
        if (spot && spot->Data()) spot->Data()->m_SpotState = EXPLORATION_SPOT_STATE::FINISH;
    scene->Notify(IEventType::RUIN_ISLAND_SPOT_REFRESH);
    ASSERT_TRUE(RunUntil([&] { return Local.Count(path) > 0; }));
    Step(600);
    EXPECT_EQ(Local.Count(path), 1);

    const CRuinIslandData& island = *CDataManager::m_RuinIsland();
    ASSERT_FALSE(island.m_SpotDataDic.empty());
    const auto ids = [](const auto& spots) {
        const auto keys = spots.Keys();
        return std::set<int>(keys.begin(), keys.end());
    };
    EXPECT_EQ(ids(scene->m_ActiveSpotByIDDic), ids(island.m_SpotDataDic));
    for (const Handle<CRuinIslandSpot>& spot : scene->m_ActiveSpotByIDDic.Values()) {
        ASSERT_TRUE(spot && spot->Data());
        EXPECT_EQ(spot->Data()->m_SpotState, EXPLORATION_SPOT_STATE::EMPTY) << spot->Data()->m_SpotID;
    }

    PutAwayFinds();
    const Handle<CRuinIslandSpot> place = scene->m_ActiveSpotByIDDic.Values().front();
    ASSERT_TRUE(place && place->m_CUIRuinIslandSpot);
    place->m_CUIRuinIslandSpot->OnClickSpot();
    StepSeconds(1);
    EXPECT_TRUE(CUIManager::Instance().FindOpen<CUIRuinIslandExplorerPopup>());
    EXPECT_FALSE(scene->IsCameraRuinSpot());
}

// A spot whose sub-boss came out only says it is done and leaves the camera; one whose find waits is zoomed on and
// opens its battle once the camera is there, and no other spot is taken while the camera is on it.
TEST_F(RuinIslandSceneTest, ADoneSpotOnlySaysSoAndAWaitingOneIsZoomedOnForItsFind) {
    const Handle<CRuinIslandScene> scene = Enter(0);
    ASSERT_TRUE(scene);
    const auto label = [&](int spotID) {
        const Handle<CRuinIslandSpot> spot = scene->m_ActiveSpotByIDDic.ValueOr(spotID);
        return spot ? spot->m_CUIRuinIslandSpot : nullptr;
    };
    ASSERT_TRUE(label(SubBossSpot) && label(1) && label(2));
    ASSERT_EQ(label(SubBossSpot)->Data()->m_SpotState, EXPLORATION_SPOT_STATE::BOSS_APPEARED);
    ASSERT_EQ(label(1)->Data()->m_SpotState, EXPLORATION_SPOT_STATE::CONFIRM_EXPLORATION);

    label(SubBossSpot)->OnClickSpot();
    Step(2);
    std::vector<std::string> toasts;
    for (const Handle<CUIMessageBox>& box : Node::FindComponentsAnywhere<CUIMessageBox>())
        if (const Handle<Node> words = box->IsOpen ? box->GetNode()->FindByName("m_SimpleText") : nullptr)
            if (words->IsActiveInTree()) toasts.push_back(words->GetComponent<Text>()->GetText());
    EXPECT_EQ(toasts, std::vector<std::string>{"This spot is done."});
    EXPECT_FALSE(scene->IsCameraRuinSpot());
    StepSeconds(2.5);

    label(1)->OnClickSpot();
    Step(2);
    EXPECT_TRUE(scene->IsCameraRuinSpot());
    label(2)->OnClickSpot();
    StepSeconds(1);
    const Handle<CUIRuinIslandBattlePopup> battle = CUIManager::Instance().FindOpen<CUIRuinIslandBattlePopup>();
    ASSERT_TRUE(battle);
    EXPECT_FALSE(CUIManager::Instance().FindOpen<CUIRuinIslandEventStoryPopup>()) << "spot 2 holds a story";
    battle->Close();
    StepSeconds(1);
    EXPECT_FALSE(scene->IsCameraRuinSpot());

    // Back to the whole map before the camera got there: the spot opens nothing.
    StepSeconds(1);
    label(1)->OnClickSpot();
    Step(2);
    ASSERT_TRUE(scene->IsCameraRuinSpot());
    scene->BackMainCamera();
    StepSeconds(2);
    EXPECT_FALSE(CUIManager::Instance().FindOpen<CUIRuinIslandBattlePopup>());
}

// The back key first closes the sweep, then takes a zoomed camera back to the whole map with the window kept, and
// only then leaves the island for the lobby's own scene.
TEST_F(RuinIslandSceneTest, TheBackKeyClosesTheSweepThenLeavesTheSpotThenTheIsland) {
    const Handle<CRuinIslandScene> scene = Enter(0);
    ASSERT_TRUE(scene);
    CUIManager& ui = CUIManager::Instance();
    const Handle<CUIRuinIsland> window = ui.FindOpen<CUIRuinIsland>();
    ASSERT_TRUE(window);
    const Handle<Node> start = Node::FindAnywhere("CUIRuinIsland/ExploreButton", true);
    ASSERT_TRUE(start);

    // What the island brought back is put away first.
    for (int left = 3; left > 0 && ui.GetCurrentNotiWindow(); --left) {
        ui.GetCurrentNotiWindow()->Close();
        StepSeconds(0.5);
    }
    ASSERT_FALSE(ui.GetCurrentNotiWindow());

    // As the sweep shows itself when there is something to sweep.
    const Handle<Node> sweep = Node::FindAnywhere("CUIRuinIsland/Sweep", true);
    ASSERT_TRUE(sweep);
    sweep->SetActive(true);
    Step(2);
    ui.Back();
    StepSeconds(0.5);
    EXPECT_FALSE(sweep->IsActive());
    EXPECT_TRUE(ui.IsOpen<CUIRuinIsland>());

    const Handle<CRuinIslandSpot> spot = scene->m_ActiveSpotByIDDic.ValueOr(1);
    ASSERT_TRUE(spot && spot->m_CUIRuinIslandSpot);
    spot->m_CUIRuinIslandSpot->OnClickSpot();
    Step(2);
    ASSERT_TRUE(scene->IsCameraRuinSpot());
    EXPECT_FALSE(start->IsActive()) << "a spot is chosen";
    ui.Back();
    StepSeconds(0.5);
    EXPECT_FALSE(scene->IsCameraRuinSpot());
    EXPECT_TRUE(ui.IsOpen<CUIRuinIsland>());
    EXPECT_EQ(start->IsActive(), !CDataManager::m_RuinIsland()->m_IsPlayExploration);

    ui.Back();
    EXPECT_TRUE(RunUntil([&] { return !ui.IsOpen<CUIRuinIsland>(); }));
    ASSERT_TRUE(CLobbyScene::Instance());
    EXPECT_EQ(CLobbyScene::Instance()->CurAdditiveScene(), ADDITIVE_SCENE_TYPE::LOBBY);
}

// With explorers still out on the map, taking the level reward first asks whether to end the exploration; only a
// yes opens the exploration's end.
TEST_F(RuinIslandSceneTest, TheLevelRewardAsksFirstWhileSpotsAreStillActive) {
    const Handle<CRuinIslandScene> scene = Enter(0);
    ASSERT_TRUE(scene && scene->IsActiveSpot());
    CUIManager& ui = CUIManager::Instance();
    for (int left = 3; left > 0 && ui.GetCurrentNotiWindow(); --left) {
        ui.GetCurrentNotiWindow()->Close();
        StepSeconds(0.5);
    }
    ASSERT_FALSE(ui.GetCurrentNotiWindow());

    const auto question = [&] {
        for (const Handle<CUIMessageBox>& box : Node::FindComponentsAnywhere<CUIMessageBox>())
            if (const Handle<Node> title = box->IsOpen ? box->GetNode()->FindByName("Title") : nullptr)
                if (title->IsActiveInTree() &&
                    title->GetComponent<Text>()->GetText() == GetML("SYS_POPUP_EXPLORATION_COMPLETE_WARNING_NAME"))
                    return box;
        return Handle<CUIMessageBox>();
    };
    ui.Notify(IEventType::RUIN_ISLAND_EXPLORER_LEVEL_REWARD_OK);
    EXPECT_TRUE(RunUntil([&] { return bool(question()); }));
    ASSERT_TRUE(question());
    question()->OnClickCancel();
    StepSeconds(1);
    EXPECT_FALSE(ui.IsOpen<CUIRuinIslandExplorationCompletePopup>());

    ui.Notify(IEventType::RUIN_ISLAND_EXPLORER_LEVEL_REWARD_OK);
    EXPECT_TRUE(RunUntil([&] { return bool(question()); }));
    ASSERT_TRUE(question());
    question()->OnClickConfirm();
    EXPECT_TRUE(RunUntil([&] { return ui.IsOpen<CUIRuinIslandExplorationCompletePopup>(); }));
}

std::string SpriteName(const Handle<SpriteRenderer>& renderer) {
    const auto sprite = renderer && renderer->GetNode()->IsActive() ? renderer->GetSprite() : nullptr;
    return sprite ? sprite->Name() : "";
}

int OpenSubBossCards() {
    int count = 0;
    for (const auto& card : CUIManager::UIRoot()->GetComponentsInChildren<CUIRuinIslandToolTipSubBossPopup>())
        count += card->IsOpen ? 1 : 0;
    return count;
}

// A spot draws its state; selecting one spot id hides every other spot and label, and going back shows them again.
TEST_F(RuinIslandSceneTest, SpotsDrawTheirStateAndOnlyTheSelectedIdStaysInSight) {
    const Handle<CRuinIslandScene> scene = Enter(0);
    ASSERT_TRUE(scene);
    const Handle<CRuinIslandSpot> plain = scene->m_ActiveSpotByIDDic.ValueOr(1);
    const Handle<CRuinIslandBossSpot> boss = scene->m_ActiveBossSpotByIDDic.ValueOr(SubBossSpot);
    ASSERT_TRUE(plain && plain->Data() && boss && boss->Data());

    EXPECT_EQ(SpriteName(plain->m_AreaRenderer), "IG_Island_Spot_Yellow");
    EXPECT_EQ(SpriteName(plain->m_MainGlowRenderer), "IG_Island_Glow_Yellow");
    EXPECT_NE(SpriteName(plain->m_MainRenderer), "IG_Island_Spot") << "the explorer's face";
    for (const auto state : {EXPLORATION_SPOT_STATE::NONE, EXPLORATION_SPOT_STATE::EMPTY}) {
        plain->Data()->m_SpotState = state;
        plain->Refresh();
        EXPECT_EQ(SpriteName(plain->m_AreaRenderer), "IG_Island_Spot_Blue");
        EXPECT_FALSE(plain->m_MainGlowRenderer->GetNode()->IsActive()) << "no glow";
    }
    plain->Data()->m_CharacterUID = 987654321;
    plain->Refresh();
    EXPECT_EQ(SpriteName(plain->m_MainRenderer), "IG_Island_Spot") << "an explorer who has left";

    ASSERT_EQ(boss->Data()->m_SpotState, EXPLORATION_SPOT_STATE::CONFIRM_EXPLORATION);
    EXPECT_TRUE(SpriteName(boss->m_MainRenderer).starts_with("IG_Island_"));
    EXPECT_TRUE(boss->m_SpotActiveEffectObj->IsActive());
    boss->Data()->m_SpotState = EXPLORATION_SPOT_STATE::FINISH;
    boss->Refresh();
    EXPECT_TRUE(boss->m_RewardObj->IsActive());
    EXPECT_EQ(SpriteName(boss->m_MainRenderer), "");
    for (const auto effect : {boss->m_SpotActiveEffectObj, boss->m_OrderExploEffectObj, boss->m_SpotSpawnEffectObj})
        EXPECT_FALSE(effect->IsActive());
    boss->Data()->m_SpotState = EXPLORATION_SPOT_STATE::CONFIRM_EXPLORATION;
    boss->SpawnEffectStart();
    boss->Refresh();
    EXPECT_FALSE(boss->m_SpotActiveEffectObj->IsActive()) << "not while the boss is still appearing";
    StepSeconds(1.5);
    EXPECT_TRUE(boss->m_SpotActiveEffectObj->IsActive());

    const auto inSight = [&](int id) {
        const Handle<CRuinIslandSpot> spot = scene->m_ActiveSpotByIDDic.ValueOr(id);
        return spot && spot->GetNode()->IsActive() && spot->m_CUIRuinIslandSpot &&
               spot->m_CUIRuinIslandSpot->m_MainObj->IsActive();
    };
    scene->Notify(IEventType::RUIN_ISLAND_SPOT_SELECTED, {boss->Data()});
    Step(2);
    EXPECT_TRUE(inSight(SubBossSpot));
    EXPECT_TRUE(boss->GetNode()->IsActive() && boss->m_CUIRuinIslandSpot->m_MainObj->IsActive());
    for (const int other : {1, 2, 3, 5}) EXPECT_FALSE(inSight(other)) << other;
    scene->Notify(IEventType::RUIN_ISLAND_SPOT_BACK);
    Step(2);
    for (const int id : {1, 2, 3, 4, 5}) EXPECT_TRUE(inSight(id)) << id;
}

// A second damage order while the first one's effect plays starts the effect over, and the card opens once.
TEST_F(RuinIslandSceneTest, ASecondDamageOrderRestartsTheEffectAndOpensOneCard) {
    const Handle<CRuinIslandScene> scene = Enter(0);
    ASSERT_TRUE(scene);
    const Handle<CRuinIslandBossSpot> boss = scene->m_ActiveBossSpotByIDDic.ValueOr(SubBossSpot);
    const auto order = ExplorationTables::Instance().m_dicExplorationOrderTemplet.Find(3810403);
    ASSERT_TRUE(boss && order);
    scene->Notify(IEventType::RUIN_ISLAND_ORDER_BOSS_DAMAGE_PRODUCTION, {order});
    StepSeconds(0.5);
    EXPECT_TRUE(boss->m_OrderExploEffectObj->IsActive());
    scene->Notify(IEventType::RUIN_ISLAND_ORDER_BOSS_DAMAGE_PRODUCTION, {order});
    StepSeconds(0.7);
    EXPECT_TRUE(boss->m_OrderExploEffectObj->IsActive()) << "the second order's effect plays its full length";
    EXPECT_EQ(OpenSubBossCards(), 0);
    StepSeconds(1);
    EXPECT_FALSE(boss->m_OrderExploEffectObj->IsActive());
    EXPECT_EQ(OpenSubBossCards(), 1);
}

// The sweep is refused, with the reason, on a grade never explored to the end, and shows nothing.
TEST_F(RuinIslandSceneTest, TheSweepOfAGradeNeverFinishedSaysWhyAndStaysShut) {
    ASSERT_TRUE(Enter(0));
    PutAwayFinds();
    CUIManager::Instance().FindOpen<CUIRuinIsland>()->OnClickSweep();
    Step(2);
    EXPECT_EQ(Toasts(), std::vector<std::string>{GetML("SYS_EXPLORATION_SWEEP_NEED_CLEAR")});
    EXPECT_FALSE(Node::FindAnywhere("CUIRuinIsland/Sweep", true)->IsActive());
}

struct SweepCase {
    const char* state;
    std::vector<const char*> rows;
    bool bosses;
};

class RuinIslandSweepTest : public RuinIslandSceneTest, public testing::WithParamInterface<SweepCase> {};

// The sweep lists every spot that waits to be confirmed, says that a story is among them, and completes them all
// with one request whose reward is shown. Only an island left without sub-bosses hears that the sweep is done and
// plays its weather again; one where sub-bosses stand keeps its weather as it was.
TEST_P(RuinIslandSweepTest, CompletesEveryWaitingSpotAndOnlyAnIslandWithoutSubBossesReplaysItsWeather) {
    const SweepCase& sweep = GetParam();
    const Handle<CRuinIslandScene> scene = Enter(0, sweep.state);
    ASSERT_TRUE(scene);
    PutAwayFinds();
    CUIManager& ui = CUIManager::Instance();
    const Handle<CUIRuinIsland> window = ui.FindOpen<CUIRuinIsland>();
    ASSERT_TRUE(window);
    window->OnClickSweep();
    Step(2);
    const Handle<Node> panel = Node::FindAnywhere("CUIRuinIsland/Sweep", true);
    ASSERT_TRUE(panel->IsActive());
    std::vector<std::string> rows;
    for (const char* key : sweep.rows) rows.push_back(GetML(key));
    EXPECT_EQ(SweepRows(), rows);
    EXPECT_TRUE(Node::FindAnywhere("CUIRuinIsland/EventNotice", true)->IsActiveInTree());

    const std::string path(CWebREQ_ExplorationSweep::Path);
    const int sent = Local.Count(path);
    panel->GetComponent<CUIRuinIslandSweepPopup>()->OnClickConfirm();
    ASSERT_TRUE(RunUntil([&] { return bool(ui.FindOpen<CUIRewardPopup>()); }));
    EXPECT_EQ(Local.Count(path), sent + 1);
    EXPECT_FALSE(panel->IsActive());
    // Put away once it has flown in.
    ASSERT_TRUE(RunUntil([&] {
        if (const Handle<CUIRewardPopup> popup = ui.FindOpen<CUIRewardPopup>()) popup->Close();
        return !ui.FindOpen<CUIRewardPopup>();
    }));
    // What shows over the next seconds: the messages, and whether the weather plays again.
    const Handle<Node> weather = Node::FindAnywhere("WeatherEffects/Sunny", true);
    ASSERT_TRUE(weather);
    std::set<std::string> toasts;
    bool replayed = false;
    for (int tenth = 0; tenth < 40; ++tenth) {
        StepSeconds(0.1);
        for (const std::string& toast : Toasts()) toasts.insert(toast);
        replayed |= weather->IsActive();
    }
    EXPECT_EQ(toasts.contains(GetML("SYS_EXPLORATION_SWEEP_COMPLETE")), !sweep.bosses);
    EXPECT_EQ(replayed, !sweep.bosses);
    for (const auto& [id, spot] : CDataManager::m_RuinIsland()->m_SpotDataDic)
        EXPECT_NE(spot.Build()->m_SpotState, EXPLORATION_SPOT_STATE::CONFIRM_EXPLORATION) << id;
}

INSTANTIATE_TEST_SUITE_P(
    Islands, RuinIslandSweepTest,
    testing::Values(SweepCase{"island-veteran",
                              {"SYS_DISCOVERED_ENEMIE", "SYS_EXPLORATION_SPOT_TYPE_EVENT",
                               "SYS_EXPLORATION_REWARD_BOX"},
                              true},
                    SweepCase{"island-veteran-alone",
                              {"SYS_DISCOVERED_ENEMIE", "SYS_EXPLORATION_SPOT_TYPE_EVENT", "SYS_EXPLORATION_REWARD_BOX",
                               "SYS_DISCOVERED_ENEMIE", "SYS_DISCOVERED_ENEMIE"},
                              false}),
    [](const auto& info) { return info.index == 0 ? std::string("WithSubBosses") : std::string("WithoutSubBosses"); });

}  // namespace
