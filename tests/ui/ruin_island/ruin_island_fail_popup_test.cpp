#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "features/ruin_island/spot_data.h"
#include "player/messages/exploration_messages.h"
#include "ui/ruin_island/ruin_island_spot_popups.h"
#include "ui/ruin_island/ruin_island_state_test.h"

#include <algorithm>

namespace {

struct RuinIslandFailPopupTest : RuinIslandStateTest {
    RuinIslandFailPopupTest() : RuinIslandStateTest("island-returned") {}

    /// Whether the find's thumbnail shows the picture of that name.
    static bool Shows(const Handle<CUIRuinIslandExplorationFailPopup>& popup, const std::string& picture) {
        const auto images = popup->GetNode()->FindByName("Find")->GetComponentsInChildren<Image>();
        return std::ranges::any_of(images, [&](const Handle<Image>& image) {
            return image->GetSprite() && image->GetSprite()->Name() == picture;
        });
    }
};

// The hidden find turns into the stage's own picture under the reveal effect, which holds the close back; once the
// effect is over the spot is completed and the popup closes by itself.
TEST_F(RuinIslandFailPopupTest, TheFindIsRevealedUnderAnEffectThatHoldsTheCloseAndThenTheSpotIsCompleted) {
    auto spot = MakeShared<CRuinIslandSpotData>();
    spot->m_SpotID = 3;
    spot->m_ExlporationStageTempletID = 3810005;  // a failed find
    const auto popup = Ui().GetUI<CUIRuinIslandExplorationFailPopup>();
    popup->Open(spot);
    Play({"wait CUIRuinIslandExplorationFailPopup/Ok", "seconds 0.5"});
    EXPECT_TRUE(Shows(popup, "TI_Item_Reward_Random"));
    EXPECT_FALSE(popup->GetNode()->FindByName("OpenEffect")->IsActive());

    const std::string path(CWebREQ_ExplorationSpotComplete::Path);
    const int sent = Server.Count(path);
    popup->OnClickOk();
    Step(2);
    EXPECT_TRUE(popup->GetNode()->FindByName("OpenEffect")->IsActive());
    EXPECT_TRUE(Shows(popup, "TI_Item_Reward_Little"));
    popup->Close();
    Step(2);
    EXPECT_TRUE(popup->IsOpen) << "the reveal holds the close";
    EXPECT_EQ(Server.Count(path), sent) << "the spot waits for the reveal";

    // What the spot pays is the server's record's to say; its reward is shown before the popup goes.
    Play({"wait CUIRewardPopup/Dim", "seconds 1", "tap CUIRewardPopup/Dim", "gone CUIRewardPopup",
          "gone CUIRuinIslandExplorationFailPopup/Ok"});
    EXPECT_EQ(Server.Count(path), sent + 1);
}

}  // namespace
