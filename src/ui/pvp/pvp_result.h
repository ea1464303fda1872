#pragma once

#include "base/reflect.h"
#include "player/contents/dungeon_result.h"
#include "ui/framework/window.h"

class CUIItemThumbnailSlot;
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
    /// A tier's position on the gauge and its text, `points` inside it; a tier that is no bounded point tier is full
    /// and shows only the points.
    static std::pair<float, std::string> GaugeOf(int tier, int points);

protected:
    void OnOpen() override;

private:
    Routine ShowResult();
    Routine ShowGauge();
    Routine CoPvpPointAnim(int64_t start, int64_t target);
    Routine OnStartChandedTierResult();
    Routine OnStartFristRewardResult();
    void SetChangeTier(int before, int after, int64_t crystals);
    void ShowTier(int tier);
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
    Handle<Node> m_VictoryWings;
    Handle<Node> m_MedalObject;
    Handle<Text> m_AssetAddPvpText;
    Handle<Node> m_FirstTierRewardBox;
    Handle<CUIItemThumbnailSlot> m_FirstTierRewardItem;
    Handle<Node> m_RankUpdEffectObj;
    Handle<Node> m_RankDownEffectObj;

    FINISH_TYPE m_eBattleFinishType{};
    bool m_bNpcArena = false;
    bool m_bChangeTier = false;
    bool m_bChangeTierUp = false;
    int m_nChangeTierPoint = 0;
    int64_t m_nChangePvpAsset = 0;
    int64_t m_nChangeCristalAsset = 0;
    bool m_bReturnClick = false;
    bool m_bFirstTierReward = false;  ///< A new best tier, with crystals to show for it.

    REFLECT(CUIPvpResultWindow, m_ResultRoot, m_Reward, m_Defeat, m_Draw, m_Victory, m_RankResult, m_ChangeTierBox,
            m_TierText, m_RewardTierImg, m_PointGauge, m_PointGaugeText, m_PointText, m_AssetPvp, m_AssetPvpText,
            m_AssetCristal, m_AssetCristalText, m_CurrentTierImg, m_ResultTierImg, m_CurrentTierText, m_ResultTierText,
            Optional(m_VictoryWings), Optional(m_MedalObject), m_AssetAddPvpText, m_FirstTierRewardBox,
            m_FirstTierRewardItem, m_RankUpdEffectObj, m_RankDownEffectObj, OnClickRewardOK, OnClickResultBG)
};
