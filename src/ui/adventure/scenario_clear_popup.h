#pragma once

#include "base/reflect.h"
#include "data/dungeons/dungeon_records.h"
#include "data/enums/menu_enums.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "net/wire/reward_records.h"
#include "player/rewards.h"
#include "ui/framework/window.h"

#include <string>
#include <vector>

class CUIAdventureAreaStarRewardAndNextPopup;
class CUIItemRewardScrollView;
class CUIItemThumbnailSlot;
class CUIText;
class Text;
struct CDungeonTemplet;

/// Names a story dungeon and its first-clear reward, and starts it once the player agrees. It lives inside the
/// story clear popup and the battle result.
class CUIScenarioDungeonStartPopup : public Behaviour {
public:
    void Open(Row<CDungeonTemplet> dungeon);
    void Close();
    void OnClickCancel() { Close(); }
    void OnClickConfirm();

    /// How the story screens enter a story dungeon: it becomes the current one, the start is sent with the player's
    /// team, and its scene loads on the answer.
    static void StartScenarioDungeon(Row<CDungeonTemplet> dungeon, bool removeSupporterByRequest);
    /// Makes a story dungeon the current one, with the team it is played with, before its start is sent.
    static void SetCurrentScenarioDungeon(const CDungeonTemplet& dungeon);

    Row<CDungeonTemplet> Dungeon() const { return m_DungeonTemplet; }

private:
    Handle<Text> m_DungeonNameText;
    Handle<CUIItemThumbnailSlot> m_RewardItem;
    Row<CDungeonTemplet> m_DungeonTemplet;

    REFLECT(CUIScenarioDungeonStartPopup, m_DungeonNameText, m_RewardItem, OnClickCancel, OnClickConfirm)
};

/// The end of a story told without a battle: its rewards, the ways on (out, again, the next stage, the next area),
/// the contents that it has just opened, and the run that starts each next story stage by itself.
class CUIScenarioDungeonClearPopup : public CUIWindow {
public:
    static constexpr int COUNT_NUM = 3;

    void Open(RewardInfoList rewards, Row<CDungeonTemplet> dungeon, bool bCheckContentOpen,
              std::vector<WSRewardCharacterGrowthData> growthResults);
    void SetActiveEffects(bool active);

    void OnClickExit();
    void OnClickRetry();
    void OnClickNext();
    void OnClickNextArea();
    void OnClickAutoContinue();
    void MoveNextDungeon(int dungeonID);
    void OnBtnContentExit(MENU_STATE menu);

    bool ContentPopupOpen = false;
    Row<CDungeonTemplet> Dungeon() const { return m_DungeonTemplet; }
    /// Why the running story run ends, once it has been told to.
    const std::string& RepeatEndReason() const { return m_RepeatRewardInfoString; }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine ShowReward();
    void SetButtons();
    void ShowWaysOn(bool next, bool nextArea);
    void WidenContentToViewport();
    Routine CheckContentOpenPopup();
    void UpdateAutoContinue();
    void SaveRepeatBattleReward();
    void CheckRepeatBattle();
    void RepeatBattleEnd();
    Routine SetRepeatBattleEndReward();
    void RepeatBattleForceEnd();
    Routine RepeatBattleNextStartCount();
    Routine AutoContinueCount(Shared<bool> finished);
    Routine CoAutoContinue();
    void LeaveTo(MENU_STATE menu, int value = 0);
    bool IsGrowthReward(const CUIRewardInfo& line) const;
    static void StartNextDungeon(Row<CDungeonTemplet> next);

    Handle<Node> m_RewardObject;
    Handle<CUIItemRewardScrollView> m_RewardScrollView;
    Handle<Node> m_NotRewardObject;
    Handle<Node> m_NextButton;
    Handle<Node> m_NextAreaButton;
    /// Parts the ways back from the ways on; without a way on the buttons close up in the middle.
    Handle<Node> m_ForwardGap;
    Handle<Node> m_RewardInfoRoot;
    Handle<CUIScenarioDungeonStartPopup> m_DungeonStartPopup;
    Handle<Node> m_RetryButtonTicketObject;
    Handle<Node> m_NextButtonTicketObject;
    Handle<Text> m_NextButtonTicketText;
    std::vector<Handle<Node>> m_EffectObjects;
    Handle<Node> m_AutoContinueObject;
    Handle<Node> m_AutoContinueOn;
    Handle<Node> m_AutoContinueOff;
    Handle<CUIText> m_AutoContinueCountText;
    Handle<CUIAdventureAreaStarRewardAndNextPopup> m_NextAreaPopup;

    Row<CDungeonTemplet> m_DungeonTemplet;
    RewardInfoList m_RewardInfoList;
    std::vector<WSRewardCharacterGrowthData> m_CharacterGrowthRewardResultList;
    RoutineHandle m_CoAutoContinueCount;
    std::string m_RepeatRewardInfoString;
    bool m_bCheckContentOpen = true;

    REFLECT(CUIScenarioDungeonClearPopup, m_RewardObject, m_RewardScrollView, m_NotRewardObject, m_NextButton,
            m_NextAreaButton, Optional(m_ForwardGap), Optional(m_RewardInfoRoot), m_DungeonStartPopup,
            Optional(m_RetryButtonTicketObject), Optional(m_NextButtonTicketObject), Optional(m_NextButtonTicketText),
            m_EffectObjects, m_AutoContinueObject, m_AutoContinueOn, m_AutoContinueOff, m_AutoContinueCountText,
            Optional(m_NextAreaPopup), OnClickExit, OnClickRetry, OnClickNext, OnClickNextArea, OnClickAutoContinue)
};
