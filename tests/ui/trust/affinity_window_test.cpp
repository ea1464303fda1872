#include "ui/trust/affinity_window.h"

#include "base/format.h"
#include "data/characters/trust_records.h"
#include "data/table_test.h"
#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "scenes/affinity_touch.h"
#include "ui/display/stat_texts.h"
#include "ui/ui_test.h"

namespace {

using State = CUIAffinityScene::AffinityState;

struct AffinityWindowTest : UITest {
    AffinityWindowTest() {
        row.ActionType = TouchActionType::SWIPE;
        window = Ui().GetUI<CUIAffinityScene>();
        window->Open(0);
        Step();
    }

    ~AffinityWindowTest() override {
        CAffinityTouch::TouchOwner = nullptr;
        CAffinityTouch::GaugeOwner = nullptr;
    }

    CEmotionConnectTemplet row;
    Handle<CUIAffinityScene> window;
};

// Back, the gift and the gauge belong to their own states: the scene's back step leads out only while the hero stands,
// and is used up in every other state without leaving.
TEST_F(AffinityWindowTest, EachStateShowsItsOwnControlsAndBackLeavesOnlyWhileStanding) {
    struct Case {
        State state;
        bool standing;
        bool gauge;
        std::string_view gesture;
    };
    for (const Case& test : {Case{State::ENTER, false, false, ""}, Case{State::READY, false, true, "Swipe"},
                             Case{State::RESULT, false, false, "Swipe"}, Case{State::STAND, true, false, "Swipe"}}) {
        window->InitUI(test.state, Row<CEmotionConnectTemplet>(&row));
        Step();
        EXPECT_EQ(CanReach("CUIAffinityScene/BackButton"), test.standing) << int(test.state);
        EXPECT_EQ(CanReach("CUIAffinityScene/GiftButton"), test.standing) << int(test.state);
        Play({test.gauge ? "wait CUIAffinityScene/Gauge" : "gone CUIAffinityScene/Gauge"});
        // The gesture's name is written when the hero waits for it, and stays until a point starts over.
        const std::string gesture = test.gesture.empty()
                                        ? std::string("gone CUIAffinityScene/Gesture")
                                        : "expect CUIAffinityScene/Gesture " + std::string(test.gesture);
        Play({gesture});
        if (test.standing) continue;
        EXPECT_FALSE(window->OnTopMenuBackStep()) << int(test.state);
        Step();
        EXPECT_TRUE(window->IsOpen) << int(test.state);
    }
}

// The point in play moves the gauge that the waiting state shows, without showing or hiding it; once full it hides the
// gauge and leaves the gesture's name to the next start.
TEST_F(AffinityWindowTest, ThePointInPlayFillsTheShownGaugeAndHidesItWhenFull) {
    const Handle<Node> eye = Node::Create("Eye");
    eye->SetPosition({0, 0, -5});
    const Handle<Camera> camera = eye->AddComponent<Camera>();
    const Handle<Node> point = Node::Create("Point");
    point->AddComponent<BoxCollider>();
    const Handle<CAffinityTouch> touch = point->AddComponent<CAffinityTouch>();
    touch->m_TargetCamera = camera;
    touch->m_TargetCollider = point->GetComponent<BoxCollider>();
    row.ActionType = TouchActionType::TAP;
    row.ActionGaugeValue = 2;
    int completed = 0;
    touch->Init(Row<CEmotionConnectTemplet>(&row), [&](auto) { ++completed; }, nullptr, nullptr);
    touch->PrepareForInteraction();
    Step();
    Play({"gone CUIAffinityScene/Gauge"});

    window->InitUI(State::READY, Row<CEmotionConnectTemplet>(&row));
    const Vec3 screen = camera->WorldToScreenPoint({0, 0, 0});
    const auto tap = [&] {
        touch->HandleInput({0, {screen.x, screen.y}, TouchPhase::Began}, false);
        touch->HandleInput({0, {screen.x, screen.y}, TouchPhase::Ended}, false);
        Step();
    };
    tap();
    Play({"wait CUIAffinityScene/Gauge", "expect CUIAffinityScene/Gesture Tap"});
    const Handle<Slider> gauge = window->GetNode()->FindByName("Gauge")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(gauge->Value(), 50);
    EXPECT_FLOAT_EQ(gauge->MaxValue(), 100);

    tap();
    EXPECT_EQ(completed, 1);
    Play({"gone CUIAffinityScene/Gauge", "expect CUIAffinityScene/Gesture Tap"});
}

// At trust 5 the hero's touch that opens at 10 is listed greyed with its heart, and has no marker on its bone while the
// hero stands; the touches already open have theirs.
TEST_F(AffinityWindowTest, ATouchAboveTheTrustIsListedGreyAndHasNoMarker) {
    CPlayer::CharacterInventory().RemoveAll();
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 21, .ID = 2000001, .TrustExp = 460});
    window->Open(2000001);
    window->InitUI(State::STAND, Row<CEmotionConnectTemplet>(&row));
    Step();
    Play({"expect CUIAffinityScene/TrustLevel 5", "expect CUIAffinityScene/Interaction3/NeedLevel 10"});
    const Color grey = Color::FromBytes(136, 136, 136);
    for (int slot = 1; slot <= 3; ++slot) {
        const bool locked = slot == 3;
        const Handle<Node> line = Node::FindAnywhere(Format("CUIAffinityScene/Interaction{0}", slot));
        ASSERT_TRUE(line) << slot;
        EXPECT_EQ(line->FindByName("InteractionName")->GetComponent<Text>()->GetColor(),
                  locked ? grey : Color::FromBytes(255, 255, 255))
            << slot;
        EXPECT_EQ(line->GetComponentInChildren<Image>()->GetColor(), locked ? grey : Color::FromBytes(248, 121, 149))
            << slot;
        EXPECT_EQ(bool(Node::FindAnywhere(Format("CUIAffinityScene/ReadyMark{0}", slot))), !locked) << slot;
    }
    CPlayer::CharacterInventory().RemoveAll();
}

