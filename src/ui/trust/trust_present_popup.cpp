/*
 * Fills a scroll list with the presents in the inventory, lets the player choose some into slots,
 * previews the experience gained, sends the choice to the server and plays the gain on the gauge.
 * Opening loads the hero's trust data, then the level rows and the target, and then the list,
 * since the later steps read what the earlier ones set. Taps, the count popup and automatic
 * filling edit the same stack objects, then recount the total before the gauge is redrawn. A
 * successful answer starts a routine that plays the effects, calls the opener's action and closes
 * the window.
 */
#include "ui/trust/trust_present_popup.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/characters/growth_records.h"
#include "data/characters/trust_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "engine/scene/clock.h"
#include "engine/scene/node.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/trust/trust.h"
#include "features/trust/trust_presents.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/character_messages.h"
#include "player/player.h"
#include "ui/character/character_main_page.h"
#include "ui/controls/button.h"
#include "ui/controls/pointer_down_up_handler.h"
#include "ui/display/display_item.h"
#include "ui/display/item_names.h"
#include "ui/display/reward_info.h"
#include "ui/framework/count_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_thumbnail.h"
#include "ui/trust/trust_main.h"

#include <algorithm>
#include <type_traits>

namespace {

// Shows or hides a part given as a node or as a component on one. An unbound handle is passed
// over, so optional parts of the layout need no check at the call.
template <class T>
void ShowPresentPart(const Handle<T>& handle, bool active) {
    if (!handle) return;
    // Chosen at compile time, so only the call that fits T has to compile.
    if constexpr (std::is_same_v<T, Node>)
        handle->SetActive(active);
    else
        handle->GetNode()->SetActive(active);
}

// The three waits of CoGive in order: slot effects, gauge run, closing effect. Together they hold
// the window for about 3.2 seconds after the answer.
constexpr float s_SlotEffectSeconds = 1.1f;
constexpr float s_TweenSeconds = 1.0f;
constexpr float s_EndEffectSeconds = 1.1f;

void Tell(const std::string& text) { CUIManager::Instance().SimpleMessage(text, 2); }

}  // namespace

// The stack

Row<CItemTemplet> CTrustPresentItem::GetTemplet() const { return ItemTables::Instance().GetItemTemplet(m_nTempletID); }

int CTrustPresentItem::GetMaxCount() const {
    const auto item = CPlayer::ItemInventory().GetItem(m_nItemUID);
    return item ? item->Quantity : 0;
}

void CUITrustPresentScrollCell::OnEnable() {
    CUIReuseCell::OnEnable();
    if (m_Handler) return;
    // The press handler beside the cell chooses on its tap and on each repeat of its hold; it is bound once.
    m_Handler = GetComponent<CPointerDownUpHandler>();
    if (!m_Handler) return;
    m_Handler->m_OnClick.Add(Guard([this] { OnCellClick(); }));
    m_Handler->m_WhilePointerPressed.Add(Guard([this] { OnCellClick(); }));
}

void CUITrustPresentScrollCell::OnCellClick() {
    if (m_CurrentItem) CUIReuseCell::OnCellClick();
}

void CUITrustPresentScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CTrustPresentItem>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    // The function reads m_CurrentSelectIndex when it is called, so a later SelectItem needs no
    // new binding of the cells.
    if (const auto present = cell.As<CUITrustPresentScrollCell>())
        present->IsCurrentSelectFunc = Guard([this](int index) { return index == m_CurrentSelectIndex; });
}

// Gives the position of a stack in the list's data, or -1 when it is not there. A uid of 0 stands
// for no stack, and null entries are skipped.
int CUITrustPresentScrollView::IndexOf(int64_t uid) const {
    if (uid == 0) return -1;
    const auto& entries = *m_CellData;
    const auto found =
        std::ranges::find_if(entries, [uid](const auto& item) { return item && item->m_nItemUID == uid; });
    return found == entries.end() ? -1 : int(found - entries.begin());
}

void CUITrustPresentScrollView::UpdateItem(int64_t uid, int count) {
    const int index = IndexOf(uid);
    if (index < 0) return;
    m_CellData->at(size_t(index))->m_nSelectCount = count;
    UpdateCells();
}

bool CUITrustPresentScrollView::FindItem(int64_t uid) const { return IndexOf(uid) >= 0; }

// A uid that the list does not hold leaves the earlier mark in place.
void CUITrustPresentScrollView::SelectItem(int64_t uid) {
    const int index = IndexOf(uid);
    if (index < 0) return;
    m_CurrentSelectIndex = index;
    UpdateCells();
}

