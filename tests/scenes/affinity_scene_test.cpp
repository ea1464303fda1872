#include "scenes/affinity_scene.h"

#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "features/trust/trust.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "scenes/affinity_touch.h"
#include "scenes/scene_manager.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/trust/affinity_window.h"

namespace {

using State = CUIAffinityScene::AffinityState;

// A hero of the sample in the affinity scene, against a service that takes the day's gift.
class AffinitySceneTest : public LobbyUITest {
protected:
    static constexpr int64_t HeroUID = 21;

    AffinitySceneTest() {
        Service.Answer("character/interactionGift", R"({"DailyGiftCharUIDList":[21]})");
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterInventory().DailyGiftCharacterUIDList.clear();
    }

    ~AffinitySceneTest() override {
        CPlayer::SelectAffinityCharacterUID = 0;
        CPlayer::CharacterInventory().DailyGiftCharacterUIDList.clear();
        CPlayer::CharacterInventory().RemoveAll();
    }

    /// The scene with the hero standing, its touches built.
    Handle<CAffinityScene> Enter(int characterID, int trustExp) {
        CPlayer::CharacterInventory().CreateCharacter(
            CharacterSetup{.UID = HeroUID, .ID = characterID, .TrustExp = trustExp});
        CPlayer::SelectAffinityCharacterUID = HeroUID;
        CSceneManager::Instance().LoadScene(SCENE_TYPE::AFFINITY);
        EXPECT_TRUE(StepUntil([] { return CAffinityScene::Instance() && Window() && Window()->IsOpen; }));
        Play({"wait CUIAffinityScene/GiftButton"});
        return CAffinityScene::Instance();
    }

    static Handle<CUIAffinityScene> Window() { return CUIManager::Instance().GetUI<CUIAffinityScene>(); }

    /// Five taps on the hero's head fill its touch's gauge.
    void TapHeadUntilFull() {
        Play({"wait CUIAffinityScene/Gauge"});
        for (int tap = 0; tap < 5; ++tap) Play({"tap \"Bip001 Head/TouchPoint\"", "seconds 0.2"});
        Play({"gone CUIAffinityScene/Gauge", "wait CUIAffinityScene/GiftButton"});
    }
};

// A hero builds a touch point for each interaction that its trust has opened, and none for the one above it.
TEST_F(AffinitySceneTest, TheTouchesOpenedByTheTrustAreBuiltOnTheirBones) {
    const Handle<CAffinityScene> scene = Enter(2000001, 460);
    ASSERT_TRUE(scene);
    ASSERT_EQ(CPlayer::CharacterInventory().GetCharacter(HeroUID)->GetTrust()->Level(), 5);
    std::vector<std::string> bones;
    for (const Handle<CAffinityTouch>& touch : scene->Touches()) bones.emplace_back(touch->GetNode()->Parent()->Name());
    EXPECT_EQ(bones, (std::vector<std::string>{"Bip001 Head", "Bip001 L Forearm"}));
}

// A touch that the player picks plays through without a word to the server; the day's gift plays the same touch and is
// reported once, and its bonus panel shows with the day's count used up.
TEST_F(AffinitySceneTest, OnlyTheGiftsInteractionIsReportedAndOnce) {
    const Handle<CAffinityScene> scene = Enter(2000001, 100);
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->Touches().size(), 1u) << "only the head's touch is open below trust 5";

    Play({"tap \"Bip001 Head/TouchPoint\""});
    TapHeadUntilFull();
    EXPECT_TRUE(Service.Requests("character/interactionGift").empty());
    EXPECT_FALSE(scene->IsGift());
    Play({"expect CUIAffinityScene/GiftCount \"" + GetML("SYS_INTERACTION") + " 1/1\""});

    Play({"tap CUIAffinityScene/GiftButton", "wait CUIMessageBox/Yes", "tap CUIMessageBox/Yes"});
    EXPECT_TRUE(scene->IsGift());
    EXPECT_EQ(scene->ActiveTouch(), scene->Touches().front());
    TapHeadUntilFull();
    Play({"wait CUIAffinityScene/CompletePopup",
          "expect CUIAffinityScene/GiftCount \"" + GetML("SYS_INTERACTION") + " 0/1\""});
    const auto reports = Service.Requests("character/interactionGift");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.front()["CharUID"].AsString(), "21");
    EXPECT_FALSE(scene->IsGift());
    Play({"wait CUIAffinityScene/GiftButtonUsed"});
}

// A hero whose only interaction needs more trust has no touch point: the gift is taken up, and nothing starts.
TEST_F(AffinitySceneTest, TheGiftOfAHeroWithoutAnOpenTouchStartsNothing) {
    const Handle<CAffinityScene> scene = Enter(2000009, 100);
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->Touches().empty());
    scene->OnClickGift();
    Play({"seconds 1"});
    EXPECT_TRUE(scene->IsGift());
    EXPECT_FALSE(scene->ActiveTouch());
    EXPECT_EQ(Window()->State(), State::STAND);
    EXPECT_TRUE(Service.Requests("character/interactionGift").empty());
}

}  // namespace
