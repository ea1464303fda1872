/*
 * Keeps the progress, rank and status of one mission task in step. SetValue stores the raw value
 * and derives CurrentValue and TaskStatus from it, and SetRank records how far the chain has moved
 * or, for repeatable tasks, how many rewards were taken. Advance connects this to content events:
 * it checks whether an event fits the task and then adds to or replaces the value. In debug mode
 * new values and ranks are set aside in ServerValue, and the working ones stay as they are.
 */
#include "data/characters/character_tables.h"
#include "data/text/text_tables.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/tasks/content_checker.h"
#include "player/player.h"
#include "player/server_dates.h"

#include <algorithm>

namespace {

int64_t ShownTaskCount(const CMissionTaskTemplet& task, int64_t value) {
    if (task.ContentTaskType() != CONTENT_TASK_TYPE::CTT_CHARACTER_STAR_SPECIFIC) return value;

    const auto character = CharacterTables::Instance().GetCharacterTemplet(task.ConditionValue());
    // The stored value is a growth step, and the row turns it into the star that players see. An
    // unknown character or step falls back to the plain value.
    const auto step =
        character ? GrowthTables::Instance().GetCharacterTranscendent(character->BasicStar, int(value), character->ID)
                  : nullptr;
    return step ? step->ShowUIStar : value;
}

}  // namespace

CMissionTaskData::CMissionTaskData(Row<CMissionTaskTemplet> templet) : Templet(templet) {
    SetValue(CContentTaskManager::Instance().GetDefaultValue(*templet));
}

void CMissionTaskData::SetValue(int64_t value) {
    if (CMissionManager::Instance().IsDebugMode) {
        IsDebug = true;
        ServerValue.first = value;
        return;
    }
    m_nRawCurrentValue = value;
    SetDisplayCurrentValue();
}

void CMissionTaskData::AddValue(int64_t value) {
    // A repeatable task must add to the raw value. With a target of 10, a raw value of 25 and rank
    // 2, CurrentValue is 5; adding 3 to that would store 8 and lose the 20 already paid for, while
    // 25 + 3 gives 28 and shows 8.
    SetValue(AddProgress(IsRepeatRewardMission() ? m_nRawCurrentValue : CurrentValue, value));
}

void CMissionTaskData::SetRank(int rank) {
    if (CMissionManager::Instance().IsDebugMode) {
        IsDebug = true;
        ServerValue.second = rank;
        return;
    }
    CurrentRank = rank;
    // The rank of a repeatable task is part of its shown value, so both value and status are
    // worked out again.
    if (IsRepeatRewardMission()) SetDisplayCurrentValue();
    // Comes last, because SetDisplayCurrentValue sets just MST_COMPLETED or MST_PROGRESS and would
    // overwrite MST_DONE.
    if (IsGetReward()) TaskStatus = MISSION_TASK_STATUS::MST_DONE;
}

void CMissionTaskData::SetUpdateTime(std::string_view time) {
    if (!time.empty()) m_UpdateTime = ParseServerDate(time);
}

int64_t CMissionTaskData::GetDisplayCurrentValue() const {
    if (!IsRepeatRewardMission()) return m_nRawCurrentValue;
    // Takes off what was already rewarded: a raw value of 25 with rank 2 and target 10 leaves 5. A
    // rank ahead of the raw value would go below zero and shows 0. The cast makes the product 64
    // bits wide.
    return std::max<int64_t>(AddProgress(m_nRawCurrentValue, -int64_t(CurrentRank) * Templet->Value), 0);
}

void CMissionTaskData::SetDisplayCurrentValue() {
    CurrentValue = GetDisplayCurrentValue();
    TaskStatus = IsCompleted() ? MISSION_TASK_STATUS::MST_COMPLETED : MISSION_TASK_STATUS::MST_PROGRESS;
    // Overwrites the earlier time, so a time from the server has to be set after the value.
    m_UpdateTime = CPlayer::ServerTime_RealTime();
}

bool CMissionTaskData::Advance(CTaskContents& contents) {
    const CONTENT_TASK_TYPE type = MissionTaskType();
    if (!CContentTaskManager::CheckContents(type, *Templet, contents)) return false;

    // Some types report a state instead of an amount: a user level that goes from 12 to 13 must
    // become 13, not 25.
    if (CContentChecker::IsAddValue(type)) {
        AddValue(contents.ResultValue);
    } else {
        SetValue(contents.ResultValue);
    }
    return true;
}

std::string CMissionTaskData::MissionName() const {
    return TextTables::Instance().GetTextFormat(Templet->MissionDescriptionText, Templet->Value);
}

bool CMissionTaskData::IsRepeatRewardMission() const {
    return Templet && MissionCategoryType() == MISSION_CATEGORY_TYPE::MCT_RECRUIT_EQUIP;
}

bool CMissionTaskData::IsPlaying() const { return IsRepeatRewardMission() || CurrentRank == Templet->TaskGroupRank; }

// In a chain the task of rank 2 is played while CurrentRank is 2 and counts as rewarded from 3 on.
// Repeatable tasks never reach this state, so they can be claimed again.
bool CMissionTaskData::IsGetReward() const { return !IsRepeatRewardMission() && Templet->TaskGroupRank < CurrentRank; }

bool CMissionTaskData::CanGetReward() const {
    // The rank is checked as well because a later SetValue can turn MST_DONE back into
    // MST_COMPLETED.
    return TaskStatus == MISSION_TASK_STATUS::MST_COMPLETED && !IsGetReward();
}

int64_t CMissionTaskData::GetCompletValueCount() const { return ShownTaskCount(*Templet, Templet->Value); }

int64_t CMissionTaskData::GetCurrentValueCount() const { return ShownTaskCount(*Templet, CurrentValue); }
