/*
 * Turns gauge values and table text into what the monad gate records hand out: a band index,
 * cached colours and grid positions.
 */
#include "data/modes/monad_gate_records.h"

#include "data/splitter.h"

std::optional<size_t> CMonadGateThemeRuleTemplet::GaugeBand(int gauge) const {
    for (size_t band = 0; band < GaugeBuffTriggerList.size(); ++band) {
        const bool isLast = band + 1 == GaugeBuffTriggerList.size();
        // With triggers 0, 30 and 60, a gauge of 45 gives band 1, and 60 or more gives band 2, as
        // the last band has no upper bound.
        if (GaugeBuffTriggerList[band] <= gauge && (isLast || gauge < GaugeBuffTriggerList[band + 1])) return band;
    }
    return std::nullopt;
}

const std::vector<Color>& CMonadGateRouteTemplet::GetUIRouteInfoIconColorHexList() const {
    if (m_UIRouteInfoIconColorHexList) return *m_UIRouteInfoIconColorHexList;
    std::vector<Color>& colors = m_UIRouteInfoIconColorHexList.emplace();
    for (const std::string& text : CSplitter::Split<std::string>(UIRouteInfoIconColorHex))
        colors.push_back(Color::Parse(text).value_or(Color::White));
    return colors;
}

void CMonadGateCubeTemplet::SetMonadGateCubePosition(std::string_view text) {
    const std::vector<int> parts = CSplitter::Split<int>(text);
    // Fewer than two numbers make at() throw; any after the second are ignored.
    GetMonadGateCubePosition = {parts.at(0), parts.at(1)};
}

void CMonadGateEnchantNodeTemplet::SetNodePosition(std::string_view text) {
    const std::vector<int> parts = CSplitter::Split<int>(text);
    GetNodePosition = {parts.at(0), parts.at(1)};
}
