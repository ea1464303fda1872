// Each kind of thumbnail the game shows opens the item card when the player touches it: a counter of the top bar, an
// item slot, a drawn item, a row of the older item list, and a card's look in the bag for a choice box.
#include "engine/template/template.h"
#include "foundation/language.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/dialogs/character_tooltip.h"
#include "ui/display/asset_names.h"
#include "ui/framework/message_box.h"
#include "ui/framework/top_property.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/inventory/inventory.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/lists/item_scroll_view_legacy.h"
#include "ui/lobby/lobby_ui_test.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/recruit_result_slot.h"

namespace {

// These are item record ids, not uids. The tests choose small uids of their own, such as 1, 5, 6
// or 30, for the copies they put in the bag.
constexpr int UniqueBlade = 10203, RareHelmet = 10401, LevelNotes = 21001, ChoiceBox = 7400302, BoxGives = 7400001;

// Fixture for cards opened from a thumbnail. The usual course of a test is to fill the player's
// bag, build a slot under the UI root, step a few frames, then tap the slot by its node name and
// read the card. Of the player's data, only the item bag is emptied by this class; assets and
// characters set by a test are not touched here.
class ItemCardRoutes : public LobbyUITest {
protected:
    ItemCardRoutes() {
        // The bag is reached statically and outlives a single test, and several tests reuse uid 1,
        // so a leftover item would clash with the next one held.
        CPlayer::ItemInventory().RemoveAll();
        CUIMessageBox::CloseMessages();
    }
    ~ItemCardRoutes() override { CPlayer::ItemInventory().RemoveAll(); }

    static Handle<Node> Root() { return CUIRoot::Instance()->RootRectTransform->GetNode(); }

    // Puts an item straight into the bag with no server call. CharUID is left at its default, so a
    // test that needs a worn piece fills in its own WSItemData.
    static void Hold(int64_t uid, int itemID, int quantity = 1) {
        WSItemData item;
        item.ItemUID = uid;
        item.ItemID = itemID;
        item.Quantity = quantity;
        CPlayer::ItemInventory().CreateItem(item, false);
    }

    /// The card is open and names the item.
    void ExpectCardOf(int itemID) {
        // The name node is waited for before its text is compared, with a short pause between. The
        // expected text comes from the language table, so 10203 is checked against the text of
        // ITEM_10203_NAME rather than a literal.
        Play({"wait CUIItemInfoPopup/ItemCard/ItemName", "seconds 0.3",
              "expect CUIItemInfoPopup/ItemCard/ItemName " + GetML(Format("ITEM_{0}_NAME", itemID))});
    }

    // Waiting until the popup is gone matters where a test taps again: the next wait would
    // otherwise be met by the card still closing.
    void CloseCard() { Play({"tap CUIItemInfoPopup/CloseButton", "gone CUIItemInfoPopup"}); }

