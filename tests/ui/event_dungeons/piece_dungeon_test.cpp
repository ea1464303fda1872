#include "ui/event_dungeons/piece_dungeon.h"

#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "net/network.h"
#include "net/recording_screen.h"
#include "net/scripted_service.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/team/dungeon_team.h"
#include "ui/ui_test.h"

namespace {

// The sample piece dungeons: earth brings 2000009, 2000003 and 2000008, none of them rare; fire 2000001 (rare) and
// 2000004.
constexpr int EarthDungeon = 8000021;
constexpr int WaterDungeon = 8000022;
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

    // With no rare target, the ordinary heroes of every cleared dungeon are offered, and the other target stays. A tap
    // on the chosen hero's picture takes the hero out, as a tap beside it does.
    Play({"tap CUIPieceDungeonSweepSelectPopup/RareSlot1/Thumbnail"});
    EXPECT_TRUE(popup->RareTargets().empty());
    EXPECT_EQ(popup->NormalCandidates(), (std::vector<int>{EarthFirst, EarthNormal, 2000008, FireNormal}));
    EXPECT_EQ(popup->NormalTarget(), FireNormal);

    // An earth hero as the other target, then a fire rare one: nothing of earth is left, so the other target moves
    // to fire, and that choice is kept at once. A tap on a hero's picture in the lists picks the hero.
    Play({"tap CUIPieceDungeonSweepSelectPopup/NormalList/m_CellObject[1]/Thumbnail"});
    EXPECT_EQ(popup->NormalTarget(), EarthNormal);
    Play({"tap CUIPieceDungeonSweepSelectPopup/RareList/m_CellObject[0]/Thumbnail"});
    EXPECT_EQ(popup->RareTargets(), (std::vector<int>{FireRare}));
    EXPECT_EQ(popup->NormalTarget(), FireNormal);
    const auto saved = CDungeonDataManager::Instance().GetPieceDungeonSweepSelectData();
    EXPECT_EQ(saved.m_RareSelectIDList, (std::vector<int>{FireRare}));
    EXPECT_EQ(saved.m_NormalSelectID, FireNormal);
}

// A chosen hero's slot counts its pieces against those of the next star: a hero not owned looks from its basic star,
// an owned one from the step after its own, and one at the last step has nothing left to gather for.
TEST_F(PieceDungeonTest, AChosenSlotCountsThePiecesAgainstTheNextStar) {
    auto& inventory = CPlayer::CharacterInventory();
    inventory.CreateCharacterPiece(WSCharacterPieceData{.CharID = FireRare, .Quantity = 5});
    const auto count = [&] {
        OpenSweep();
        const std::string shown = Ui().GetUI<CUIPieceDungeonSweepSelectPopup>()
                                      ->GetNode()
                                      ->FindByName("RareSlot1")
                                      ->FindByName("PieceCount")
                                      ->GetComponent<Text>()
                                      ->GetText();
        Ui().GetUI<CUIPieceDungeonSweepSelectPopup>()->Close();
        Play({"seconds 1"});
        return shown;
    };
    EXPECT_EQ(count(), "5/40") << "the first step of a three-star hero";
    inventory.CreateCharacter(CharacterSetup{.UID = 31, .ID = FireRare, .Star = 7});
    EXPECT_EQ(count(), "5/90");
    inventory.RemoveAll();
    inventory.CreateCharacter(CharacterSetup{.UID = 31, .ID = FireRare, .Star = 8});
    EXPECT_EQ(count(), "5/100");
    inventory.RemoveAll();
    // The last step's hero is no sweep target any more, so its slot is never shown; the panel still reads it so.
    const auto last = inventory.CreateCharacter(CharacterSetup{.UID = 31, .ID = FireRare, .Star = 9});
    EXPECT_EQ(CUICharacterDetail::PieceCountText(*last), "5/MAX");
    inventory.RemoveAll();
    inventory.RemoveCharacterPiece();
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
    const auto entries = [&] {
        return popup->GetNode()->FindByName("EntryCount", true)->GetComponent<Text>()->GetText();
    };
    EXPECT_EQ(entries(), GetML("SYS_PIECE_DUNGEON_ENTRANCE_COUNT", 1));
    // A tap on the hero's picture counts as one on its cell.
    Play({"tap CUIPieceDungeonSelectPopup/RareList/m_CellObject[0]/Thumbnail"});
    EXPECT_TRUE(popup->RareTargets().empty()) << "a second tap takes it out";
    EXPECT_EQ(entries(), GetML("SYS_PIECE_DUNGEON_ENTRANCE_COUNT", 1)) << "a run without rare targets still uses one";
    // The list holds one rare hero; other ids stand for a larger dungeon's.
    popup->OnClickRarePiece(2000007);
    popup->OnClickRarePiece(FireRare);
    popup->OnClickRarePiece(2000005);
    EXPECT_EQ(popup->RareTargets(), (std::vector<int>{FireRare, 2000005})) << "a third replaces the oldest";
    EXPECT_EQ(entries(), GetML("SYS_PIECE_DUNGEON_ENTRANCE_COUNT", 2));
    popup->OnClickConfirm();
    EXPECT_TRUE(closed);
    const auto saved = CDungeonDataManager::Instance().GetPieceDungeonSelectData(FireDungeon);
    EXPECT_EQ(saved.m_RareSelectIDList, (std::vector<int>{FireRare, 2000005}));
    EXPECT_EQ(saved.m_NormalSelectID, FireNormal);
}

