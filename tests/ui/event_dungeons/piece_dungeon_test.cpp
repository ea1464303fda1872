#include "ui/event_dungeons/piece_dungeon.h"

#include "features/progression/dungeons/dungeon_data_manager.h"
#include "player/player.h"
#include "ui/ui_test.h"

namespace {

// The sample piece dungeons: earth brings 2000009, 2000003 and 2000008, none of them rare; fire 2000001 (rare) and
// 2000004.
constexpr int EarthDungeon = 8000021;
constexpr int FireDungeon = 8000023;
constexpr int EarthFirst = 2000009;
constexpr int EarthNormal = 2000003;
constexpr int FireRare = 2000001;
constexpr int FireNormal = 2000004;

struct PieceDungeonTest : UITest {
    PieceDungeonTest() {
        CPlayer::SetUserUID(77);  // the choices are kept for each player
        auto& dungeons = CDungeonDataManager::Instance();
        dungeons.SetDungeonData({.DungeonID = EarthDungeon, .MissionClear = {}, .ClearCount = 1});
        dungeons.SetDungeonData({.DungeonID = FireDungeon, .MissionClear = {}, .ClearCount = 1});
        CDungeonDataManager::SavePieceDungeonSweepSelectData({0}, 0);
    }
    ~PieceDungeonTest() override {
        CDungeonDataManager::SavePieceDungeonSweepSelectData({0}, 0);
        CDungeonDataManager::SavePieceDungeonSelectData(FireDungeon, {0}, 0);
        CPlayer::SetUserUID(0);
    }

    Handle<CUIPieceDungeonSweepSelectPopup> OpenSweep() {
        const auto popup = Ui().GetUI<CUIPieceDungeonSweepSelectPopup>();
        popup->Open({});
        Play({"wait CUIPieceDungeonSweepSelectPopup/Confirm", "seconds 1"});
        return popup;
    }
};

TEST_F(PieceDungeonTest, TheSweepChoiceFollowsTheElementsOfItsRareTargets) {
    const auto popup = OpenSweep();
    // All cleared dungeons: the first rare hero is chosen, and the other target comes from its element only.
    EXPECT_EQ(popup->RareCandidates(), (std::vector<int>{FireRare}));
    EXPECT_EQ(popup->RareTargets(), (std::vector<int>{FireRare}));
    EXPECT_EQ(popup->NormalCandidates(), (std::vector<int>{FireNormal}));
    EXPECT_EQ(popup->NormalTarget(), FireNormal);

    // With no rare target, the ordinary heroes of every cleared dungeon are offered, and the other target stays.
    popup->OnClickRareInfo(0);
    EXPECT_TRUE(popup->RareTargets().empty());
    EXPECT_EQ(popup->NormalCandidates(), (std::vector<int>{EarthFirst, EarthNormal, 2000008, FireNormal}));
    EXPECT_EQ(popup->NormalTarget(), FireNormal);

    // An earth hero as the other target, then a fire rare one: nothing of earth is left, so the other target moves
    // to fire, and that choice is kept at once.
    popup->OnClickNormalPiece(EarthNormal);
    popup->OnClickRarePiece(FireRare);
    EXPECT_EQ(popup->RareTargets(), (std::vector<int>{FireRare}));
    EXPECT_EQ(popup->NormalTarget(), FireNormal);
    const auto saved = CDungeonDataManager::Instance().GetPieceDungeonSweepSelectData();
    EXPECT_EQ(saved.m_RareSelectIDList, (std::vector<int>{FireRare}));
    EXPECT_EQ(saved.m_NormalSelectID, FireNormal);
}

TEST_F(PieceDungeonTest, ATabOfADungeonNeverClearedIsRefused) {
    const auto popup = OpenSweep();
    popup->OnClickTopTap(2);  // water
    EXPECT_EQ(popup->NormalCandidates(), (std::vector<int>{FireNormal})) << "still every cleared dungeon";
    Play({"wait CUIMessageBox", "seconds 3"});
    popup->OnClickTopTap(1);  // earth: no rare hero, so no rare target and the earth heroes as the others
    EXPECT_TRUE(popup->RareCandidates().empty());
    EXPECT_EQ(popup->RareTargets(), (std::vector<int>{FireRare})) << "the tabs keep the targets";
}

TEST_F(PieceDungeonTest, OneDungeonsChoiceStartsFromTheSavedTargetsAndKeepsTwoRareAtMost) {
    CDungeonDataManager::SavePieceDungeonSelectData(FireDungeon, {FireRare}, 0);
    const auto popup = Ui().GetUI<CUIPieceDungeonSelectPopup>();
    bool closed = false;
    popup->Open(FireDungeon, 8000203, [&] { closed = true; });
    Play({"wait CUIPieceDungeonSelectPopup/Confirm", "seconds 1"});
    EXPECT_EQ(popup->RareTargets(), (std::vector<int>{FireRare}));
    EXPECT_EQ(popup->NormalTarget(), FireNormal) << "the first of the others is chosen";
    popup->OnClickRarePiece(FireRare);
    EXPECT_TRUE(popup->RareTargets().empty()) << "a second tap takes it out";
    // The list holds one rare hero; other ids stand for a larger dungeon's.
    popup->OnClickRarePiece(2000007);
    popup->OnClickRarePiece(FireRare);
    popup->OnClickRarePiece(2000005);
    EXPECT_EQ(popup->RareTargets(), (std::vector<int>{FireRare, 2000005})) << "a third replaces the oldest";
    popup->OnClickConfirm();
    EXPECT_TRUE(closed);
    const auto saved = CDungeonDataManager::Instance().GetPieceDungeonSelectData(FireDungeon);
    EXPECT_EQ(saved.m_RareSelectIDList, (std::vector<int>{FireRare, 2000005}));
    EXPECT_EQ(saved.m_NormalSelectID, FireNormal);
}

}  // namespace