    /// The item card that is open, a card of its own included.
    static Handle<CUIItemInfoPopup> OpenCard() {
        // Searches the whole UI tree because GetUI gives only the shared card, while a held item's
        // card may be a separate instance. The first open one found is returned, and null when
        // none is open, so callers assert the result before using it.
        for (const Handle<CUIItemInfoPopup>& card : CUIRoot::Instance()->GetComponentsInChildren<CUIItemInfoPopup>())
            if (card->IsOpen) return card;
        return nullptr;
    }
};

TEST_F(ItemCardRoutes, ACurrencyOnTheTopBarShowsItsCardWithWhatIsHeld) {
    CPlayer::SetAsset(ASSET_TYPE::AT_FRIENDSHIP, 345);
    // The row is built from inline markup, and its node names form the path tapped below,
    // RouteBar/RouteFriendship.
    const Template bar("RouteCounters.xml", R"(<Row name="RouteBar">
        <CUITopProperty name="RouteFriendship" kind="PPU_FRIENDSHIP" icon="icon_ticket"/>
      </Row>)");
    const Handle<Node> counters = bar.Instantiate(Root());
    counters->FindByName("RouteFriendship")->GetComponent<CUITopProperty>()->SetData();
    Step(2);
    // 345 is the amount set on the player above, not a number given to the counter itself.
    Play({"tap RouteBar/RouteFriendship", "wait CUIItemInfoPopup/ItemCard/MainValue2",
          "expect CUIItemInfoPopup/ItemCard/MainValue2 345"});
    CloseCard();
}

TEST_F(ItemCardRoutes, AnItemSlotShowsTheHeldPieceOrTheRecordOfOneNotHeld) {
    Hold(1, UniqueBlade);
    const Handle<Node> held = Instantiate("CUIItemThumbnailSlot", Root());
    held->SetName("RouteHeldSlot");
    // The two slots stand 200 to either side of the centre so that a tap on one does not land on
    // the other.
    held->GetRect()->SetAnchoredPosition({-200, 0});
    held->GetComponent<CUIItemThumbnailSlot>()->SetData(CPlayer::ItemInventory().GetItem(1));
    const Handle<Node> shown = Instantiate("CUIItemThumbnailSlot", Root());
    shown->SetName("RouteRecordSlot");
    shown->GetRect()->SetAnchoredPosition({200, 0});
    // This slot gets only a type and a record id. No helmet is in the bag, so the card has to be
    // filled from the record.
    shown->GetComponent<CUIItemThumbnailSlot>()->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, RareHelmet, 1);
    Step(2);

    Play({"tap RouteHeldSlot"});
    ExpectCardOf(UniqueBlade);
    CloseCard();
    Play({"tap RouteRecordSlot"});
    ExpectCardOf(RareHelmet);
    CloseCard();
}

// A hero's pieces and break pieces open the card of that kind with what is held now, whatever the slot was drawn with.
TEST_F(ItemCardRoutes, APieceSlotShowsTheCardOfItsKindWithThePiecesHeld) {
    constexpr int Hero = 2000001;
    // The quantities 7 and 2 differ from each other and from the 1 the slots are drawn with, so a
    // card or count taken from the wrong source shows up.
    CPlayer::CharacterInventory().CreateCharacterPiece(WSCharacterPieceData{.CharID = Hero, .Quantity = 7});
    CPlayer::CharacterInventory().CreateCharacterBreakPiece(WSCharacterPieceData{.CharID = Hero, .Quantity = 2});
    struct Case {
        UI_REWARD_ITEM_TYPE type;
        std::string name;
        int64_t held;
    };
    for (const auto& [type, name, held] :
         {Case{UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE, CUtilUI::GetPieceName(Hero), 7},
          Case{UI_REWARD_ITEM_TYPE::UIT_CHARACTER_BREAK_PIECE, CUtilUI::GetBreakPieceName(Hero), 2}}) {
        const Handle<Node> node = Instantiate("CUIItemThumbnailSlot", Root());
        node->SetName("RoutePieceSlot");
        const Handle<CUIItemThumbnailSlot> slot = node->GetComponent<CUIItemThumbnailSlot>();
        slot->SetData(type, Hero, 1);
        Step(2);
        Play({"tap RoutePieceSlot", "wait CUIItemInfoPopup/ItemCard/ItemName", "seconds 0.3",
              "expect CUIItemInfoPopup/ItemCard/ItemName \"" + name + "\""});
        // The slot was set with 1, so reading 7 or 2 here shows that the tap replaced its count
        // with the pieces held.
        EXPECT_EQ(slot->ItemCount, held);
        CloseCard();
        // Both rounds use the same node name. The old slot is destroyed and a frame is stepped so
        // that the next tap can only find the new one.
        node->Destroy();
        Step();
    }
}

