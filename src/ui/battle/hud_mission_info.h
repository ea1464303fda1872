#pragma once

#include "base/pointers.h"
#include "data/dungeons/dungeon_records.h"
#include "data/table.h"
#include "engine/ui/canvas_behaviour.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class CUIText;
class CUIToggleState;
class Image;
struct CDungeonMissionTemplet;
struct CDungeonTemplet;

/// A dungeon's star missions with their clear state, progress or crystal reward, and the stars' effects. The battle
/// display, the result window, the team window and the side story popup show it.
class CUIDungeonMissionInfo : public CanvasBehaviour {
public:
    using Flags = std::optional<std::vector<uint8_t>>;

    /// One look of a row: entry 0 of a mission not yet cleared, entry 1 of a cleared one.
    struct CUIMission {
        Handle<Node> m_StarObj;
        Handle<CUIText> m_MissionText;
        REFLECT(CUIMission, m_StarObj, m_MissionText)
    };

    /// With `bSetRewardCount` the rows show their crystals in place of a count.
    void SetData(const CDungeonTemplet& dungeon, const Flags& clears, const Flags& newClears, bool bSetRewardCount);
    void UpdateMissionUI(int missionID, int index, bool cleared, int count);
    void NewClearMission(int index, int missionID);
    void UpdateMissionCount(int index, int missionID, int count);
    void SetMissionRewardCount(int index, int missionID, int count) { UpdateMissionCount(index, missionID, count); }
    void ShowEffect(const Flags& clears, const Flags& newClears);
    void SetLoopEffect(const Flags& list);

    /// What a mission's row says, and its progress with `current` done.
    static std::string MissionText(const CDungeonMissionTemplet& mission);
    static std::string CountText(const CDungeonMissionTemplet& mission, int current);
    static std::string RewardText(const CDungeonMissionTemplet& mission);

private:
    struct RowParts {
        std::vector<CUIMission>* looks;
        Handle<CUIText> reward;
        Handle<Image> rewardMark;
        Handle<CUIToggleState> rewardBackground;
        Handle<CUIText> count;
    };
    RowParts Parts(int index);
    void FillRow(const RowParts& row, Row<CDungeonMissionTemplet> mission, bool cleared);
    void ShowCount(const RowParts& row, const std::string& text) const;

    std::vector<CUIMission> m_Mission0, m_Mission1, m_Mission2;
    Handle<CUIText> m_RewardText0, m_RewardText1, m_RewardText2;
    Handle<Image> m_RewardImage0, m_RewardImage1, m_RewardImage2;
    Handle<CUIToggleState> m_RewardBGImage0, m_RewardBGImage1, m_RewardBGImage2;
    Handle<CUIText> m_CountText0, m_CountText1, m_CountText2;
    std::vector<Handle<Node>> m_MissionStarStartEffectList;
    std::vector<Handle<Node>> m_MissionStarLoopEffectList;
    /// Off in a list laid out without the count column.
    bool m_ShowCounts = true;

    REFLECT(CUIDungeonMissionInfo, m_Mission0, m_Mission1, m_Mission2, m_RewardText0, m_RewardText1, m_RewardText2,
            m_RewardImage0, m_RewardImage1, m_RewardImage2, Optional(m_RewardBGImage0), Optional(m_RewardBGImage1),
            Optional(m_RewardBGImage2), m_CountText0, m_CountText1, m_CountText2, m_MissionStarStartEffectList,
            m_MissionStarLoopEffectList, m_ShowCounts)
};
