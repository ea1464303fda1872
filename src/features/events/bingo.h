#pragma once

#include "base/ordered_map.h"
#include "features/events/event_game_data.h"

struct CBingoLineRewardTemplet;
struct CBingoPageTemplet;

/// What the event information says of the bingo game.
struct WSEventGameBingoData : WSEventGame {
    std::optional<std::vector<int>> EventMiniGameNumberList;
    std::optional<std::vector<int>> EventMiniGameRewardList;
    REFLECT(WSEventGameBingoData, EventMiniGameNumberList, EventMiniGameRewardList)
};

/// A series of boards, played one after the other. `CurrentStep` is the page number of the board being played: those
/// below it are completed, those above it locked. Page numbers, page ids and line reward ids are never mixed.
class CEventGameData_Bingo : public CEventGameData {
public:
    CEventGameData_Bingo(int eventGameID, const WSEventGameBingoData& game);

    int BingoID() const { return EventGameID(); }

    void SetBingoNumberList(std::vector<int> numbers) { BingoNumberList = std::move(numbers); }
    void SetBingoRewardList(std::vector<int> lineRewardIDs);
    /// The board is done: the next one opens. The received line rewards stay.
    void SetBingoClear();

    bool IsBingoCompletedByPageID(int pageID) const;
    bool IsBingoPlaying(int pageID) const;
    bool IsBingoCompletedPage(int page) const;
    bool IsUnNotiCheck(int page) const;
    bool IsCompleteNode(int pageID, int number) const;
    bool IsGetLineReward(int lineRewardID) const;
    /// Only the lines of the board being played can be complete.
    bool IsBingoLineCompleted(int lineRewardID) const;
    bool CanGetLineReward(int lineRewardID) const;
    /// Once every line reward of the board is received; the drawn numbers do not matter.
    bool CanGetCompleteReward(int pageID) const;
    bool CanAnyGetReward() const;
    bool IsUseBingoCoin(int page) const;

    Row<CBingoPageTemplet> GetPageByID(int pageID) const { return m_BingoPageTempletDicByPageID.ValueOr(pageID); }
    Row<CBingoPageTemplet> GetPage(int page) const { return m_BingoPageTempletDicByPage.ValueOr(page); }
    /// In table order.
    std::vector<Row<CBingoLineRewardTemplet>> GetLineRewards(int pageID) const {
        return m_BingoLineRewardTempletsDic.ValueOr(pageID);
    }

    /// True once every board is completed.
    bool IsUnNoti() const override { return IsUnNotiCheck(CurrentStep); }
    void OpenUI() override;
    bool IsNotice() const override;
    void SetEventGamePoint(int point) override { CurrentPoint = point; }

    std::vector<int> BingoNumberList;  ///< Drawn on the current board, in the server's order.
    std::vector<int> BingoRewardList;  ///< The line rewards received, over all boards.

private:
    OrderedMap<int, Row<CBingoPageTemplet>> m_BingoPageTempletDicByPageID;
    OrderedMap<int, Row<CBingoPageTemplet>> m_BingoPageTempletDicByPage;
    OrderedMap<int, std::vector<Row<CBingoLineRewardTemplet>>> m_BingoLineRewardTempletsDic;
};
