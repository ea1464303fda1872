#include "ui/home_base/aether_window.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/home_base/aether_changer.h"
#include "foundation/text.h"
#include "net/wire/collection_records.h"
#include "player/player_queries.h"
#include "scenes/scene_manager.h"
#include "ui/controls/button.h"
#include "ui/framework/reward_popup.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

using AetherWindowTest = LobbyUITest;

// In the lobby the changer is a popup in the middle over a dim; in the home base it stands in the corner beside its
// facility, with the way to the facility screen and no dim.
TEST_F(AetherWindowTest, TheLobbyCentresTheChangerOverADimAndTheHomeBasePutsItInTheCorner) {
    const struct {
        SCENE_TYPE scene;
        WINDOW_TYPE type;
        Vec2 corner;
        Vec2 place;
        bool facility;
    } cases[] = {{SCENE_TYPE::LOBBY, WINDOW_TYPE::WT_NOTIFICATION, {0.5f, 0.5f}, {0, 0}, false},
                 {SCENE_TYPE::AGIT, WINDOW_TYPE::WT_WINDOW, {1, 0}, {-26, 26}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumName(c.scene));
        CSceneManager::Instance().CurrentScene = c.scene;
        bool closed = false;
        const Handle<CUIAetherChanger> window = Ui().GetUI<CUIAetherChanger>();
        window->Open([&] { closed = true; });
        Play({"wait CUIAetherChanger/Changer"});
        const Handle<Node> node = window->GetNode();
        EXPECT_EQ(window->m_eType, c.type);
        const Handle<RectTransform> panel = RectTransform::Of(node->FindByName("Changer"));
        EXPECT_EQ(panel->AnchorMin(), c.corner);
        EXPECT_EQ(panel->Pivot(), c.corner);
        EXPECT_EQ(panel->AnchoredPosition(), c.place);
        EXPECT_EQ(node->FindByName("Dim")->IsActive(), !c.facility);
        EXPECT_EQ(node->FindByName("FacilityButton")->IsActive(), c.facility);
        // A slot that is not built makes nothing an hour.
        Play({"expect CUIAetherChanger/Rate_GOLD/Rate 0/1h"});
        window->Close();
        Play({"gone CUIAetherChanger/Changer"});
        EXPECT_TRUE(closed) << "the opener hears of the close";
    }
    CSceneManager::Instance().CurrentScene = SCENE_TYPE::LOBBY;
}

// A built changer whose slots started `hours` ago, with `taken` special rewards taken today.
struct AetherChangerTest : AetherWindowTest {
    AetherChangerTest() { CFacilityManager::Instance().SetFacilityData({100}); }
    ~AetherChangerTest() override {
        CFacilityManager::AetherChanger().Release();
        CFacilityManager::Instance().SetFacilityData({});
    }

    Handle<CUIAetherChanger> OpenChanger(int hours, int taken) {
        CPlayer::SetServerTime(Now);
        const std::string start = Now.AddHours(-hours).ToString("yyyy-MM-ddTHH:mm:ssZ");
        CFacilityManager::AetherChanger().SetAetherChanger(WSAetherData{.StartTimeAether = start,
                                                                        .StartTimePoint = start,
                                                                        .StartTimeItem = start,
                                                                        .SpecialRewardReceiveCount = taken});
        const Handle<CUIAetherChanger> window = Ui().GetUI<CUIAetherChanger>();
        window->Open();
        Play({"wait CUIAetherChanger/Changer"});
        return window;
    }

    /// Whether a message box on screen says `text`.
    bool Says(const std::string& text) {
        Play({"wait CUIMessageBox"});
        const auto texts = Node::FindAnywhere("CUIMessageBox")->GetComponentsInChildren<Text>();
        return std::ranges::any_of(texts, [&](const auto& shown) { return shown->GetText() == text; });
    }

    /// The server's answer to a collection or a take: the slots start again now, and some gold comes.
    std::string Collected(int taken) const {
        return Format(R"({{"AetherInfo":{{"StartTimeAether":"{0}","StartTimePoint":"{0}","StartTimeItem":"{0}",)"
                      R"("SpecialRewardReceiveCount":{1}}},"RewardList":[{{"RewardType":{2},)"
                      R"("AssetList":[{{"AssetType":1,"Quantity":{3}}}]}}]}})",
                      Now.ToString("yyyy-MM-ddTHH:mm:ssZ"), taken, int(REWARD_TYPE::RT_TOTAL),
                      CPlayer::GetAssetQuantity(ASSET_TYPE(1)) + 500);
    }

    const DateTime Now{2030, 5, 3, 12};
};

