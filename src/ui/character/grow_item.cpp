/*
 * Spends a growth item on one hero picked from a list. Open stores the item and the heroes that
 * can take it before the window opens; UpdateUI then filters them by element, chooses the first
 * and fills a preview worked out on a clone. A tap on a cell comes back to the window, which keeps
 * the chosen hero, while the scroll view keeps the index its cells compare themselves with.
 * Confirming sends a request that depends on the item's subtype, and the reply shows a result
 * panel and runs the opener's callback.
 */
#include "ui/character/grow_item.h"

#include "base/format.h"
#include "data/characters/growth_records.h"
#include "data/loader/table_loader.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "ui/display/growth_checks.h"
#include "ui/display/icons.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <algorithm>

using CExtension::SetActive;

namespace {

// Scans the experience table for the row of that level and gives 0 when there is none.
int GrowItemTotalExpOf(int level) {
    for (const auto& row : TableLoader::GetTemplets<CExpCharacterTemplet>())
        if (row->Level == level) return row->TotalExp;
    return 0;
}

}  // namespace

// The list

void CUIGrowItemScrollViewItem::UpdateContent(const Shared<CCharacterData>& character) {
    CExtension::SetActive(m_Thumbnail, bool(character));
    if (character) {
        GetNode()->SetName(std::to_string(character->ID()));
        m_Thumbnail->SetData(character);
    }
    // A cell without a predicate counts as not selected; calling an empty std::function would
    // throw.
    const auto selected = IsCurrentSelectFunc;
    m_SelectObject->SetActive(selected && selected(DataIndex));
}

// The cells get a question to ask rather than a stored flag. The lambda reads the index at the
// moment a cell refreshes, so moving the mark takes a new index and a refresh, without touching
// the cells' data.
void CUIGrowItemScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CCharacterData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const auto item = Handle<CUIGrowItemScrollViewItem>(dynamic_cast<CUIGrowItemScrollViewItem*>(&*cell)))
        item->IsCurrentSelectFunc = [this](int index) { return index == m_CurrentSelectIndex; };
}

void CUIGrowItemScrollView::SelectItem(int64_t uid) {
    const auto& entries = *CellData();
    const auto found =
        std::ranges::find_if(entries, [&](const Shared<CCharacterData>& each) { return each && each->UID == uid; });
    // The index is a position in the list last given to SetData, so new data has to be set before
    // a hero is selected. Null entries are passed over in the search.
    m_CurrentSelectIndex = found == entries.end() ? -1 : int(found - entries.begin());
    UpdateCells();
}

// The preview

void CUIGrowItemChracterDetail::ShowStat(const CCharacterData& current, const CCharacterData& preview,
                                         const CItem& item) {
    // Any subtype other than the level item is laid out as evolution, so the two blocks are never
    // shown together.
    const bool level = item.ItemSubType() == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL_SPECIAL;
    m_Exp->SetActive(level);
    m_Evolution->SetActive(!level);
    if (level) {
        m_CurrenttLevelText->SetText(Format("LV {0}", int(current.Level())));
        // The level after use is the item's own value: a hero at level 12 with an item of value 50
        // reads "LV 12" and "LV 50". Only the battle power below is taken from the preview, which
        // must therefore be raised before this call.
        m_NextLevelText->SetText(Format("LV {0}", item.MaterialValue()));
    } else {
        const std::string step = GetML("SYS_PVE_LEVEL");
        m_EvolutionCurrenttLevelText->SetText(Format("{0}{1}", int(current.EvolutionLevel()), step));
        m_EvolutionNextLevelText->SetText(Format("{0}{1}", item.MaterialValue(), step));
        CUtilUI::SetCharacterEvolutionIcon(m_EvolutionCurrenttLevelImage, current.EvolutionLevel());
        CUtilUI::SetCharacterEvolutionIcon(m_EvolutionNextLevelImage, item.MaterialValue());
    }
    m_CurrentBattlePoint->SetText(Format("{0:N0}", current.BattlePower()));
    m_NextBattlePoint->SetText(Format("{0:N0}", preview.BattlePower()));
}

// The window

TextHash CUIGrowItem::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_GROW_ITEM_TITLE"); }

