/*
 * Builds an opponent from the server's match record.
 */
#include "features/arena/match_data.h"

#include "foundation/conversions.h"

namespace {

// Wraps each record in an optional, so the entries made here are all filled.
CMatchData::CharacterDetails AsDetails(const std::vector<WSMatchCharacterSimpleData>& records) {
    return {records.begin(), records.end()};
}

}  // namespace

// The name travels as Base64 and is decoded here. Rank, ServerGroupUID and DataIndex are not set
// from the record and start at 0.
CMatchData::CMatchData(const WSMatchData& data)
    : UserUID(data.UserUID),
      HeroName(CExtension::DecodeBase64(data.HeroName)),
      Tier(data.Tier),
      TierPoint(data.TierPoint),
      FrameID(data.FrameID),
      FavoriteCharID(data.FavoriteCharID),
      CostumeID(data.CostumeID),
      FusionCharID(data.FusionCharID),
      DefenderBattlePower(data.DefenderBattlePower),
      AttackerBattlePower(data.AttackerBattlePower),
      type(PVP_MATCH_TYPE(data.MatchType)),
      CharList(data.CharList),
      DefenderCharList(data.DefenderCharList),
      ExCharInfo(AsDetails(data.ExCharInfo)),
      ExDefenderCharInfo(AsDetails(data.ExDefenderCharInfo)),
      BlindDeck(data.BlindDeck) {}