TEST_F(ItemCardRoutes, AHeldPieceWhoseLockIsOfferedCanAlsoBeTakenOff) {
    Hold(1, UniqueBlade);
    const Handle<Node> node = Instantiate("CUIItemThumbnailSlot", Root());
    node->SetName("RouteHeldSlot");
    const Handle<CUIItemThumbnailSlot> slot = node->GetComponent<CUIItemThumbnailSlot>();
    slot->SetData(CPlayer::ItemInventory().GetItem(1));
    Step(2);
    Play({"tap RouteHeldSlot"});
    ExpectCardOf(UniqueBlade);
    ASSERT_TRUE(OpenCard());
    // The card open for a held piece is a different instance from the one GetUI returns, which is
    // why this test goes through OpenCard.
    EXPECT_NE(OpenCard(), Ui().GetUI<CUIItemInfoPopup>()) << "a held item's card may stand over the shared one";
    EXPECT_FALSE(OpenCard()->GetNode()->FindByName("ReleaseButton")->IsActive());
    CloseCard();

    // Only the flag changes; the slot is not given its item again. The next tap must therefore
    // read the flag when it opens the card.
    slot->SetShowItemToolTipLock(true);
    Play({"tap RouteHeldSlot"});
    ExpectCardOf(UniqueBlade);
    ASSERT_TRUE(OpenCard());
    EXPECT_TRUE(OpenCard()->GetNode()->FindByName("ReleaseButton")->IsActive());
    CloseCard();
}

// Taking the piece off from its card asks the server to move it from its wearer to the bag, and the card opens again
// on the piece as it now is.
TEST_F(ItemCardRoutes, TakingAWornPieceOffFromItsCardUnequipsItAndOpensTheCardAgain) {
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 71, .ID = 2000001, .Level = 10});
    WSItemData worn;
    worn.ItemUID = 1;
    worn.ItemID = UniqueBlade;
    worn.Quantity = 1;
    worn.CharUID = 71;
    CPlayer::ItemInventory().CreateItem(worn, false);
    // The pointer is kept to the end of the test: the later check of CharacterUID expects the
    // answer to change this same item object in place.
    const Shared<CItem> blade = CPlayer::ItemInventory().GetItem(1);
    ASSERT_TRUE(blade && blade->CharacterUID == 71);
    // The answer has to be registered before the tap that sends the request. It names hero 71,
    // puts nothing on (ToEquipUID 0) and sends item uid 1 to the bag.
    Service.Answer("item/equip", R"({"CharUID":71,"UnEquipCharUID":0,"ToEquipUID":0,"ToInvenUID":1})");

    const Handle<Node> node = Instantiate("CUIItemThumbnailSlot", Root());
    node->SetName("RouteWornSlot");
    const Handle<CUIItemThumbnailSlot> slot = node->GetComponent<CUIItemThumbnailSlot>();
    slot->SetData(blade);
    slot->SetShowItemToolTipLock(true);
    Step(2);
    Play({"tap RouteWornSlot"});
    ExpectCardOf(UniqueBlade);
    Play({"tap CUIItemInfoPopup/ReleaseButton"});
    // Steps until the request has gone out, for at most 60 frames, so a button that sends nothing
    // fails the checks below instead of hanging the test.
    for (int frame = 0; frame < 60 && Service.Requests("item/equip").empty(); ++frame) Step();

    const Json sent = Service.Last("item/equip");
    // The request carries its uids as strings, unlike the plain numbers in the answer above.
    EXPECT_EQ(sent["CharUID"], Json("71"));
    EXPECT_EQ(sent["ToEquipUID"], Json("0"));
    EXPECT_EQ(sent["ToInvenUID"], Json("1"));
    ExpectCardOf(UniqueBlade);
    EXPECT_EQ(blade->CharacterUID, 0) << "the answer took it off";
    ASSERT_TRUE(OpenCard());
    EXPECT_FALSE(OpenCard()->GetNode()->FindByName("ReleaseButton")->GetComponent<CUIButton>()->Interactable())
        << "nothing left to take off";
    CloseCard();

    // A piece in the bag has no wearer to be taken from: nothing is sent.
    slot->OnReleaseAction(1);
    Step(5);
    EXPECT_EQ(Service.Requests("item/equip").size(), 1u);
}

