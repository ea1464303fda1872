#pragma once

#include "data/dungeons/dungeon_records.h"
#include "data/table.h"
#include "engine/scene/behaviour.h"

#include <functional>
#include <optional>
#include <vector>

class CUICharacterThumbnail;
class CUIGuildRaidGeisSlotScrollView;
class Slider;
class Text;
struct CDungeonTemplet;

/// The guild raid's result: damage and points, the sub boss's health draining and its kill, or the main boss's geis.
class CUIResultGuildRaid : public Behaviour {
public:
    void Set(Row<CDungeonTemplet> dungeon, int playSeconds, int mvpCharacterID, int totalDamage, int finishPoint,
             int totalPoints, int remainHP);
    /// Counts the text up from `from` to `to` in 0.7 s.
    void TweenTextValue(Handle<Text> text, float from, float to, std::function<void()> onEnd = {});

    std::vector<Handle<Node>> m_KillEffectObjects;

protected:
    void OnEnable() override { PlayCounts(); }

private:
    /// The counts wait for the panel to show: a routine of a hidden panel never starts.
    struct HpCount {
        float Start = 0;
        float End = 0;
        int MaxHP = 0;
        bool Killed = false;
    };
    void PlayCounts();
    Routine CoSubBossHp(float start, float end, int maxHP, bool killed);
    Routine CoDelayedPoints(int totalPoints);

    std::optional<int> m_PendingPoints;
    std::optional<HpCount> m_PendingHp;

    Handle<Text> m_MVPNameText;
    Handle<Text> m_DungeonNameText;
    Handle<Text> m_TimeText;
    Handle<Text> m_TotalDamageText;
    Handle<Text> m_FinishPotinText;
    Handle<Text> m_TotalPointText;
    Handle<Text> m_TotalPointTitleText;
    Handle<Node> m_SubBossObject;
    Handle<Node> m_MainBossObject;
    Handle<Slider> m_CurrentHpRateImage;
    Handle<CUICharacterThumbnail> m_BossThumbnail;
    Handle<Text> m_SubBossNameGradeText;
    Handle<Text> m_HPText;
    Handle<CUIGuildRaidGeisSlotScrollView> m_SelectGeisScrollView;
    Handle<Node> m_PointRateObject;
    Handle<Text> m_GeisRateText;

    REFLECT(CUIResultGuildRaid, m_MVPNameText, m_DungeonNameText, m_TimeText, m_TotalDamageText, m_FinishPotinText,
            m_TotalPointText, m_TotalPointTitleText, m_SubBossObject, m_MainBossObject, m_CurrentHpRateImage,
            m_BossThumbnail, m_SubBossNameGradeText, m_HPText, m_KillEffectObjects, m_SelectGeisScrollView,
            m_PointRateObject, m_GeisRateText)
};

/// The guild dungeon's panel; the window fills its score and rank, this only pops in.
class CUIResultGuildDungeon : public Behaviour {
    REFLECT(CUIResultGuildDungeon)
};

/// The chase's result: the damage counted up and the player's place among the boss's attackers.
class CUIResultChase : public Behaviour {
public:
    void SetStep1(Row<CDungeonTemplet> dungeon, int playSeconds, int mvpCharacterID);
    void SetStep2(int firstCount, int limit, int ranking, int attackers);
    void TweenTextValue(Handle<Text> text, float from, float to, std::function<void()> onEnd = {});

private:
    Routine CoDelayedDamage();

    Handle<Text> m_MVPNameText;
    Handle<Text> m_DungeonNameText;
    Handle<Text> m_TimeText;
    Handle<Text> m_TotalDamageText;
    Handle<Text> m_Ranking;
    Handle<Text> m_LimitCount;

    REFLECT(CUIResultChase, m_MVPNameText, m_DungeonNameText, m_TimeText, m_TotalDamageText, m_Ranking, m_LimitCount)
};