void CUITrustPresentScrollCell::UpdateContent(const Shared<CTrustPresentItem>& item) {
    m_CurrentItem = item;
    // Looked up anew at each redraw, so a stack that has left the inventory loses its picture even
    // while its entry is still in the list.
    const auto held = item ? CPlayer::ItemInventory().GetItem(item->m_nItemUID) : nullptr;
    ShowPresentPart(m_ThumbnailParent, held != nullptr);
    if (held) {
        m_Thumbnail->SetData(held);
        // Shows what is left to choose, not what is held: 10 held with 3 chosen reads 7.
        m_Thumbnail->SetCountText(Format("{0}", held->Quantity - item->m_nSelectCount));
    }
    ShowPresentPart(m_LikeObject, item && item->m_blikeItem);
    ShowPresentPart(m_MaxObject, item && item->m_bMaxItem);
}

// A slot

void CUITrustPresentPopup::CUIMaterial::Set(const Shared<CTrustPresentItem>& item, bool hideEmptyButton) {
    ShowEffect(false);
    m_PresentItem = item;
    // An item id below 1 has no picture to load, so the thumbnail stays hidden for it.
    const bool shown = item && item->m_nTempletID >= 1;
    ShowPresentPart(m_Thumbnail, shown);
    if (shown) m_Thumbnail->SetData(item->m_nTempletID);
    UpdateText(item ? item->m_nSelectCount : 0);
    // CoGive reads this flag to decide which slots play their effect.
    m_bSet = item != nullptr;
    // When empty buttons are hidden, the button needs a present with a count other than 0;
    // otherwise it shows in any case.
    if (m_Button) ShowPresentPart(m_Button, !hideEmptyButton || (item && item->m_nSelectCount != 0));
    ShowPresentPart(m_TrustObject, item && (item->m_blikeItem || item->m_bMaxItem));
}

void CUITrustPresentPopup::CUIMaterial::Reset() {
    ShowPresentPart(m_Thumbnail, false);
    ShowPresentPart(m_TrustObject, false);
    // A null present is what marks a slot as free when the popup looks for room for a new stack.
    m_PresentItem = nullptr;
    m_bSet = false;
}

void CUITrustPresentPopup::CUIMaterial::UpdateText(int count) {
    if (m_Thumbnail) m_Thumbnail->SetCountText(Format("{0:N0}", count));
}

void CUITrustPresentPopup::CUIMaterial::ShowEffect(bool show) { ShowPresentPart(m_EffectObject, show); }

void CUITrustPresentPopup::CUIMaterial::CheckDim(const Shared<CUIDisplayItem>& item) {
    if (m_Thumbnail && item) m_Thumbnail->SetGray(item->m_nCount == 0);
}

// The popup

void CUITrustPresentPopup::OnAwake() {
    // An older layout names the liked-present line without binding it.
    if (!m_LikePresentText) {
        for (const Handle<Text>& text : GetNode()->GetComponentsInChildren<Text>(true))
            if (text->GetNode()->Name() == "LikePresent") {
                m_LikePresentText = text;
                break;
            }
    }
    for (CUIMaterial& slot : m_RegisterMaterialUIs) slot.m_GrayScaleMaterial = m_GrayScaleMaterial;
}

void CUITrustPresentPopup::Open(EndAction onEnd) {
    m_PresentEndAction = std::move(onEnd);
    // CoGive turns this effect on at the end of a gift and leaves it on, so it has to be put out
    // before the window shows again.
    ShowPresentPart(m_EffectObject, false);
    OpenUI();
}

// Starts from an empty selection, because SetScroll makes new stack objects and the old ones would
// no longer be those shown in the list.
void CUITrustPresentPopup::OnOpen() {
    // Taps on the list are ignored while this flag is up, so one left over from an earlier opening
    // would block them.
    m_bShowMaterialMax = false;
    for (CUIMaterial& slot : m_RegisterMaterialUIs) slot.Reset();
    m_ExpItemDic.clear();
    m_LastChosen = nullptr;
    // CoGive locks the windows for its effects; opening the popup lets them take input again.
    CUIManager::Instance().Interactable(true);
    PopupWindow::OnOpen();
    m_nIncreaseExp = 0;
    m_ScrollView->OnClickAction = Guard([this](const Shared<CTrustPresentItem>& item) { OnClickPresentSlot(item); });

    m_CurCharacterUID = CPlayer::SelectedCharacterUID;
    const Shared<CCharacterData> character = CPlayer::CharacterInventory().GetCharacter(m_CurCharacterUID);
    // Without a hero the popup still opens, but taps on the list and the slots do nothing.
    m_bInteractable = character != nullptr;
    m_CharNameText->SetText(character ? character->Name() : "");
    m_VoiceActorText->SetText(character ? character->CVName() : "");
    if (m_LikePresentText) m_LikePresentText->SetText("");
    if (character) {
        m_CurCharacterID = character->ID();
        if (m_CharacterMainPageScrollCell) {
            m_CharacterMainPageScrollCell->UpdateContent(
                {.CharUID = m_CurCharacterUID, .ID = m_CurCharacterID, .State = CHARPAGE_STATE::DEFAULT});
            m_CharacterMainPageScrollCell->HidePieces();
        }
        m_TrustData = character->GetTrust();
        const auto taste = TrustTables::Instance().GetTrustTemplet(m_CurCharacterID);
        // The line stays empty unless the item tables hold at least one item of the liked kind.
        if (m_LikePresentText && taste &&
            !ItemTables::Instance().GetItemTempletEnumerator(taste->PresentTypeLike).empty())
            m_LikePresentText->SetText(GetML("SYS_TRUST_LIKE_PRESENT", character->Name(),
                                             CUtilUI::GetItemSubTypeName(taste->PresentTypeLike)));
        m_StartLevel = m_PrvLevel = m_TrustData ? m_TrustData->Level() : 0;
        // The order matters from here: the target's threshold is looked up in these rows, and both
        // the preview and the limits on choosing read that threshold.
        m_TempletList = TrustPresents::LevelRows();
        m_nPresentTargetLevel = GetPresentTargetLevel();
        m_nTotalNeedExp = GetPresentTargetNeedExp(m_nPresentTargetLevel);
        UpdateIncreaseLvExp();
        SetScroll();
    }
    // Needs the hero's uid set above; without a hero the allowance becomes 0.
    ResetRemainEvoStoneGiftCount();
    DrawSlots();
    // Nothing is chosen yet, so nothing can be given.
    UpdatePresentAddExp();
}

