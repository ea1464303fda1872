/*
 * Answers queries about the mini-game events from tables held in memory, and converts the position
 * text of fireworks rows. RegisterTables hands each Table member to the registry under its
 * TEMPLET_TYPE; the getters then search those members by row id, by game id or by a mix of keys,
 * and change nothing. A getter therefore has nothing to find until its table has been filled. For
 * a fireworks effect the path goes on from the table to the row itself, which draws one of its
 * effects.
 */
#include "data/events/event_game_tables.h"

#include "base/strings.h"
#include "data/loader/table_registry.h"
#include "data/splitter.h"
#include "engine/scene/random.h"

// Takes points divided by '/' with coordinates divided by ','. For example "10,20/5/30,40,9" gives
// (10, 20) and (30, 40): the "5" has no second coordinate and is skipped, and the 9 is dropped.
void CEventFireWorksTemplet::SetFireWorksPosition(std::string_view text) {
    // The new text replaces the old points, so setting it twice does not pile them up.
    FireWorksPositionList.clear();
    for (const std::string& piece : Split(text, '/')) {
        const std::vector<std::string> parts = Split(piece, ',');
        // Both parts[0] and parts[1] are read below, so a shorter piece, such as the one after a
        // trailing '/', has to be left out here.
        if (parts.size() < 2) continue;
        const std::vector<float> point = CSplitter::Split<float>(parts[0] + ',' + parts[1]);
        FireWorksPositionList.emplace_back(point[0], point[1]);
    }
}

// Rebuilds the text from the parsed points, so pieces that the setter skipped and extra
// coordinates do not come back. No points give an empty string.
std::string CEventFireWorksTemplet::FireWorksPosition() const {
    std::string text;
    for (const Vec2& point : FireWorksPositionList) {
        // The text is empty just before the first point, which keeps a '/' from leading the
        // result.
        if (!text.empty()) text += '/';
        text += CSplitter::Concat(std::vector<float>{point.x, point.y});
    }
    return text;
}

// Draws one index and uses it for both lists, so an effect keeps the sound that stands at its own
// place. The answer can differ from call to call; a caller that needs the name twice must keep it.
std::pair<std::string, std::string> CEventFireWorksEffectTemplet::GetEffectName() const {
    // Without effects there is no index to draw, and the caller gets two empty names.
    if (UseItemEffectList.empty()) return {};
    const size_t index = Random::Presentation().Range(0, int(UseItemEffectList.size()));
    // The sound list may be shorter than the effect list. With three effects and one sound, index
    // 0 gives both names, while 1 and 2 give an effect with an empty sound.
    return {std::string(Trim(UseItemEffectList[index])),
            std::string(index < SoundEffectList.size() ? Trim(SoundEffectList[index]) : "")};
}

void EventGameTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, EventGameTemplet);
    // The reward board is read by the start-up's roads only.
    FRESH_TABLE(tables, EventGlobalTemplet).NotSynchronous();
    FRESH_TABLE(tables, EventGlobalNodeTemplet).NotSynchronous();
    FRESH_TABLE(tables, BingoPageTemplet);
    FRESH_TABLE(tables, BingoLineRewardTemplet);
    FRESH_TABLE(tables, BingoNumberRewardTemplet);
    FRESH_TABLE(tables, EventFireWorksTemplet);
    FRESH_TABLE(tables, EventFireWorksEffectTemplet);
    // The two lots tables pass type and member separately, because the names differ: DrawLots in
    // the type, DrawLot in the member.
    tables.Fresh(TEMPLET_TYPE::DrawLotsTemplet, m_dicDrawLotTemplet);
    tables.Fresh(TEMPLET_TYPE::DrawLotsRewardTemplet, m_dicDrawLotRewardTemplet);
    FRESH_TABLE(tables, EventRouletteTemplet);
    FRESH_TABLE(tables, EventGachaTemplet);
    FRESH_TABLE(tables, EventRPSTemplet);
    FRESH_TABLE(tables, EventLuckyBoxTemplet);
    FRESH_TABLE(tables, RhythmChartTemplet);
}

