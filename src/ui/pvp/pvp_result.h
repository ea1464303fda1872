#pragma once

#include "base/reflect.h"
#include "player/contents/dungeon_result.h"
#include "ui/framework/window.h"

class Image;
class Slider;
class Text;
struct CWebRES_PVPFinish;
struct CWebRES_PVPFinishArena;

/// The end of an arena battle: the outcome, the tier with its points, the medals and crystals won, and a change of
/// tier. Every way out leads back to the arena.
class CUIPvpResultWindow : public CUIWindow {
public:
    void SetPvpRewardData(const CWebRES_PVPFinish& answer);
    void SetPvpArenaRewardData(const CWebRES_PVPFinishArena& answer);
    void Open(FINISH_TYPE finish, bool npcArena);

    void OnClickRewardOK();
    void OnClickResultBG();
    bool OnTopSubMenuBackStep() override;

    /// The line of a change of points: orange with the loss, blue with a gain or none.
    static std::string PointChangeText(int change);

protected:
    void OnOpen() override;

private:
    Routine ShowResult();
    Routine OnStartChandedTierResult();
    void OnExit();

    Handle<Node> m_ResultRoot;
    Handle<Node> m_Reward;
    Handle<Node> m_Defeat;
    Handle<Node> m_Draw;
    Handle<Node> m_Victory;
    Handle<Node> m_RankResult;
    Handle<Node> m_ChangeTierBox;
    Handle<Text> m_TierText;
    Handle<Image> m_RewardTierImg;
    Handle<Slider> m_PointGauge;
    Handle<Text> m_PointGaugeText;
    Handle<Text> m_PointText;
    Handle<Node> m_AssetPvp;
    Handle<Text> m_AssetPvpText;
    Handle<Node> m_AssetCristal;
    Handle<Text> m_AssetCristalText;
    Handle<Image> m_CurrentTierImg;
    Handle<Image> m_ResultTierImg;
    Handle<Text> m_CurrentTierText;
    Handle<Text> m_ResultTierText;

    FINISH_TYPE m_eBattleFinishType{};
    bool m_bNpcArena = false;
    bool m_bChangeTier = false;
    bool m_bChangeTierUp = false;
    int m_nChangeTierPoint = 0;
    int64_t m_nChangePvpAsset = 0;
    int64_t m_nChangeCristalAsset = 0;
    bool m_bReturnClick = false;

    REFLECT(CUIPvpResultWindow, m_ResultRoot, m_Reward, m_Defeat, m_Draw, m_Victory, m_RankResult, m_ChangeTierBox,
            m_TierText, m_RewardTierImg, m_PointGauge, m_PointGaugeText, m_PointText, m_AssetPvp, m_AssetPvpText,
            m_AssetCristal, m_AssetCristalText, m_CurrentTierImg, m_ResultTierImg, m_CurrentTierText, m_ResultTierText,
            OnClickRewardOK, OnClickResultBG)
};