// A hero's slot shows the hero the player owns as they stand, a hero a growth reward hands out at that reward's level
// and stars, and any other at level one.
TEST_F(ItemCardRoutes, AHerosSlotOpensItsCardAsTheHeroStandsOrAsTheRewardGivesIt) {
    constexpr int Hero = 2000001;
    CPlayer::CharacterInventory().CreateCharacter(CharacterSetup{.UID = 71, .ID = Hero, .Level = 33});
    // Growth reward 6 gives this hero at level 40, a level distinct from the owned hero's 33 and
    // the default 1.
    LoadRows(TEMPLET_TYPE::CharacterExpansionTemplet, R"(<Row ID="6" CharID="2000001" Level="40" TransStar="2"/>)");
    const Handle<Node> node = Instantiate("CUIItemThumbnailSlot", Root());
    const Handle<CUIItemThumbnailSlot> slot = node->GetComponent<CUIItemThumbnailSlot>();
    struct Case {
        int64_t uid;
        int expansion;
        int level;
    };
    // The last case passes uid 0 although the player owns this very hero at level 33, and still
    // expects level 1. The slot's uid decides whether the owned hero is shown, not the hero id.
    for (const auto [uid, expansion, level] : {Case{71, 0, 33}, Case{0, 6, 40}, Case{0, 0, 1}}) {
        slot->SetData(UI_REWARD_ITEM_TYPE::UIT_CHARACTER, Hero, 1, uid);
        // Set in every round, zero included, so that the 6 of the second case does not carry over
        // into the third.
        slot->SetRewardExpansion(expansion);
        slot->OnBtnClick();
        const Handle<CUICharacterInfoPopup> popup = Ui().GetUI<CUICharacterInfoPopup>();
        Play({"wait CUICharacterInfoPopup"});
        ASSERT_TRUE(popup->Card() && popup->Card()->Character()) << uid << " " << expansion;
        EXPECT_EQ(popup->Card()->Character()->Level(), level) << uid << " " << expansion;
        popup->Close();
        Play({"gone CUICharacterInfoPopup"});
    }
}

TEST_F(ItemCardRoutes, ADrawnItemShowsItsCard) {
    const Handle<Node> node = Instantiate("CUIItemRecuritResultSlot", Root());
    node->SetName("RouteDrawnSlot");
    // The 0 after the item id is the uid: this drawn item points at no copy in the bag.
    node->GetComponent<CUIItemRecuritResultSlot>()->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, UniqueBlade, 0, 1, false,
                                                            false, false);
    Step(2);
    Play({"tap RouteDrawnSlot"});
    ExpectCardOf(UniqueBlade);
    // A piece of equipment named by its record alone has nothing to be done to it.
    EXPECT_FALSE(Ui().GetUI<CUIItemInfoPopup>()->GetNode()->FindByName("EnchantButton")->IsActive());
    CloseCard();
}

TEST_F(ItemCardRoutes, ADrawnMaterialAnswersForTheStackHeldAndAHeldPieceShowsItsButtonsUnusable) {
    Hold(5, LevelNotes, 7);
    Hold(6, RareHelmet);
    const Handle<Node> node = Instantiate("CUIItemRecuritResultSlot", Root());
    node->SetName("RouteDrawnSlot");
    const Handle<CUIItemRecuritResultSlot> slot = node->GetComponent<CUIItemRecuritResultSlot>();
    slot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, LevelNotes, 0, 1, false, false, false);
    Step(2);
    Play({"tap RouteDrawnSlot"});
    ExpectCardOf(LevelNotes);
    // The slot was drawn with uid 0. After the tap it holds 5, the uid of the stack of notes in
    // the bag.
    EXPECT_EQ(slot->ItemUID, 5);
    CloseCard();

    // Here the slot is given uid 6, the helmet held above, so the card is for a held piece and its
    // enchant button is shown, though it cannot be pressed.
    slot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, RareHelmet, 6, 1, false, false, false);
    Step();
    Play({"tap RouteDrawnSlot"});
    ExpectCardOf(RareHelmet);
    const Handle<Node> card = Ui().GetUI<CUIItemInfoPopup>()->GetNode();
    const Handle<Node> enchant = card->FindByName("EnchantButton");
    EXPECT_TRUE(enchant->IsActive());
    EXPECT_FALSE(enchant->GetComponent<CUIButton>()->Interactable());
    EXPECT_FALSE(card->FindByName("EnchantRedDot")->IsActive());
    CloseCard();
}

