#pragma once

#include "base/ordered_map.h"
#include "data/enums/character_enums.h"
#include "engine/scene/component.h"

#include <vector>

class Text;

/// One evolution step's gains in the stat table: a stat name and "+value" per gain.
class CUICharacterEvolutionStatInfoTextItem : public Component {
public:
    void SetData(const OrderedMap<STAT_TYPE, int>& stats);
    void SetStepText(const std::string& text);
    void SetShown(bool shown);

private:
    Handle<Text> m_StepText;
    std::vector<Handle<Text>> m_StatTitleTexts;
    std::vector<Handle<Text>> m_StatValueTexts;
    Handle<Node> m_Parent;

    REFLECT(CUICharacterEvolutionStatInfoTextItem, Optional(m_StepText), m_StatTitleTexts, m_StatValueTexts,
            Optional(m_Parent))
};

/// The table of what every evolution step of a hero adds, one row group per step.
class CUICharacterEvolutionStatInfoItem : public Component {
public:
    struct Step {
        int EvolutionLevel = 0;
        OrderedMap<STAT_TYPE, int> Stats;
    };

    void Open(int characterID);

    /// The hero's steps in table order, at most `limit` of them.
    static std::vector<Step> Steps(int characterID, size_t limit);

private:
    std::vector<Handle<CUICharacterEvolutionStatInfoTextItem>> m_StatInfoTextItems;

    REFLECT(CUICharacterEvolutionStatInfoItem, m_StatInfoTextItems)
};
