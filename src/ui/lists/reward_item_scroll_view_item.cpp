/*
 * Fills a row of reward slots from one scroll view record, with at most one bonus face beside
 * them. UpdateSlot runs SetSlot over the slots, which hides those without an entry and, for the
 * others, passes the entry's FaceId to SetBonusFaceIcon. That keeps the current face while its
 * icon name is unchanged, and otherwise returns it and gets another.
 */
#include "ui/lists/reward_item_scroll_view_item.h"

#include "data/characters/character_tables.h"
#include "ui/controls/character_pictures.h"
#include "ui/display/item_names.h"
#include "ui/display/reward_slots.h"
#include "ui/thumbnails/item_slot.h"

void CUIRewardItemScrollViewItem::UpdateSlot(Shared<IScrollViewData> scrollItem) {
    const auto row = scrollItem.As<CUICommonScollViewData<Shared<CUIRewardItemSlotData>>>();
    if (!row) return;
    for (int index = 0; index < int(m_RewardItemSlots.size()); ++index) SetSlot(index, row->Datas);
}

void CUIRewardItemScrollViewItem::SetSlot(int index, const std::vector<Shared<CUIRewardItemSlotData>>& entries) {
    if (index < 0 || index >= int(m_RewardItemSlots.size())) return;
    if (index >= int(entries.size()) || !entries[index]) return SetVisibleSlot(index, false);
    m_RewardItemSlots[index]->SetData(entries[index]);
    SetVisibleSlot(index, true);
    // A later filled slot overrides an earlier one: ids 5 and then 0 leave no face. Hidden slots
    // don't touch it.
    if (m_CharacterBonusTm) SetBonusFaceIcon(entries[index]->FaceId);
}

void CUIRewardItemScrollViewItem::SetVisibleSlot(int index, bool enable) {
    if (index < 0 || index >= int(m_RewardItemSlots.size())) return;
    m_RewardItemSlots[index]->GetNode()->SetActive(enable);
}

void CUIRewardItemScrollViewItem::SetBonusFaceIcon(int faceID) {
    if (faceID == 0) return ReleaseFaceIcon();
    const Row<CCharacterTemplet> character = CharacterTables::Instance().GetCharacterTemplet(faceID);
    const std::string name = CUtilUI::GetFaceIconName(character);
    // Testing m_FaceIcon as well means that a face that couldn't be got is asked for again next
    // time.
    if (m_FaceIcon && name == m_strLoadedIcon) return;
    ReleaseFaceIcon();
    if (!m_CharacterBonusTm) return;
    m_strLoadedIcon = name;
    m_FaceIcon = CUIFaceIcon::GetFaceIcon(nullptr, character, FACE_TYPE::EQUIP, m_CharacterBonusTm);
    if (m_FaceIcon) m_FaceIcon->GetNode()->SetSiblingIndex(0);
}

void CUIRewardItemScrollViewItem::ReleaseFaceIcon() {
    m_strLoadedIcon.clear();
    CUIFaceIcon::Return(m_FaceIcon);
}

void CUIRewardItemScrollViewItem::Release() {
    for (const Handle<CUIItemThumbnailSlot>& slot : m_RewardItemSlots) slot->Release();
    ReleaseFaceIcon();
}