// Rebuilds the list from the inventory, with every count at 0. A stack is listed when it is a
// present and its character limit admits this hero.
void CUITrustPresentPopup::SetScroll() {
    const Shared<CCharacterData> character = CPlayer::CharacterInventory().GetCharacter(m_CurCharacterUID);
    const auto taste = TrustTables::Instance().GetTrustTemplet(m_CurCharacterID);
    m_PresentItemDic.clear();
    for (const Shared<CItem>& item : CPlayer::ItemInventory().Datas()) {
        if (!item->Templet || item->ItemType() != ITEM_TYPE::IT_PRESENT) continue;
        if (!CCharacterData::IsEnableCharacterLimit(character, item->CharacterLimit())) continue;
        const ITEM_SUB_TYPE type = item->ItemSubType();
        m_PresentItemDic.insert_or_assign(item->UID, MakeShared<CTrustPresentItem>(CTrustPresentItem{
                                                         .m_nItemUID = item->UID,
                                                         .m_nTempletID = item->ID(),
                                                         .m_blikeItem = taste && taste->PresentTypeLike == type,
                                                         .m_bMaxItem = TrustPresents::IsMaxPresent(type),
                                                         .m_bDislikeItem = taste && taste->PresentTypeDislike == type,
                                                     }));
    }
    m_ShowPresentList = m_PresentItemDic.Values();
    // Heart presents come first, then liked ones, then higher grades, then lower ids. Automatic
    // filling walks the same order, so changing it also changes which presents are spent first.
    // Being stable, the sort keeps stacks of the same item in the order of the inventory.
    std::ranges::stable_sort(m_ShowPresentList, [](const auto& a, const auto& b) {
        if (a->m_bMaxItem != b->m_bMaxItem) return a->m_bMaxItem;
        if (a->m_blikeItem != b->m_blikeItem) return a->m_blikeItem;
        const auto ra = a->GetTemplet();
        const auto rb = b->GetTemplet();
        if (ra->ItemGrade != rb->ItemGrade) return ra->ItemGrade > rb->ItemGrade;
        return ra->ID < rb->ID;
    });
    ShowPresentPart(m_EmptyObject, m_ShowPresentList.empty());
    m_ScrollView->SetData(m_ShowPresentList, false, true);
}

int CUITrustPresentPopup::GetPresentAddExp(const Row<CItemTemplet>& item, bool bLikeItem) const {
    return TrustPresents::ExpOf(item, bLikeItem);
}

int CUITrustPresentPopup::GetPresentAddExp(const Shared<CTrustPresentItem>& item) const {
    return item ? GetPresentAddExp(item->GetTemplet(), item->m_blikeItem) : 0;
}

// Without trust data the top level is the target.
int CUITrustPresentPopup::GetPresentTargetLevel() const {
    return m_TrustData ? TrustPresents::TargetLevel(m_TrustData->Level()) : CTrustData::MaxLevel;
}

int CUITrustPresentPopup::GetPresentTargetNeedExp(int level) const {
    return TrustPresents::ThresholdOf(m_TempletList, level);
}

// True while the ceiling is the special-equipment level and not the top. It decides which message
// explains that no more can be added.
bool CUITrustPresentPopup::IsPresentToSpecialEquipLimit() const {
    return m_TrustData && m_nPresentTargetLevel < CTrustData::MaxLevel;
}

bool CUITrustPresentPopup::IsCharEvoStone(ITEM_SUB_TYPE type) { return TrustPresents::IsEvoMaterial(type); }

