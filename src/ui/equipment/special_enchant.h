#pragma once

#include "data/items/item_growth_records.h"
#include "engine/scene/behaviour.h"
#include "ui/equipment/gem_equip_manage.h"
#include "ui/framework/window.h"

#include <functional>
#include <vector>

class CFilterResult;
class CItem;
class CItemSpecialOption;
class CUIButton;
class CUIItemThumbnailSlot;
class CTween;
class CUIToggleGroup;
class Image;
class Text;

namespace SpecialEnchantRules {

/// One line of the step list: a level that opens sockets or wakes an option.
struct StepLine {
    Row<CSpecialEquipEnchantTemplet> Row;
    Shared<CItemSpecialOption> Option;  ///< Null for a line that opens sockets.
    bool Active = false;
};

/// The special enchant rows of the item's kind, in table order.
RowList<CSpecialEquipEnchantTemplet> Rows(const CItem& item);
/// The highest level those rows reach; 0 without rows.
int MaxLevel(const CItem& item);
/// The row that the next enchant follows, or null at the top.
Row<CSpecialEquipEnchantTemplet> NextRow(const CItem& item);
/// The lines that the step list shows. A row that neither opens sockets nor wakes one of the item's options has none.
std::vector<StepLine> StepLines(const CItem& item);
/// The item that an arrow leads to from `current`, wrapping around at both ends; one not in the list leads to the
/// first entry going right and to the last going left. 0 for an empty list.
int64_t MoveTarget(const std::vector<int64_t>& list, int64_t current, int step);
/// The items that the arrows walk through: special equipment of the same kind, only worn pieces unless the window
/// was entered from the inventory. `sameEnchantable` picks by the enchantable flag, otherwise by enchantability.
std::vector<int64_t> ArrowList(const CItem& item, bool fromInventory, bool sameEnchantable);

}  // namespace SpecialEnchantRules

/// One line of the step list, locked until the item reaches its level.
class CUISpecialEnchantStep : public Component {
public:
    void ShowGemUI(bool active, const CSpecialEquipEnchantTemplet& row);
    void ShowSpecialUI(bool active, const CItemSpecialOption& option, const Shared<CItem>& item);
    void UpdateLockUI(bool active);
    Routine ShowUnLockEffect();
    int GetEnchantLevel() const { return enchantLevel; }

private:
    Handle<Node> m_LockObject;
    Handle<Node> m_IconObject;
    Handle<Text> m_DescText;
    Handle<Node> m_UnlockEffect;
    int enchantLevel = 0;

    REFLECT(CUISpecialEnchantStep, m_LockObject, m_IconObject, m_DescText, m_UnlockEffect)
};

/// The gem tab: the item's sockets, open or still to open, beside the gems owned.
class CUISpecialEnchantGemEquip : public Behaviour {
public:
    void Init(bool fromInventory) { m_bIsBeforePopupInventory = fromInventory; }
    void Open(int64_t itemUID);
    void Init_2();
    void OnClickFilterButton();
    void OnClickRightMoveItem() { MoveItem(1); }
    void OnClickLeftMoveItem() { MoveItem(-1); }
    void Clear();
    void Release();

    std::function<void(int64_t)> m_MoveItem;

private:
    void MoveItem(int step);
    void OnClickGemAction(const Shared<CItem>& gem);
    void OnClickEquipedSlot(int socket);
    std::vector<int64_t> GetSpeicalItemList() const;

    Handle<CUIItemThumbnailSlot> m_ItemThumbnail;
    Handle<Text> m_ItemNameText;
    Handle<CUIGemInfoScrollView> m_ScrollView;
    std::vector<Handle<CUIGemEquipSlotInfoItem>> m_EquipSlotItems;
    Handle<Node> m_EmptyListObject;
    Handle<Node> m_RightArrowObject;
    Handle<Node> m_LeftArrowObject;
    Shared<CFilterResult> m_FilterResult;
    Shared<CItem> m_EquipItem;
    int m_nGemSlotCount = 0;
    bool m_bIsBeforePopupInventory = false;

    REFLECT(CUISpecialEnchantGemEquip, m_ItemThumbnail, m_ItemNameText, m_ScrollView, m_EquipSlotItems,
            m_EmptyListObject, m_RightArrowObject, m_LeftArrowObject, OnClickFilterButton, OnClickRightMoveItem,
            OnClickLeftMoveItem)
};

/// The enchant tab: what the next level brings, the steps, and the gold and two materials it costs.
class CUISpecialEnchantGrowth : public Behaviour {
public:
    void Init(std::function<void(int64_t)> update, bool fromInventory);
    void Open(int64_t itemUID);
    void UpdateUI();
    Routine OnClickEnchant();
    void OnClickRightMoveItem() { MoveItem(1); }
    void OnClickLeftMoveItem() { MoveItem(-1); }
    void Release() { m_EquipItem = nullptr; }

    std::function<void(int64_t)> m_MoveItem;
    Handle<CUIWindow> m_Window;

private:
    void MoveItem(int step);
    void UpdateMainStat(int currentLevel, bool atMax);
    void UpdateSpecialOption(int currentLevel);
    void UpdateExclusiveStat(int currentLevel, bool atMax);
    void UpdateMaterials(bool atMax);
    std::vector<int64_t> GetSpeicalItemList() const;

