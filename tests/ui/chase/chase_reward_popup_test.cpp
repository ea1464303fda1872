#include "data/enums/display_enums.h"
#include "data/enums/item_enums.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "foundation/type_mappings.h"
#include "ui/chase/irregular_main.h"
#include "ui/display/reward_info.h"
#include "ui/ui_test.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ChaseRewardPopupTest : public UITest {
protected:
    /// So many of the chase points, from the first kind on, and so many lines of gold.
    static RewardInfoList Rewards(int points, int golds) {
        RewardInfoList lines;
        const auto line = [&lines](ASSET_TYPE asset, int64_t count) {
            lines.push_back(CUIRewardInfo::OfType(CExtension::ConvertToRewardItemType(asset), int(asset), count));
        };
        for (int k = 0; k < points; ++k) line(ASSET_TYPE(int(ASSET_TYPE::AT_IRREGULAR_CHASE_1) + k), 10 + k);
        for (int k = 0; k < golds; ++k) line(ASSET_TYPE::AT_GOLD, 100 + k);
        return lines;
    }

    Rect Place(const char* name) const { return Popup->GetNode()->FindByName(name)->GetRect()->ScreenRect(); }

    Handle<CUIIrregularChaseRewardPopup> Popup = Ui().GetUI<CUIIrregularChaseRewardPopup>();
};

// A few rewards stand in one row in the middle of the popup; past what one line holds, the rest wrap below the points.
// Each opening shows every reward, also in the cells that an earlier one used.
TEST_F(ChaseRewardPopupTest, ItsRewardsStandInOneCentredRowAndWrapOnlyWhenTheyAreMany) {
    const struct {
        int points, golds;
        bool oneLine;
    } cases[] = {{1, 1, true}, {2, 3, true}, {0, 3, true}, {4, 0, true}, {4, 8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points, " << c.golds << " golds");
        Popup->Open(Rewards(c.points, c.golds));
        Play({"wait CUIIrregularChaseRewardPopup/Confirm", "seconds 0.5",
              "shot chase-rewards-" + std::to_string(c.points) + "-" + std::to_string(c.golds) + ".png"});
        const Rect confirm = Place("Confirm");
        const Rect points = Place("Points");
        const Rect list = Place("Rewards");
        const float middle = confirm.x + confirm.width / 2;
        if (c.oneLine) {
            const float left = c.points ? points.x : list.x;
            const float right = c.golds ? list.XMax() : points.XMax();
            EXPECT_NEAR((left + right) / 2, middle, 1) << "the row stands off the middle";
            if (c.points && c.golds) EXPECT_NEAR(points.y, list.y + (list.height - points.height) / 2, 1);
            if (c.golds) EXPECT_NEAR(list.width, c.golds * 128 - 16, 1) << "the list is as wide as its rewards";
        } else {
            EXPECT_GE(points.y, list.YMax() - 1) << "the rest stand below the points";  // y is up
            EXPECT_NEAR(points.x + points.width / 2, middle, 1);
        }
        for (const Handle<Node>& cell : Popup->GetNode()->FindByName("Rewards")->FindByName("Content")->Children())
            if (cell->IsActiveInTree())
                EXPECT_TRUE(cell->FindByName("m_ItemThumbnailSlot")->IsActiveInTree()) << "a reward cell shows nothing";
        Popup->Close();
        Play({"gone CUIIrregularChaseRewardPopup"});
    }
}

}  // namespace