void CUIGrowItem::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_TITLE, TT_CREDIT, TT_ALL_MENU};
}

bool CUIGrowItem::IsLevelItem() const {
    return m_UseItem && m_UseItem->ItemSubType() == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_LEVEL_SPECIAL;
}

void CUIGrowItem::Open(Shared<CItem> item, std::function<void()> onUsed) {
    InitData(std::move(item), std::move(onUsed));
    OpenUI();
}

// Has to run before OpenUI, because OnOpen builds the list from the members set here. The result
// panels are hidden too, so that none is left over from an earlier use.
void CUIGrowItem::InitData(Shared<CItem> item, std::function<void()> onUsed) {
    m_UsePopup->SetActive(false);
    m_LevelUpSpecial->SetActive(false);
    m_EvoSpecial->SetActive(false);
    m_None->SetActive(false);
    m_Result = std::move(onUsed);
    m_UseItem = std::move(item);
    // A negative element switches the filter in UpdateUI off.
    m_ElementType = -1;
    m_SelectCharacter = nullptr;
    // Asks m_UseItem and not `item`, which has just been moved from. Without an item the list is
    // empty.
    m_CharacterList = m_UseItem ? CUtilUI::GetUseGrowItem(m_UseItem->ItemSubType()) : decltype(m_CharacterList){};
}

void CUIGrowItem::OnAwake() {
    m_ScrollView->OnClickAction =
        Guard([this](const Shared<CCharacterData>& character) { SelectScrollItem(character); });
}

void CUIGrowItem::OnOpen() { UpdateUI(); }

// The callback is dropped here as well, so it must run while the window is still open; the result
// methods call it as soon as their panel is up.
void CUIGrowItem::OnClose() {
    m_ChracterDetail->Close();
    m_SelectCharacter = nullptr;
    m_UseItem = nullptr;
    m_CharacterList.clear();
    m_Shown.clear();
    m_Result = nullptr;
}

void CUIGrowItem::UpdateUI() {
    m_Shown.clear();
    for (const auto& character : m_CharacterList)
        if (m_ElementType < 0 || int(character->Element()) == m_ElementType) m_Shown.push_back(character);
    // The old index would point at a different hero once the list is filtered anew, so it is
    // cleared before the data changes.
    m_ScrollView->m_CurrentSelectIndex = -1;
    m_ScrollView->SetData(m_Shown, false, true);
    if (!m_Shown.empty()) {
        // Each refill moves the choice to the first hero listed, even if the one chosen before is
        // still in the list.
        m_SelectCharacter = m_Shown.front();
        m_ScrollView->SelectItem(m_SelectCharacter->UID);
    }
    m_None->SetActive(m_Shown.empty());
    // With no hero listed, the last one chosen stays in the preview.
    SetActive(m_DetailRoot, bool(m_SelectCharacter));
    const bool level = IsLevelItem();
    m_NoneDesc->SetText(GetML(level ? "SYS_MAX_LV_ITEM_CASE_02" : "SYS_MAX_EVO_ITEM_CASE_02"));
    m_Desc->SetText(GetML(level ? "SYS_MAX_LV_ITEM_CASE_01" : "SYS_MAX_EVO_ITEM_CASE_01"));
    m_UseDesc->SetText(GetML(level ? "SYS_MAX_LV_ITEM_CASE_06" : "SYS_MAX_EVO_ITEM_CASE_06"));
    UpdateDetatilUI();
}

void CUIGrowItem::UpdateDetatilUI() {
    if (m_Shown.empty() || !m_SelectCharacter || !m_UseItem) return;
    // The growth is tried on a clone, so the player's own hero keeps its values whether or not the
    // item is used.
    const Shared<CCharacterData> preview = m_SelectCharacter->Clone();
    if (IsLevelItem()) {
        // The level item is previewed through experience: for a value of 50 the clone gets the
        // TotalExp of the row for level 50.
        preview->SetExp(GrowItemTotalExpOf(m_UseItem->MaterialValue()));
    } else {
        preview->SetEvolutionLevel(m_UseItem->MaterialValue());
        preview->SaveOriginLevel();
    }
    // Only the stats that rise, as the item leaves the equipment as it is.
    m_ChracterDetail->Open(m_SelectCharacter, preview, nullptr, false);
    m_ChracterDetail->ShowStat(*m_SelectCharacter, *preview, *m_UseItem);
}