bool CUITrustPresentPopup::IsEnableGiftCharEvoStone(ITEM_SUB_TYPE type, CHARACTER_ELEMENT_TYPE element) {
    switch (element) {
        case CHARACTER_ELEMENT_TYPE::CET_EARTH: return type == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_EVO_EARTH;
        case CHARACTER_ELEMENT_TYPE::CET_WATER: return type == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_EVO_WATER;
        case CHARACTER_ELEMENT_TYPE::CET_FIRE: return type == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_EVO_FIRE;
        case CHARACTER_ELEMENT_TYPE::CET_LIGHT: return type == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_EVO_LIGHT;
        case CHARACTER_ELEMENT_TYPE::CET_DARK: return type == ITEM_SUB_TYPE::ITS_MATERIAL_CHAR_EVO_DARK;
        default: return false;
    }
}

// If a level begins at 300 and the next at 500, a total of 350 gives the first of them, with 50
// remaining and 200 required.
int CUITrustPresentPopup::GetLevel(int nExp, int& nRemainExp, int& nRequireExp) const {
    const TrustPresents::LevelStep step = TrustPresents::LevelOf(m_TempletList, nExp);
    nRemainExp = step.Remain;
    nRequireExp = step.Require;
    return step.Level;
}

// The sense is the reverse of CanAddPresentExp: true means refused, and a null item is refused
// too. A heart present is measured against the top level instead of the special-equipment level.
bool CUITrustPresentPopup::CheckPresentAddExp(const Shared<CTrustPresentItem>& item) const {
    return !item || !CanAddPresentExp(GetPresentAddExp(item), item->m_bMaxItem);
}

bool CUITrustPresentPopup::EnableAddPresent() const {
    return m_TrustData && m_TrustData->Exp() + m_nIncreaseExp < m_nTotalNeedExp;
}

// A value of 50 with a max of 200 fills a quarter. The minimum is ignored, and a max of 0 is
// caught before the division.
void CUITrustPresentPopup::ChangeSlider(const Handle<Slider>& slider, bool bUpgrade, float value, float, float max) {
    if (!slider) return;
    slider->SetValueWithoutNotify(!bUpgrade ? 1.0f : max == 0 ? 0.0f : value / max);
}

bool CUITrustPresentPopup::CanAddPresentExp(int add, bool ignoreSpecialEquipLevel) const {
    return m_TrustData && CanAddPresentExpAt(m_TrustData->Exp() + m_nIncreaseExp, add, ignoreSpecialEquipLevel);
}

// Two rules apply: the total must still be below the target's threshold, and one more present must
// not lift the hero past the target level. Say the target begins at 1000 and the next level at
// 1300. From 900, a present worth 200 ends at 1100 and is allowed, though it passes the threshold;
// one worth 500 ends at 1400 and is refused. From 1000 nothing more is allowed.
bool CUITrustPresentPopup::CanAddPresentExpAt(int total, int add, bool ignoreSpecialEquipLevel) const {
    // A present worth nothing is refused, which also ends the counting loops that rely on this
    // check.
    if (add <= 0) return false;
    const int need = ignoreSpecialEquipLevel ? GetPresentTargetNeedExp(CTrustData::MaxLevel) : m_nTotalNeedExp;
    const int target = ignoreSpecialEquipLevel ? CTrustData::MaxLevel : m_nPresentTargetLevel;
    return total < need && TrustPresents::LevelOf(m_TempletList, total + add).Level <= target;
}

int CUITrustPresentPopup::MostOf(const Shared<CTrustPresentItem>& item) const {
    if (!m_TrustData || !item) return 0;
    const int worth = GetPresentAddExp(item);
    const auto record = item->GetTemplet();
    int bound = item->GetMaxCount();
    if (record && IsCharEvoStone(record->ItemSubType))
        bound = std::min(bound, m_nEnableGiftEvoStoneCount + item->m_nSelectCount);
    // The rest of the selection stays; this stack is counted again from nothing, one present at a time as taps would.
    const bool selected = m_ExpItemDic.contains(item->m_nItemUID);
    // Takes this stack's own share out of the preview, so that it is not counted twice. With a
    // bound of 0 the loop below does not run and the total is not used.
    int total = m_TrustData->Exp() + m_nIncreaseExp - (selected && bound > 0 ? item->m_nSelectCount * worth : 0);
    int most = 0;
    // Counted in steps because the limit depends on the total before each present. With 800
    // experience, a worth of 100 and a threshold of 1000, it goes to 900 and then 1000 and stops
    // at 2, however many are held.
    while (most < bound && CanAddPresentExpAt(total, worth, item->m_bMaxItem)) {
        total += worth;
        ++most;
    }
    return most;
}

