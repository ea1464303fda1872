/*
 * Small steps that the answers share when they change the player's state. An answer looks up what
 * it names, stores the new totals with a Settle function, and passes the task record it gets back
 * to FeedTasks. Settling does not feed the tasks by itself, so that the caller can first add
 * characters or custom counts to the record. Popup lines come from the Add functions, and those
 * that read totals must run before the totals are stored.
 */
#include "player/messages/answer_steps.h"

#include "base/strings.h"
#include "features/arena/pvp_manager.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "scenes/event_log_manager.h"
#include "ui/display/reward_lines.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>
#include <limits>

namespace AnswerSteps {

int64_t ParseUID(std::string_view text) { return ParseInt64(text).value_or(0); }

Shared<CCharacterData> OwnedCharacter(int64_t uid) {
    const auto character = CPlayer::CharacterInventory().GetCharacter(uid);
    if (!character) CDebug::LogWarningFormat("The answer names a character that is not owned: {0}", uid);
    return character;
}

Shared<CCharacterData> OwnedCharacter(const std::optional<WSCharacterData>& record) {
    // A missing record is looked up as uid 0, so it takes the same path, with the same warning, as
    // a character that is not owned.
    return OwnedCharacter(record ? record->CharUID : 0);
}

Shared<CItem> OwnedItem(int64_t uid) {
    const auto item = CPlayer::ItemInventory().GetItem(uid);
    if (!item) CDebug::LogWarningFormat("The answer names an item that is not owned: {0}", uid);
    return item;
}

Shared<CItem> OwnedItem(const std::optional<WSItemData>& record) { return OwnedItem(record ? record->ItemUID : 0); }

CharacterList CreateNewCharacters(const std::vector<WSCharacterData>& records) {
    CCharacterInventory& inventory = CPlayer::CharacterInventory();
    CharacterList created;
    for (const WSCharacterData& record : records) {
        // Uids below 1 are no real characters, and owned ones are passed over so that their
        // present state is not replaced. The result therefore holds only the newcomers.
        if (record.CharUID < 1 || inventory.GetCharacter(record.CharUID)) continue;
        if (const auto character = inventory.CreateCharacter(record)) created.push_back(character);
    }
    return created;
}

int TotalQuantity(const std::vector<WSItemSimpleData>& materials) {
    int total = 0;
    for (const WSItemSimpleData& material : materials) total += material.Quantity;
    return total;
}

CTaskContents SettleAsset(ASSET_TYPE type, int64_t total) {
    // SetAsset takes the new total, not a difference, and gives back the change.
    const int64_t change = CPlayer::SetAsset(type, total).Quantity;
    CTaskContents tasks;
    // Tasks count the size of the change, so -300 and 300 both give 300. The limit comes before
    // the absolute value because the lowest 64-bit number has no positive counterpart; it is
    // raised by one first, and the result is then the highest number.
    tasks.AssetList = {{type, std::abs(std::max(change, -std::numeric_limits<int64_t>::max()))}};
    return tasks;
}

CTaskContents SettleGold(int64_t total) { return SettleAsset(ASSET_TYPE::AT_GOLD, total); }

CTaskContents SettleAssets(const std::vector<WSAssetData>& totals) {
    CTaskContents tasks;
    tasks.SetAsset(CPlayer::SetAssetList(totals));
    return tasks;
}

void FeedTasks(const CTaskContents& tasks) { CContentTaskManager::Instance().ProcessMission(tasks); }

void AddRewardLines(RewardInfoList& lines, const WSRewardData& reward, bool isTotal) {
    CUtilUI::GetRewardInfoList(reward, lines, isTotal);
}

void AddAssetLines(RewardInfoList& lines, const std::vector<WSAssetData>& totals) {
    CUtilUI::GetRewardInfoAsset(totals, lines);
}

void AddItemLines(RewardInfoList& lines, const std::vector<WSItemData>& items) {
    CUtilUI::GetRewardInfoItems(items, lines);
}

void AddGainLine(RewardInfoList& lines, const WSAssetData& gain) {
    lines.push_back(CUIRewardInfo::OfAsset(gain.AssetType, gain.Quantity));
}

void RecordEvent(std::string_view name, std::initializer_list<std::pair<std::string_view, int>> parameters) {
    OrderedMap<std::string, EventLogValue> values;
    // The keys are copied into strings because the parameters are only views. A key given twice
    // keeps its last value.
    for (const auto& [key, value] : parameters) values[std::string(key)] = value;
    CEventLogManager::Event(values, std::string(name));
}

void RefreshTopBar() { CUIManager::Instance().UpdateTopMenuProperty(); }

void CheckDefenceDeck(int64_t characterUID) { CPVPManager::Instance().CheckChangePVPDeffenceDeck(characterUID); }

}  // namespace AnswerSteps
