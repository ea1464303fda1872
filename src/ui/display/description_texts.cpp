/*
 * Turns description templates with bracketed placeholders into display text, and prepares the
 * skill level labels and the crystal warning. The skill and option functions hand their text and a
 * callback to FillPlaceholders, which puts the callback's answer where each placeholder stood.
 * Skill placeholders carry the id of a table row. Option placeholders carry a kind and an index,
 * which ReadOptionPlaceholder extracts and BuffAt turns into one of the option's buffs. Rates are
 * stored in tenths of a percent and pass through Tenths before they are shown. No state is kept
 * between calls.
 */
#include "ui/display/description_texts.h"

#include "base/format.h"
#include "base/strings.h"
#include "data/battle/battle_tables.h"
#include "data/battle/level_indexes.h"
#include "engine/ui/text.h"
#include "foundation/system_string.h"
#include "foundation/text_setters.h"
#include "player/items/item.h"
#include "player/items/item_option.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/display/stat_texts.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>

namespace {

/// What a placeholder becomes; `whole`, when set, replaces the entire description.
struct Filling {
    // Left empty, it makes the placeholder vanish from the result.
    std::string text;
    std::optional<std::string> whole;
};

/// Puts the filling of each "[...]" in its place, from the left: a placeholder runs from the first "[" to the first "]"
/// after it. A "]" before any "[" is ordinary text, and so is a last "[" that no "]" closes.
std::string FillPlaceholders(std::string_view text, const std::function<Filling(const std::string&)>& fill) {
    // The search runs over the original text and never over a filling, so brackets inside a
    // filled-in value stay as they are. For "Deals [dmg_12] damage" the loop copies "Deals ", adds
    // the filling and goes on behind the "]"; the tail " damage" is added after the loop.
    std::string result;
    size_t from = 0;
    while (true) {
        const size_t open = text.find('[', from);
        if (open == text.npos) break;
        const size_t close = text.find(']', open);
        if (close == text.npos) break;
        result.append(text.substr(from, open - from));
        // The callbacks compare with lower-case words only, so the placeholder is lowered here. An
        // id or prefix cut out of it is therefore lower case too.
        Filling filling = fill(ToLowerAscii(text.substr(open + 1, close - open - 1)));
        // Drops what has been gathered so far as well as the rest of the text.
        if (filling.whole) return std::move(*filling.whole);
        result += filling.text;
        from = close + 1;
    }
    result.append(text.substr(from));
    return result;
}

// Accepts the text only if all of it is a number that fits an int: "12" gives 12, while "", "12a"
// and an overflowing number give nothing. A leading minus is read, but std::from_chars takes no
// leading plus or space.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string Percent(float value) { return Format("{0}%", value); }

// For numbers stored in tenths: 125 becomes 12.5.
float Tenths(int value) { return float(value) * 0.1f; }

// `level` helps to choose a buff's row; a "dmg" placeholder carries its own row key and ignores
// it.
Filling SkillFilling(const std::string& placeholder, int level) {
    const std::vector<std::string> parts = Split(placeholder, '_');
    // The id is everything behind the seven characters of "buff_v_", not just parts[2], so an id
    // with underscores stays whole: "buff_v_atk_up" looks up "atk_up". The length test turns away
    // an empty id.
    if (parts.size() >= 3 && parts[0] == "buff" && parts[1].size() == 1 && placeholder.size() > 7) {
        const Row<CBuffTemplet> buff = CBuffTempletContainer::Instance().GetBuffTemplet(placeholder.substr(7), level);
        if (!buff) return {};
        switch (parts[1][0]) {
            case 'v':
                // A rate loses its sign, so -150 reads 15% and the wording around it has to tell a
                // loss from a gain. Other values keep their sign and are not scaled.
                if (buff->ApplyingType == OPTION_APPLYING_TYPE::OAT_RATE)
                    return {Percent(Tenths(std::abs(buff->Value)))};
                return {std::to_string(buff->Value)};
            case 'c': return {Percent(Tenths(buff->CreateRate))};
            case 't': return {std::to_string(buff->TurnDuration)};
            default: return {};
        }
    }
    // Just the second part is read, so "dmg_12_x" also means row 12. A DamageFactor of 1500 gives
    // 150%.
    if (parts.size() >= 2 && parts[0] == "dmg") {
        const std::optional<int> key = ParseInt(parts[1]);
        const Row<CSkillLevelTemplet> row = key ? BattleTables::Instance().GetSkillLevelTemplet(*key) : nullptr;
        // An unknown buff merely leaves a gap, but a missing row or an unreadable key turns the
        // entire description into this message.
        if (!row) return {{}, Format("SkillLevelTemplet not Found!! [{0}]", placeholder)};
        return {Percent(Tenths(row->DamageFactor))};
    }
    return {};
}

enum class NumberKind { None, Rate, Turn, Value };

/// "+value2": a prefix, the kind of number, and which of the option's buffs, from 0.
struct OptionPlaceholder {
    // None tells the callers to leave the placeholder out.
    NumberKind kind = NumberKind::None;
    std::string prefix;
    size_t index = 0;
};

// Looks for the words anywhere in the placeholder, in the order of the table. In "+value2" the
// word starts at 1, so the prefix is "+" and the 2 becomes index 1. If nothing, a number below 1
// or other text follows the word, the index is 0, the first buff.
OptionPlaceholder ReadOptionPlaceholder(const std::string& placeholder) {
    static constexpr std::array<std::pair<std::string_view, NumberKind>, 3> words{
        {{"rate", NumberKind::Rate}, {"turn", NumberKind::Turn}, {"value", NumberKind::Value}}};
    for (const auto& [word, kind] : words) {
        const size_t at = placeholder.find(word);
        if (at == placeholder.npos) continue;
        const std::optional<int> number = ParseInt(std::string_view(placeholder).substr(at + word.size()));
        return {kind, placeholder.substr(0, at), number && *number >= 1 ? size_t(*number - 1) : 0};
    }
    return {};
}

// Gives null past the end of the list, so a description may name more buffs than the option has;
// callers must test the result.
Row<CBuffTemplet> BuffAt(const CItemSpecialOption& option, size_t index) {
    return index < option.BuffTempletList.size() ? option.BuffTempletList[index] : nullptr;
}

Row<CBuffTemplet> BuffAt(const Shared<CItemSpecialOption>& option, size_t index) {
    return option ? BuffAt(*option, index) : nullptr;
}

// The view points into `colors`, which must outlive its use.
std::string_view ColorOf(NumberKind kind, const OptionColors& colors) {
    switch (kind) {
        case NumberKind::Rate: return colors.Rate;
        case NumberKind::Turn: return colors.Turn;
        default: return colors.Value;
    }
}

/// The number of one buff, less what the lower levels already give.
std::string OptionNumber(NumberKind kind, const Row<CBuffTemplet>& buff,
                         const std::vector<Shared<CItemSpecialOption>>& lower, size_t index) {
    // `buff` must not be null. A lower option is compared through its buff at the same index, and
    // one that is null or has fewer buffs subtracts nothing.
    switch (kind) {
        case NumberKind::Rate: {
            // A CreateRate of 300 over lower options with 100 and 50 gives 30 - 10 - 5 = 15%.
            float rate = Tenths(buff->CreateRate);
            for (const auto& option : lower) {
                if (const Row<CBuffTemplet> below = BuffAt(option, index)) rate -= Tenths(below->CreateRate);
            }
            return Percent(rate);
        }
        case NumberKind::Turn: {
            int turns = buff->TurnDuration;
            for (const auto& option : lower) {
                if (const Row<CBuffTemplet> below = BuffAt(option, index)) turns -= below->TurnDuration;
            }
            return Format("{0}", turns);
        }
        case NumberKind::Value: {
            // GetStatBuffValue builds the whole text of an added value, so the lower options are
            // handed to it and not subtracted here.
            if (buff->ApplyingType == OPTION_APPLYING_TYPE::OAT_ADD) {
                return CUtilUI::GetStatBuffValue(buff, lower, int(index), true);
            }
            // With no lower options the sign is dropped, so -150 reads 15%. A value of 150 over a
            // lower one of 100 leaves 5%.
            float value = lower.empty() ? std::abs(Tenths(buff->Value)) : Tenths(buff->Value);
            for (const auto& option : lower) {
                if (const Row<CBuffTemplet> below = BuffAt(option, index)) value -= std::abs(Tenths(below->Value));
            }
            return Percent(value);
        }
        default: return "";
    }
}

// Common path of the overloads that describe a single option. `lower` stays empty unless the
// caller wants just the gain over lower levels.
OptionWording FillOption(const CItemSpecialOption& option, std::string desc, const OptionColors& colors,
                         const std::vector<Shared<CItemSpecialOption>>& lower = {}) {
    // A buff option without buffs has no numbers to show, so its name and its description both
    // become the SYS_EMPTY text.
    if (option.Templet && option.Templet->OptionType == ITEM_OPTION_TYPE::IOT_BUFF && option.BuffTempletList.empty()) {
        return {GetML(CSystemString::SYS_EMPTY), GetML(CSystemString::SYS_EMPTY)};
    }
    const auto fill = [&](const std::string& text) -> Filling {
        const OptionPlaceholder placeholder = ReadOptionPlaceholder(text);
        const Row<CBuffTemplet> buff = BuffAt(option, placeholder.index);
        if (placeholder.kind == NumberKind::None || !buff) return {};
        // The prefix goes inside the colour tag, so the plus sign of "+value2" is coloured
        // together with its number.
        return {CUtilUI::WrapTextWithColorTag(
            placeholder.prefix + OptionNumber(placeholder.kind, buff, lower, placeholder.index),
            ColorOf(placeholder.kind, colors))};
    };
    return {option.Name(), FillPlaceholders(desc, fill)};
}

// Compares the formatted texts: "10" and "15" give "10~15", while "10" twice gives a single "10".
std::string Range(const std::string& low, const std::string& high) { return low == high ? high : low + "~" + high; }

}  // namespace

