#pragma once

#include "base/ordered_map.h"
#include "engine/scene/routine.h"
#include "net/wire/reward_records.h"
#include "ui/display/reward_info.h"

class CUIWindow;
struct WSIrregularInfiltrateItemData;

// The server's bundles as lines of the reward popup. A bundle holds new totals and a line shows the gain, so call
// these before the bundle is applied to the player. All of them append.
namespace CUtilUI {

/// Without `isTotal`, the assets are taken as gains. Every line of the list gets the bundle's reward type.
void GetRewardInfoList(const WSRewardData& reward, RewardInfoList& lines, bool isTotal = true);

void GetRewardInfoAsset(const std::vector<WSAssetData>& assets, RewardInfoList& lines, bool isTotal = true);
void GetRewardInfoTicket(const WSTicketData& ticket, RewardInfoList& lines);
void GetRewardInfoItem(const WSItemData& item, RewardInfoList& lines);
void GetRewardInfoItem(const WSItemNormalData& item, RewardInfoList& lines);
void GetRewardInfoItems(const std::vector<WSItemData>& items, RewardInfoList& lines);
void GetRewardInfoItems(const std::vector<WSItemNormalData>& items, RewardInfoList& lines);
void GetRewardInfoCharacter(const WSCharacterData& character, RewardInfoList& lines);
void GetRewardInfoCharacterPiece(const WSCharacterPieceData& piece, RewardInfoList& lines);
void GetRewardInfoCharacterBreakPiece(const WSCharacterPieceData& piece, RewardInfoList& lines);
void GetGuildMedal(const WSGuildMedal& medal, RewardInfoList& lines);
/// These two also give the things to the player; nothing else does.
void GetLobbyCustomResource(const std::vector<int>& ids, RewardInfoList& lines);
void GetLobbyCustomFigure(const std::vector<int>& ids, RewardInfoList& lines);
void GetUserFrameList(const std::vector<WSUserFrameData>& frames, RewardInfoList& lines);
void GetCosutme(const std::vector<int>& ids, RewardInfoList& lines);
void GetCosutme(int id, RewardInfoList& lines);
void GetTitle(int id, RewardInfoList& lines);
void GetIrregularItem(const WSIrregularInfiltrateItemData& item, RewardInfoList& lines);
void GetPvpLeaguePoint(int points, RewardInfoList& lines);
void GetEventGamePoint(const std::vector<WSEventGamePointData>& points, RewardInfoList& lines);
void GetAdventureLicenseTitle(const std::vector<WSUserTitleData>& titles, RewardInfoList& lines);
void GetInfiltrateItem(const std::vector<WSIrregularItemData>& items, RewardInfoList& lines);

/// The lines of one bundle of a battle. This one is for after the bundles have been applied: `previousPieces` has the
/// piece counts from before, by character.
void CreateRewardInfo(const WSRewardData& reward, const WSRewardData& total, bool first, RewardInfoList& lines,
                      const OrderedMap<int, int>& previousPieces = {});

// Both add each line's value to an equal line of `lines`, or else append that very line.
void CombineRewardInfo(const RewardInfoList& added, RewardInfoList& lines);
/// Keeps bonuses apart, and never sums equipment that has no UID.
void GetSumRewardDataList(const RewardInfoList& added, RewardInfoList& lines);

/// Empty unless a line is a duplicate.
std::string GetRewardNotice(const RewardInfoList& lines);

/// Shows new characters, then the reward popup, then any offer that they unlock. `window`, which may be null, is locked
/// meanwhile. The popup always has the title of received rewards, so `title` is not shown.
Routine GetReward(Handle<CUIWindow> window, std::string title, RewardInfoList lines,
                  std::vector<WSRewardCharacterGrowthData> growthResults = {});

}  // namespace CUtilUI