void CUITrustPresentPopup::SetSelectCount(const Shared<CTrustPresentItem>& item, int count) {
    if (!item || !m_bInteractable) return;
    // Callers may pass any number; it is cut to what the stack, the allowance and the level permit
    // at this moment.
    count = std::clamp(count, 0, MostOf(item));
    auto slot =
        std::ranges::find_if(m_RegisterMaterialUIs, [&](const CUIMaterial& s) { return s.m_PresentItem == item; });
    // Only a stack that is not yet in a slot needs a free one. When none is free the method
    // returns before it has changed a count or the allowance.
    if (count > 0 && slot == m_RegisterMaterialUIs.end()) {
        slot = std::ranges::find_if(m_RegisterMaterialUIs, [](const CUIMaterial& s) { return !s.m_PresentItem; });
        if (slot == m_RegisterMaterialUIs.end()) return Tell(GetML("SYS_TRUST_SLOT_MAX_TOOLTIP"));
    }
    const auto record = item->GetTemplet();
    if (record && IsCharEvoStone(record->ItemSubType))
        SetRemainEvoStoneGiftCount(m_nEnableGiftEvoStoneCount + item->m_nSelectCount - count);
    item->m_nSelectCount = count;
    if (count == 0) {
        m_ExpItemDic.erase(item->m_nItemUID);
        if (slot != m_RegisterMaterialUIs.end()) slot->m_PresentItem = nullptr;
    } else {
        // Adds the stack only if it is not there yet, so changing the count of a chosen stack
        // keeps its place in the order of sending.
        m_ExpItemDic.emplace(item->m_nItemUID, item);
        // The slot is valid here: for a count above 0, the search above either found one or
        // returned.
        slot->m_PresentItem = item;
    }
    DrawSlots();
    m_ScrollView->UpdateCells();
    // The total has to be recounted before UpdateIncreaseLvExp, which draws the gauge from it.
    UpdatePresentAddExp();
    UpdateIncreaseLvExp();
}

void CUITrustPresentPopup::OnClickSelectCount() {
    if (!m_bInteractable || !m_LastChosen) return;
    Run(CoSelectCount(m_LastChosen));
}

// The stack is taken by value, so the routine holds its own share of it while the count popup is
// open.
Routine CUITrustPresentPopup::CoSelectCount(Shared<CTrustPresentItem> item) {
    const int count = co_await CUIManager::Instance().GetUI<CUICountPopup>()->Open(MostOf(item), item->m_nSelectCount);
    // The limit given to the count popup was worked out before the wait; SetSelectCount works it
    // out again before it applies the answer.
    SetSelectCount(item, count);
}

void CUITrustPresentPopup::OnClickPresentSlot(const Shared<CTrustPresentItem>& item) {
    // While the limit message is up further taps are dropped, so holding a present does not raise
    // the message again at each repeat.
    if (!m_bInteractable || m_bShowMaterialMax || !item) return;
    if (CheckPresentAddExp(item)) return ShowPresentAddLimitMessage();
    const auto record = item->GetTemplet();
    const bool evo = record && IsCharEvoStone(record->ItemSubType);
    if (evo && m_nEnableGiftEvoStoneCount == 0) return Tell(GetML("SYS_TRUST_EVO_MATERIAL_COUNT_OVER"));

    // A stack that already has a slot goes on using it; only a new one takes the first free slot.
    auto slot =
        std::ranges::find_if(m_RegisterMaterialUIs, [&](const CUIMaterial& s) { return s.m_PresentItem == item; });
    if (slot == m_RegisterMaterialUIs.end())
        slot = std::ranges::find_if(m_RegisterMaterialUIs, [](const CUIMaterial& s) { return !s.m_PresentItem; });
    if (slot == m_RegisterMaterialUIs.end()) return Tell(GetML("SYS_TRUST_SLOT_MAX_TOOLTIP"));

    // Records whether the count really rose. Tapping a stack that is already chosen in full must
    // not use up any of the evolution material allowance, though it still becomes the last chosen
    // one.
    bool raised = false;
    if (!m_ExpItemDic.contains(item->m_nItemUID)) {
        m_ExpItemDic.emplace(item->m_nItemUID, item);
        item->m_nSelectCount = 1;
        raised = true;
    } else if (item->m_nSelectCount < item->GetMaxCount()) {
        ++item->m_nSelectCount;
        raised = true;
    }
    if (evo && raised) SetRemainEvoStoneGiftCount(m_nEnableGiftEvoStoneCount - 1);
    slot->m_PresentItem = item;
    m_LastChosen = item;
    DrawSlot(int(slot - m_RegisterMaterialUIs.begin()));
    m_ScrollView->UpdateCells();
    UpdatePresentAddExp();
    UpdateIncreaseLvExp();
}

void CUITrustPresentPopup::OnClickLikePresent() { CUITrustMain::OpenLikePresentPopup(m_CurCharacterUID); }

