#pragma once

#include "base/reflect.h"
#include "data/enums/item_enums.h"
#include "player/contents/dungeon_result.h"
#include "ui/framework/window.h"

class CCharacterData;
class CUIContribution;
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
    /// With an MVP, its panel stands first and its button starts the outcome.
    void Open(FINISH_TYPE finish, bool npcArena, Shared<CCharacterData> mvp = nullptr);

    void OnClickRewardOK();
    void OnClickResultBG();
    void OnClickContribution();
    void OnStartResult();
    bool OnTopSubMenuBackStep() override;

    /// The line of a change of points: orange with the loss, blue with a gain or none.
    static std::string PointChangeText(int change);
    /// A tier's position on the gauge and its text, `points` inside it; a tier that is no bounded point tier is full
    /// and shows only the points.
    static std::pair<float, std::string> GaugeOf(int tier, int points);

    /// The outcome of the battle shown. A battle given up counts as lost, but is no defeat here.
    bool m_bIsWin() const { return m_eBattleFinishType == FINISH_TYPE::CLEAR; }
    bool m_bIsDefeat() const { return m_eBattleFinishType == FINISH_TYPE::FAIL; }
    bool m_bIsDraw() const { return m_eBattleFinishType == FINISH_TYPE::DRAW; }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine ShowResult();
    Routine ShowGauge();
    Routine CoPvpPointAnim(int64_t start, int64_t target);
    Routine OnStartChandedTierResult();
    Routine OnStartFristRewardResult();
    void SetChangeTier(int before, int after, int64_t crystals);
    void ShowTier(int tier);
    void OnExit();
    Routine ShowContribution();
    void HideEffects();
    void HideGradeEffects();

    Handle<Node> m_MVPResult;
    Handle<Text> m_MvpNameText;
    Handle<Node> m_ResultRoot;
    Handle<CUIContribution> m_Contribution;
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
    Handle<Node> m_VictoryEffectObj;
    Handle<Node> m_RewardEffectObj;
    Handle<Node> m_RankChangeEffectObj;
    std::vector<Handle<Node>> m_EffectObjects;  ///< By the grade of the first-tier reward.
    Shared<CCharacterData> m_MVP;
    ITEM_GRADE RewardEffectType = ITEM_GRADE::IG_NORMAL;

    FINISH_TYPE m_eBattleFinishType{};
    bool m_bNpcArena = false;
    bool m_bChangeTier = false;
    bool m_bChangeTierUp = false;
    int m_nChangeTierPoint = 0;
    int64_t m_nChangePvpAsset = 0;
    int64_t m_nChangeCristalAsset = 0;
    bool m_bReturnClick = false;
    bool m_bFirstTierReward = false;  ///< A new best tier, with crystals to show for it.

    REFLECT(CUIPvpResultWindow, m_MVPResult, m_MvpNameText, m_ResultRoot, m_Contribution, m_Reward, m_Defeat, m_Draw,
            m_Victory, m_RankResult, m_ChangeTierBox, m_TierText, m_RewardTierImg, m_PointGauge, m_PointGaugeText,
            m_PointText, m_AssetPvp, m_AssetPvpText, m_AssetCristal, m_AssetCristalText, m_CurrentTierImg,
            m_ResultTierImg, m_CurrentTierText, m_ResultTierText, Optional(m_VictoryWings), Optional(m_MedalObject),
            m_AssetAddPvpText, m_FirstTierRewardBox, m_FirstTierRewardItem, m_RankUpdEffectObj, m_RankDownEffectObj,
            m_VictoryEffectObj, m_RewardEffectObj, m_RankChangeEffectObj, m_EffectObjects, OnClickRewardOK,
            OnClickResultBG, OnClickContribution, OnStartResult)
};
