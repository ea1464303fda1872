#include "ui/growth/character_transcendent.h"
#include "ui/growth/transcendent_info.h"
#include "ui/growth/transcendent_result.h"

#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/character/character_info.h"
#include "ui/display/reward_info.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

constexpr int64_t TranscenderUID = 21;
constexpr int TranscenderID = 2000002;  // three stars: its fourth star takes 40 pieces and 40,000 gold

struct CharacterTranscendentTest : LobbyUITest {
    explicit CharacterTranscendentTest(int star = 3) {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterInventory().CreateCharacter(
            CharacterSetup{.UID = TranscenderUID, .ID = TranscenderID, .Level = 30, .Star = star});
    }
    ~CharacterTranscendentTest() override {
        CPlayer::CharacterInventory().RemoveAll();
        CPlayer::CharacterInventory().RemoveCharacterPiece();
        CPlayer::SelectedCharacterUID = 0;
    }

    /// From the hero's information window, through its button.
    void OpenFromInfo() {
        EnterLobby();
        // The hero's growth features open along the story; this hero is grown with them open.
        CUIContentManager::AllUnLock();
        CPlayer::CharacterInventory().CreateCharacterPiece(WSCharacterPieceData{TranscenderID, 40});
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 40000);
        CPlayer::SelectedCharacterUID = TranscenderUID;
        Ui().GetUI<CUICharacterInfo>()->Open({TranscenderUID});
        Play({"wait CUICharacterInfo/TranscendButton", "seconds 1", "tap CUICharacterInfo/TranscendButton",
              "wait CUICharacterTranscendent/Confirm", "seconds 1"});
    }
};

TEST_F(CharacterTranscendentTest, ExactlyEnoughPiecesAndGoldBuyTheNextStar) {
    OpenFromInfo();
    Play({"expect CUICharacterTranscendent/Pieces \"40/40\"", "expect CUICharacterTranscendent/Gold 40,000",
          "gone CUICharacterTranscendent/MaxGrade", "wait CUICharacterTranscendent/NextStepBlock/NextStepRow",
          // Three stars lit over the places of those still to come.
          "wait CUICharacterTranscendent/Star3/Effect/Star", "gone CUICharacterTranscendent/Star3/Empty",
          "gone CUICharacterTranscendent/Star4/Effect", "wait CUICharacterTranscendent/Star4/Empty"});
    Service.Answer("character/transcendent",
                   Format(R"({{"Character":{{"CharUID":{0},"CharID":{1},"TransStar":4}},)"
                          R"("CharacterPiece":{{"CharID":{1},"Quantity":0}},"Asset_0":0,"RewardList":[]}})",
                          TranscenderUID, TranscenderID));
    Play({"tap CUICharacterTranscendent/Confirm", "seconds 1"});
    EXPECT_EQ(Service.Last("character/transcendent")["CharUID"].AsInt64(), TranscenderUID);
    EXPECT_EQ(CPlayer::CharacterInventory().GetCharacter(TranscenderUID)->Star(), 4);
    // The stars light up with the top bar and the back key out of play; then the result shows the hero's card and
    // the three stats, and the back key closes it.
    Play({"gone CUITopMenu/Back", "back", "gone CUICharacterTranscendent/TranscendResult",
          "wait CUICharacterTranscendent/TranscendResult/ResultClose", "wait CUICharacterTranscendent/ResultHeroName",
          "wait CUICharacterTranscendent/ResultStat3", "seconds 0.5", "back",
          "gone CUICharacterTranscendent/TranscendResult", "wait CUITopMenu/Back"});
    // The fifth star needs 50 pieces, which the player no longer has: the button is dimmed, and says why, or offers
    // a held box that gives the pieces in place of saying it.
    Play({"expect CUICharacterTranscendent/Pieces \"0/50\""});
    Ui().GetUI<CUICharacterTranscendent>()->OnClickConfirm();
    Play({"expect CUIMessageBox \"" + GetML("SYS_CHARACTER_NOT_ENOUGH_PIECE") + "\"", "seconds 1.5",
          "gone CUIMessageBox"});
    WSItemData box;
    box.ItemUID = 90;
    box.ItemID = 7400305;  // a choice of five pieces of the first two heroes
    box.Quantity = 1;
    CPlayer::ItemInventory().CreateItems({box});
    Ui().GetUI<CUICharacterTranscendent>()->OnClickConfirm();
    Play({"expect CUIMessageBox \"" + GetML("SYS_MATERIAL_NOTICE_POPUP_DESC") + "\"", "tap CUIMessageBox/No",
          "gone CUIMessageBox"});
    EXPECT_EQ(Service.Requests("character/transcendent").size(), 1u);
}