void CUIGrowItem::SelectScrollItem(const Shared<CCharacterData>& character) {
    if (!character) return;
    m_SelectCharacter = character;
    m_ScrollView->SelectItem(character->UID);
    UpdateDetatilUI();
}

// `element` is compared with the number of each hero's element, and the choice in the list starts
// over.
void CUIGrowItem::OnClickElement(int element) {
    m_ElementType = element;
    UpdateUI();
}

void CUIGrowItem::OnClickShowUsePopup(bool show) {
    // An empty element tab keeps the last hero in the preview, and the item may still go to that hero.
    m_UsePopup->SetActive(show);
}

void CUIGrowItem::OnClickUseItem() {
    // The hero is captured by the reply handlers, so the result is shown for the one the item was
    // sent for, even if another has been chosen or OnClose has cleared the members in the
    // meantime.
    const Shared<CCharacterData> character = m_SelectCharacter;
    const Shared<CItem> item = m_UseItem;
    if (!character || !item) return;
    const int target = item->MaterialValue();
    // Sent in the callback form: while another request holds the lock, this one is dropped.
    if (IsLevelItem()) {
        // Noted before sending, since the hero may already be raised when the reply is handled and
        // the old level could no longer be read from it.
        const int before = character->Level();
        CWebREQ_CharacterLevelup request;
        request.CharUID = std::to_string(character->UID);
        // One piece is used, however many the stack holds.
        request.ItemList = {WSItemSimpleData(item->UID, 1)};
        CNetwork::Request(std::move(request),
                          Guard([this, character, before, target](Shared<CWebRES_CharacterLevelup>) {
                              ShowLevelResult(character, before, target);
                          }));
    } else if (item->ItemSubType() == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_EVO_SPECIAL) {
        const int before = character->EvolutionLevel();
        CWebREQ_CharacterEvolutionSpecial request;
        request.CharUID = std::to_string(character->UID);
        request.ItemUID = std::to_string(item->UID);
        CNetwork::Request(std::move(request),
                          Guard([this, character, before, target](Shared<CWebRES_CharacterEvolutionSpecial>) {
                              ShowEvolutionResult(character, before, target);
                          }));
    }
}

void CUIGrowItem::OnClickCloseResult() {
    m_LevelUpSpecial->SetActive(false);
    m_EvoSpecial->SetActive(false);
    CUIManager::Instance().Back();
}

void CUIGrowItem::ShowLevelResult(const Shared<CCharacterData>& character, int before, int target) {
    m_LevelUpSpecialText->SetText(GetML("SYS_MAX_LV_ITEM_CASE_03", before, target));
    // The inventory is asked again in case the reply put a new object in place of the old one; the
    // hero held since the click is the fallback.
    const auto updated = CPlayer::CharacterInventory().GetCharacter(character->UID);
    m_LevelUpCharacter->SetData(updated ? updated : character);
    m_LevelUpSpecial->SetActive(true);
    // Calls a copy, because the callback may close or reopen this window, and that would replace
    // m_Result while it is still running.
    if (const auto used = m_Result) used();
}

void CUIGrowItem::ShowEvolutionResult(const Shared<CCharacterData>& character, int before, int target) {
    m_EvoSpecialText->SetText(GetML("SYS_MAX_EVO_ITEM_CASE_03", before, target));
    // The answer has raised the hero: both portraits show it as it stands now.
    const auto updated = CPlayer::CharacterInventory().GetCharacter(character->UID);
    m_EvoBeforeCharacter->SetData(updated ? updated : character);
    m_EvoAfterCharacter->SetData(updated ? updated : character);
    // With the same hero in both portraits, the step before and the step after are told apart by
    // these icons and the text.
    CUtilUI::SetCharacterEvolutionIcon(m_EvoBeforeLevelImage, before);
    CUtilUI::SetCharacterEvolutionIcon(m_EvoAfterLevelImage, target);
    m_EvoSpecial->SetActive(true);
    if (const auto used = m_Result) used();
}
