#pragma once

#include "net/wire/wire.h"

/// A friend, a friend request or a recommended player.
struct WSFriendData {
    int64_t UserUID = 0;
    std::string HeroName;  ///< Base64
    int FrameID = 0;
    int TitleID = 0;
    std::string GuildName;  ///< Base64
    int Tier = 0;
    int MaxTier = 0;
    int TierRT = 0;
    int MaxTierRT = 0;
    int Exp = 0;
    std::string LoginTime;  ///< a date
    std::string Introduce;  ///< Base64
    int FavoriteCharID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int BattlePower = 0;
    int PointSend = 0;
    int PointRecv = 0;
    int AdventureID = 0;
    int SkywardTowerID = 0;
    std::string SupporterUse;
    REFLECT(WSFriendData, UserUID, HeroName, FrameID, TitleID, GuildName, Tier, MaxTier, TierRT, MaxTierRT, Exp,
            LoginTime, Introduce, FavoriteCharID, CostumeID, FusionCharID, BattlePower, PointSend, PointRecv,
            AdventureID, SkywardTowerID, SupporterUse)
};

/// A supporter character offered by another player.
struct WSSupporterData {
    int64_t UserUID = 0;
    int64_t CharUID = 0;
    int CharID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int Exp = 0;
    uint8_t TransStar = 0;
    int BattlePower = 0;
    int LevelMaxStep = 0;
    REFLECT(WSSupporterData, UserUID, CharUID, CharID, CostumeID, FusionCharID, Exp, TransStar, BattlePower,
            LevelMaxStep)
};

/// One of the player's own supporter characters.
struct WSMySupporterData {
    std::string CharUID;  ///< character UID as decimal text
    int Type = 0;
    int Point = 0;
    int BattlePower = 0;
    REFLECT(WSMySupporterData, CharUID, Type, Point, BattlePower)
};