std::string CUtilUI::GetSkillDescReplaceText(std::string_view text, int level) {
    return FillPlaceholders(text, [level](const std::string& placeholder) { return SkillFilling(placeholder, level); });
}

void CUtilUI::SetSkillLvEnchantText(int skillID, int currentLevel, std::span<const Handle<Text>> levelLabels,
                                    std::span<const Handle<Text>> descLabels) {
    // All labels are hidden first, because the loop below switches on only those that have a row
    // to show; the others would keep their earlier content on screen.
    for (const auto labels : {levelLabels, descLabels}) {
        for (const Handle<Text>& label : labels) {
            if (label) label->GetNode()->SetActive(false);
        }
    }
    static constexpr Color NotReached{1, 1, 0.95f, 0.6f};
    for (const Row<CSkillLevelTemplet> row : CSkillLevelTempletContainer::Instance().GetAllSkillLevelData(skillID)) {
        // Level 1 has no label, so level 2 goes to slot 0 and level 5 to slot 3. A level without a
        // description keeps both of its labels hidden.
        if (!row || row->SkillLevel < 2 || row->DescIDSymbolList.empty()) continue;
        const size_t slot = size_t(row->SkillLevel - 2);
        const Color color = row->SkillLevel <= currentLevel ? Color::White : NotReached;
        // The two spans are checked separately, so either may be shorter or contain null handles;
        // a level without a label is passed over.
        if (slot < levelLabels.size() && levelLabels[slot]) {
            levelLabels[slot]->SetColor(color);
            CExtension::SetText(levelLabels[slot], CSystemString::SYS_COMMON_LEVELTXT, int(row->SkillLevel));
            levelLabels[slot]->GetNode()->SetActive(true);
        }
        if (slot < descLabels.size() && descLabels[slot]) {
            descLabels[slot]->SetColor(color);
            CExtension::SetText(descLabels[slot], row->DescIDSymbolList);
            descLabels[slot]->GetNode()->SetActive(true);
        }
    }
}