void CUITrustPresentPopup::OnClickRegisterMaterialSlot(int index) {
    if (!m_bInteractable || index < 0 || index >= int(m_RegisterMaterialUIs.size())) return;
    // A copy, not a reference: the slot's own pointer may be cleared below, while the item is
    // still needed to update the list.
    const Shared<CTrustPresentItem> item = m_RegisterMaterialUIs[size_t(index)].m_PresentItem;
    if (item && m_ExpItemDic.contains(item->m_nItemUID)) {
        const auto record = item->GetTemplet();
        // One present out of the slot returns one to the allowance.
        if (record && IsCharEvoStone(record->ItemSubType)) SetRemainEvoStoneGiftCount(m_nEnableGiftEvoStoneCount + 1);
        // Taking out the last present removes the stack from the selection and frees the slot
        // where it is. The other slots do not move up, so the next new stack fills the gap.
        if (--item->m_nSelectCount < 1) {
            item->m_nSelectCount = 0;
            m_ExpItemDic.erase(item->m_nItemUID);
            m_RegisterMaterialUIs[size_t(index)].m_PresentItem = nullptr;
        }
        DrawSlot(index);
        m_ScrollView->UpdateItem(item->m_nItemUID, item->m_nSelectCount);
    }
    UpdatePresentAddExp();
    UpdateIncreaseLvExp();
}

// Adds presents in list order until the target's threshold is reached or nothing more fits. What
// the player has already chosen is kept and added to.
void CUITrustPresentPopup::OnClickAutoAddButton() {
    if (!m_TrustData) return;
    // The experience missing up to the target's threshold: with 700 of 1000, the selection has to
    // bring 300.
    const int need = m_nTotalNeedExp - m_TrustData->Exp();
    if (m_nIncreaseExp >= need) return;
    for (const Shared<CTrustPresentItem>& item : m_ShowPresentList) {
        if (m_nIncreaseExp >= need) break;
        // Heart presents are left for the player to choose by hand.
        if (item->m_bMaxItem) continue;
        const int worth = GetPresentAddExp(item);
        const auto record = item->GetTemplet();
        const bool evo = record && IsCharEvoStone(record->ItemSubType);
        const int bound = evo ? std::min(m_nEnableGiftEvoStoneCount, item->GetMaxCount()) : item->GetMaxCount();
        if (!m_ExpItemDic.contains(item->m_nItemUID)) {
            // A stack that cannot be added is passed over without ending the walk, since a later
            // one may be worth less and still fit.
            if (m_ExpItemDic.size() >= m_RegisterMaterialUIs.size() || bound < 1 || !CanAddPresentExp(worth, false))
                continue;
            m_ExpItemDic.emplace(item->m_nItemUID, item);
        }
        while (item->m_nSelectCount < bound && worth >= 1 && m_nIncreaseExp < need && CanAddPresentExp(worth, false)) {
            // The running total is raised by hand because CanAddPresentExp and the loop's
            // condition both read it. UpdatePresentAddExp counts it afresh afterwards.
            m_nIncreaseExp += worth;
            ++item->m_nSelectCount;
            if (evo) SetRemainEvoStoneGiftCount(m_nEnableGiftEvoStoneCount - 1);
        }
        // A stack that was entered but took no present must not keep a place in the selection.
        if (item->m_nSelectCount == 0) m_ExpItemDic.erase(item->m_nItemUID);
    }
    // Hands out the slots again in the order of choosing, which closes gaps left by stacks taken
    // out earlier.
    const auto chosen = m_ExpItemDic.Values();
    for (size_t i = 0; i < m_RegisterMaterialUIs.size(); ++i)
        m_RegisterMaterialUIs[i].m_PresentItem = i < chosen.size() ? chosen[i] : nullptr;
    DrawSlots();
    m_ScrollView->UpdateCells();
    UpdatePresentAddExp();
    UpdateIncreaseLvExp();
    TryShowPresentToSpecialEquipLimitMessage();
}

void CUITrustPresentPopup::TryShowPresentToSpecialEquipLimitMessage() {
    // The first check is false without trust data, so the experience is read only when there is
    // some. The message appears once the selection has reached the special-equipment level.
    if (!IsPresentToSpecialEquipLimit() || m_TrustData->Exp() + m_nIncreaseExp < m_nTotalNeedExp) return;
    Tell(GetML("SYS_PRESENT_TO_SPECIAL_EQUIP", m_nPresentTargetLevel));
}

void CUITrustPresentPopup::ResetSelectedPresents() {
    // Clears the counts of all listed stacks; the list cells share these objects and show the full
    // amounts again once redrawn.
    for (const auto& [uid, item] : m_PresentItemDic) item->m_nSelectCount = 0;
    m_ExpItemDic.clear();
    m_LastChosen = nullptr;
    for (CUIMaterial& slot : m_RegisterMaterialUIs) {
        slot.m_PresentItem = nullptr;
        slot.ShowEffect(false);
    }
    DrawSlots();
    // With nothing chosen, the allowance goes back to what the hero's own record leaves.
    ResetRemainEvoStoneGiftCount();
    m_ScrollView->UpdateCells();
    UpdatePresentAddExp();
    UpdateIncreaseLvExp();
}

