/*
 * Draws the reward popup's lines and plays their reveal. `UpdateContent` binds a line to a reused
 * cell, and `DrawSlot` fills the thumbnail by reward type and picks the grade or star count whose
 * effect `SetEffect` switches later. `TweenItem` hides the active cells and reveals the lines in
 * order, leaving its position in `m_nCurrentIndex`, from which `Skip` goes on. What has been
 * opened or changed is recorded on the shared line rather than on the cell, so it outlasts the
 * cell's reuse.
 */
#include "ui/lists/item_reward_scroll_view.h"

#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/guild/guild_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/type_mappings.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/tween.h"
#include "ui/guild/guild_raid.h"
#include "ui/thumbnails/item_slot.h"

// --- CUIItemRewardScrollCell

void CUIItemRewardScrollCell::UpdateContent(const Shared<CUIRewardInfo>& line) {
    // A null line leaves the cell exactly as it was.
    if (!line) return;
    m_RewardInfo = line;
    // The cell may last have shown a geis, or an item without an ID, and both hide the slot. The
    // slot has to come back before `DrawSlot`, which may hide it again.
    m_ItemThumbnailSlot->GetNode()->SetActive(true);
    if (m_GeisThumbnail) m_GeisThumbnail->GetNode()->SetActive(false);
    DrawSlot(*line);
    // Switches off effects left by the cell's earlier line; `SetEffect` lights the right one on
    // reveal.
    CExtension::SetActiveAll(m_EffectObjects, false);
    CExtension::SetActive(m_EffectObjectDissolve, false);
    CExtension::SetActive(m_EffectObjectSell, false);
}