OptionWording CUtilUI::GetUniqueNameOptionDescReplaceText(const CItemSpecialOption& option,
                                                          const OptionColors& colors) {
    return FillOption(option, option.Desc(), colors);
}

// Differs from the plain overload only in where the description comes from; the numbers are filled
// in the same way.
OptionWording CUtilUI::GetUniqueNameOptionDescReplaceText(const CItemSpecialOption& option, const OptionColors& colors,
                                                          int buffOptionType) {
    return FillOption(option, option.GetBuffDesc(buffOptionType), colors);
}

OptionWording CUtilUI::GetUniqueNameOptionDescReplaceText(const CItemSpecialOption& option, const OptionColors& colors,
                                                          const Shared<CItem>& item) {
    std::vector<Shared<CItemSpecialOption>> lower;
    // Without an item, or for an option marked IsAdd, `lower` stays empty and the full numbers are
    // shown.
    if (item && option.Templet && !option.Templet->IsAdd) {
        for (const Shared<CItemSpecialOption>& other : item->GetTotalSpecialOption()) {
            // The comparison is strict, so the option itself and others of its level are not
            // subtracted.
            if (other && other->Templet && other->Templet->Level < option.Templet->Level) lower.push_back(other);
        }
    }
    return FillOption(option, option.Desc(), colors, lower);
}

