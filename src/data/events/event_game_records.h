#pragma once

#include "data/enums/event_enums.h"
#include "data/loader/record_type.h"
#include "data/record.h"

/// A mini-game event.
struct CEventGameTemplet {
    int ID = 0;
    EVENT_GAME_TYPE EventGameType{};
    std::string Name;
    DateTime StartDate;
    DateTime EndDate;
    std::string BGName;
    std::string BannerImage;
    std::string BgmSoundName;
    int AssetPrice = 0;  ///< Of one play in the arcade.
    REFLECT(CEventGameTemplet, ID, EventGameType, Name, StartDate, EndDate, BGName, BannerImage, BgmSoundName,
            AssetPrice)
};

/// A column of the reward board.
struct CEventGlobalTemplet {
    int ID = 0;
    int GroupID = 0;  ///< The event game.
    int Column = 0;
    std::array<int, 7> m_RowArray{};  ///< Nodes of rows 1 to 7; 0 is an empty cell.
    REFLECT(CEventGlobalTemplet, ID, GroupID, Column, As("Row#1", m_RowArray))
};

/// A node of the reward board.
struct CEventGlobalNodeTemplet {
    int ID = 0;
    int GroupID = 0;
    std::vector<int> NextIDList;  ///< The nodes that it opens.
    int NeedPoint = 0;
    int RewardID = 0;
    int NodeType = 0;
    REFLECT(CEventGlobalNodeTemplet, ID, GroupID, NextIDList, NeedPoint, RewardID, NodeType)
};

struct CBingoPageTemplet {
    int ID = 0;
    int EventGameID = 0;
    int Page = 0;                 ///< From 1.
    int MaxRange = 0;             ///< How many numbers can be drawn.
    std::vector<int> NumberList;  ///< In the order of the cells.
    int CompleteRewardID = 0;
    int UseDice = 0;  ///< The price of a draw.
    REFLECT(CBingoPageTemplet, ID, EventGameID, Page, MaxRange, NumberList, CompleteRewardID, UseDice)
};

struct CBingoLineRewardTemplet {
    int ID = 0;
    int EventGameID = 0;
    int BingoPageID = 0;
    std::vector<int> NeedNumberList;
    int RewardID = 0;
    REFLECT(CBingoLineRewardTemplet, ID, EventGameID, BingoPageID, NeedNumberList, RewardID)
};

struct CBingoNumberRewardTemplet {
    int ID = 0;
    int EventGameID = 0;
    int BingoPageID = 0;
    int Number = 0;
    int RewardID = 0;
    REFLECT(CBingoNumberRewardTemplet, ID, EventGameID, BingoPageID, Number, RewardID)
};

/// The rules of a fireworks game. The four UseItem lists run in parallel.
struct CEventFireWorksTemplet {
    int ID = 0;
    int EventGameID = 0;
    int SceneID = 0;
    std::vector<int> UseItemIDList;
    std::vector<std::string> UseItemEffectIDList;
    std::vector<int> UseItemScoreList;
    std::vector<int> UseItemScoreMagnificationList;
    std::vector<int> BonusRateList;
    int BonusItemEffectID = 0;
    int BonusItemScore = 0;
    int BonusItemScoreMagnification = 0;
    int MaxMagnification = 0;
    int MagnificationMaintain = 0;  ///< Seconds until the multiplier decreases.
    int MagnificationDecrease = 0;
    int MaintainDelay = 0;  ///< Between queued shows.
    int FireWorksCount = 0;
    int FireWorksCountRate = 0;
    std::vector<Vec2> FireWorksPositionList;
    float FireWorksPositionRange = 0;
    REFLECT(CEventFireWorksTemplet, ID, EventGameID, SceneID, UseItemIDList, UseItemEffectIDList, UseItemScoreList,
            UseItemScoreMagnificationList, BonusRateList, BonusItemEffectID, BonusItemScore,
            BonusItemScoreMagnification, MaxMagnification, MagnificationMaintain, MagnificationDecrease, MaintainDelay,
            FireWorksCount, FireWorksCountRate, Setter("FireWorksPosition", SetFireWorksPosition),
            FireWorksPositionRange)

