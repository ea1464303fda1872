/*
 * Fills up to three mission rows of a dungeon with wording, stars, reward and progress, taken from
 * the mission and reward tables. SetData fills the rows from the clear flags and UpdateMissionUI
 * refills a single one, while NewClearMission and UpdateMissionCount touch only a row's count.
 * These all find a row's controls through Parts and write its count through ShowCount; FillRow
 * sets the rest. ShowEffect and SetLoopEffect run the star effects separately from the rows.
 */
#include "ui/battle/hud_mission_info.h"

#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/items/reward_records.h"
#include "data/items/reward_tables.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "ui/controls/text.h"
#include "ui/controls/toggle_state.h"

namespace {

constexpr Color MISSION_REWARD_CLEARED{1, 1, 1, 1};
// The reward of an open mission is dimmed to about 78% grey, against full white once cleared.
constexpr Color MISSION_REWARD_OPEN{0.784f, 0.784f, 0.784f, 1};

// A missing list, an index past its end and any value other than 1 all count as not set.
bool FlagAt(const CUIDungeonMissionInfo::Flags& flags, size_t index) {
    return flags && index < flags->size() && (*flags)[index] == 1;
}

/// The missions whose progress is a count.
bool ShowsCount(DUNGEON_MISSION_TYPE type) {
    switch (type) {
        case DUNGEON_MISSION_TYPE::DMT_ADV_ATK_ELEMENT:
        case DUNGEON_MISSION_TYPE::DMT_RESULT_DEBUFF:
        case DUNGEON_MISSION_TYPE::DMT_USED_HEAL:
        case DUNGEON_MISSION_TYPE::DMT_USED_BURST:
        case DUNGEON_MISSION_TYPE::DMT_USED_SKILL_CHAIN:
        case DUNGEON_MISSION_TYPE::DMT_SKILL_CHAIN_BREAKED_BOSS:
        case DUNGEON_MISSION_TYPE::DMT_ADV_ATK_ELEMENT_SKILL1:
        case DUNGEON_MISSION_TYPE::DMT_USED_BT_AGGRO:
        case DUNGEON_MISSION_TYPE::DMT_USED_BURST_HEAL:
        case DUNGEON_MISSION_TYPE::DMT_USED_HEAL_DEBUFF: return true;
        // A new mission type shows no progress until it is listed above.
        default: return false;
    }
}

}  // namespace

std::string CUIDungeonMissionInfo::MissionText(const CDungeonMissionTemplet& mission) {
    switch (mission.Type) {
        case DUNGEON_MISSION_TYPE::DMT_CLEAR:
        case DUNGEON_MISSION_TYPE::DMT_NO_DIE: return GetML(mission.TextIDSymbol);
        // Here the type value is a character's id, so the wording takes that character's name; an
        // unknown id gives an empty text.
        case DUNGEON_MISSION_TYPE::DMT_ADD_CHARACTER: {
            const auto character = CharacterTables::Instance().GetCharacterTemplet(mission.TypeValue);
            return character ? GetML(mission.TextIDSymbol, GetML(character->NameIDSymbol)) : std::string();
        }
        // For the other types the type value is a number that goes straight into the wording.
        default: return GetML(mission.TextIDSymbol, mission.TypeValue);
    }
}

std::string CUIDungeonMissionInfo::CountText(const CDungeonMissionTemplet& mission, int current) {
    // A counted mission with a type value of 5 and a current count of 3 gives "3/5"; other types
    // give an empty text, which ShowCount takes as a reason to hide the line.
    return ShowsCount(mission.Type) ? Format("{0}/{1}", current, mission.TypeValue) : std::string();
}

std::string CUIDungeonMissionInfo::RewardText(const CDungeonMissionTemplet& mission) {
    const auto reward = RewardTables::Instance().GetRewardTemplet(mission.RewardID);
    // A missing reward is logged and leaves the text empty, so the row itself still shows.
    if (!reward) {
        CDebug::Log(Format("Not Found Reward ID = [{0}]", mission.RewardID));
        return {};
    }
    return Format(" x {0}", reward->Crystal);
}

CUIDungeonMissionInfo::RowParts CUIDungeonMissionInfo::Parts(int index) {
    switch (index) {
        case 0: return {&m_Mission0, m_RewardText0, m_RewardImage0, m_RewardBGImage0, m_CountText0};
        case 1: return {&m_Mission1, m_RewardText1, m_RewardImage1, m_RewardBGImage1, m_CountText1};
        case 2: return {&m_Mission2, m_RewardText2, m_RewardImage2, m_RewardBGImage2, m_CountText2};
        // Null looks mark an index without a row; callers that take an index from outside test for
        // this before they use the other parts.
        default: return {nullptr, nullptr, nullptr, nullptr, nullptr};
    }
}