// A reward slot's ticket counts as a reward, but the guild and tower tickets are always counted as held.
TEST_F(ItemCardRoutes, ARewardTicketsCardCountsItAsARewardButTheGuildsTicketsAsHeld) {
    const Handle<Node> node = Instantiate("CUIItemThumbnailSlot", Root());
    node->SetName("RouteTicketSlot");
    const Handle<CUIItemThumbnailSlot> slot = node->GetComponent<CUIItemThumbnailSlot>();
    const std::pair<UI_REWARD_ITEM_TYPE, const char*> cases[] = {
        {UI_REWARD_ITEM_TYPE::UIT_TICKET_STAMINA, "SYS_ITEM_TOOLTIP_REWARDCOUNT"},
        {UI_REWARD_ITEM_TYPE::UIT_TICKET_GUILD_RAID, "SYS_ITEM_TOOLTIP_COUNT"},
        {UI_REWARD_ITEM_TYPE::UIT_TICKET_IRREGULAR_CHASE, "SYS_ITEM_TOOLTIP_COUNT"}};
    for (const auto& [ticket, label] : cases) {
        slot->SetData(ticket, 0, 3);
        slot->SetRewardItem(true);
        Step(2);
        // The value is 3 in all three cases, the count the slot was set with, so only the label in
        // Main2 tells a reward from a held amount.
        Play({"tap RouteTicketSlot", "wait CUIItemInfoPopup/ItemCard/MainValue2", "seconds 0.3",
              "expect CUIItemInfoPopup/ItemCard/Main2 " + GetML(label),
              "expect CUIItemInfoPopup/ItemCard/MainValue2 3"});
        CloseCard();
    }
}

TEST_F(ItemCardRoutes, HoldingARowOfTheItemListShowsItsCard) {
    Hold(1, RareHelmet);
    Hold(2, UniqueBlade);
    const Handle<Node> list = Instantiate("TrialLongItemList", Root());
    Step();
    list->GetComponent<CUIItemScrollView_Legacy>()->SetData({1, 2}, 0);
    Step(2);
    // Rows are numbered from zero in the order of the uids given: ItemButton_1 is uid 2, the
    // blade, not uid 1, the helmet. The row is pressed and held here, where the slots are tapped.
    Play({"press ItemButton_1 1"});
    ExpectCardOf(UniqueBlade);
    CloseCard();
}

TEST_F(ItemCardRoutes, ACardOfAThingAChoiceBoxGivesLooksInTheBagAndOpensItOnTheBox) {
    // Only the box is in the bag, two of them under uid 30. The item it gives is not held.
    Hold(30, ChoiceBox, 2);
    const Handle<Node> node = Instantiate("CUIItemThumbnailSlot", Root());
    node->SetName("RouteMaterialSlot");
    const Handle<CUIItemThumbnailSlot> slot = node->GetComponent<CUIItemThumbnailSlot>();
    slot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, BoxGives, 1);
    slot->SetCheckItemConsumableInventory(true);
    Step(2);
    Play({"tap RouteMaterialSlot"});
    ExpectCardOf(BoxGives);
    // The steps follow one another: the card's button brings up the notice, Yes opens the bag, and
    // the card has to be gone by then.
    Play({"tap CUIItemInfoPopup/ItemCard/CheckInventoryButton",
          "expect CUIMessageBox \"" + GetML("SYS_MATERIAL_NOTICE_POPUP_DESC") + "\"", "tap CUIMessageBox/Yes",
          "wait CUIInventory", "gone CUIItemInfoPopup"});
    EXPECT_EQ(Ui().GetUI<CUIInventory>()->SelectedUID(), 30) << "the bag opens on the box";
}

}  // namespace
