#pragma once

#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <vector>

class CCharacterData;
class CUICharacterThumbnailSlot;
class CUIItemThumbnailSlot;

namespace EquipTotalListRules {
/// The heroes of the list: those who wear something, then those of every team in team order, each once and no
/// team's supporter, strongest first.
std::vector<Shared<CCharacterData>> Rows();
}  // namespace EquipTotalListRules

/// One hero and what it wears, slot by slot from weapon to relic.
class CUIEquipTotalListScrollCell : public CUIReuseCell<Shared<CCharacterData>> {
public:
    void UpdateContent(const Shared<CCharacterData>& character) override;
    void Release() override;

    /// The thumbnail's own tap, the same as a tap on the row's face.
    void OnClickCharacterSlot(Handle<CUICharacterThumbnailSlot>) { OnClickCharacter(); }
    void OnClickCharacter();
    void OnClickSlot(int slot);
    void OnLongClickSlot(int slot);
    void OnClickEditButton();
    void OnEquipLockRefresh();

private:
    void FillSlot(int slot);

    Handle<CUICharacterThumbnailSlot> m_CharacterThumbnail;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ItemThumbnailSlots;
    Shared<CCharacterData> m_CharacterData;
    int m_CurrentLongIndex = 0;

    REFLECT(CUIEquipTotalListScrollCell, m_CharacterThumbnail, m_ItemThumbnailSlots, OnClickCharacter, OnClickSlot,
            OnLongClickSlot, OnClickEditButton)
};

class CUIEquipTotalListScrollView : public CUIReuseScrollView<Shared<CCharacterData>> {
    REFLECT(CUIEquipTotalListScrollView)
};

/// Every hero that wears equipment or stands in a team, with the kit of each, strongest first.
class CUIEquipTotalList : public CUIWindow {
public:
    void Open() { OpenUI(); }
    void Refresh() override;

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    void OnSubWindowOpened() override { SetHideUI(true); }

protected:
    void OnOpen() override { Refresh(); }

private:
    Handle<CUIEquipTotalListScrollView> m_ScrollView;
    Handle<Node> m_EmptyObject;

    REFLECT(CUIEquipTotalList, m_ScrollView, m_EmptyObject)
};