// Nothing piled up and no take left are each said in a message, and neither asks the server.
TEST_F(AetherChangerTest, NothingToCollectAndNoTakeLeftAreToldWithoutARequest) {
    const Handle<CUIAetherChanger> window = OpenChanger(0, 3);
    window->OnClickReceive();
    EXPECT_TRUE(Says(GetML("SYS_NO_REWARD")));
    Play({"seconds 3", "gone CUIMessageBox"});
    window->OnClickSpecialReward();
    EXPECT_TRUE(Says(GetML("SYS_DAILY_SPECIAL_REWARD_DESC_03")));
    Play({"gone CUIAetherChanger/SpecialReward"});
    const auto paths = Service.Paths();
    EXPECT_EQ(std::ranges::count(paths, "aether/reward") + std::ranges::count(paths, "aether/rewardSpecial"), 0);
}

// The item slot's bonus rows read each hour's event coins and forge sparks from its reward.
TEST_F(AetherChangerTest, TheBonusViewShowsTheItemSlotsHourlyCoinsAndSparks) {
    OpenChanger(3, 0);
    Play({"tap CUIAetherChanger/ItemBonusButton", "wait CUIAetherChanger/ItemBonus",
          "expect CUIAetherChanger/ItemBonus/Bonus_EVENT_COIN/Rate 2/1h",
          "expect CUIAetherChanger/ItemBonus/Bonus_EFFECTION/Rate 1/1h"});
}

// A reload of the changer that is refused is not asked again every frame while its hour stays unread.
TEST_F(AetherChangerTest, ARefusedReloadWaitsBeforeTheNextOne) {
    Service.Answer("aether/info", ServiceReply::Code(1));
    OpenChanger(0, 0);
    CPlayer::SetServerTime(Now.AddMinutes(61));
    std::vector<std::string> logged;
    const auto asked = [&] { return Service.Requests("aether/info").size(); };
    ASSERT_TRUE(StepUntil([&] { return asked() == 1; }, &logged));
    Step(5 * 60);
    EXPECT_EQ(asked(), 1u) << "five seconds on";
    EXPECT_TRUE(StepUntil([&] { return asked() == 2; }, &logged)) << "it is asked again after a while";
}

// The first take of the day is free: it is taken without a question, its rewards are shown, and then the caption loses
// its free word and the dot goes.
TEST_F(AetherChangerTest, TheFreeTakeOfTheDayNeedsNoQuestionAndThenLeavesTheCaptionPlain) {
    OpenChanger(3, 0);
    const std::string plain = GetML("SYS_DAILY_SPECIAL_REWARD");
    Play({"expect CUIAetherChanger/SpecialButton \"" + plain + " " + GetML("SYS_DAILY_SPECIAL_REWARD_FREE") + "\"",
          "wait CUIAetherChanger/SpecialDot"});
    Service.AnswerNext("aether/rewardSpecial", Collected(1));
    Play({"tap CUIAetherChanger/SpecialButton", "wait CUIAetherChanger/SpecialReward/FreeButton",
          "gone CUIAetherChanger/SpecialReward/BuyButton", "tap CUIAetherChanger/SpecialReward/FreeButton",
          "wait CUIRewardPopup", "expect CUIRewardPopup/Title \"" + GetML("SYS_REWARD_ITEM") + "\""});
    EXPECT_FALSE(Ui().IsOpen("CUIMessageBox")) << "a free take asks nothing";
    EXPECT_EQ(Service.Requests("aether/rewardSpecial").size(), 1u);
    Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "gone CUIAetherChanger/SpecialReward",
          "expect CUIAetherChanger/SpecialButton \"" + plain + "\"", "gone CUIAetherChanger/SpecialDot"});
}

// What has piled up is collected in one request; its rewards are shown, and the page starts again from nothing.
TEST_F(AetherChangerTest, CollectingShowsTheRewardsAndEmptiesThePage) {
    const Handle<CUIAetherChanger> window = OpenChanger(3, 1);
    const auto collect = window->GetNode()->FindByName("CollectButton")->GetComponent<CUIButton>();
    EXPECT_TRUE(collect->IsInteractable());
    Service.AnswerNext("aether/reward", Collected(1));
    Play({"tap CUIAetherChanger/CollectButton", "wait CUIRewardPopup",
          "expect CUIRewardPopup/Title \"" + GetML("SYS_REWARD_ITEM") + "\""});
    EXPECT_EQ(Service.Requests("aether/reward").size(), 1u);
    EXPECT_FALSE(collect->IsInteractable()) << "nothing has piled up since";
    Play({"tap CUIRewardPopup/Dim", "gone CUIRewardPopup"});
}

}  // namespace