TEST_F(CharacterTranscendentTest, TheStepListsShowEveryStepAndCloseByATapAnywhere) {
    OpenFromInfo();
    // Six listed steps for three stars: five in order above, the ninth star apart at the foot, each dim until reached.
    Play({"tap CUICharacterTranscendent/AllStepsButton", "wait CUICharacterTranscendent/AllStarTooltip",
          "expect CUICharacterTranscendent/AllStep1/StepStars 4",
          "expect CUICharacterTranscendent/AllStep1/StepRate +5%",
          "expect CUICharacterTranscendent/AllStep5/StepStars 6++", "gone CUICharacterTranscendent/AllStep6",
          "expect CUICharacterTranscendent/FinalStep/StepStars 6+++",
          "expect CUICharacterTranscendent/FinalStep/StepRate +30%", "tap CUICharacterTranscendent/TooltipCatcher",
          "gone CUICharacterTranscendent/AllStarTooltip"});
    // The back key closes an open list and nothing more: the window stays.
    Play({"tap CUICharacterTranscendent/AllStepsButton", "wait CUICharacterTranscendent/AllStarTooltip", "back",
          "gone CUICharacterTranscendent/AllStarTooltip", "gone CUICharacterTranscendent/TooltipCatcher", "seconds 0.5",
          "wait CUICharacterTranscendent/Confirm"});
    // The third star is the grade's own, no step: its star opens nothing.
    Play({"tap CUICharacterTranscendent/Star3", "seconds 0.5", "gone CUICharacterTranscendent/StarTooltip"});
}

TEST_F(CharacterTranscendentTest, ThePreviewPlaysTheNextStarWithoutAskingTheServer) {
    ASSERT_TRUE(CDebug::IsDebug());
    OpenFromInfo();
    Play({"tap CUICharacterTranscendent/PreviewButton", "wait CUICharacterTranscendent/TranscendResult/ResultClose",
          "tap CUICharacterTranscendent/ResultClose", "gone CUICharacterTranscendent/TranscendResult",
          "gone CUIRewardPopup", "wait CUICharacterTranscendent/Confirm"});
    EXPECT_TRUE(Service.Requests("character/transcendent").empty());
    EXPECT_EQ(CPlayer::CharacterInventory().GetCharacter(TranscenderUID)->Star(), 3);
}

TEST_F(CharacterTranscendentTest, ThePresentationLightsTheNewStarsOneByOneAfterItsPause) {
    ASSERT_TRUE(CDebug::IsDebug());
    OpenFromInfo();
    const auto window = Ui().GetUI<CUICharacterTranscendent>();
    const auto glows = [&](int star) {
        const Handle<Node> effect = window->GetNode()->FindByName(Format("Star{0}", star))->FindByName("Effect");
        int lit = 0;
        for (const char* glow : {"Yellow", "Orange", "Red", "Purple"}) lit += effect->FindByName(glow)->IsActive();
        return effect->IsActive() ? lit : -1;
    };
    Play({"tap CUICharacterTranscendent/PreviewButton", "seconds 1.9"});
    EXPECT_EQ(glows(1), 0);
    EXPECT_EQ(glows(4), -1);
    Play({"seconds 0.15"});
    EXPECT_EQ(glows(1), 1);
    EXPECT_EQ(glows(2), 0);
    Play({"seconds 0.7"});
    EXPECT_EQ(glows(4), 1);
    // Four stars linger 2 - 0.2 x 4 seconds before the result.
    Play({"seconds 1.0"});
    EXPECT_FALSE(window->GetNode()->FindByName("TranscendResult")->IsActive());
    // The back key waits for the presentation.
    Play({"back"});
    EXPECT_TRUE(Ui().IsOpen<CUICharacterTranscendent>());
    // At the result the back key closes the result alone.
    Play({"seconds 0.4", "wait CUICharacterTranscendent/TranscendResult/ResultClose", "back",
          "gone CUICharacterTranscendent/TranscendResult", "wait CUICharacterTranscendent/Confirm"});
    EXPECT_TRUE(Ui().IsOpen<CUICharacterTranscendent>());
}

