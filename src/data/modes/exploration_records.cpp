/*
 * Turns the two spot position columns into lists of points, and builds an order's description from
 * its text and value.
 */
#include "data/modes/exploration_records.h"

#include "data/splitter.h"
#include "foundation/text.h"
#include "ui/display/description_texts.h"

void CExplorationTemplet::SetSpotPositions(std::string_view text) {
    ExplorationSpotPositionList = CSplitter::SplitPoints(text);
}

void CExplorationTemplet::SetBossSpotPositions(std::string_view text) {
    ExplorationBossSpotPositionStrList = CSplitter::SplitPoints(text);
}

std::string CExplorationOrderTemplet::GetDesc(bool withPrice) const {
    const std::string text = GetML(DescIDSymbol, ExplorationOrderValue);
    // Both conditions are needed: an order priced in another asset returns the plain text even
    // when withPrice is set.
    if (withPrice && OrderPriceType == ASSET_TYPE::AT_CRYSTAL_FREE) return CUtilUI::GetUseCristalDesc(OrderPrice, text);
    return text;
}