// A saved rare target that has since reached its piece maximum is dropped; with none left the first rare hero of the
// reward is chosen in its place, and the player is told so.
TEST_F(PieceDungeonTest, ASavedTargetAtItsMaximumGivesWayToTheFirstRareHeroWithAWarning) {
    CDungeonDataManager::SavePieceDungeonSelectData(FireDungeon, {2000005}, FireNormal);
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 950, .ID = 2000005, .Level = 30, .Star = 9});
    const auto popup = Ui().GetUI<CUIPieceDungeonSelectPopup>();
    popup->Open(FireDungeon, 8000203, {});
    Play({"wait CUIPieceDungeonSelectPopup/Confirm",
          "expect CUIMessageBox \"" + GetML("SYS_PIECE_REWARD_LIMIT_TOOLTIP_05") + "\""});
    EXPECT_EQ(popup->RareTargets(), (std::vector<int>{FireRare}));
    EXPECT_EQ(popup->NormalTarget(), FireNormal) << "the saved one is kept";
    CPlayer::CharacterInventory().RemoveCharacter(950);
}

TEST_F(PieceDungeonTest, TheWindowShowsEachDungeonsRunsAndEntersOneNeverPlayedWithAFreshRecord) {
    // The team window asks for the entry offers of the shop.
    ScriptedService service;
    CNetwork::Instance()->Screen = MakeShared<RecordingScreen>();
    service.Connect();
    CNetwork::Instance()->SetLogin("test-session", 0);
    CNetwork::Instance()->HttpGame().SetConnect();
    service.Answer("shop/info", R"({"ProductList":[]})");

    auto& dungeons = CDungeonDataManager::Instance();
    dungeons.SetDungeonData(
        {.DungeonID = EarthDungeon, .MissionClear = {1, 1, 0}, .ClearCount = 4, .ClearCountDaily = 3});
    ASSERT_FALSE(dungeons.GetDungeonData(WaterDungeon));
    const auto window = Ui().GetUI<CUIPieceDungeonMain>();
    window->Open(DUNGEON_SUB_MODE::DSM_NONE);
    Play({"wait CUIPieceDungeonMain/Spot5", "seconds 1"});
    const auto text = [](std::string_view path) { return Node::FindAnywhere(path)->GetComponent<Text>()->GetText(); };
    EXPECT_EQ(window->SelectedSubMode(), DUNGEON_SUB_MODE::DSM_EARTH) << "no sub mode opens on earth";
    EXPECT_EQ(text("CUIPieceDungeonMain/Spot1/Count"), "(<color=red>0</color>/3)") << "today's runs used up";
    EXPECT_EQ(text("CUIPieceDungeonMain/Spot2/Count"), "(3/3)") << "never played";
    EXPECT_TRUE(Node::FindAnywhere("CUIPieceDungeonMain/Spot1/Star2"));
    EXPECT_FALSE(Node::FindAnywhere("CUIPieceDungeonMain/Spot1/Star3"));
    EXPECT_FALSE(Node::FindAnywhere("CUIPieceDungeonMain/Spot2/Star1"));

    // The team window opens over the piece dungeons, which stay behind it for the way back.
    Play({"tap CUIPieceDungeonMain/Spot2", "tap CUIPieceDungeonMain/DungeonInfo/Enter", "wait CUIDungeonTeam/Start"});
    const auto data = dungeons.GetDungeonData(WaterDungeon);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->MissionClears(), MissionFlags(std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(data->ClearCount, 0);
    EXPECT_TRUE(Ui().IsOpen<CUIPieceDungeonMain>());
}

// With every hero of the earth dungeon at the top star, its saved targets go, its targets cannot be chosen and it
// cannot be sent into the team window.
TEST_F(PieceDungeonTest, ADungeonWhoseHeroesHoldEveryPieceForgetsItsTargetsAndNeitherChoosesNorEnters) {
    CDungeonDataManager::SavePieceDungeonSelectData(EarthDungeon, {0}, EarthNormal);
    int64_t uid = 900;
    for (const int id : {EarthFirst, EarthNormal, 2000008})
        CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = ++uid, .ID = id, .Level = 30, .Star = 9});
    const auto window = Ui().GetUI<CUIPieceDungeonMain>();
    window->Open(DUNGEON_SUB_MODE::DSM_EARTH);
    Play({"wait CUIPieceDungeonMain/Spot5", "seconds 1"});
    EXPECT_EQ(CDungeonDataManager::Instance().GetPieceDungeonSelectData(EarthDungeon).m_NormalSelectID, 0);

    Play({"tap CUIPieceDungeonMain/SelectPiece",
          "expect CUIMessageBox \"Every hero of this reward already holds as many pieces as they can.\""});
    EXPECT_FALSE(Ui().IsOpen<CUIPieceDungeonSelectPopup>());
    EXPECT_FALSE(
        Node::FindAnywhere("CUIPieceDungeonMain/DungeonInfo/Enter")->GetComponent<CUIButton>()->Interactable());
    for (int64_t each = 901; each <= uid; ++each) CPlayer::CharacterInventory().RemoveCharacter(each);
}

}  // namespace