void CUITrustPresentPopup::DrawSlot(int index) {
    CUIMaterial& slot = m_RegisterMaterialUIs.at(size_t(index));
    if (slot.m_PresentItem)
        slot.Set(slot.m_PresentItem, true);
    else
        slot.Reset();
}

void CUITrustPresentPopup::DrawSlots() {
    for (int i = 0; i < int(m_RegisterMaterialUIs.size()); ++i) DrawSlot(i);
}

void CUITrustPresentPopup::UpdatePresentAddExp() {
    m_nIncreaseExp = 0;
    // A chosen stack that is no longer in the inventory adds nothing. Three presents worth 20 and
    // one worth 50 make 110.
    for (const auto& [uid, item] : m_ExpItemDic)
        if (CPlayer::ItemInventory().GetItem(uid)) m_nIncreaseExp += item->m_nSelectCount * GetPresentAddExp(item);
    m_PresentButton->SetInteractable(!m_ExpItemDic.empty());
    if (m_CountButton) m_CountButton->SetInteractable(m_LastChosen != nullptr);
}

// Compares the level now with the level after the gift and draws both gauges from them. It reads
// m_nIncreaseExp as it stands, so the total must be up to date.
void CUITrustPresentPopup::UpdateIncreaseLvExp() {
    const int exp = m_TrustData ? m_TrustData->Exp() : 0;
    int r0 = 0, q0 = 0, r1 = 0, q1 = 0;
    const int l0 = GetLevel(exp, r0, q0);
    const int l1 = GetLevel(exp + m_nIncreaseExp, r1, q1);
    m_LvText->SetText(Format("{0:N0}", l0));
    m_AddLvText->SetText(Format("{0:N0}", l1));
    if (l0 >= CTrustData::MaxLevel) {
        m_BeforeGauge->SetValueWithoutNotify(1);
        m_ExpText->SetText("(MAX)");
        return;
    }
    int shown = r1;
    if (l0 < l1) {
        // When the level rises, the fill of the old level would mean nothing against the new
        // level's width, so only the gauge of the result remains.
        ShowPresentPart(m_BeforeGauge, false);
        if (l1 >= CTrustData::MaxLevel) {
            // At the top level the gauge is drawn full, and the text repeats the width on both
            // sides, as in 200/200.
            m_AfterGauge->SetValueWithoutNotify(q1 == 0 ? 0.0f : 1.0f);
            shown = q1;
        } else {
            ChangeSlider(m_AfterGauge, true, float(r1), 0, float(q1));
        }
    } else {
        // Within one level both gauges share a width. With 50 of 200 now and 60 more chosen, they
        // stand at 0.25 and 0.55 and the text reads 110/200.
        ShowPresentPart(m_BeforeGauge, true);
        ChangeSlider(m_BeforeGauge, true, float(r0), 0, float(q1));
        ChangeSlider(m_AfterGauge, true, float(r1), 0, float(q1));
    }
    m_ExpText->SetText(Format("{0}/{1}", shown, q1));
}

// Draws one step of the run. The left number stays at the level held on opening, while the right
// one follows the total. Passing a threshold makes the gauge start over, because the remainder is
// measured from the new level.
void CUITrustPresentPopup::TweenExpGauge(int total) {
    int remain = 0, require = 0;
    const int level = GetLevel(total, remain, require);
    m_LvText->SetText(Format("{0:N0}", m_StartLevel));
    m_AddLvText->SetText(Format("{0:N0}", level));
    if (level >= CTrustData::MaxLevel) {
        m_BeforeGauge->SetValueWithoutNotify(1);
        m_ExpText->SetText("(MAX)");
        return;
    }
    ChangeSlider(m_BeforeGauge, true, float(remain), 0, float(require));
    m_ExpText->SetText(Format("{0}/{1}", remain, require));
}

void CUITrustPresentPopup::ResetRemainEvoStoneGiftCount() {
    const auto character = CPlayer::CharacterInventory().GetCharacter(m_CurCharacterUID);
    // The used count may exceed the allowance: 5 less 7 gives -2, which the setter raises to 0.
    SetRemainEvoStoneGiftCount(character ? TrustPresents::DailyEvoAllowance() - character->LimitDailyTrustCount : 0);
}

// Changes to the allowance go through here, so the number and its label stay in agreement.
void CUITrustPresentPopup::SetRemainEvoStoneGiftCount(int count) {
    m_nEnableGiftEvoStoneCount = std::max(count, 0);
    if (m_RemainEvoStoneGiftText)
        m_RemainEvoStoneGiftText->SetText(GetML("SYS_TRUST_EVO_MATERIAL_COUNT_USE", m_nEnableGiftEvoStoneCount));
}

void CUITrustPresentPopup::ShowPresentAddLimitMessage() {
    // Goes up before the message is shown and comes down in the callback handed to it.
    m_bShowMaterialMax = true;
    const std::string text = IsPresentToSpecialEquipLimit()
                                 ? GetML("SYS_PRESENT_TO_SPECIAL_EQUIP", m_nPresentTargetLevel)
                                 : GetML("SYS_REGISTERITEM_TOOLTIP02");
    CUIManager::Instance().SimpleCommonMessage(text, Guard([this] { m_bShowMaterialMax = false; }), 2);
}

