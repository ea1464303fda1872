/*
 * Checks which way the sort arrows of the guild search dropdown point, by reading their rotation.
 * The caption's arrow is tested by setting orders directly, the arrows in the list by tapping the
 * dropdown open and walking its rows.
 */
#include "engine/scene/node.h"
#include "engine/template/template.h"
#include "ui/framework/ui_root.h"
#include "ui/guild/guild_search.h"
#include "ui/ui_test.h"

namespace {

using GuildSortDropdownTest = UITest;

// The angle about z, in degrees. Callers compare its absolute value, so a half turn passes as
// either 180 or -180.
float Turn(const Handle<Node>& node) { return node->LocalEulerAngles().z; }

TEST_F(GuildSortDropdownTest, TheArrowsPointOneWayForTheDescendingOrdersAndTheOtherForTheRest) {
    const Handle<Node> root = Instantiate("CUIGuildNotJoin", CUIRoot::Instance()->RootRectTransform->GetNode());
    root->SetActive(true);
    const Handle<Node> node = root->FindByName("SortDropdown");
    const auto dropdown = node->GetComponent<CUIGuildnotJoinDropdown>();
    dropdown->UpdateOptionSort(GUILD_SEARCH_TYPE::RANDOM);

    const Handle<Node> caption = node->FindByName("OrderArrow");
    for (const auto& [type, turn] : {std::pair{GUILD_SEARCH_TYPE::LEVEL_DESC, 0.0f},
                                     {GUILD_SEARCH_TYPE::CREATED_TIME_DESC, 0.0f},
                                     {GUILD_SEARCH_TYPE::RANDOM, 180.0f},
                                     {GUILD_SEARCH_TYPE::LEVEL_ASC, 180.0f},
                                     {GUILD_SEARCH_TYPE::APPROVE_JOIN, 180.0f}}) {
        dropdown->SelectIconChange(type);
        EXPECT_NEAR(std::abs(Turn(caption)), turn, 0.01f) << int(type);
    }

    // Opened twice: the rows count from the first again each time.
    for (int open = 0; open < 2; ++open) {
        Play({"tap SortDropdown"});
        ASSERT_TRUE(dropdown->IsOpen());
        for (int row = 0; row < 7; ++row) {
            // Looked up anew on each opening, so names that counted on from the previous one would
            // fail at Item0.
            const Handle<Node> item = node->FindByName("List")->FindByName("Item" + std::to_string(row));
            ASSERT_TRUE(item) << row;
            const Handle<Node> arrow = item->FindByName("Arrow");
            // The condition covers both comparisons: rows 2 and 4 expect 0, the other five 180.
            EXPECT_NEAR(std::abs(Turn(arrow)), row == 2 || row == 4 ? 0.0f : 180.0f, 0.01f) << row;
        }
        // Closed again so that the next pass's tap opens the list.
        dropdown->Close();
    }
    root->Destroy();
}

}  // namespace
