/*
 * Feeds one ranking cell with rows as the server sends them, first nearly empty and then partly
 * filled, and reads back what it shows. Each wire record is wrapped in a CPVPRankingListData,
 * which fills in defaults and decodes the name, and UpdateContent then draws it. The same cell
 * takes both rows, so the second also has to replace all that the first left on screen.
 */
#include "data/pvp/pvp_tables.h"
#include "engine/template/template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/arena/pvp_manager.h"
#include "foundation/conversions.h"
#include "ui/framework/ui_root.h"
#include "ui/pvp/pvp_ranking.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/ui_test.h"

namespace {

struct ArenaRankingTest : UITest {
    ArenaRankingTest() {
        // The manager is shared by the whole process, so it is reset before the cell exists and
        // again after it is gone.
        CPVPManager::ResetInstance();
        Cell = Instantiate("CUIPvpRankingInfoScrollCell", CUIRoot::Instance()->GetNode())
                   ->GetComponent<CUIPvpRankingInfoScrollCell>();
    }
    ~ArenaRankingTest() override {
        // Release comes first, while the cell's node still exists.
        Cell->Release();
        Cell->GetNode()->DestroyNow();
        CPVPManager::ResetInstance();
    }

    std::string TextOf(std::string_view name) const {
        return Cell->GetNode()->FindByName(name, true)->GetComponent<Text>()->GetText();
    }
    // A picture without a sprite gives an empty name, so the comparison fails instead of reading
    // through null.
    std::string Icon() const {
        const auto image = Cell->GetNode()->FindByName("Tier", true)->GetComponent<Image>();
        return image->GetSprite() ? image->GetSprite()->Name() : "";
    }
    bool HeroShown(int slot) const {
        const auto thumbnail = Cell->GetNode()
                                   ->FindByName("Slot" + std::to_string(slot), true)
                                   ->GetComponentInChildren<CUICharacterThumbnail>(true);
        // A slot without a thumbnail counts as not shown, and so does one whose parent is hidden.
        return thumbnail && thumbnail->GetNode()->IsActiveInTree();
    }

    Handle<CUIPvpRankingInfoScrollCell> Cell;
};

// A league row without a rank, a name or a picture; then a season row whose second hero came without its details.
TEST_F(ArenaRankingTest, ARowShowsWhatTheServerLeftOutAsTheArenaDoes) {
    ASSERT_TRUE(Cell);
    WSPVPRankingListData wire;
    wire.UserUID = "8300001";
    const auto unranked = MakeShared<CPVPRankingListData>(wire, int(CUIPvpRankingInfoPopup::RANK_TAB_TYPE::LEAGUE));
    Cell->UpdateContent(unranked);
    EXPECT_EQ(TextOf("Rank"), "-");
    EXPECT_EQ(Icon(), "PVP_Rank_Unrank");
    EXPECT_EQ(TextOf("Name"), "8300001");
    EXPECT_EQ(unranked->FavoriteCharID, 2000009);

    // Any real tier would do here; its icon is compared with the table's own value, so the test
    // does not depend on a picture's name.
    const auto tier = PvpTables::Instance().GetPvpTemplets().All().back();
    wire.HeroName = CExtension::EncodeBase64("Sable of Derrow");
    wire.Rank = 3;
    wire.Tier = tier->ID;
    // Two heroes are listed but only "11" has details. The second place is expected to be emptied
    // to "0", not removed, so the places keep their numbers.
    wire.CharList = {"11", "12"};
    wire.ExCharInfo = {{.CharUID = "11", .CharID = 2000001}};
    const auto season = MakeShared<CPVPRankingListData>(wire, int(CUIPvpRankingInfoPopup::RANK_TAB_TYPE::SEASON));
    Cell->UpdateContent(season);
    EXPECT_EQ(TextOf("Rank"), "3");
    EXPECT_EQ(Icon(), tier->RankingIcon);
    EXPECT_EQ(TextOf("Name"), "Sable of Derrow");
    EXPECT_TRUE(HeroShown(1));
    EXPECT_FALSE(HeroShown(2)) << "a hero without its details is not shown";
    EXPECT_EQ(season->CharList.at(1), "0") << "and touching its place asks for nothing";
}

}  // namespace
