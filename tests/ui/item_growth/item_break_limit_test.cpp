/*
 * Drives the breakthrough panel of the growth window: which materials and spares it offers, what a
 * choice adds up to and costs, and how it behaves when the service accepts or refuses. Most state
 * lives in CPlayer, where the tests place gold and items before opening the window, since the
 * panel builds its candidates from the inventory. Taps then go to candidate cells by position, so
 * a change to the sort order also changes what those taps choose. Results are read back from the
 * panel's texts, the last request and the inventory.
 */
#include "ui/item_growth/item_break_limit.h"

#include "drive/driver.h"
#include "engine/ui/control.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "ui/item_growth/item_growth.h"
#include "ui/lists/item_scroll_view.h"
#include "ui/lobby/lobby_ui_test.h"

namespace {

// A rare five-star helmet: its breakthrough steps cost 3,750, 7,500, 11,250 and 15,000 gold.
struct ItemBreakLimitTest : LobbyUITest {
    static constexpr int64_t HelmetUID = 31, SaltUID = 32, SpareUID = 33;
    static constexpr int Helmet = 7500002, Salt = 21106;

    // Gold and items belong to CPlayer and would carry over into the next test. Characters are not
    // cleared here, so a test that creates one removes it itself.
    ~ItemBreakLimitTest() override {
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 0);
        CPlayer::ItemInventory().RemoveAll();
    }

    // Gives ample gold, so that price does not decide whether the button works, then one helmet to
    // grow, three units of salt and a spare of the same helmet. With these alone the salt is cell
    // 0 and the spare cell 1. The items must exist before the window opens on HelmetUID.
    void Open(uint8_t broken, uint8_t spareBroken = 0) {
        CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1000000);
        CPlayer::ItemInventory().CreateItems(
            {{.ItemUID = HelmetUID, .ItemID = Helmet, .BreakLimitLevel = broken, .Quantity = 1},
             {.ItemUID = SaltUID, .ItemID = Salt, .Quantity = 3},
             {.ItemUID = SpareUID, .ItemID = Helmet, .BreakLimitLevel = spareBroken, .Quantity = 1}});
        Ui().GetUI<CUIItemGrowth>()->Open(HelmetUID, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::BREAK);
        Play({"wait BreakPanel/BreakLimit", "seconds 0.3"});
    }

    // Searching below the panel keeps a part of the same name in another window from being found.
    // The name must be one the panel holds, as the callers use the result at once.
    static Handle<Node> Part(const char* name) { return Node::FindAnywhere("BreakPanel")->FindByName(name); }
    static bool Shown(const char* name) { return Part(name)->IsActiveInTree(); }
    static bool StartEnabled() { return Part("BreakLimit")->GetComponent<Control>()->Interactable(); }

    // An ordinary member and not a static constant, so that GetML runs for each test after the
    // LobbyUITest base has been constructed.
    const std::string MaxCount = GetML("SYS_BREAKLIMIT_MAX_COUNT");
};

TEST_F(ItemBreakLimitTest, AnItemAtItsLastLimitShowsTheMarksAndRefusesEveryMaterial) {
    // The cell can still be tapped at the last limit; the refusal shows as a message and a count
    // that stays at 0/4.
    Open(4);
    EXPECT_TRUE(Shown("BreakMaxText"));
    EXPECT_FALSE(Shown("BreakResult"));
    EXPECT_FALSE(StartEnabled());
    Play({"tap BreakPanel/BreakCandidates/m_CellObject[0]", "expect CUIMessageBox/m_SimpleText \"" + MaxCount + "\"",
          "expect BreakPanel/BreakMaterialCount 0/4"});
}