TEST_F(CharacterTranscendentTest, AStarsTooltipListsItsSharedStepsOnlyWhenOneRaisesAStat) {
    struct Case {
        int BasicStar, ShownStars;
        size_t Steps;
    };
    for (const auto [basicStar, shown, steps] :
         {Case{1, 2, 1}, Case{1, 6, 4}, Case{3, 6, 4}, Case{3, 3, 0}, Case{1, 1, 0}, Case{2, 7, 0}}) {
        EXPECT_EQ(CUICharacterTranscendent::StarTooltipSteps(basicStar, shown).size(), steps)
            << basicStar << " stars, " << shown << " shown";
    }
    EXPECT_FLOAT_EQ(CUICharacterTranscendent::StarRevealLinger(4, 0.2f, 2), 1.2f);
    EXPECT_FLOAT_EQ(CUICharacterTranscendent::StarRevealLinger(12, 0.2f, 2), 0);
}

TEST_F(CharacterTranscendentTest, TheArchivesStepsReadTheRecordAndNameTheGrade) {
    // The archive shows a hero the player need not own: the passive is the record's eighth skill, read at each
    // step's skill level where the step changes it; and each step names its grade, plus signs and all.
    const auto record = CharacterTables::Instance().GetCharacterTemplet(TranscenderID);
    ASSERT_TRUE(record);
    const auto steps = GrowthTables::Instance().GetCharacterTranscendentTempletList(record->BasicStar, 0);
    ASSERT_GE(steps.size(), 5u);
    const auto passive = MakeShared<CCharacterTemplet>(*record);
    passive->SkillIDs[7] = 1101;  // described from its second level on
    size_t described = 0;
    for (const auto& step : steps) {
        EXPECT_EQ(CUICharacterTranscendentInfo::SkillText(step, *record), "") << step->TransStar;
        const std::string text = CUICharacterTranscendentInfo::SkillText(step, *passive);
        const bool changes = step->SkillLevel >= 2 && GrowthTables::Instance().IsSkillUnlockedAtLevel(step);
        EXPECT_EQ(text, changes ? GetML("SKILL_LEVEL_DAMAGE_5") : "") << step->TransStar;
        described += !text.empty();
    }
    EXPECT_GT(described, 0u);
    EXPECT_EQ(CUICharacterTranscendentInfo::GradeText(*steps[4]), "6-star++");
}

struct CharacterTranscendentAtTopTest : CharacterTranscendentTest {
    CharacterTranscendentAtTopTest() : CharacterTranscendentTest(9) {}
};

TEST_F(CharacterTranscendentAtTopTest, TheNinthStarIsTheHighestAndAsksForNothing) {
    OpenFromInfo();
    Play({"wait CUICharacterTranscendent/MaxGrade", "gone CUICharacterTranscendent/AfterStars",
          "gone CUICharacterTranscendent/Cost", "gone CUICharacterTranscendent/NextStepBlock"});
    // The button is dimmed, and a press on it still says why.
    Ui().GetUI<CUICharacterTranscendent>()->OnClickConfirm();
    Play({"wait CUIMessageBox"});
    EXPECT_EQ(Service.Requests("character/transcendent").size(), 0u);
    EXPECT_EQ(CUICharacterTranscendent::NextStep(*CPlayer::CharacterInventory().GetCharacter(TranscenderUID)), nullptr);
}

