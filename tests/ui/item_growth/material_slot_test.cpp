/*
 * Checks how one material slot shows what is held against what is needed, for items, a hero's
 * break pieces and gold. The fixture builds the slot from its template under the UI root; a case
 * then sets what the player holds, fills the slot and reads its covers and count text. The
 * inventories belong to CPlayer and not to the fixture, so they are emptied on both sides of each
 * case.
 */
#include "ui/item_growth/material_slot.h"

#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "net/wire/character_records.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/framework/ui_root.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/ui_test.h"

namespace {

constexpr int Notes = 21001, Hero = 2000001;

class MaterialSlot : public UITest {
protected:
    MaterialSlot() {
        CPlayer::ItemInventory().RemoveAll();
        CPlayer::CharacterInventory().RemoveAll();
        m_Slot = Instantiate("CUIMaterialSlot", CUIRoot::Instance()->RootRectTransform->GetNode())
                     ->GetComponent<CUIMaterialSlot>();
        Step();
    }
    ~MaterialSlot() override {
        CPlayer::ItemInventory().RemoveAll();
        CPlayer::CharacterInventory().RemoveAll();
    }

    // The uid is fixed, so a case that holds several amounts in turn empties the inventory before
    // each call.
    static void Hold(int quantity) {
        WSItemData item;
        item.ItemUID = 901;
        item.ItemID = Notes;
        item.Quantity = quantity;
        CPlayer::ItemInventory().CreateItem(item);
    }
    bool Dimmed(std::string_view cover = "m_DimObject") const {
        return m_Slot->GetNode()->FindByName(cover)->IsActive();
    }
    std::string Count() const {
        return m_Slot->GetNode()->FindByName("m_QuantityText")->GetComponent<Text>()->GetText();
    }

    Handle<CUIMaterialSlot> m_Slot;
};

TEST_F(MaterialSlot, AnItemIsDimmedOnlyWhileFewerAreHeldThanNeeded) {
    const struct {
        int held;  // 0: no stack at all
        int needed;
        bool dimmed;
    } cases[] = {{0, 3, true}, {2, 3, true}, {3, 3, false}, {40, 3, false}};
    for (const auto& c : cases) {
        CPlayer::ItemInventory().RemoveAll();
        // Zero held is tested as no stack at all, and the count text must still show the 0.
        if (c.held > 0) Hold(c.held);
        m_Slot->SetData(Notes, c.needed);
        EXPECT_EQ(Dimmed(), c.dimmed) << c.held << " of " << c.needed;
        EXPECT_NE(Count().find(std::to_string(c.held)), std::string::npos) << Count();
        EXPECT_EQ(m_Slot->Thumbnail()->ItemTempleteID, Notes);
        EXPECT_TRUE(m_Slot->Thumbnail()->IsCheckInventory);
    }
}

TEST_F(MaterialSlot, BreakPiecesCountThoseOfThatHeroOnly) {
    CPlayer::CharacterInventory().CreateCharacterBreakPiece(WSCharacterPieceData{.CharID = Hero, .Quantity = 5});
    // The other hero's 50 pieces are the trap: were they added to the 5, a need of 6 would be met
    // and the cover would stay off.
    CPlayer::CharacterInventory().CreateCharacterBreakPiece(WSCharacterPieceData{.CharID = Hero + 1, .Quantity = 50});
    m_Slot->SetBreakPiece(Hero, 5);
    EXPECT_FALSE(Dimmed("m_PieceDimObj"));
    m_Slot->SetBreakPiece(Hero, 6);
    EXPECT_TRUE(Dimmed("m_PieceDimObj"));
    EXPECT_EQ(m_Slot->Thumbnail()->ItemType, UI_REWARD_ITEM_TYPE::UIT_CHARACTER_BREAK_PIECE);
}

TEST_F(MaterialSlot, GoldIsColouredByWhetherThePlayerHoldsThatMuch) {
    CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, 1000);
    m_Slot->SetAsset(ASSET_TYPE::AT_GOLD, 1000);
    const std::string enough = Count();
    // One more than the 1,000 held, so the two calls stand on either side of the boundary: an
    // equal amount is enough, 1,001 is not.
    m_Slot->SetAsset(ASSET_TYPE::AT_GOLD, 1001);
    const std::string short_ = Count();
    EXPECT_NE(enough.find("1,000"), std::string::npos) << enough;
    EXPECT_NE(short_.find("1,001"), std::string::npos) << short_;
    // The same digits in another colour: the colour mark is what differs.
    EXPECT_NE(enough.substr(0, enough.find("1,000")), short_.substr(0, short_.find("1,001")));
}

}  // namespace