TEST_F(ItemBreakLimitTest, UnitsOfAStackAreAddedUpToTheLastLimitAndEachStepIsPaidFor) {
    // From 2 of 4, the first unit pays for the third step, 11,250, and the second adds the fourth,
    // 15,000, making 26,250. Both units come from one stack, so they share Slot1, which shows 2,
    // while the material count stays at 1/4.
    Open(2);
    EXPECT_FALSE(Shown("BreakMaxText"));
    EXPECT_FALSE(StartEnabled()) << "nothing chosen yet";
    // The salt comes before the spare helmet.
    Play({"tap BreakPanel/BreakCandidates/m_CellObject[0]", "expect BreakPanel/BreakResult 3/4",
          "expect BreakPanel/BreakPrice 11,250", "tap BreakPanel/BreakCandidates/m_CellObject[0]",
          "expect BreakPanel/BreakResult 4/4", "expect BreakPanel/BreakMaterialCount 1/4",
          "expect BreakPanel/BreakPrice 26,250", "expect BreakPanel/BreakSlots/Slot1 2"});
    EXPECT_TRUE(StartEnabled());
    // The piece wears the mark of the count it will reach, not of the one it has.
    const auto mark = [](const char* name) { return Part("BreakItem")->FindByName(name)->IsActiveInTree(); };
    EXPECT_TRUE(mark("BreakLimit4"));
    EXPECT_FALSE(mark("BreakLimit2"));
    // The stack still has a third unit, so it is the limit and not a lack of salt that refuses
    // this tap.
    Play({"tap BreakPanel/BreakCandidates/m_CellObject[0]", "expect CUIMessageBox/m_SimpleText \"" + MaxCount + "\"",
          "expect BreakPanel/BreakSlots/Slot1 2"});
    // A tap on the filled place gives a unit back.
    Play({"seconds 2.5", "tap BreakPanel/BreakSlots/Slot1", "expect BreakPanel/BreakResult 3/4",
          "expect BreakPanel/BreakPrice 11,250"});
}

TEST_F(ItemBreakLimitTest, ASpareBringsItsOwnStepsAndTheQuestionComesOnlyWhenSomeWouldBeLost) {
    struct Case {
        uint8_t Broken;
        bool Asked;
    };
    // A spare counts as one step plus its own two. From 1 that makes 1 + 1 + 2 = 4, an exact fit,
    // so nothing is asked. From 2 it makes 5, one more than the limit, so the panel shows 4/4 and
    // asks before the extra step is lost.
    for (const Case& c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(int(c.Broken));
        Open(c.Broken, 2);
        Service.AnswerNext("item/breakLimit", R"({"Item":{"ItemUID":31,"ItemID":7500002,"Quantity":1,
                                                  "BreakLimitLevel":4}})");
        Play({"tap BreakPanel/BreakCandidates/m_CellObject[1]", "expect BreakPanel/BreakResult 4/4",
              "tap BreakPanel/BreakLimit", "seconds 0.3"});
        EXPECT_EQ(CanReach("CUIMessageBox/Yes"), c.Asked);
        if (c.Asked) Play({"tap CUIMessageBox/Yes"});
        Play({"wait BreakPanel/BreakMaxText", "seconds 3"});
        EXPECT_EQ(CPlayer::ItemInventory().GetItem(HelmetUID)->BreakLimitCount, 4);
        // Each pass creates the same UIDs again, so the window is closed and the inventory emptied
        // before the next one.
        Ui().GetUI<CUIItemGrowth>()->CloseUI();
        CPlayer::ItemInventory().RemoveAll();
        Play({"seconds 0.5"});
    }
}

