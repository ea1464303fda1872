/*
 * Converts the arena's wire records into the client's ranking and honour data, decoding the Base64
 * names on the way, and gathers the honour records into one group per league.
 */
#include "features/arena/ranking_data.h"

#include "foundation/conversions.h"

#include <algorithm>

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

CPVPHonorData::CPVPHonorData(const WSPVPHonorData& record)
    : LeagueID(record.LeagueID),
      Rank(record.Rank),
      HeroName(CExtension::DecodeBase64(record.HeroName)),
      Point(record.Point),
      FavoriteCharID(record.FavoriteCharID),
      FrameID(record.FrameID),
      CostumeID(record.CostumeID),
      FusionCharID(record.FusionCharID) {}

std::vector<Shared<CPVPHonorGroup>> CPVPHonorGroup::Of(const std::vector<WSPVPHonorData>& records) {
    std::vector<Shared<CPVPHonorGroup>> groups;
    for (const WSPVPHonorData& record : records) {
        // Linear search over the groups so far; records of one league need not be adjacent in the
        // input.
        auto group =
            std::ranges::find_if(groups, [&](const auto& entry) { return entry->LeagueID == record.LeagueID; });
        if (group == groups.end()) {
            groups.push_back(MakeShared<CPVPHonorGroup>(CPVPHonorGroup{.LeagueID = record.LeagueID}));
            // The push may have moved the vector's storage, so the iterator is taken afresh from
            // the end.
            group = groups.end() - 1;
        }
        (*group)->Rankers.push_back(MakeShared<CPVPHonorData>(record));
    }
    // Leagues 3, 5, 3 give two groups, sorted to 5, 3; the two rankers of 3 keep their input
    // order.
    std::ranges::stable_sort(groups, std::greater{}, [](const auto& group) { return group->LeagueID; });
    return groups;
}
