#include "features/monad_gate/monad_gate_data.h"
#include "features/monad_gate/monad_gate_messages.h"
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

}  // namespace