// The materials lead, then the spares by enchant level, then by their own breakthroughs; what is locked comes last.
TEST_F(ItemBreakLimitTest, TheCandidatesListMaterialsFirstThenTheMostGrownSparesAndTheLockedOnesLast) {
    CPlayer::ItemInventory().CreateItems({{.ItemUID = 41, .ItemID = Helmet, .Quantity = 1},
                                          {.ItemUID = 42, .ItemID = Helmet, .BreakLimitLevel = 2, .Quantity = 1},
                                          {.ItemUID = 43, .ItemID = Helmet, .Quantity = 1},
                                          {.ItemUID = 44, .ItemID = Helmet, .Quantity = 1, .IsLock = true}});
    // The levels are set on the items before Open builds the list, as the sort reads them then.
    CPlayer::ItemInventory().GetItem(43)->EnchantLevel = 3;
    CPlayer::ItemInventory().GetItem(44)->EnchantLevel = 5;
    Open(0);
    std::vector<int64_t> order;
    const auto list = Node::FindAnywhere("BreakPanel/BreakCandidates")->GetComponent<CUIItemScrollView>();
    for (const auto& entry : *list->CellData())
        if (entry) order.push_back(entry->m_nItemUID);
    // 43 leads the spares with enchant level 3, then 42 with two breakthroughs. 41 and the
    // fixture's spare tie at zero, and 41, created first, stays ahead. 44 has the highest level,
    // 5, but its lock sends it to the end.
    EXPECT_EQ(order, (std::vector<int64_t>{SaltUID, 43, 42, 41, SpareUID, 44}));
}

// A unique piece takes the unique materials and any other piece those up to rare; the armour's own material goes
// only to helmets, armour, gloves and shoes.
TEST_F(ItemBreakLimitTest, TheMaterialsOfferedFollowThePiecesGradeAndKind) {
    constexpr int64_t Piece = 50, RareSalt = 51, UniqueIron = 52, ArmourCloth = 53;
    const struct {
        const char* what;
        int item;
        std::vector<int64_t> offered;
    } cases[] = {
        {"a rare helmet", Helmet, {RareSalt}},
        {"a unique armour", 7500004, {UniqueIron, ArmourCloth}},
        {"a unique weapon", 7500001, {UniqueIron}},
    };
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1000000);
    const auto window = Ui().GetUI<CUIItemGrowth>();
    for (const auto& c : cases) {
        CPlayer::ItemInventory().RemoveAll();
        // All three materials are held in every case, so one that is absent from the list was
        // filtered out and not merely missing.
        CPlayer::ItemInventory().CreateItems({{.ItemUID = Piece, .ItemID = c.item, .Quantity = 1},
                                              {.ItemUID = RareSalt, .ItemID = Salt, .Quantity = 3},
                                              {.ItemUID = UniqueIron, .ItemID = 21107, .Quantity = 3},
                                              {.ItemUID = ArmourCloth, .ItemID = 21127, .Quantity = 3}});
        window->Open(Piece, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::BREAK);
        Play({"wait BreakPanel/BreakLimit", "seconds 0.3"});
        std::vector<int64_t> offered;
        const auto list = Node::FindAnywhere("BreakPanel/BreakCandidates")->GetComponent<CUIItemScrollView>();
        for (const auto& entry : *list->CellData())
            if (entry) offered.push_back(entry->m_nItemUID);
        // Sorting leaves the order out of this test; the expected lists above must therefore be
        // written in rising UID order.
        std::ranges::sort(offered);
        EXPECT_EQ(offered, c.offered) << c.what;
        window->Close();
        // Waiting for the panel to go keeps the next pass's wait from being met by the old one.
        Play({"gone BreakPanel"});
    }
}

TEST_F(ItemBreakLimitTest, TheItemsCardShowsItsButtonsButLetsNoneBePressed) {
    Open(1);
    Play({"press BreakPanel/BreakItemPress 1", "wait CUIItemInfoPopup/EnchantButton"});
    const auto button = [](const char* name) {
        return Node::FindAnywhere("CUIItemInfoPopup")->FindByName(name)->GetComponent<Control>();
    };
    // Visible and pressable are separate states: the card must show the button and still keep it
    // disabled.
    EXPECT_TRUE(button("EnchantButton")->GetNode()->IsActiveInTree());
    EXPECT_FALSE(button("EnchantButton")->Interactable());
    EXPECT_FALSE(button("ReleaseButton")->Interactable());
}

