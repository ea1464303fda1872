#pragma once

#include "data/enums/item_enums.h"
#include "ui/character/character_info_page.h"

#include <cstdint>
#include <functional>
#include <vector>

class CCharacterData;
class CUIItemSpecialOptionText;
class CUIItemThumbnailSlot;
class CUIItemToolTip;
class CUIRedDot;
class Text;

/// The special equipment page of the hero information window: the signature gear and the talisman the hero wears,
/// each with its first unique option, the card of a worn piece with its actions, taking both off, putting the best
/// ones on and the way to the management window. The normal pieces stay as they are whatever the page does.
class CUICharacterSpecialEquipment : public CUICharacterInfoPage {
public:
    /// The window's page calls, which come to the page's own operations below.
    void OpenPage(int64_t characterUID) override { Open(characterUID, m_OnVisibleMenuCallBack, m_OnEquipChange); }
    void ClosePage() override { Close(); }
    bool OnPageBackStep() override { return OnTopSubMenuBackStep(); }
    void ReleasePage() override { Release(); }
    void SetHideButton(bool hide) override;

    void Open(int64_t characterUID, std::function<void(bool)> onVisibleMenu, std::function<void()> onEquipChange);
    void Close();
    void Release();
    /// Closes the card when it is shown: true when it was.
    bool OnTopSubMenuBackStep();

    void OnClickExclusive();
    void OnClickOOParts();
    void OnClickItemRelease();
    void OnClickAutoEquipItem();
    void OnEquipManage();

    /// What putting the best special pieces on asks of the server, one entry a slot from weapon to talisman.
    static std::pair<std::vector<int64_t>, std::vector<int64_t>> AutoEquipLists(const CCharacterData& character);

private:
    void Initialize();
    void SetData(int64_t characterUID);
    void UpdateRedDot();
    void OnClickSlot(ITEM_SUB_TYPE subType, int64_t itemUID);
    void OnChangeEquipItem(int64_t itemUID, ITEM_SUB_TYPE subType);
    void OnEnchantEquipItem(int64_t itemUID);
    void OnEquipGem(int64_t itemUID);
    void OnReleaseEquipItem(int64_t itemUID);
    void SendEquipAll(const std::vector<int64_t>& equip, const std::vector<int64_t>& release);

    Handle<CUIItemToolTip> m_SelectItemToolTip;
    Handle<CUIItemThumbnailSlot> m_ExclusiveItemThumbnail;
    Handle<Node> m_ExclusiveSlotEffect;
    Handle<Node> m_ExclusiveInfoRoot;
    Handle<Text> m_ExclusiveEmptyText;
    Handle<CUIItemSpecialOptionText> m_ExclusiveOptionText;
    Handle<CUIItemThumbnailSlot> m_OOPartsItemThumbnail;
    Handle<Node> m_OOPartsSlotEffect;
    Handle<Node> m_OOPartsInfoRoot;
    Handle<Text> m_OOPartsEmptyText;
    Handle<CUIItemSpecialOptionText> m_OOPartsOptionText;
    std::vector<Handle<CUIRedDot>> m_ManualRedDots;
    Handle<Node> m_ButtonList;
    bool m_bInit = false;
    int64_t m_SelectedExclusivePartsUID = 0;
    int64_t m_SelectedOOPartsUID = 0;
    /// The special slot last pressed, which the card's change button opens the list for.
    ITEM_SUB_TYPE m_SelectItemSubType = ITEM_SUB_TYPE::ITS_EQUIP_OOPARTS;
    int64_t m_nCharacterUID = 0;

    REFLECT(CUICharacterSpecialEquipment, Optional(m_SelectItemToolTip), m_ExclusiveItemThumbnail,
            Optional(m_ExclusiveSlotEffect), m_ExclusiveInfoRoot, m_ExclusiveEmptyText, m_ExclusiveOptionText,
            m_OOPartsItemThumbnail, Optional(m_OOPartsSlotEffect), m_OOPartsInfoRoot, m_OOPartsEmptyText,
            m_OOPartsOptionText, Optional(m_ManualRedDots), m_ButtonList, OnClickExclusive, OnClickOOParts,
            OnClickItemRelease, OnClickAutoEquipItem, OnEquipManage)
};