// A step panel compared with the hero shows a step not reached with the empty star, and outside the comparison every
// step with its colour; the count writes the shown stars and their plus signs.
TEST_F(CharacterTranscendentTest, AStepPanelComparedWithTheHeroLeavesAStepNotReachedEmpty) {
    OpenFromInfo();
    Play({"tap CUICharacterTranscendent/AllStepsButton", "wait CUICharacterTranscendent/AllStarTooltip/AllStep1"});
    const auto row = Node::FindAnywhere("CUICharacterTranscendent/AllStep1");
    ASSERT_TRUE(row);
    const auto panel = row->GetComponent<CUICharacterTranscendentInfo>();
    const auto hero = CPlayer::CharacterInventory().GetCharacter(TranscenderUID);  // three stars
    CCharacterTranscendentTemplet step;
    step.BasicStar = 3;
    step.ShowUIStar = 5;
    step.StarPlus = 2;
    step.StarColor = CHARACTER_STAR_COLOR::RED;
    struct Case {
        int transStar;
        bool compare;
        const char* sprite;
    };
    for (const auto [transStar, compare, sprite] :
         {Case{5, true, "CM_icon_star_w"}, Case{5, false, "CM_icon_star_r"}, Case{3, true, "CM_icon_star_r"}}) {
        step.TransStar = transStar;
        panel->SetDataUICharacterTranscendent(&step, *hero, compare);
        const auto star = row->FindByName("StepStar")->GetComponent<Image>();
        ASSERT_TRUE(star->GetSprite());
        EXPECT_EQ(star->GetSprite()->Name(), sprite) << transStar << (compare ? " compared" : "");
    }
    EXPECT_EQ(CUICharacterTranscendentInfo::StarCountText(step), "5++");
}

TEST_F(CharacterTranscendentTest, EveryStepOfTheListKeepsItsHealthRateInOnePlaceWhetherItChangesASkillOrNot) {
    OpenFromInfo();
    Play({"tap CUICharacterTranscendent/AllStepsButton", "wait CUICharacterTranscendent/AllStarTooltip/AllStep5",
          "seconds 0.1"});
    const auto place = [](int step) {
        const auto rate = Node::FindAnywhere(Format("CUICharacterTranscendent/AllStep{0}/StepRate", step));
        return rate ? rate->GetRect()->ScreenRect().XMax() : -1.f;
    };
    // The first three steps raise the passive and the next ones do not.
    ASSERT_GT(place(1), 0);
    for (int step = 2; step <= 5; ++step) EXPECT_NEAR(place(step), place(1), 0.5f) << "step " << step;
}

TEST_F(CharacterTranscendentTest, ALongSkillTextInTheListOfEveryStepIsHeldToItsHeightAndShrunk) {
    OpenFromInfo();
    Play({"tap CUICharacterTranscendent/AllStepsButton", "wait CUICharacterTranscendent/AllStarTooltip/AllStep1"});
    const auto row = Node::FindAnywhere("CUICharacterTranscendent/AllStep1");
    const auto text = Node::FindAnywhere("CUICharacterTranscendent/AllStep1/StepSkill", true);
    ASSERT_TRUE(row && text);
    const struct {
        int lines;
        bool held;
    } cases[] = {{1, false}, {12, true}, {1, false}};
    for (const auto& c : cases) {
        std::string words;
        for (int line = 0; line < c.lines; ++line) words += "Allies' healing received rises by a tenth.\n";
        text->SetActive(true);
        text->GetComponent<Text>()->SetText(words);
        row->GetComponent<CUICharacterTranscendentInfo>()->FitSkillText();
        Play({"seconds 0.1"});
        EXPECT_EQ(text->GetComponent<Text>()->BestFit(), c.held) << c.lines;
        if (c.held) {
            EXPECT_LE(text->GetComponent<RectTransform>()->Height(), CUICharacterTranscendentInfo::MaxSkillTextHeight);
        } else {
            EXPECT_LT(text->GetComponent<RectTransform>()->Height(), CUICharacterTranscendentInfo::MaxSkillTextHeight);
        }
    }
}

