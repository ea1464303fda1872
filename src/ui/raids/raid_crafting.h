#pragma once

#include "base/ordered_set.h"
#include "base/reflect.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/item_enums.h"
#include "data/items/craft_records.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "net/wire/item_records.h"
#include "player/messages/craft_messages.h"
#include "ui/display/growth_checks.h"

#include <vector>

class CUIButton;
class CUIItemThumbnailSlot;
class CUIMinMaxBox;
class CUIPriceButton;
class Text;

namespace RaidCraftRules {

/// The kinds of equipment that a raid crafts, in the order the arrows go through them.
std::vector<ITEM_SUB_TYPE> KindsOf(DUNGEON_MODE mode);
/// How many pieces the player's materials and gold make; a material of no count stops nothing.
int64_t PossibleCount(const std::vector<CraftMaterial>& materials, int64_t onePrice, int64_t gold,
                      const std::function<int64_t(int itemID)>& held);
/// The arrows stop at the first and the last kind.
int StepCursor(int cursor, int kinds, int step);
/// The craft request for `count` pieces of `kind`: the chosen option goes to the field of the kind's family, and the
/// option material by its UID, "0" for none.
CWebREQ_ItemCraft CraftRequest(int craftID, int count, ITEM_SUB_TYPE kind, int option, int64_t additiveUID);

}  // namespace RaidCraftRules

/// Crafting the boss's equipment from its materials, beside the raid's levels. Without the workshop's recipes it
/// offers the way to the home base.
class CUIRaidCrafting : public Behaviour {
public:
    /// Wires the count box; the window calls it once.
    void Init();
    void Open(DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode);
    /// Shows the panel with its info view closed.
    void OnOpen();
    void OnClose();
    bool IsOpen() const;
    void Refresh();
    /// Locked while the workshop or its recipes are not built.
    static bool IsCraftInfoLock();
    int64_t CreatePossibleCount() const;
    ITEM_SUB_TYPE CurrentKind() const { return m_eCurItemSubType; }
    Row<CItemCraftTemplet> CurrentRecord() const { return m_ItemCraftTemplet; }

    void OnClickCraftInfo();
    void OnClickMoveAgit();
    void OnClickLeft();
    void OnClickRight();
    void OnClickCraft();
    void OnClickCraftOptionDetail();
    void OnClickCloseInfo() { OnClose(); }

private:
    /// Readies the lobby's smith, whom the crafting result shows at work.
    void PrepareCraftCharacter();
    void HideCraftCharacter();
    void DeriveRecord();
    void RedrawInfo();
    void SettingCraftSelectItems();
    Routine CoOptionPopup();
    Routine Craft();
    void ReqCraft(bool yes, int count);
    Routine CoOpenCraftingResult(std::vector<WSItemData> items);
    void ClearSelectedItemOption();

    DUNGEON_MODE m_DungeonMode = DUNGEON_MODE::DM_RAID_1;
    DUNGEON_SUB_MODE m_DungeonSubMode = DUNGEON_SUB_MODE::DSM_EARTH;
    ITEM_SUB_TYPE m_eCurItemSubType{};
    std::vector<ITEM_SUB_TYPE> m_SelectAbleItemSubTypeList;
    int m_CraftItemCursor = 0;
    int m_CurCraftStarType = 7;
    Row<CItemCraftTemplet> m_ItemCraftTemplet;
    int m_CurOneCraftPrice = 0;
    std::vector<CraftMaterial> m_CraftMaterials;
    int m_ResultCraftItemID = 0;
    std::vector<int> m_ResultCraftItemIDs;
    OrderedSet<int> m_CraftAbleOptionIDSet;
    int m_SelectedAbrasiveID = 0;
    int m_SelectedItemOptionID = 0;
    int m_SelectOptionItemID = 0;

    Handle<CUIButton> m_CraftInfoButton;
    Handle<Text> m_CraftInfoButtonText;
    Handle<Text> m_CraftInfoTitleText;
    Handle<Node> m_CraftInfoObj;
    Handle<Text> m_CraftTitleText;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ItemThumbnailList;
    Handle<CUIItemThumbnailSlot> m_ResultItemSlot;
    Handle<CUIMinMaxBox> m_CurCraftCountMinMaxBox;
    Handle<CUIPriceButton> m_PriceButton;
    Handle<Node> m_CraftDiscountObj;
    Handle<Node> m_CraftEmptyObj;
    Handle<Text> m_CraftEmptyText;
    Handle<CUIButton> m_CraftEmptyButton;
    Handle<CUIItemThumbnailSlot> m_GoldItemThumbnail;
    RoutineHandle m_CoOptionPopup;
    RoutineHandle m_CoOpenCraftingResult;

    REFLECT(CUIRaidCrafting, m_CraftInfoButton, m_CraftInfoButtonText, m_CraftInfoTitleText, m_CraftInfoObj,
            m_CraftTitleText, m_ItemThumbnailList, m_ResultItemSlot, m_CurCraftCountMinMaxBox, m_PriceButton,
            m_CraftDiscountObj, m_CraftEmptyObj, m_CraftEmptyText, m_CraftEmptyButton, m_GoldItemThumbnail,
            OnClickCraftInfo, OnClickLeft, OnClickRight, OnClickCraft, OnClickCraftOptionDetail, OnClickCloseInfo)
};
