#pragma once

#include "base/reflect.h"
#include "data/dungeons/event_dungeon_records.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIButton;
class CUIEventCharacterThumbnail;
class CUIEventMissionPopup;
class CUIItemThumbnailSlot;
class CUIText;
class ScrollRect;
class Slider;
class Text;

/// The boss that the whole server fights together: the player's points and the world's, the bonus heroes, the
/// world's reward track with the personal rewards to claim and the world buff reached, and the doors to its
/// difficulties, ranking, bonus and reward details, missions and shop.
class CUIEventBossDungeon : public CUIWindow {
public:
    void Open();
    void RefreshMyInfo();
    void RefreshPage();

    /// What the player is told when the boss has left.
    static std::string GetExpiredString();
    /// Each threshold takes an equal share of the gauge, and the part between two fills linearly.
    static float CalculatePointProgress(int64_t point, const std::vector<int64_t>& thresholds);

    void OnClickPersonalReward();
    void OnClickEventDungeon(int index);
    void OnClickEventBossRankingInfo();
    void OnClickTeamBonusInfo();
    void OnClickRewardDetail();
    void OnClickEventMission();
    void OnClickEventShop();
    void OnClickWorldReward(int) {}

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetBgmGroupSound() override { return {}; }
    void OnSubWindowOpened() override {}

protected:
    void OnOpen() override;
    void OnClose() override;
    /// The gauge's track follows the rewards' track, which the player may drag.
    void LateUpdate() override;

private:
    static bool IsExpired();
    /// Tells the player that the boss has left and steps back; true when it has.
    bool CheckExpired();
    Routine CoRefresh();
    Routine CoReward(std::vector<int> ids);
    void FillInfo();
    void FillBonusCharacters();
    void UpdateWolrdReward();
    void ScrollRewardTrack(float position);
    void UpdateMyPoint();
    void UpdateNoti();

    Handle<Text> m_TitleText;
    Handle<Text> m_EndDateText;
    Handle<Text> m_TotalPointMine;
    Handle<Text> m_TotalPointWorld;
    Handle<Text> m_TotalPointWorldNext;
    Handle<Node> m_NotiObject;
    std::vector<Handle<CUIEventCharacterThumbnail>> m_BonusCharacterList;
    std::vector<Handle<CUIText>> m_BonusCharacterRequireList;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardItemThumbnailsPersonal;
    std::vector<Handle<CUIButton>> m_RewardPersonalButtons;
    Handle<CUIItemThumbnailSlot> m_RewardItemThumbnailWorld;
    Handle<Slider> m_ReawrdSliderMain;
    Handle<Slider> m_ReawrdSliderWorld;
    Handle<ScrollRect> m_ScrollRectReward;
    Handle<ScrollRect> m_ScrollRectRewardLine;
    Handle<Text> m_RewardBuffPercent;
    Handle<Text> m_RewardBuffLevel;
    Row<CEventBossDungeonTemplet> m_EventBossTemplate;
    Handle<CUIEventMissionPopup> m_EventMissionPopup;
    bool m_bRequesting = false;

    REFLECT(CUIEventBossDungeon, m_TitleText, m_EndDateText, m_TotalPointMine, m_TotalPointWorld, m_TotalPointWorldNext,
            m_NotiObject, m_BonusCharacterList, m_BonusCharacterRequireList, m_RewardItemThumbnailsPersonal,
            m_RewardPersonalButtons, m_RewardItemThumbnailWorld, m_ReawrdSliderMain, m_ReawrdSliderWorld,
            m_ScrollRectReward, m_ScrollRectRewardLine, m_RewardBuffPercent, m_RewardBuffLevel, OnClickPersonalReward,
            OnClickEventDungeon, OnClickEventBossRankingInfo, OnClickTeamBonusInfo, OnClickRewardDetail,
            OnClickEventMission, OnClickEventShop, OnClickWorldReward)
};