    Handle<CUIItemThumbnailSlot> m_ItemThumbnail;
    Handle<Node> m_RightArrowObject;
    Handle<Node> m_LeftArrowObject;
    Handle<Text> m_LevelBeforeText;
    Handle<Text> m_LevelAfterText;
    Handle<Node> m_LevelChangeObject;
    Handle<Text> m_LevelMaxText;
    Handle<Image> m_StatIcon;
    Handle<Text> m_StatNameText;
    Handle<Text> m_StatBeforeText;
    Handle<Text> m_StatAfterText;
    Handle<Node> m_StatChangeObject;
    Handle<Text> m_StatMaxText;
    Handle<Text> m_SocketBeforeText;
    Handle<Text> m_SocketAfterText;
    Handle<Node> m_SocketChangeObject;
    Handle<Text> m_SocketMaxText;
    Handle<Image> m_SocketArrowImage;
    /// The next values pulse; the sockets' only when the next step opens one.
    Handle<CTween> m_LevelTween;
    Handle<CTween> m_StatTween;
    Handle<CTween> m_SocketTween;
    Handle<Image> m_OptionIcon;
    Handle<Text> m_OptionNameText;
    Handle<Text> m_OptionDescText;
    Handle<Text> m_EnchantOptionDescText;
    Handle<Node> m_ExclusiveStatObject;
    Handle<Image> m_ExclusiveIcon;
    Handle<Text> m_ExclusiveNameText;
    Handle<Text> m_ExclusiveCurrentText;
    Handle<Node> m_ExclusiveArrowObject;
    Handle<Text> m_ExclusiveNextText;
    Handle<Text> m_ExclusiveMaxText;
    std::vector<Handle<CUISpecialEnchantStep>> m_SpecialEnchantSteplIst;
    Handle<CUIButton> m_EnchantButton;
    Handle<Node> m_MaterialRoot;
    std::vector<Handle<CUIItemThumbnailSlot>> m_MaterialSlots;
    Handle<Text> m_PriceText;
    Handle<Node> m_EffectObject;
    Handle<Node> m_SocketEffectObject;
    /// The enchant count's, the stat's and each material's, played with the item's on success.
    std::vector<Handle<Node>> m_SuccessEffects;

    Shared<CItem> m_EquipItem;
    int m_nPrice = 0;
    std::vector<WSItemSimpleData> m_MaterailItemList;
    std::function<void(int64_t)> m_UpdateUID;
    bool m_bIsBeforePopupInventory = false;
    bool m_GemChange = false;

    REFLECT(CUISpecialEnchantGrowth, m_ItemThumbnail, m_RightArrowObject, m_LeftArrowObject, m_LevelBeforeText,
            m_LevelAfterText, m_LevelChangeObject, m_LevelMaxText, m_StatIcon, m_StatNameText, m_StatBeforeText,
            m_StatAfterText, m_StatChangeObject, m_StatMaxText, m_SocketBeforeText, m_SocketAfterText,
            m_SocketChangeObject, m_SocketMaxText, m_SocketArrowImage, m_LevelTween, m_StatTween, m_SocketTween,
            m_OptionIcon, m_OptionNameText, m_OptionDescText, m_EnchantOptionDescText, m_ExclusiveStatObject,
            m_ExclusiveIcon, m_ExclusiveNameText, m_ExclusiveCurrentText, m_ExclusiveArrowObject, m_ExclusiveNextText,
            m_ExclusiveMaxText, m_SpecialEnchantSteplIst, m_EnchantButton, m_MaterialRoot, m_MaterialSlots, m_PriceText,
            m_EffectObject, m_SocketEffectObject, m_SuccessEffects, OnClickEnchant, OnClickRightMoveItem,
            OnClickLeftMoveItem)
};

/// Special equipment of the highest grade and six stars grows here step by step, each step opening gem sockets or
/// waking an option; any special piece sets its gems on the other tab.
class CUISpecialEnchant : public CUIWindow {
public:
    enum class SPECIAL_EQUIP_TABTYPE { NONE = 0, SPECIAL_EQUIP_ENCHANT = 1, SPECIAL_EQUIP_GEM = 2 };

    void Open(int64_t itemUID);
    void OnClickTab(SPECIAL_EQUIP_TABTYPE tab);
    void OnClickTab_2(int index) { OnClickTab(SPECIAL_EQUIP_TABTYPE(index)); }
    void OnClickLockButton(int index);
    void UpdateUI(int64_t itemUID) { m_ItemUID = itemUID; }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

    SPECIAL_EQUIP_TABTYPE TabType() const { return m_TabType; }
    int64_t ItemUID() const { return m_ItemUID; }
    bool IsBeforePopupInventory() const { return m_bIsBeforePopupInventory; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    void Init();
    void MoveTo(int64_t itemUID);

    Handle<CUIToggleGroup> m_TabToggleGroup;
    std::vector<Handle<Node>> m_TabToggleLockImageList;
    Handle<CUISpecialEnchantGemEquip> m_GemEquip;
    Handle<CUISpecialEnchantGrowth> m_Growth;
    SPECIAL_EQUIP_TABTYPE m_TabType = SPECIAL_EQUIP_TABTYPE::NONE;
    int64_t m_ItemUID = 0;
    bool m_bIsBeforePopupInventory = false;

    REFLECT(CUISpecialEnchant, m_TabToggleGroup, m_TabToggleLockImageList, m_GemEquip, m_Growth, OnClickTab_2,
            OnClickLockButton)
};
