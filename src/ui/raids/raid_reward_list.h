#pragma once

#include "base/reflect.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/enums/item_enums.h"
#include "ui/display/display_item.h"
#include "ui/framework/window.h"
#include "ui/lists/display_item_scroll_view.h"
#include "ui/raids/raid.h"

#include <optional>
#include <vector>

class CUIItemToolTip;

/// The items of a raid reward list; one is selected, the one whose card is shown.
class CUIRaidCommonRewardScrollView : public CUIDisplayItemScrollView {
public:
    void DeSelect() { ClearSelectItems(); }

    REFLECT(CUIRaidCommonRewardScrollView)
};

/// What a raid boss can give over all its levels, or what one level of the festival dungeon gives of one kind of
/// equipment; a tap on an item shows its card beside the list.
class CUIRaidCommonRewardList : public PopupWindow {
public:
    void Open(const CUIRaidBossSetting& setting);
    void Open(Row<CDungeonPVEGroupTemplet> group, ITEM_SUB_TYPE subType);

    void OnClickItemSlot(const Shared<CUIDisplayItem>& item);
    void OnClickClose();

    const std::vector<Shared<CUIDisplayItem>>& Items() const { return m_Items; }

    /// The boss's expected rewards over its levels, each once, in the order the levels name them.
    static std::vector<int> BossRewards(const CUIRaidBossSetting& setting);
    /// The group's expected items of one equipment kind; armour takes helmets, armours, gloves and shoes together.
    static std::vector<int> GroupRewards(const CDungeonPVEGroupTemplet& group, ITEM_SUB_TYPE subType);

protected:
    void OnOpen() override;

private:
    Handle<CUIItemToolTip> m_ItemToolTip;
    Handle<CUIRaidCommonRewardScrollView> m_RewardScrollView;

    std::optional<CUIRaidBossSetting> m_Setting;
    Row<CDungeonPVEGroupTemplet> m_DungeonPVEGroupTemplet;
    ITEM_SUB_TYPE m_eItemSubType = ITEM_SUB_TYPE::ITS_NONE;
    std::vector<Shared<CUIDisplayItem>> m_Items;

    REFLECT(CUIRaidCommonRewardList, m_ItemToolTip, m_RewardScrollView, OnClickClose)
};
