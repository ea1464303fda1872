#include "ui/chase/chase_board.h"
#include "ui/ui_test.h"

#include <utility>
#include <vector>

namespace {

class ChaseSortPopupTest : public UITest {};

// Each row keeps its own direction, and either of its toggles reports that row's choice with that direction.
TEST_F(ChaseSortPopupTest, EachRowReportsItsChoiceWithItsOwnDirection) {
    std::vector<std::pair<int, bool>> heard;
    Ui().GetUI<CUIChaseSortPopup>()->Open([&](int type, bool descending) { heard.emplace_back(type, descending); });
    Play({"wait CUIChaseSortPopup/SortTypes/SortHP/Choice", "tap CUIChaseSortPopup/SortTypes/SortHP/Order"});
    // Turning health descending chooses nothing else: difficulty is still the choice.
    ASSERT_EQ(heard, (std::vector<std::pair<int, bool>>{{1, true}}));

    heard.clear();
    Play({"tap CUIChaseSortPopup/SortTypes/SortHP/Choice"});
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}}));

    heard.clear();
    Play({"tap CUIChaseSortPopup/SortTypes/SortTIME/Choice"});
    // Health going off reports first, so the board ends sorted by time left, rising by its own arrow.
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{1, true}, {2, false}}));
}

}  // namespace
