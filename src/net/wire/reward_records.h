#pragma once

#include "base/ordered_map.h"
#include "data/enums/event_enums.h"
#include "net/wire/account_records.h"
#include "net/wire/character_records.h"
#include "net/wire/item_records.h"
#include "net/wire/wire.h"
#include "net/wire/wire_enums.h"

/// Points of one event mini-game.
struct WSEventGamePointData {
    EVENT_GAME_TYPE Type{};
    int Difficulty = 0;
    uint8_t Step = 0;
    int Point = 0;
    REFLECT(WSEventGamePointData, Type, Difficulty, Step, Point)
};

/// Guild medals gained.
struct WSGuildMedal {
    int Quantity = 0;
    REFLECT(WSGuildMedal, Quantity)
};

/// An irregular-mode item with its amount.
struct WSIrregularItemData {
    int ItemID = 0;
    int Quantity = 0;
    REFLECT(WSIrregularItemData, ItemID, Quantity)
};

/// One character expansion granted.
struct WSRewardCharacterExpansionData {
    int ExpansionID = 0;
    REFLECT(WSRewardCharacterExpansionData, ExpansionID)
};

/// What a granted character turned into.
struct WSRewardCharacterGrowthData {
    int CharID = 0;
    CHARACTER_EXPANSION_REWARD_TYPE RewardType{};
    REFLECT(WSRewardCharacterGrowthData, CharID, RewardType)
};

/// An owned profile frame.
struct WSUserFrameData {
    int FrameID = 0;
    std::string CreateTime;  ///< a date
    std::string ExpiryTime;  ///< a date
    REFLECT(WSUserFrameData, FrameID, CreateTime, ExpiryTime)
};

/// An owned user title.
struct WSUserTitleData {
    int TitleID = 0;
    std::string CreateTime;  ///< a date
    std::string ExpiryTime;  ///< a date
    REFLECT(WSUserTitleData, TitleID, CreateTime, ExpiryTime)
};

/// One reward bundle.
struct WSRewardData {
    REWARD_TYPE RewardType{};
    int UserExp = 0;
    int CharExp = 0;
    std::vector<WSItemData> ItemList;
    std::vector<WSCharacterData> CharList;
    std::vector<WSRewardCharacterExpansionData> CharGrowthList;
    OrderedMap<std::string, int> CharExpList;
    std::vector<WSAssetData> AssetList;  ///< new asset totals
    std::vector<WSCharacterPieceData> PieceList;
    std::vector<WSCharacterPieceData> CharBreakPieceList;
    std::vector<WSTicketData> TicketList;
    std::vector<WSGuildMedal> GuildMedal;
    int PVPLeaguePoint = 0;
    std::vector<int> LobbyResourceList;
    std::vector<int> LobbyFigureList;
    std::vector<WSUserFrameData> FrameList;
    std::vector<int> CostumeList;
    std::vector<WSEventGamePointData> EventGamePointList;
    std::vector<WSUserTitleData> UserTitleList;
    std::vector<WSIrregularItemData> IrregularItemList;
    std::vector<WSRewardCharacterGrowthData> CharGrowthResultList;
    bool IsDuplicatedReward = false;
    REFLECT(WSRewardData, RewardType, UserExp, CharExp, ItemList, CharList, CharGrowthList, CharExpList, AssetList,
            PieceList, CharBreakPieceList, TicketList, GuildMedal, PVPLeaguePoint, LobbyResourceList, LobbyFigureList,
            FrameList, CostumeList, EventGamePointList, UserTitleList, IrregularItemList, CharGrowthResultList,
            IsDuplicatedReward)
};

/// A reward id with an amount.
struct WSRewardSimpleData {
    int RewardID = 0;
    int Quantity = 0;
    REFLECT(WSRewardSimpleData, RewardID, Quantity)
};

/// One attachment of a mail or a red-dot link (a reward line).
struct WSAttachData {
    int16_t AttachType = 0;
    int AttachValue = 0;
    int AttachQuantity = 0;
    int RewardGroupExpansionID = 0;
    REFLECT(WSAttachData, AttachType, AttachValue, AttachQuantity, RewardGroupExpansionID)
};

/// One gift (awakening node) with its level.
struct WSGiftData {
    int GiftID = 0;
    uint8_t Level = 0;
    REFLECT(WSGiftData, GiftID, Level)
};

/// A node of the awakening board by its id alone.
struct WSAwakeningNodeData {
    int ID = 0;
    REFLECT(WSAwakeningNodeData, ID)
};

/// A personal buff and its expiry.
struct WSBuffInfo {
    int GroupID = 0;
    std::string ExpiryDate;  ///< a date
    REFLECT(WSBuffInfo, GroupID, ExpiryDate)
};
