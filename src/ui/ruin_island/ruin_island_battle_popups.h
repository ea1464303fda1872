#pragma once

#include "data/dungeons/dungeon_records.h"
#include "data/modes/exploration_records.h"
#include "data/table.h"
#include "ui/framework/window.h"

class CUIButton;
class CUIDisplayItemScrollView;
class CUIMonsterScrollViewV2;
class CUIMonsterSlotData;
class Slider;
class Text;
struct CRuinIslandBattleData;

/// The enemies and rewards of an island battle, and the way into it. Opened again after the battle is won, it
/// completes the battle's spot by itself.
class CUIRuinIslandBattlePopup : public PopupWindow {
public:
    virtual void Open(Shared<CRuinIslandBattleData> battle);
    void Close() override { CloseUI(); }

    virtual void OnClickTeamSetting();
    void OnClickSkip();

protected:
    void OnOpen() override;
    void OnClose() override;
    virtual void SetSubTitle(const std::string& text);
    virtual void SetMonsters(const std::vector<Shared<CUIMonsterSlotData>>& monsters);
    virtual void SetReward(int rewardID);
    void ShowRewards(int rewardID, bool ignoreTeamBuff);
    virtual void CheckBattleResult();
    virtual bool IsCheckPlay() const;
    /// Each monster as the popup shows it: at `level`, or at its own without one, with the stage's or the dungeon's
    /// rates.
    std::vector<Shared<CUIMonsterSlotData>> ShownMonsters(std::optional<int> level, bool stageRates) const;

    Handle<Text> m_SubTitleText;
    Handle<CUIMonsterScrollViewV2> m_MonsterScrollView;
    Handle<CUIDisplayItemScrollView> m_ItemScollView;
    Handle<Node> m_Skip;
    Handle<CUIButton> m_TeamBtn;

    Shared<CRuinIslandBattleData> m_BattleData;
    Row<CDungeonTemplet> m_DungeonTemplet;
    RoutineHandle m_CoClearBattle;
    bool m_EventSkip = false;

    REFLECT(CUIRuinIslandBattlePopup, m_SubTitleText, m_MonsterScrollView, m_ItemScollView, Optional(m_Skip), m_TeamBtn,
            OnClickTeamSetting, OnClickSkip)

private:
    Routine CoCompleteSpot(bool skipped);
};

/// One of the grade's main bosses.
class CUIRuinIslandMainBossBattlePopup : public CUIRuinIslandBattlePopup {
protected:
    void OnOpen() override;
    void SetReward(int rewardID) override { ShowRewards(rewardID, true); }
    void CheckBattleResult() override;
    bool IsCheckPlay() const override;

    REFLECT(CUIRuinIslandMainBossBattlePopup)

private:
    Routine CoProgress();
};

/// A sub-boss that came out at a spot, with its hit points and tries; it can be given up once it cannot be fought.
class CUIRuinIslandSubBossBattlePopup : public CUIRuinIslandBattlePopup {
public:
    void OnClickTeamSetting() override;
    void OnClickGiveUp();
    bool IsSubBossCheckPlay(bool isMessage) const;

protected:
    void OnOpen() override;
    void OnClose() override;
    void CheckBattleResult() override;
    bool IsCheckPlay() const override;

    Handle<Node> m_MainObj;
    Handle<Text> m_TryCountText;
    Handle<Text> m_BossHPText;
    Handle<Slider> m_BossHPSlider;
    Handle<CUIButton> m_GiveUpBtn;
    Row<CExplorationBossTemplet> m_ExlporationBossTemplet;
    RoutineHandle m_CoGiveUp;

    REFLECT(CUIRuinIslandSubBossBattlePopup, m_MainObj, m_TryCountText, m_BossHPText, m_BossHPSlider, m_GiveUpBtn,
            OnClickGiveUp)

private:
    Routine CoReward();
    Routine CoGiveUp();
};

/// The island's part of the pre-battle team window: the weather and the element that it favours.
class CUIRuinIslandDungeonTeamInfo : public Behaviour {
public:
    void SetData();

private:
    Handle<Text> m_WeaherText;
    Handle<Text> m_RecommendTeamElementText;

    REFLECT(CUIRuinIslandDungeonTeamInfo, m_WeaherText, m_RecommendTeamElementText)
};
