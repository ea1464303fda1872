#include "data/modes/monad_gate_tables.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
#include "foundation/text.h"
#include "ui/monad_gate/monad_gate_artifact_nodes.h"
#include "ui/ui_test.h"

namespace {

constexpr int CompassLv2 = 936202, CompassLv3 = 936203;  // levels 1 to 3 of one group
constexpr int ShieldLv1 = 936211;                        // a group that the run does not hold

/// An artifact node's choice over a run that holds the compass at level 2.
struct MonadGateArtifactChoiceTest : UITest {
    MonadGateArtifactChoiceTest() {
        Gate->SetTheme(1);
        CWebRES_MonadGateGetNode answer;
        answer.MonadGateArtifactArchiveList = std::vector<WSMonadGateArtifactArchiveData>{
            {.ThemeID = 1, .ArtifactID = CompassLv2, .IsPlay = 1, .IsArchive = 1},
            {.ThemeID = 1, .ArtifactID = CompassLv3, .IsPick = 1, .IsArchive = 1},  // collected on an earlier run
            {.ThemeID = 1, .ArtifactID = ShieldLv1, .IsPick = 1},
        };
        Gate->SetMonadGateInfo(answer);
    }
    ~MonadGateArtifactChoiceTest() override { Gate->Release(); }

    Handle<CMonadGateData> Gate = CDataManager::MonadGateData();
};

TEST_F(MonadGateArtifactChoiceTest, ACardShowsTheRiseFromTheHeldLevelAndAGroupNotHeldItsOwnLevel) {
    Ui().GetUI<CUIMonadGateArtifactNodeChoicePopup>()->Open(nullptr, {}, {});
    // Held at 2: the level it rises from and to, the text of the level below the held one and of the next.
    Play({"wait CUIMonadGateArtifactNodeChoicePopup/Card1/LevelChange",
          "expect CUIMonadGateArtifactNodeChoicePopup/Card1/Before Lv.2",
          "expect CUIMonadGateArtifactNodeChoicePopup/Card1/After Lv.3",
          "expect CUIMonadGateArtifactNodeChoicePopup/Card1/Desc1 \"Lv.1 Speed +3%\"",
          "expect CUIMonadGateArtifactNodeChoicePopup/Card1/Desc2 \"Lv.3 Speed +10%\"",
          "gone CUIMonadGateArtifactNodeChoicePopup/Card1/New"});
    // Not held: no level 0 to show first, level 1 second, and the card's own level.
    Play({"expect CUIMonadGateArtifactNodeChoicePopup/Card2/Level Lv.1",
          "expect CUIMonadGateArtifactNodeChoicePopup/Card2/Desc2 \"Lv.1 Defence +4%\"",
          "gone CUIMonadGateArtifactNodeChoicePopup/Card2/LevelChange",
          "wait CUIMonadGateArtifactNodeChoicePopup/Card2/New"});
    const auto popup = Ui().GetUI<CUIMonadGateArtifactNodeChoicePopup>();
    EXPECT_EQ(popup->Offered(), (std::vector<int>{CompassLv3, ShieldLv1}));
    EXPECT_EQ(popup->Selected(), 0);
}

TEST_F(MonadGateArtifactChoiceTest, TwoOffersStandBetweenTheThreePlacesAndAReopeningPutsTheCardsBack) {
    const auto popup = Ui().GetUI<CUIMonadGateArtifactNodeChoicePopup>();
    std::vector<bool> rollbacks, mapShown;
    const auto open = [&] {
        popup->Open(
            nullptr, [&](bool rollback) { rollbacks.push_back(rollback); },
            [&](bool shown) { mapShown.push_back(shown); });
        Step(2);
    };
    open();
    EXPECT_EQ(mapShown, (std::vector<bool>{false}));
    const auto card = [&](int n) { return popup->GetNode()->FindByName("Card" + std::to_string(n)); };
    // The template's places are -340, 0 and 340: two cards stand halfway between them, the third is not needed.
    EXPECT_FLOAT_EQ(RectTransform::Of(card(1))->AnchoredPosition().x, -170);
    EXPECT_FLOAT_EQ(RectTransform::Of(card(2))->AnchoredPosition().x, 170);
    EXPECT_FALSE(card(3)->IsActive());
    popup->OnChangeIndex(1);
    EXPECT_EQ(popup->Selected(), ShieldLv1);
    // Closed without a choice, the node map shows again and takes the node back.
    popup->Close();
    Step(30);
    EXPECT_EQ(rollbacks, (std::vector<bool>{true}));
    EXPECT_EQ(mapShown, (std::vector<bool>{false, true}));
    // A presentation leaves the cards moved, grown and faded; the next opening puts them back as they were.
    card(1)->SetLocalScale(Vec3(1.1f));
    const Handle<CanvasGroup> group = card(1)->GetComponent<CanvasGroup>() ? card(1)->GetComponent<CanvasGroup>()
                                                                           : card(1)->AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    open();
    EXPECT_EQ(card(1)->LocalScale(), Vec3(1));
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_EQ(popup->Selected(), 0);
}

// The run's list: nothing is told until an artifact is tapped, then each level of its group, its own brighter.
TEST_F(MonadGateArtifactChoiceTest, TheRunsListTellsEachLevelOfATappedArtifactItsOwnBrighter) {
    const auto popup = Ui().GetUI<CUIMonadGateNodeArtifactListPopup>();
    popup->Open();
    Play({"wait CUIMonadGateNodeArtifactListPopup/Artifact", "gone CUIMonadGateNodeArtifactListPopup/None",
          "gone CUIMonadGateNodeArtifactListPopup/Name", "tap CUIMonadGateNodeArtifactListPopup/Artifact",
          "wait CUIMonadGateNodeArtifactListPopup/Name"});
    const auto line = [&](int n) {
        return std::string(popup->GetNode()->FindByName("Line" + std::to_string(n))->GetComponent<Text>()->GetText());
    };
    const auto desc = [](int id) {
        return GetML(MonadGateTables::Instance().m_dicMonadGateArtifactTemplet.Find(id)->DescID);
    };
    EXPECT_EQ(line(2), "<color=#a0a0a0>Lv.2 : " + desc(CompassLv2) + "</color>");
    EXPECT_EQ(line(3), "<color=#6A6E74>Lv.3 : " + desc(CompassLv3) + "</color>");
}

}  // namespace
