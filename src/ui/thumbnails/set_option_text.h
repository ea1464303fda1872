#pragma once

#include <optional>

#include "data/items/item_growth_records.h"
#include "data/table.h"
#include "engine/scene/component.h"

class CCharacterData;
class CItem;
class CItemSpecialOption;
class CUIButton;
class Image;
class ScrollRect;
class Text;
struct CItemSpecialOptionTemplet;

/// The set block of the item screens: the set's icon and name with how many pieces are worn, then the two- and
/// four-piece bonuses in the colour of whether they are active. Holding the info button lists the sets whose four
/// pieces replace their two.
class CUIEquipmentSetText : public Component {
public:
    /// Nothing for an item without a set. With `isEnchant` both rows show the set at `breakLimitCount`'s level.
    void SetData(const Shared<CItem>& item, const Shared<CCharacterData>& wearer, int breakLimitCount = 0,
                 bool isEnchant = false);
    /// A set record for custom crafting: nothing is worn.
    void SetData(Row<CItemSpecialOptionTemplet> templet);

    void OnPressSetOptionToolTip();
    void OnReleaseSetOptionToolTip();

private:
    void SetUI(Row<CItemSpecialOptionTemplet> templet, const std::vector<int>& _setLevels, bool isLevelUp = false);
    void SetOptionText(Row<CItemSpecialOptionTemplet> templet, int setCount, int targetSet, bool isLevelUp);
    void SetStatRow(const CItemSpecialOptionTemplet& templet, int activeCount, int pieces, bool isLevelUp);
    void SetBuffText(const CItemSpecialOption& _itemSpecialOption, int _nCurrCount, int _nMaxCount);
    static int MaxSetCount(Row<CItemSpecialOptionTemplet> templet);
    void SetIgnoreSetOpitonText(Row<CItemSpecialOptionTemplet> templet);
    void SetIcon(const CItemSpecialOptionTemplet& templet);
    void FitScroll(bool moveBack);

    Handle<Image> m_SetOptionImage;
    Handle<Text> m_SetOptionName;
    Handle<Node> m_OptionRoot01;
    Handle<Text> m_OptionNumber01;
    Handle<Text> m_OptionDesc01;
    Handle<Image> m_OptionIcon01;
    Handle<Node> m_OptionRoot02;
    Handle<Text> m_OptionNumber02;
    Handle<Text> m_OptionDesc02;
    Handle<Image> m_OptionIcon02;
    Handle<Node> m_OptionRootBuff;
    Handle<Text> m_OptionNumberBuff;
    Handle<Text> m_OptionDescBuff;
    Handle<Node> m_OptionRootBuff02;
    Handle<Text> m_OptionNumberBuff02;
    Handle<Text> m_OptionDescBuff02;
    Handle<ScrollRect> m_OptionScrollRect;
    Handle<CUIButton> m_InfoButton;
    Handle<Text> m_SetOptionToolTipText;
    bool m_bIsCustomCraft = false;

    REFLECT(CUIEquipmentSetText, m_SetOptionImage, m_SetOptionName, m_OptionRoot01, m_OptionNumber01, m_OptionDesc01,
            m_OptionIcon01, m_OptionRoot02, m_OptionNumber02, m_OptionDesc02, m_OptionIcon02, m_OptionRootBuff,
            m_OptionNumberBuff, m_OptionDescBuff, Optional(m_OptionRootBuff02), Optional(m_OptionNumberBuff02),
            Optional(m_OptionDescBuff02), Optional(m_OptionScrollRect), m_InfoButton, m_SetOptionToolTipText,
            OnPressSetOptionToolTip, OnReleaseSetOptionToolTip)
};