// Takes the line by mutable reference because an asset line has its type rewritten in place.
void CUIItemRewardScrollCell::DrawSlot(CUIRewardInfo& line) {
    using enum UI_REWARD_ITEM_TYPE;
    CUIItemThumbnailSlot& slot = *m_ItemThumbnailSlot;
    const ItemSlotEntry entry{.Type = line.m_eType,
                              .TempletID = line.m_nItemID,
                              .UID = line.m_nItemUId,
                              .Count = line.m_nValue,
                              .FirstReward = line.IsFirstReward(),
                              .ChangeReward = line.m_bChangeReward,
                              .DailyBonus = line.IsBonusReward()};
    switch (line.m_eType) {
        case UIT_ASSET:
            // The line becomes the asset's own kind, and is drawn as that at once rather than on the next redraw.
            line.m_eType = CExtension::ConvertToRewardItemType(ASSET_TYPE(line.m_nItemID));
            // The check stops endless recursion when the conversion gives UIT_ASSET again; such a
            // line is not drawn. The inner call builds a fresh entry with the new type, so this
            // one must return and not use its own.
            if (line.m_eType != UIT_ASSET) DrawSlot(line);
            return;
        case UIT_ITEM: {
            const Shared<CItem> owned =
                line.m_nItemUId != 0 ? CPlayer::ItemInventory().GetItem(line.m_nItemUId) : nullptr;
            // The line's own ID wins, and the owned item supplies it only when that is 0. With ID
            // 0 and a UID whose item has ID 1200, the slot shows 1200; if the UID finds nothing,
            // the ID stays 0 and the slot is hidden.
            const int itemID = line.m_nItemID != 0 ? line.m_nItemID : owned ? owned->ID() : 0;
            if (itemID == 0) {
                slot.GetNode()->SetActive(false);
                return CDebug::LogError("Reward Item ID&UID == Zero");
            }
            // Copies the entry because the resolved ID may differ from the line's.
            ItemSlotEntry item = entry;
            item.TempletID = itemID;
            slot.SetData(item);
            slot.SetRewardCount(line.m_eType, itemID, line.m_nValue);
            if (const Row<CItemTemplet> templet = ItemTables::Instance().GetItemTemplet(itemID))
                RewardEffectType = templet->ItemGrade;
            return;
        }
        case UIT_CHARACTER: {
            // Characters are found by `m_nCharacterUID`, not by the item UID that the common entry
            // carries, so this case builds its own entry.
            const Shared<CCharacterData> character = CPlayer::CharacterInventory().GetCharacter(line.m_nCharacterUID);
            if (!character)
                return CDebug::Log(Format("ItemID : {0}, UID 없음 : {1}", line.m_nItemID, line.m_nCharacterUID));
            slot.SetData({.Type = line.m_eType,
                          .TempletID = character->ID(),
                          .UID = line.m_nCharacterUID,
                          .Count = line.m_nValue,
                          .FirstReward = line.IsFirstReward(),
                          .DailyBonus = line.IsBonusReward()});
            slot.SetCharacterLevelText(std::to_string(character->Level()));
            // The star count is used as an effect index: a character with 3 basic stars lights
            // `m_EffectObjects[3]`.
            RewardEffectType = ITEM_GRADE(character->Templet->BasicStar);
            return;
        }
        case UIT_CHARACTER_PIECE:
            slot.SetData({.Type = line.m_eType,
                          .TempletID = line.m_nItemID,
                          .Count = line.m_nValue,
                          .FirstReward = line.IsFirstReward(),
                          .DailyBonus = line.m_bBonus});
            // Without a record the effect type keeps its earlier value.
            if (const Row<CCharacterTemplet> templet = CharacterTables::Instance().GetCharacterTemplet(line.m_nItemID))
                RewardEffectType = ITEM_GRADE(templet->BasicStar);
            return;
        case UIT_PUBLIC_PIECE:
            slot.SetData({.Type = line.m_eType, .Count = line.m_nValue});
            slot.SetRewardCount(line.m_eType, line.m_nItemID, line.m_nValue);
            return;
        // The geis thumbnail is an optional part. A cell without it shows nothing for this line,
        // as the slot is hidden either way.
        case UIT_GEIS:
            slot.GetNode()->SetActive(false);
            if (m_GeisThumbnail) {
                m_GeisThumbnail->GetNode()->SetActive(true);
                m_GeisThumbnail->SetData(GuildTables::Instance().GetGuildRaidGeisTemplet(line.m_nItemID));
            }
            return;
        case UIT_COSTUME:
            slot.SetData({.Type = line.m_eType, .TempletID = line.m_nItemID, .Count = line.m_nValue});
            // A costume shows no count and has a fixed effect, so no record is looked up for it.
            slot.SetShowCount(false);
            RewardEffectType = ITEM_GRADE::IG_RARE;
            return;
        // Unlike UIT_CHARACTER, this reads the character's record and not the player's inventory,
        // so it sets no level text.
        case UIT_RECRUIT_CHARACTER: {
            const Row<CCharacterTemplet> templet = CharacterTables::Instance().GetCharacterTemplet(line.m_nItemID);
            if (!templet) return;
            slot.SetData({.Type = line.m_eType,
                          .TempletID = line.m_nItemID,
                          .UID = line.m_nCharacterUID,
                          .Count = line.m_nValue,
                          .FirstReward = line.IsFirstReward(),
                          .DailyBonus = line.IsBonusReward()});
            RewardEffectType = ITEM_GRADE(templet->BasicStar);
            return;
        }
        default:
            // `ChangeReward` sets this flag on the line. A changed line that is drawn again, for
            // example after scrolling away and back, goes straight to its changed look.
            if (line.m_IsChanged) {
                slot.SetData(entry);
                slot.ChangeRewardItemSlot();
            } else {
                // An unchanged line goes to the slot with UID 0; the real one is passed just for
                // the change.
                ItemSlotEntry plain = entry;
                plain.UID = 0;
                slot.SetData(plain);
            }
            RewardEffectType = ITEM_GRADE::IG_NORMAL;
            return;
    }
}

// The index can be a grade or a star count, so it is checked against the list. With 5 effects,
// index 5 lights nothing.
void CUIItemRewardScrollCell::SetEffect(bool on) {
    const int index = int(RewardEffectType);
    if (index >= 0 && index < int(m_EffectObjects.size())) CExtension::SetActive(m_EffectObjects[index], on);
}