    /// Reads "x,y/x,y". A piece without a comma is skipped.
    void SetFireWorksPosition(std::string_view text);
    /// The points in the form that the setter reads.
    std::string FireWorksPosition() const;
};

/// The looks of a firework.
struct CEventFireWorksEffectTemplet {
    int ID = 0;
    std::vector<std::string> UseItemEffectList;
    std::vector<std::string> SoundEffectList;  ///< One for each effect.
    REFLECT(CEventFireWorksEffectTemplet, ID, UseItemEffectList, SoundEffectList)

    /// A random effect and its sound. What is missing is empty.
    std::pair<std::string, std::string> GetEffectName() const;
};

/// A game of drawing lots. Each draw takes the next entry of the lists.
struct CDrawLotsTemplet {
    int ID = 0;
    int EventGameID = 0;
    std::vector<int> ModelDList;
    std::vector<std::string> Opening_DescList;
    std::vector<std::string> Closin_DescList;
    bool GetMaxReward = false;  ///< The final day offers one more reward.
    int TicketCount = 0;
    int MaxDays = 0;
    REFLECT(CDrawLotsTemplet, ID, EventGameID, As("ModelID", ModelDList), Opening_DescList, Closin_DescList,
            GetMaxReward, TicketCount, MaxDays)
};

struct CDrawLotsRewardTemplet {
    int ID = 0;
    int EventGameID = 0;
    bool Reroll = false;
    bool LastReward = false;  ///< Of the final day.
    int RewardID = 0;
    int Rate = 0;
    std::string Reward_Title;
    std::string Reward_Desc;
    REFLECT(CDrawLotsRewardTemplet, ID, EventGameID, Reroll, LastReward, RewardID, Rate, Reward_Title, Reward_Desc)
};

/// A song's chart of the rhythm game, played at its difficulty; a difficulty with several charts plays one of them
/// at random. `Notes` holds "lane kind time" entries separated by ';' (kind N for a tap, F for a flick, or L for a
/// long press followed by its end time); a chart without notes plays the default notes.
struct CRhythmChartTemplet {
    int ID = 0;
    int EventGameID = 0;
    int Difficulty = 0;  ///< 1 easy to 4 extreme.
    std::string MusicTitle;
    std::string Composer;
    std::string Music;
    std::string MusicIcon;
    int LineCount = 2;
    std::string Notes;
    REFLECT(CRhythmChartTemplet, ID, EventGameID, Difficulty, MusicTitle, Composer, Music, MusicIcon, LineCount, Notes)
};

/// A slot of the wheel.
struct CEventRouletteTemplet {
    int ID = 0;
    int RouletteGroupID = 0;  ///< The event game.
    int RouletteNumber = 0;
    int RewardID = 0;
    REFLECT(CEventRouletteTemplet, ID, RouletteGroupID, RouletteNumber, RewardID)
};

struct CEventGachaTemplet {
    int ID = 0;
    int GachaGroupID = 0;
    int RewardID = 0;
    REFLECT(CEventGachaTemplet, ID, GachaGroupID, RewardID)
};

/// An outcome of rock-paper-scissors.
struct CEventRPSTemplet {
    int ID = 0;
    int RPSGroupID = 0;
    std::string RPSWinOrLose;
    int RewardID = 0;
    REFLECT(CEventRPSTemplet, ID, RPSGroupID, RPSWinOrLose, RewardID)
};

struct CEventLuckyBoxTemplet {
    int ID = 0;
    int RewardID = 0;
    int Rate = 0;
    int Grade = 0;
    int ShowRewardID = 0;
    REFLECT(CEventLuckyBoxTemplet, ID, RewardID, Rate, Grade, ShowRewardID)
};