TEST_F(CharacterTranscendentTest, AHeroOfItsOwnRoadListsTheGiftsOfItsFourthToSixthStarsAndCheckThoseEarned) {
    constexpr int64_t KeeperUID = 22;
    constexpr int KeeperID = 2000052;  // the tower's keeper, with gifts at her fourth, fifth and sixth stars
    const auto gifts = CUICharacterTranscendent::ExtraRewardSteps(3, KeeperID);
    ASSERT_EQ(gifts.size(), 3u);
    EXPECT_EQ(gifts[0]->CharacterSeasonalRewardID, 7200101);
    EXPECT_EQ(gifts[2]->CharacterSeasonalRewardID, 7200103);
    EXPECT_TRUE(CUICharacterTranscendent::ExtraRewardSteps(3, TranscenderID).empty());

    // Without a road of its own, no gifts are listed.
    OpenFromInfo();
    Play({"gone CUICharacterTranscendent/ExtraRewards"});
    Ui().GetUI<CUICharacterTranscendent>()->Close();
    CPlayer::CharacterInventory().CreateCharacter(
        CharacterSetup{.UID = KeeperUID, .ID = KeeperID, .Level = 30, .Star = 5});
    CPlayer::SelectedCharacterUID = KeeperUID;
    Ui().GetUI<CUICharacterTranscendent>()->Open(KeeperUID);
    Play({"wait CUICharacterTranscendent/ExtraRewards", "wait CUICharacterTranscendent/ExtraReward4/m_CheckImage",
          "wait CUICharacterTranscendent/ExtraReward5/m_CheckImage",
          "gone CUICharacterTranscendent/ExtraReward6/m_CheckImage"});
    // The arrow towards the sixth star is violet.
    const auto arrow = Node::FindAnywhere("CUICharacterTranscendent/Arrow");
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->GetComponent<Image>()->GetColor(),
              CUICharacterTranscendent::ArrowColor(CHARACTER_STAR_COLOR::VIOLET));
}

TEST_F(CharacterTranscendentTest, TheResultBelowTheThirdStarSaysSoAndHandsOverItsGiftsOnceItsButtonShows) {
    EnterLobby();
    const auto before = CPlayer::CharacterInventory().GetCharacter(TranscenderUID)->Clone();
    before->SetStar(1);
    before->UpdateTranscendentData();
    const auto after = before->Clone();
    after->SetStar(2);
    after->UpdateTranscendentData();
    EXPECT_EQ(CUICharacterTranscendentResult::PassiveText(*after), GetML("SYS_CHARTRANSCENDENT_TOOLTIP01"));
    Ui().GetUI<CUICharacterTranscendentResult>()->Open(before, after,
                                                       {CUIRewardInfo::OfAsset(ASSET_TYPE::AT_GOLD, 500)});
    Play({"wait CUICharacterTranscendentResult/ResultStar2", "gone CUICharacterTranscendentResult/ResultStar3",
          "gone CUIRewardPopup", "wait CUICharacterTranscendentResult/Confirm", "wait CUIRewardPopup/Dim",
          "gone CUICharacterTranscendentResult/PassiveGrade",
          "expect CUICharacterTranscendentResult/Passive \"" + GetML("SYS_CHARTRANSCENDENT_TOOLTIP01") + "\"",
          "tap CUIRewardPopup/Dim", "gone CUIRewardPopup", "tap CUICharacterTranscendentResult/Confirm",
          "gone CUICharacterTranscendentResult"});
    // Without both heroes nothing opens.
    Ui().GetUI<CUICharacterTranscendentResult>()->Open(before, nullptr, {});
    Play({"seconds 0.5", "gone CUICharacterTranscendentResult"});
}

}  // namespace
