#pragma once

#include <optional>

#include "base/color.h"
#include "data/items/item_growth_records.h"
#include "data/table.h"
#include "engine/scene/behaviour.h"

class CItem;
class CItemMainOption;
class CItemOption;
class CItemSpecialOption;
struct CItemSpecialOptionTemplet;
class Image;
class Text;

/// One option line of an item: icon, name and value, and as each screen needs it the sub-option level, the
/// difference from another item's options, the value after a change, or the icons of a still random option.
class CUIItemStatText : public Behaviour {
public:
    using Options = std::vector<Shared<CItemOption>>;

    /// With `originOptions`, also how far this option lies above or below the same stat among them.
    void SetMainData(const Shared<CItemOption>& option, const std::optional<Options>& originOptions = std::nullopt,
                     std::optional<Color> color = std::nullopt);
    void SetSubOptionLevelData(const Shared<CItemOption>& option,
                               const std::optional<Options>& originOptions = std::nullopt,
                               std::optional<Color> color = std::nullopt);
    void SetSubData(const Shared<CItemOption>& option, const std::optional<Options>& originOptions = std::nullopt);
    /// Without a change, only the present value.
    void SetChangeData(const Shared<CItemOption>& option, const Shared<CItemMainOption>& changed);
    void SetMainOptionMinMaxData(const Shared<CItemMainOption>& lowest, const Shared<CItemMainOption>& highest);
    void SetMainRandom(const Shared<CItemOption>& option);
    void SetCommonBeforeAfter(std::string_view before, std::string_view after);
    void SetCommonBeforeAfter(std::string_view title, std::string_view before, std::string_view after);
    /// A short highlight.
    void SetShowEffect();

private:
    void Initialize();
    /// The icon, name and value of a stat or chain-damage option; false for any other.
    bool SetHead(const CItemOption& option, bool withValue = true);
    void SetComparison(const CItemOption& option, const std::optional<Options>& originOptions,
                       const std::string& upFormat, const std::string& downFormat, std::optional<Color> color);
    Routine CoShowEffect();

    Handle<Image> Icon;
    Handle<Text> m_StatLV;
    Handle<Text> m_StatName;
    Handle<Text> m_Value;
    Handle<Text> m_SubValue;
    Handle<Text> m_ChangeValue;
    std::vector<Handle<Node>> m_ChangeObjs;
    Handle<Node> m_ChangeEffectObject;
    Handle<Node> m_RandomOptionObj;
    std::vector<Handle<Image>> m_RandomOptionIcons;

    REFLECT(CUIItemStatText, Optional(Icon), Optional(m_StatLV), m_StatName, m_Value, m_SubValue, m_ChangeValue,
            m_ChangeObjs, m_ChangeEffectObject, Optional(m_RandomOptionObj), m_RandomOptionIcons)
};

/// The unique option of an item: its icon, level and name, what it does, and for special equipment what a further
/// enchant level adds or awakens.
class CUIItemUniqueOptionText : public Behaviour {
public:
    /// `color` colours the numbers; empty for the usual.
    void SetData(const Shared<CItem>& item, std::string_view color = {});
    /// The option now and after the next break of the limit.
    void SetNextData(const Shared<CItem>& item, int nextBreakLimitCount);
    void SetMinMaxTextUniqueDesc(int minOptionID, int maxOptionID);
    void SetOptionFromOptionID(Row<CItemSpecialOptionTemplet> templet, bool customCraft);
    /// Puts `to` for every `from` in what the option does and what its next enchant does, as a list that draws the
    /// options in a colour of its own asks.
    void ReplaceInDescriptions(std::string_view from, std::string_view to);

private:
    void SetTextUniqueOptionDesc(const Shared<CItemSpecialOption>& option, const std::string& rateColor,
                                 const std::string& turnColor, const std::string& valueColor, bool useNameColor,
                                 int enchantLevel);
    void SetTextUniqueOptionDesc(const Shared<CItemSpecialOption>& current, const Shared<CItemSpecialOption>& next);
    void SetIcon(const std::string& name);

    Handle<Image> m_UniqueOptionIconImage;
    Handle<Text> m_UniqueOptionNameText;
    Handle<Text> m_UniqueOptionDescText;
    Handle<Node> m_EnchantUniqueOption;
    Handle<Text> m_EnchantUniqueOptionDescText;
    Handle<Node> m_ItemOopartsDesc;

    REFLECT(CUIItemUniqueOptionText, m_UniqueOptionIconImage, m_UniqueOptionNameText, m_UniqueOptionDescText,
            Optional(m_EnchantUniqueOption), Optional(m_EnchantUniqueOptionDescText), Optional(m_ItemOopartsDesc))
};

/// One gem place of an item: the socketed gem's stat, an open place, or the lock with the enchant level that opens it.
class CUIGemSlotStatText : public Behaviour {
public:
    void SetData(int gemID, bool locked, bool able);

private:
    Handle<Image> m_IconImage;
    Handle<Node> m_LockIconObject;
    Handle<Text> m_TitleText;
    Handle<Text> m_ValueText;
    Handle<Text> m_EnchantActive;

    REFLECT(CUIGemSlotStatText, m_IconImage, m_LockIconObject, m_TitleText, m_ValueText, Optional(m_EnchantActive))
};