void CUITrustPresentPopup::OnClickPresent() {
    if (m_ExpItemDic.empty() || !m_TrustData) return;
    m_bInteractable = false;
    // CoGive starts the gauge from this stored total and does not read the trust data again after
    // the answer.
    m_nEffectStartExp = m_TrustData->Exp();
    m_nEffectAddExp = m_nIncreaseExp;

    const auto chosen = m_ExpItemDic.Values();
    const bool liked = std::ranges::any_of(chosen, [](const auto& item) { return item->m_blikeItem; });
    const bool disliked = std::ranges::any_of(chosen, [](const auto& item) { return item->m_bDislikeItem; });
    CWebREQ_CharacterTrustEnchant request;
    request.CharUID = std::to_string(m_CurCharacterUID);
    for (const auto& item : chosen) request.ItemList.emplace_back(item->m_nItemUID, item->m_nSelectCount);
    // The levels that the selection was previewed to reach are what the trust window is told.
    int remain = 0, require = 0;
    const int startLevel = GetLevel(m_nEffectStartExp, remain, require);
    const int endLevel = GetLevel(m_nEffectStartExp + m_nIncreaseExp, remain, require);
    // Only a successful answer plays the gift out. A refusal leaves the selection on screen, to be sent again as it
    // is, while the list and the slots take no taps; a second tap while the first gift is on its way is dropped, so
    // the presents are never given twice.
    CNetwork::Request(std::move(request), Guard([this, startLevel, endLevel, liked,
                                                 disliked](Shared<CWebRES_CharacterTrustEnchant> answer) {
                          Run(CoGive(startLevel, endLevel, liked, disliked, std::move(answer)));
                      }));
}

Routine CUITrustPresentPopup::CoGive(int startLevel, int endLevel, bool liked, bool disliked,
                                     Shared<CWebRES_CharacterTrustEnchant> answer) {
    // Input stays locked through the effects, so the selection being played out cannot be changed
    // by a tap.
    CUIManager::Instance().Interactable(false);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_Present");
    for (CUIMaterial& slot : m_RegisterMaterialUIs) slot.ShowEffect(slot.m_bSet);
    co_await WaitSeconds(s_SlotEffectSeconds);

    const int startExp = m_nEffectStartExp;
    const int gained = m_nIncreaseExp;
    const double tweenStart = Time::Now();
    for (bool last = false; !last;) {
        const float t = std::min(float(Time::Now() - tweenStart) / s_TweenSeconds, 1.0f);
        // The last step is drawn at exactly t = 1 before the loop ends, so the gauge finishes on
        // the full gain even if a frame comes late.
        last = t >= 1.0f;
        // The run starts fast and slows down: halfway through the time, t = 0.5 gives 0.75, so 150
        // of a gain of 200 is already shown.
        const float eased = 1 - (1 - t) * (1 - t);
        TweenExpGauge(startExp + int(float(gained) * eased));
        co_await NextFrame();
    }
    m_bInteractable = true;

    ShowPresentPart(m_EffectObject, true);
    co_await WaitSeconds(s_EndEffectSeconds);
    // The windows stay locked: the trust window lets them go when its own reward presentation ends.
    if (const EndAction action = m_PresentEndAction)
        action(startLevel, endLevel, liked, disliked,
               endLevel > startLevel ? answer->RewardInfos : std::vector<Shared<CUIRewardInfo>>{});
    Close();
}

void CUITrustPresentPopup::Close() {
    // Puts the slot effects out before the closing tween, however the window comes to be closed.
    for (CUIMaterial& slot : m_RegisterMaterialUIs) slot.ShowEffect(false);
    // The closing sound comes once the window has gone, not as its tween begins.
    CloseAfterTween(UI_SOUND_TYPE::NONE);
}

void CUITrustPresentPopup::OnClose() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    // Drops the opener's function together with whatever it captured; the next Open brings a new
    // one.
    m_PresentEndAction = nullptr;
}

// Lets go of the shared stacks, the trust data and the level rows. OnOpen loads them again for the
// hero selected then.
void CUITrustPresentPopup::Release() {
    PopupWindow::Release();
    m_TrustData = nullptr;
    m_PresentEndAction = nullptr;
    m_ExpItemDic.clear();
    m_PresentItemDic.clear();
    m_LastChosen = nullptr;
    m_ShowPresentList.clear();
    m_TempletList.clear();
    m_nTotalNeedExp = 0;
    m_nPresentTargetLevel = 0;
    m_CurCharacterUID = 0;
    m_CurCharacterID = 0;
    m_nIncreaseExp = 0;
    m_StartLevel = 0;
    m_PrvLevel = 0;
    m_nEffectStartExp = 0;
    m_nEffectAddExp = 0;
}