RowList<CEventGameTemplet> EventGameTables::GetEventGameTempletList() const { return m_dicEventGameTemplet.All(); }

Row<CBingoNumberRewardTemplet> EventGameTables::GetBingoNumberRewardTemplet(int eventGameID, int pageID,
                                                                            int number) const {
    // A number can recur on other pages and in other games, so all three keys are compared.
    return m_dicBingoNumberRewardTemplet.First([&](const CBingoNumberRewardTemplet& row) {
        return row.EventGameID == eventGameID && row.BingoPageID == pageID && row.Number == number;
    });
}

RowList<CEventLuckyBoxTemplet> EventGameTables::GetEventLuckyBoxTempletList() const {
    return m_dicEventLuckyBoxTemplet.All();
}

Row<CEventFireWorksTemplet> EventGameTables::GetFireWorkdsTempletByEventGameID(int eventGameID) const {
    return m_dicEventFireWorksTemplet.Single(
        [&](const CEventFireWorksTemplet& row) { return row.EventGameID == eventGameID; });
}

Row<CEventFireWorksEffectTemplet> EventGameTables::GetFireWorkdsEffectTemplet(int id) const {
    return m_dicEventFireWorksEffectTemplet.Find(id);
}

std::pair<std::string, std::string> EventGameTables::GetFireWorkdsEffectName(int id) const {
    if (const auto effect = GetFireWorkdsEffectTemplet(id)) return effect->GetEffectName();
    return {};
}

Row<CDrawLotsTemplet> EventGameTables::GetDrawLotTemplet(int eventGameID) const {
    return m_dicDrawLotTemplet.Single([&](const CDrawLotsTemplet& row) { return row.EventGameID == eventGameID; });
}

// The id alone finds the row; the game id then serves as a check. A reward of game 2 asked for
// with game 1 gives null, just as an unknown id does.
Row<CDrawLotsRewardTemplet> EventGameTables::GetDrawLotRewardTemplet(int eventGameID, int id) const {
    const auto reward = m_dicDrawLotRewardTemplet.Find(id);
    return reward && reward->EventGameID == eventGameID ? reward : nullptr;
}

// The first row of the game with the Reroll mark wins; further marked rows are not looked at.
// GetDrawLotRewardTempletList does not filter by that mark, so its result includes these rows too.
Row<CDrawLotsRewardTemplet> EventGameTables::GetRerollDrawLotRewardTemplet(int eventGameID) const {
    return m_dicDrawLotRewardTemplet.First(
        [&](const CDrawLotsRewardTemplet& row) { return row.EventGameID == eventGameID && row.Reroll; });
}

RowList<CDrawLotsRewardTemplet> EventGameTables::GetDrawLotRewardTempletList(int eventGameID) const {
    return m_dicDrawLotRewardTemplet.Where(&CDrawLotsRewardTemplet::EventGameID, eventGameID);
}

// The game id is compared with RouletteGroupID. The sort by RouletteNumber makes the result
// independent of the order in which the table holds the slots.
RowList<CEventRouletteTemplet> EventGameTables::GetEventRouletteTempletList(int eventGameID) const {
    return OrderBy(m_dicEventRouletteTemplet.Where(&CEventRouletteTemplet::RouletteGroupID, eventGameID),
                   &CEventRouletteTemplet::RouletteNumber);
}

int EventGameTables::GetRouletteNumber(int id) const {
    const auto slot = m_dicEventRouletteTemplet.Find(id);
    return slot ? slot->RouletteNumber : -1;
}

// The comparison is exact and case-sensitive. False covers every other text as well as an unknown
// id, so it does not by itself mean a loss.
bool EventGameTables::GetRPSResult(int id) const {
    const auto outcome = m_dicEventRPSTemplet.Find(id);
    return outcome && outcome->RPSWinOrLose == "WIN";
}

RowList<CRhythmChartTemplet> EventGameTables::GetRhythmChartTempletList(int eventGameID, int difficulty) const {
    return m_dicRhythmChartTemplet.Where(
        [&](const CRhythmChartTemplet& row) { return row.EventGameID == eventGameID && row.Difficulty == difficulty; });
}
