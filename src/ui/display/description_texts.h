#pragma once

#include "base/pointers.h"
#include "engine/scene/component.h"
#include "ui/display/text_colors.h"

#include <span>

class CItem;
class CItemSpecialOption;
class Text;

struct OptionWording {
    std::string Name;
    std::string Desc;
};

/// The hexadecimal digits that colour each kind of number in a description.
struct OptionColors {
    std::string Rate{CUtilUI::UNIQUE_OPTION_COLOR};
    std::string Turn{CUtilUI::UNIQUE_OPTION_COLOR};
    std::string Value{CUtilUI::UNIQUE_OPTION_COLOR};
};

// Descriptions stand for the tables' numbers with placeholders in square brackets. A bracket without its partner is
// shown as written, and a placeholder that names nothing is left out.
namespace CUtilUI {

/// Fills "[buff_v_<id>]" (value), "[buff_c_<id>]" (chance), "[buff_t_<id>]" (turns) and "[dmg_<level row>]".
std::string GetSkillDescReplaceText(std::string_view text, int level);
/// The labels are for the levels from 2 up; those not reached yet are faint.
void SetSkillLvEnchantText(int skillID, int currentLevel, std::span<const Handle<Text>> levelLabels,
                           std::span<const Handle<Text>> descLabels);

/// Fills "[rate]", "[turn]" and "[value]". "[+value2]" is a plus sign and the value of the option's second buff.
OptionWording GetUniqueNameOptionDescReplaceText(const CItemSpecialOption& option, const OptionColors& colors = {});
/// The description for that many pieces of a set.
OptionWording GetUniqueNameOptionDescReplaceText(const CItemSpecialOption& option, const OptionColors& colors,
                                                 int buffOptionType);
/// With what this level adds over the item's lower ones. `item` may be null.
OptionWording GetUniqueNameOptionDescReplaceText(const CItemSpecialOption& option, const OptionColors& colors,
                                                 const Shared<CItem>& item);
/// With the range that the numbers may fall in.
OptionWording GetUniqueNameOptionDescReplaceText(const CItemSpecialOption& lowest, const CItemSpecialOption& highest,
                                                 const OptionColors& colors = {});
/// With the numbers of `next`, unless that is null; those that change stand out.
std::string GetUniqueOptionDescReplaceText(const CItemSpecialOption& current, const Shared<CItemSpecialOption>& next);

/// Adds a warning to `text` if the free crystals do not cover the cost.
std::string GetUseCristalDesc(int64_t cost, std::string_view text = {});

}  // namespace CUtilUI