// The gift's panel lists a line for each stat buff of the row that it is given, in the row's order: a buff of another
// kind and an empty name add none, and a row without buffs leaves the panel empty.
TEST_F(AffinityWindowTest, TheGiftsPanelListsOnlyTheRowsStatBuffs) {
    struct Case {
        std::vector<std::string> buffs;
        std::string lines;
    };
    for (const Case& test : {Case{{"BF_HEAL", "BF_ATK_UP", "", "BF_RAGE"}, "Attack +25.0%\nAttack +25.0%"},
                             Case{{"BF_HEAL"}, ""}, Case{{}, ""}}) {
        row.BuffIDList = test.buffs;
        window->OpenCompletePopup(Row<CEmotionConnectTemplet>(&row));
        Play({"wait CUIAffinityScene/CompletePopup"});
        EXPECT_EQ(Node::FindAnywhere("CUIAffinityScene/StatText")->GetComponent<Text>()->GetText(), test.lines)
            << testing::PrintToString(test.buffs);
        Play({"tap CUIAffinityScene/CloseComplete", "gone CUIAffinityScene/CompletePopup"});
    }
}

// The bonus panel lists only the stat buffs of the row that raise a stat, one a line; the daily count reads one of one
// until any hero of the account has had the day's gift.
TEST_F(AffinityWindowTest, TheBonusPanelListsOnlyRaisingStatBuffsAndTheCountIsOneGiftADayForTheAccount) {
    LoadRows(TEMPLET_TYPE::BuffTemplet, R"(
        <Defaults Level="1" StatType="ST_ATK" ApplyingType="OAT_ADD" Value="30"/>
        <Row ID="1" BuffID="atk" Type="BT_STAT"/>
        <Row ID="2" BuffID="premium" Type="BT_STAT_PREMIUM" StatType="ST_DEF" Value="12"/>
        <Row ID="3" BuffID="zero" Type="BT_STAT" Value="0"/>
        <Row ID="4" BuffID="nostat" Type="BT_STAT" StatType="ST_NONE"/>
        <Row ID="5" BuffID="other" Type="BT_STAT_DEBUFF_ENHANCE"/>
        <Row ID="6" BuffID="atk" Level="2" Type="BT_STAT" Value="99"/>)");
    CEmotionConnectTemplet bonuses;
    bonuses.BuffIDList = {"atk", "", "zero", "nostat", "other", "premium"};
    EXPECT_EQ(CUIAffinityCompletePopup::StatLines(&bonuses),
              CUtilUI::GetOptionText(STAT_TYPE::ST_ATK, OPTION_APPLYING_TYPE::OAT_ADD, 30) + "\n" +
                  CUtilUI::GetOptionText(STAT_TYPE::ST_DEF, OPTION_APPLYING_TYPE::OAT_ADD, 12));
    EXPECT_EQ(CUIAffinityCompletePopup::StatLines(nullptr), "");

    const auto count = [&] { return window->GetNode()->FindByName("GiftCount")->GetComponent<Text>()->GetText(); };
    CPlayer::CharacterInventory().DailyGiftCharacterUIDList.clear();
    window->RefreshGiftState();
    EXPECT_EQ(count(), GetML("SYS_INTERACTION") + " 1/1");
    CPlayer::CharacterInventory().AddDailyGiftCharacterUID(987654);
    window->RefreshGiftState();
    EXPECT_EQ(count(), GetML("SYS_INTERACTION") + " 0/1") << "another hero's gift counts for the account";
}

}  // namespace