void CUIItemRewardScrollCell::SetEnabled(bool on) { m_Root->SetActive(on); }

// Calling this again for a line already shown does no more than replay its tween, so `TweenItem`
// and `Skip` may both reach the same line.
void CUIItemRewardScrollCell::GetReward() {
    m_Root->SetActive(true);
    SetEffect(true);
    if (m_RewardInfo) m_RewardInfo->m_IsRewardOpen = true;
    if (m_ItemTween) m_ItemTween->Play(true);
}

void CUIItemRewardScrollCell::ChangeReward() {
    // When the slot reports that nothing changed, the line stays unmarked and no effect plays.
    if (!m_ItemThumbnailSlot->ChangeRewardItemSlot()) return;
    if (m_RewardInfo) m_RewardInfo->m_IsChanged = true;
    SetEffect(true);
}

// Sets both effects on each call, so at most one is on, and a type other than these two switches
// both off.
void CUIItemRewardScrollCell::ShowConvertEffect(ITEM_CONVERT_TYPE type) {
    CExtension::SetActive(m_EffectObjectSell, type == ITEM_CONVERT_TYPE::SELL);
    CExtension::SetActive(m_EffectObjectDissolve, type == ITEM_CONVERT_TYPE::DISSOLVE);
}

void CUIItemRewardScrollCell::Release() { m_ItemThumbnailSlot->Release(); }

// --- CUIItemRewardScrollView

Handle<CUIItemRewardScrollCell> CUIItemRewardScrollView::CellOf(int index) const {
    // The result is null when no cell stands for that index, which callers must check.
    return FindCell(index).As<CUIItemRewardScrollCell>();
}

Routine CUIItemRewardScrollView::TweenItem() {
    // Hiding comes first, so that `GetReward` can show the cells again one at a time.
    for (const auto& cell : GetActiveScrollCells<CUIItemRewardScrollCell>()) cell->SetEnabled(false);
    // The index rests on the last line once all are out, so a late skip shows that line again.
    for (int index = 0; index < int(m_CellData->size()); ++index) {
        // Written before the jump and the waits, so a `Skip` during them starts with the line in
        // progress.
        m_nCurrentIndex = index;
        GotoCell(index, JumpOffset::Last, false);
        // The cell is looked up a physics step after the jump. A line that still has no cell is
        // passed over without the 0.1 second pause, so ten lines with cells take about a second
        // plus the steps.
        co_await NextPhysicsStep();
        if (const Handle<CUIItemRewardScrollCell> cell = CellOf(index)) {
            cell->GetReward();
            co_await WaitSeconds(0.1f);
        }
    }
}

void CUIItemRewardScrollView::Skip() {
    // An empty list would make the jump at the end aim at index -1.
    if (m_CellData->empty()) return;
    for (int index = std::max(m_nCurrentIndex, 0); index < int(m_CellData->size()); ++index) {
        if (const auto& line = m_CellData->at(index)) line->m_IsRewardOpen = true;
        if (const Handle<CUIItemRewardScrollCell> cell = CellOf(index)) cell->GetReward();
    }
    GotoCell(int(m_CellData->size()) - 1, JumpOffset::Last, false);
}

// Reaches the active cells only; lines without a cell get no effect.
void CUIItemRewardScrollView::ChangeItemShowEffect(ITEM_CONVERT_TYPE type) {
    for (const auto& cell : GetActiveScrollCells<CUIItemRewardScrollCell>())
        if (cell->RewardInfo() && cell->RewardInfo()->m_bChangeReward) cell->ShowConvertEffect(type);
}

// Turns the waiting rewards into their results in one go, with no delay between cells.
void CUIItemRewardScrollView::ChangeItemImmediately() {
    for (const auto& cell : GetActiveScrollCells<CUIItemRewardScrollCell>())
        if (cell->RewardInfo() && cell->RewardInfo()->m_bChangeReward) cell->ChangeReward();
}
