#pragma once

#include "data/events/event_game_records.h"
#include "data/loader/table_registry.h"
#include "data/table.h"

class TableRegistry;

/// The mini-game events.
class EventGameTables {
public:
    /// The game's one, which CTempletManager holds.
    static EventGameTables& Instance();

    RowList<CEventGameTemplet> GetEventGameTempletList() const;
    Row<CBingoNumberRewardTemplet> GetBingoNumberRewardTemplet(int eventGameID, int pageID, int number) const;
    RowList<CEventLuckyBoxTemplet> GetEventLuckyBoxTempletList() const;

    /// A game has one set of rules; two rows throw rather than choose. So has a game of lots, below.
    Row<CEventFireWorksTemplet> GetFireWorkdsTempletByEventGameID(int eventGameID) const;
    Row<CEventFireWorksEffectTemplet> GetFireWorkdsEffectTemplet(int id) const;
    std::pair<std::string, std::string> GetFireWorkdsEffectName(int id) const;

    Row<CDrawLotsTemplet> GetDrawLotTemplet(int eventGameID) const;
    Row<CDrawLotsRewardTemplet> GetDrawLotRewardTemplet(int eventGameID, int id) const;
    Row<CDrawLotsRewardTemplet> GetRerollDrawLotRewardTemplet(int eventGameID) const;
    RowList<CDrawLotsRewardTemplet> GetDrawLotRewardTempletList(int eventGameID) const;

    /// In their order on the wheel.
    RowList<CEventRouletteTemplet> GetEventRouletteTempletList(int eventGameID) const;

    /// -1 for an unknown slot.
    int GetRouletteNumber(int id) const;

    /// The rhythm charts of a game at a difficulty, by id.
    RowList<CRhythmChartTemplet> GetRhythmChartTempletList(int eventGameID, int difficulty) const;

    /// Whether the outcome is a win.
    bool GetRPSResult(int id) const;

    Table<CEventGameTemplet> m_dicEventGameTemplet;
    Table<CEventGlobalTemplet> m_dicEventGlobalTemplet;
    Table<CEventGlobalNodeTemplet> m_dicEventGlobalNodeTemplet;
    Table<CBingoPageTemplet> m_dicBingoPageTemplet;
    Table<CBingoLineRewardTemplet> m_dicBingoLineRewardTemplet;
    Table<CBingoNumberRewardTemplet> m_dicBingoNumberRewardTemplet;
    Table<CEventFireWorksTemplet> m_dicEventFireWorksTemplet;
    Table<CEventFireWorksEffectTemplet> m_dicEventFireWorksEffectTemplet;
    Table<CDrawLotsTemplet> m_dicDrawLotTemplet;
    Table<CDrawLotsRewardTemplet> m_dicDrawLotRewardTemplet;
    Table<CEventRouletteTemplet> m_dicEventRouletteTemplet;
    Table<CEventGachaTemplet> m_dicEventGachaTemplet;
    Table<CEventRPSTemplet> m_dicEventRPSTemplet;
    Table<CEventLuckyBoxTemplet> m_dicEventLuckyBoxTemplet;
    Table<CRhythmChartTemplet> m_dicRhythmChartTemplet;

protected:
    void RegisterTables(TableRegistry& tables);
};