TEST_F(ItemBreakLimitTest, TheArrowsGoRoundTheWearersPiecesAndALonePieceComesRoundToItself) {
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1000000);
    const auto wearer = CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 11, .ID = 2000001});
    // The item's CharUID matches the character's UID, and Equip puts it among the pieces the
    // arrows walk through.
    wearer->Equip(CPlayer::ItemInventory().CreateItem(
        WSItemData{.ItemUID = HelmetUID, .CharUID = 11, .ItemID = Helmet, .Quantity = 1}, false));
    CPlayer::ItemInventory().CreateItem(WSItemData{.ItemUID = SaltUID, .ItemID = Salt, .Quantity = 3}, false);
    const auto growth = Ui().GetUI<CUIItemGrowth>();
    growth->Open(HelmetUID, false, CUIItemGrowth::ITEM_GROWTH_TABTYPE::BREAK);
    Play({"wait BreakPanel/BreakLimit", "seconds 0.3", "tap BreakPanel/BreakCandidates/m_CellObject[0]",
          "expect BreakPanel/BreakMaterialCount 1/4"});

    // The helmet is all its wearer has: the arrow comes round to it, and it is loaded again afresh.
    Play({"tap BreakPanel/BreakRight", "seconds 0.3", "expect BreakPanel/BreakMaterialCount 0/4"});
    // The UID would be the same had the arrow done nothing; the count falling from 1/4 to 0/4 is
    // what shows the reload.
    EXPECT_EQ(growth->ItemUID(), HelmetUID);

    // With a weapon before it, each arrow wraps from one end of the wearer's pieces to the other.
    wearer->Equip(CPlayer::ItemInventory().CreateItem(
        WSItemData{.ItemUID = 801, .CharUID = 11, .ItemID = 10202, .Quantity = 1}, false));
    Play({"tap BreakPanel/BreakRight", "seconds 0.3"});
    EXPECT_EQ(growth->ItemUID(), 801);
    Play({"tap BreakPanel/BreakLeft", "seconds 0.3"});
    EXPECT_EQ(growth->ItemUID(), HelmetUID);
    CPlayer::CharacterInventory().RemoveAll();
}

TEST_F(ItemBreakLimitTest, ARefusedBreakthroughLeavesThePanelUsableWithItsChoice) {
    Open(1);
    Service.AnswerNext("item/breakLimit", ServiceReply::Code(1234));
    Play({"tap BreakPanel/BreakCandidates/m_CellObject[0]", "expect BreakPanel/BreakMaterialCount 1/4"});
    // A DriveFailure raised during this tap is swallowed, so the test goes on to judge the panel
    // by the checks below.
    try {
        Play({"tap BreakPanel/BreakLimit"});
    } catch (const DriveFailure&) {
    }
    // Both conditions are needed: the request is sent before its reply is handled, and the panel
    // can be used again only after the network lock is released.
    ASSERT_TRUE(StepUntil(
        [&] { return Service.Requests("item/breakLimit").size() == 1 && !CNetwork::Instance()->HttpGame().IsLock(); }));
    Screen->PressAll(true);
    // The condition never holds, so this runs for as long as StepUntil allows and serves as a
    // plain wait.
    StepUntil([] { return false; });
    EXPECT_EQ(Service.Last("item/breakLimit")["ItemList"].AsArray().size(), 1u);
    // The glow of the material going in stops with the request; the choice stays, and a tap still gives it back.
    EXPECT_FALSE(Shown("MoveEffect"));
    // One unit on a piece at 1 still reads 2/4 after the refusal, and giving it back must work
    // without opening the window again.
    Play({"expect BreakPanel/BreakMaterialCount 1/4", "expect BreakPanel/BreakResult 2/4",
          "tap BreakPanel/BreakSlots/Slot1", "expect BreakPanel/BreakMaterialCount 0/4"});
}

}  // namespace
