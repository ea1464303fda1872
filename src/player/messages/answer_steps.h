#pragma once

#include "net/message.h"
#include "net/wire/character_records.h"
#include "net/wire/item_records.h"
#include "player/rewards.h"

#include <initializer_list>
#include <optional>
#include <utility>

class CItem;
struct CTaskContents;

/// What the answers of this folder have in common.
namespace AnswerSteps {

/// 0 for a text that is no number.
int64_t ParseUID(std::string_view text);

// What an answer names. A record that is missing, or that the player does not own, is logged and gives null.
Shared<CCharacterData> OwnedCharacter(int64_t uid);
Shared<CCharacterData> OwnedCharacter(const std::optional<WSCharacterData>& record);
Shared<CItem> OwnedItem(int64_t uid);
Shared<CItem> OwnedItem(const std::optional<WSItemData>& record);

/// Creates those of a reward's characters that are not owned yet, and gives them.
std::vector<Shared<CCharacterData>> CreateNewCharacters(const std::vector<WSCharacterData>& records);

int TotalQuantity(const std::vector<WSItemSimpleData>& materials);

// Each stores new totals and gives a task record of what was paid. A single total counts whichever way it moved.
CTaskContents SettleAsset(ASSET_TYPE type, int64_t total);
CTaskContents SettleGold(int64_t total);
CTaskContents SettleAssets(const std::vector<WSAssetData>& totals);

void FeedTasks(const CTaskContents& tasks);

// Lines for a reward popup. Totals show as gains, so their lines have to be made before they are stored.
void AddRewardLines(RewardInfoList& lines, const WSRewardData& reward, bool isTotal = true);
void AddAssetLines(RewardInfoList& lines, const std::vector<WSAssetData>& totals);
void AddItemLines(RewardInfoList& lines, const std::vector<WSItemData>& items);
void AddGainLine(RewardInfoList& lines, const WSAssetData& gain);

void RecordEvent(std::string_view name, std::initializer_list<std::pair<std::string_view, int>> parameters = {});
void RefreshTopBar();

/// A character has grown, which the arena has to hear of if it defends there.
void CheckDefenceDeck(int64_t characterUID);

inline bool IsBetween(SYSTEM_LOG code, SYSTEM_LOG first, SYSTEM_LOG last) { return first <= code && code <= last; }

}  // namespace AnswerSteps