OptionWording CUtilUI::GetUniqueNameOptionDescReplaceText(const CItemSpecialOption& lowest,
                                                          const CItemSpecialOption& highest,
                                                          const OptionColors& colors) {
    // A placeholder needs a buff at its index in both options, otherwise it is left out.
    const auto fill = [&](const std::string& text) -> Filling {
        const OptionPlaceholder placeholder = ReadOptionPlaceholder(text);
        const Row<CBuffTemplet> low = BuffAt(lowest, placeholder.index);
        const Row<CBuffTemplet> high = BuffAt(highest, placeholder.index);
        if (placeholder.kind == NumberKind::None || !low || !high) return {};

        std::string numbers;
        switch (placeholder.kind) {
            case NumberKind::Rate:
                // The percent sign follows the finished range once: 100 and 150 give "10~15%".
                numbers = Range(Format("{0}", Tenths(low->CreateRate)), Format("{0}", Tenths(high->CreateRate))) + "%";
                break;
            case NumberKind::Turn:
                numbers = Range(Format("{0}", low->TurnDuration), Format("{0}", high->TurnDuration));
                break;
            default:
                // The buff of `highest` decides how both ends are formatted.
                if (high->ApplyingType == OPTION_APPLYING_TYPE::OAT_ADD) {
                    numbers = Range(GetStatBuffValue(low, true), GetStatBuffValue(high, true));
                } else {
                    numbers = Range(Format("{0}", std::abs(Tenths(low->Value))),
                                    Format("{0}", std::abs(Tenths(high->Value)))) +
                              "%";
                }
                break;
        }
        return {WrapTextWithColorTag(placeholder.prefix + numbers, ColorOf(placeholder.kind, colors))};
    };
    // The name and the wording come from `highest`; `lowest` supplies nothing but the lower
    // numbers.
    return {highest.Name(), FillPlaceholders(highest.Desc(), fill)};
}

std::string CUtilUI::GetUniqueOptionDescReplaceText(const CItemSpecialOption& current,
                                                    const Shared<CItemSpecialOption>& next) {
    // Pairs the stored number, used to detect a change, with the text to show. `absolute` drops
    // the sign of percentages only.
    const auto number = [](NumberKind kind, const CBuffTemplet& buff, bool absolute) -> std::pair<int, std::string> {
        switch (kind) {
            case NumberKind::Rate: return {buff.CreateRate, Percent(Tenths(buff.CreateRate))};
            case NumberKind::Turn: return {buff.TurnDuration, std::to_string(buff.TurnDuration)};
            default: {
                if (buff.ApplyingType == OPTION_APPLYING_TYPE::OAT_ADD) {
                    return {buff.Value, GetStatBuffValue(Row<CBuffTemplet>(&buff), true)};
                }
                const float value = Tenths(buff.Value);
                return {buff.Value, Percent(absolute ? std::abs(value) : value)};
            }
        }
    };
    const auto fill = [&](const std::string& text) -> Filling {
        const OptionPlaceholder placeholder = ReadOptionPlaceholder(text);
        const Row<CBuffTemplet> now = BuffAt(current, placeholder.index);
        if (placeholder.kind == NumberKind::None || !now) return {};
        const auto [nowRaw, nowText] = number(placeholder.kind, *now, false);
        // Without a next option, or without a buff at this index in it, the current number stays
        // and gets no colour tag.
        if (!next) return {placeholder.prefix + nowText};

        const Row<CBuffTemplet> later = BuffAt(*next, placeholder.index);
        if (!later) return {placeholder.prefix + nowText};
        const auto [laterRaw, laterText] = number(placeholder.kind, *later, true);
        // A CreateRate of 100 now and 150 next shows "15%" in the change colour; 100 in both shows
        // "10%" in the ordinary one.
        const Color color = laterRaw != nowRaw ? UNIQUE_OPTION_CHANGE_COLOR_DARK : UNIQUE_OPTION_COLOR_DARK;
        return {WrapTextWithColorTag(placeholder.prefix + laterText, color)};
    };
    // The wording is that of `current`, even where the numbers are those of `next`.
    return FillPlaceholders(current.Desc(), fill);
}

std::string CUtilUI::GetUseCristalDesc(int64_t cost, std::string_view text) {
    // A cost of zero is settled without asking for the balance.
    if (cost == 0 || CPlayer::IsEnoughAsset(ASSET_TYPE::AT_CRYSTAL_FREE, cost)) return std::string(text);
    // With 120 free crystals and a cost of 300, the note names 180.
    const int64_t shortfall = cost - CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
    const std::string note = GetML("SYS_GEM_FREE_USE", shortfall);
    // The line break is added only when there is text to separate from the note.
    return text.empty() ? note : std::string(text) + "\n" + note;
}