void CUIDungeonMissionInfo::FillRow(const RowParts& row, Row<CDungeonMissionTemplet> mission, bool cleared) {
    // A row needs exactly two looks, the open one at 0 and the cleared one at 1; with any other
    // number it is left as it is.
    if (!row.looks || row.looks->size() != 2) return;
    auto& looks = *row.looks;
    // The reward text's parent is switched as a whole, so whatever stands beside the text comes
    // and goes with it.
    const auto block = row.reward->GetNode()->Parent();
    if (!mission) {
        for (auto& look : looks) {
            look.m_StarObj->SetActive(false);
            look.m_MissionText->SetText("");
            look.m_MissionText->GetNode()->SetActive(false);
        }
        if (block) block->SetActive(false);
        return;
    }
    const std::string text = MissionText(*mission);
    for (size_t i = 0; i < 2; ++i) {
        // When cleared, look 0 gives false == true and hides, while look 1 gives true == true and
        // shows; when open, it is the other way round.
        const bool shown = (i == 1) == cleared;
        looks[i].m_StarObj->SetActive(shown);
        looks[i].m_MissionText->GetNode()->SetActive(shown);
        looks[i].m_MissionText->SetText(text);
    }
    if (row.rewardBackground) row.rewardBackground->OnToggle(false, cleared);
    if (block) block->SetActive(true);
    row.reward->SetText(RewardText(*mission));
    row.reward->SetColor(cleared ? MISSION_REWARD_CLEARED : MISSION_REWARD_OPEN);
}

void CUIDungeonMissionInfo::SetData(const CDungeonTemplet& dungeon, const Flags& clears, const Flags& newClears,
                                    bool bSetRewardCount) {
    const auto& ids = dungeon.ClearMissionIDList;
    for (size_t i = 0; i < ids.size() && i < 3; ++i) {
        const auto mission = StageTables::Instance().GetDungeonMissionTemplet(ids[i]);
        const RowParts row = Parts(int(i));
        const bool cleared = clears && FlagAt(clears, i);
        const bool fresh = FlagAt(newClears, i);
        // An id that the table lacks gives a null mission, for which FillRow blanks the row.
        FillRow(row, mission, cleared);
        // No running count is known here, so a cleared mission shows as full and an open one as
        // empty: "5/5" or "0/5" for a type value of 5. With bSetRewardCount the same text holds
        // the reward instead.
        if (mission)
            ShowCount(row,
                      bSetRewardCount ? RewardText(*mission) : CountText(*mission, cleared ? mission->TypeValue : 0));
        // The mark goes only for a mission cleared earlier; one cleared just now keeps it. Without
        // a list of clears it stays as it was.
        if (clears) row.rewardMark->GetNode()->SetActive(!cleared || fresh);
    }
    // A dungeon of fewer than three missions shows no row, star or reward for the missions it lacks.
    for (size_t i = 0; i < 3 && !ids.empty(); ++i) {
        if (const Handle<Node> line = GetNode()->FindByName(Format("Mission{0}", i + 1)))
            line->SetActive(i < ids.size());
    }
}

void CUIDungeonMissionInfo::UpdateMissionUI(int missionID, int index, bool cleared, int count) {
    const RowParts row = Parts(index);
    if (!row.looks) return;
    const auto mission = StageTables::Instance().GetDungeonMissionTemplet(missionID);
    FillRow(row, mission, cleared);
    if (mission) ShowCount(row, CountText(*mission, count));
}

void CUIDungeonMissionInfo::NewClearMission(int index, int missionID) {
    // A mission that has just been cleared counts as full, so its type value serves as the current
    // count. Stars and reward stay as they are until the row is filled again.
    if (const auto mission = StageTables::Instance().GetDungeonMissionTemplet(missionID))
        UpdateMissionCount(index, missionID, mission->TypeValue);
}

void CUIDungeonMissionInfo::UpdateMissionCount(int index, int missionID, int count) {
    const RowParts row = Parts(index);
    const auto mission = StageTables::Instance().GetDungeonMissionTemplet(missionID);
    if (row.looks && mission) ShowCount(row, CountText(*mission, count));
}

void CUIDungeonMissionInfo::ShowCount(const RowParts& row, const std::string& text) const {
    row.count->SetText(text);
    // A mission that counts nothing, as a clear, shows no progress line beside its wording.
    row.count->GetNode()->SetActive(m_ShowCounts && !text.empty());
}

void CUIDungeonMissionInfo::ShowEffect(const Flags& clears, const Flags& newClears) {
    for (size_t i = 0; i < m_MissionStarStartEffectList.size(); ++i) {
        const auto start = m_MissionStarStartEffectList[i];
        // The loop list may be shorter than the start list; a star without a loop effect plays
        // only its start.
        const auto loop = i < m_MissionStarLoopEffectList.size() ? m_MissionStarLoopEffectList[i] : nullptr;
        const bool cleared = FlagAt(clears, i), fresh = FlagAt(newClears, i);
        // The stars follow each other at 0.2, 0.4 and 0.6 seconds, in unscaled time so that a
        // slowed or stopped battle does not hold them up.
        Tweens::DelayedCall(start, float(i + 1) * 0.2f, [start, loop, cleared, fresh] {
            // A fresh clear plays the start effect, an earlier one goes straight to the loop, and
            // an open mission shows neither.
            start->SetActive(cleared && fresh);
            if (loop) loop->SetActive(cleared && !fresh);
            if (!cleared || !fresh) return;
            // The start effect gives way to the loop after half a second, so a fresh third star
            // loops from 0.6 + 0.5 = 1.1 seconds.
            Tweens::DelayedCall(start, 0.5f, [start, loop] {
                start->SetActive(false);
                if (loop) loop->SetActive(true);
            }).SetUnscaled();
        }).SetUnscaled();
    }
}

void CUIDungeonMissionInfo::SetLoopEffect(const Flags& list) {
    // The loops are set at once, with no start effect or delay, and those without a set flag are
    // switched off.
    for (size_t i = 0; i < m_MissionStarLoopEffectList.size(); ++i)
        m_MissionStarLoopEffectList[i]->SetActive(FlagAt(list, i));
}
