#include "features/arena/ranking_data.h"

#include "foundation/conversions.h"

CPVPRankingListData::CPVPRankingListData(const WSPVPRankingListData& row, int tab)
    : eType(tab),
      UserUID(row.UserUID),
      Win(row.Win),
      Lose(row.Lose),
      TierPoint(row.TierPoint),
      Tier(row.Tier),
      HeroName(CExtension::DecodeBase64(row.HeroName)),
      BattlePower(row.BattlePower),
      Evolution(row.Evolution),
      Rank(row.Rank),
      FrameID(row.FrameID),
      FavoriteCharID(row.FavoriteCharID),
      CostumeID(row.CostumeID),
      FusionCharID(row.FusionCharID),
      ServerGroupUID(row.ServerGroupUID),
      CharList(row.CharList),
      ExCharInfo(row.ExCharInfo),
      BlindDeck(row.BlindDeck) {}
