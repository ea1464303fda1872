#include "ui/home_base/detachment_detail.h"

#include "features/home_base/detachment.h"
#include "features/home_base/facility_manager.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/ui_test.h"

namespace {

constexpr int64_t Kael = 31, Mira = 32, Sora = 33, Novice = 34;

/// The caravan guard: level 1 takes one hero of level 10, level 2 two heroes of three stars; the post's second wing
/// opens level 2, and level 3 stays locked.
struct DetachmentDetailTest : UITest {
    DetachmentDetailTest() {
        auto& heroes = CPlayer::CharacterInventory();
        heroes.RemoveAll();
        heroes.CreateCharacter(CharacterSetup{.UID = Kael, .ID = 2000001, .Level = 20, .Star = 3});
        heroes.CreateCharacter(CharacterSetup{.UID = Mira, .ID = 2000009, .Level = 20, .Star = 3});
        heroes.CreateCharacter(CharacterSetup{.UID = Sora, .ID = 2000005, .Level = 5, .Star = 3});
        heroes.CreateCharacter(CharacterSetup{.UID = Novice, .ID = 2000002, .Level = 20, .Star = 1});
        CFacilityManager::Instance().SetFacilityData({200, 8310201});
        Detail = Ui().GetUI<CUIDetachmentDetail>();
        Detail->Open(DETACHMENT_CATEGORY_TYPE::DCT_GOLD, 0, {});
        Play({"wait CUIDetachmentDetail/Level2/Info", "seconds 1"});
    }
    ~DetachmentDetailTest() override {
        CPlayer::CharacterInventory().RemoveAll();
        CFacilityManager::Detachment().Release();
    }

    std::vector<int64_t> Members(size_t level) const { return Detail->Levels().at(level)->CharList; }

    Handle<CUIDetachmentDetail> Detail;
};

TEST_F(DetachmentDetailTest, AHeroChosenForAnOccupiedSlotSwapsWithItsOccupantOnlyWhenBothMeetTheirLevels) {
    ASSERT_EQ(Detail->Levels().size(), 2u);  // level 3 is locked
    Play({"tap CUIDetachmentDetail/Heroes/2000002", "tap CUIDetachmentDetail/Level1/Add0",
          "tap CUIDetachmentDetail/Heroes/2000009", "tap CUIDetachmentDetail/Level2/Add0",
          "tap CUIDetachmentDetail/Heroes/2000005", "tap CUIDetachmentDetail/Level2/Add1"});
    EXPECT_EQ(Members(0), (std::vector<int64_t>{Novice}));
    EXPECT_EQ(Members(1), (std::vector<int64_t>{Mira, Sora}));

    // Mira may take the novice's place, but the novice, with one star, may not take hers: nothing moves.
    Play({"tap CUIDetachmentDetail/Heroes/2000009", "tap CUIDetachmentDetail/Level1/Add0", "wait CUIMessageBox",
          "gone CUIMessageBox"});
    EXPECT_EQ(Members(0), (std::vector<int64_t>{Novice}));
    EXPECT_EQ(Members(1), (std::vector<int64_t>{Mira, Sora}));

    // A hero from the list replaces the novice, who goes back to the list.
    Play({"tap CUIDetachmentDetail/Heroes/2000001", "tap CUIDetachmentDetail/Level1/Add0"});
    EXPECT_EQ(Members(0), (std::vector<int64_t>{Kael}));

    // Kael goes to Mira's slot and Mira to Kael's level; Kael joins at the end of the order.
    Play({"tap CUIDetachmentDetail/Heroes/2000001", "tap CUIDetachmentDetail/Level2/Add0"});
    EXPECT_EQ(Members(0), (std::vector<int64_t>{Mira}));
    EXPECT_EQ(Members(1), (std::vector<int64_t>{Sora, Kael}));
}

TEST_F(DetachmentDetailTest, AutomaticSelectionFillsTheHighestLevelFirstWithHeroesWhoQualify) {
    Play({"tap CUIDetachmentDetail/Auto"});
    // The novice has one star and stays out of level 2; Sora is too low for level 1.
    const auto second = Members(1);
    EXPECT_EQ(second.size(), 2u);
    EXPECT_EQ(std::ranges::count(second, Novice), 0);
    EXPECT_EQ(Members(0).size(), 1u);
    EXPECT_NE(Members(0).front(), Sora);
    Play({"tap CUIDetachmentDetail/Reset"});
    EXPECT_TRUE(Members(0).empty());
    EXPECT_TRUE(Members(1).empty());
}

}  // namespace
