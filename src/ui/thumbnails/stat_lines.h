#pragma once

#include "base/color.h"
#include "data/enums/character_enums.h"
#include "engine/scene/component.h"

class CCharacterData;
class CItem;
class CUIStatToolTip;
class Image;
class Text;

/// One stat of a character: its name, its final value, what equipment and the rest add, and what it will be after a
/// change. Holding it explains the stat.
class CUICharacterStatText : public Component {
public:
    void SetStat(STAT_TYPE stat, const Shared<CCharacterData>& character, const Shared<CCharacterData>& next,
                 bool showEquipValue);
    void SetStat(const Shared<CCharacterData>& character, const Shared<CCharacterData>& next, bool showEquipValue);
    /// Plain numbers, such as levels; a result of 0 hides the result.
    void SetTextStat(int value, int resultValue);
    /// The character's value, and how far it lies above or below the compared one.
    void SetEquipManageStat(const Shared<CCharacterData>& character, const Shared<CCharacterData>& compared);

    void OnBtnLongPress();
    void OnBtnUp();

    STAT_TYPE m_eType = STAT_TYPE::ST_NONE;

private:
    using StatPair = std::pair<int, int>;

    void UpdateTitleTextColor(const Shared<CCharacterData>& character);
    void SetTitleText();
    void SetTextStat(StatPair stat, StatPair next, bool showEquipValue);
    std::string ValueText(int value) const;

    Handle<Text> m_TitleText;
    Handle<Text> m_InfoText;
    Handle<Text> m_InfoAddText;
    Handle<Node> m_ResultRoot;
    Handle<Text> m_ResultText;
    Handle<CUIStatToolTip> m_StatToolTip;
    Color m_DefaultTitleColor;
    bool m_IsCachedDefaultTitleColor = false;

    REFLECT(CUICharacterStatText, m_eType, Optional(m_TitleText), Optional(m_InfoText), Optional(m_InfoAddText),
            Optional(m_ResultRoot), Optional(m_ResultText), Optional(m_StatToolTip), OnBtnLongPress, OnBtnUp)
};

/// The singularity line of an item's tooltip: what its singularity option does, or how to get one.
class CUISingularityStatText : public Component {
public:
    void SetData(const Shared<CItem>& item);
    void OnClickMaxEnchantOption();
    void Release() { m_TargetItem = nullptr; }

private:
    Handle<Image> Icon;
    Handle<Text> m_StatDesc;
    Shared<CItem> m_TargetItem;

    REFLECT(CUISingularityStatText, Optional(Icon), m_StatDesc, OnClickMaxEnchantOption)
};
