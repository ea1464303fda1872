#pragma once

#include "data/enums/dungeon_enums.h"
#include "engine/scene/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_behaviour.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <cstdint>
#include <string>
#include <vector>

struct CInfiltrateItem;
class CTweenFade;
class CTweenGroupPlayer;
class CUICharacterThumbnail;
class CUIInfiltrateItemSlot;
class CUIText;
class Image;

/// The base of the boss gauge's small panels of a mode: they fade in and out, and count turns against the limit.
class CHudFadeInfoPanel : public CanvasBehaviour {
public:
    void Show();
    void Hide();
    void HideCallBack();
    void Release() {}
    virtual void SetTurnCountText(int _nTurn, int _nLimitTurn);

    bool IsHidden() const { return m_bHide; }

protected:
    void OnCreated() override;
    virtual void OnHide() {}
    /// The panels of practice battles say so after their turns.
    virtual bool ShowsPracticeMark() const { return true; }
    const std::string& TurnMsg();

    Handle<CTweenFade> m_TweenFade;
    Handle<CUIText> m_TurnCountText;
    bool m_bHide = false;
    std::string m_TurnMsg;

    REFLECT(CHudFadeInfoPanel, Optional(m_TweenFade), Optional(m_TurnCountText), HideCallBack)
};

/// A fade panel that also counts the damage dealt in this mode up to each new total.
class CHudDamageInfoPanel : public CHudFadeInfoPanel {
public:
    void SetTotalDamage(int64_t total);

protected:
    void OnCreated() override;

    Handle<CUIText> m_TotalDamageText;
    double m_CurrentTotalDamage = 0;

    REFLECT(CHudDamageInfoPanel, m_TotalDamageText)
};

class CHudChaseInfo : public CHudDamageInfoPanel {
    REFLECT(CHudChaseInfo)
};

class CHudGuildRaidInfo : public CHudDamageInfoPanel {
    REFLECT(CHudGuildRaidInfo)
};

class CHudRuinIslandBattleInfo : public CHudDamageInfoPanel {
    REFLECT(CHudRuinIslandBattleInfo)
};

class CHudMonadInfo : public CHudFadeInfoPanel {
    REFLECT(CHudMonadInfo)
};

/// The count of a raid boss's turns; past the limit it turns red.
class CHudRaidBossInfo : public CHudFadeInfoPanel {
public:
    void SetTurnCountText(int _nTurn, int _nLimitTurn) override;

private:
    Handle<CUIText> m_RaidBossCount;

    REFLECT(CHudRaidBossInfo, m_RaidBossCount)
};

/// The guild dungeon's damage, turns, rank and the reward box of the boss's next level.
class CHudGuildDungeonInfo : public CHudFadeInfoPanel {
public:
    void DamageText(const std::string& text);
    void SetRank(int _rank, bool _bShowEffect, RANK_GRADE _eRankGrade);
    void ShowReward(int _nItemID, int _nCount);

    int CurrentRank() const { return m_CurrentRank; }

protected:
    void OnCreated() override;
    void OnHide() override { m_BossLevelupRewardBox->SetActive(false); }
    bool ShowsPracticeMark() const override { return false; }

private:
    Handle<CUIText> m_TotalDamageText;
    Handle<Node> m_BossLevelupRewardBox;
    Handle<CUIText> m_BoxCountText;
    Handle<Image> m_BoxImage;
    Handle<Image> m_NowRankImage;
    Handle<Node> m_EffectObject;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    int m_CurrentRank = 0;

    REFLECT(CHudGuildDungeonInfo, m_TotalDamageText, m_BossLevelupRewardBox, m_BoxCountText, m_BoxImage, m_NowRankImage,
            m_EffectObject, m_TweenGroupPlayer)
};

/// The panel of the event challenge, event boss, world boss and singularity: damage, turns, rank and the special
/// attacker.
class CHudEventChallengeInfo : public CanvasBehaviour {
public:
    void Show();
    void Hide();
    void DamageText(const std::string& text);
    void SetTurnCountText(int _nTurn, int _nLimitTurn);
    void SetTurnCountText(int _nTurn, int _nLimitTurn, DUNGEON_MODE mode);
    void SetRank(int _rank, bool _bShowEffect, RANK_GRADE _eRankGrade);
    void SetSpecialAttackInfo(int _nCharacterID, int _nDamage);
    void Release();

    int CurrentRank() const { return m_CurrentRank; }

protected:
    void OnCreated() override;

private:
    void SetTurnText(int turn, int limit);

    Handle<CUIText> m_TotalDamageText;
    Handle<CUIText> m_TurnCountText;
    std::vector<Handle<Image>> m_CurrentRankImages;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<Node> m_EffectObject;
    Handle<Node> m_SpecialAttackObject;
    Handle<Node> m_ExerciseObject;
    Handle<Node> m_TurnCountRootObject;
    Handle<Node> m_TotalDamageInfo;
    Handle<CUICharacterThumbnail> m_SpecialAttackerCharacterThumbnail;
    Handle<CUIText> m_SpecialAttackerDamageText;
    Handle<Image> m_NowRankImage;
    std::string m_TurnMsg;
    int m_CurrentRank = 0;

    REFLECT(CHudEventChallengeInfo, m_TotalDamageText, m_TurnCountText, m_CurrentRankImages, m_TweenGroupPlayer,
            m_EffectObject, Optional(m_SpecialAttackObject), m_ExerciseObject, Optional(m_TurnCountRootObject),
            m_TotalDamageInfo, Optional(m_SpecialAttackerCharacterThumbnail), m_SpecialAttackerDamageText,
            Optional(m_NowRankImage))
};

/// The gold and experience dungeons: the hidden monsters' rewards, the share of the monsters defeated, and the gold
/// dungeon's turn line.
class CHudPveDungeon : public CanvasBehaviour {
public:
    void Initialize();
    void InitializeRewardProgress();
    static bool IsRewardProgressDungeon();
    void SetTurnCount(int _nTurnCount, bool _bStart = false);
    void SetTurnCountMessage();
    void SetGoldRewardCount(int _nCount);
    void SetMonsterKillCount(int _nCount);
    void SetExpRewardCount(int _nCount);
    void ShowExpBossObj();
    void HideExpBossObj();
    void Release() { m_BossObjShake = {}; }

    std::string TurnMessage;

protected:
    void OnCreated() override;

private:
    Handle<Node> m_GoldRewardNoticeObject;
    Handle<CUIText> m_GoldRewardNoticeText;
    Handle<CUIText> m_GoldRewardCountText;
    Handle<Node> m_ExpRewardNoticeObject;
    Handle<CUIText> m_ExpRewardNoticeText;
    Handle<CUIText> m_ExpRewardCountText;
    Handle<Node> m_ExpBossObj;
    Handle<Image> m_ExpBossGague;
    Handle<CUIText> m_ExpBossGagueText;
    Handle<CTweenGroupPlayer> m_ExpBossTweenGroup;
    int m_TotalRewardSpawnCount = 0;
    RoutineHandle m_BossObjShake;

    REFLECT(CHudPveDungeon, m_GoldRewardNoticeObject, m_GoldRewardNoticeText, m_GoldRewardCountText,
            m_ExpRewardNoticeObject, m_ExpRewardNoticeText, m_ExpRewardCountText, m_ExpBossObj, m_ExpBossGague,
            m_ExpBossGagueText)
};

/// One infiltrate item in force in the battle: its icon, name and description.
class CUIHUDInfiltrateBuffScrollCell : public CUIReuseCell<Shared<CInfiltrateItem>> {
public:
    void UpdateContent(const Shared<CInfiltrateItem>& item) override;

private:
    Handle<CUIInfiltrateItemSlot> m_ItemSlot;
    Handle<CUIText> m_NameText;
    Handle<CUIText> m_DescText;

    REFLECT(CUIHUDInfiltrateBuffScrollCell, m_ItemSlot, m_NameText, m_DescText)
};

class CUIHUDInfiltrateBuffScrollView : public CUIReuseScrollView<Shared<CInfiltrateItem>> {
    REFLECT(CUIHUDInfiltrateBuffScrollView)
};

/// The infiltrate mode's buffs, on a drawer that slides out from the side.
class CUIHUDInfiltrateBuffInfoItem : public CanvasBehaviour {
public:
    void OnClickArrow();
    /// Builds the list, once a battle.
    void Init();

    bool IsOpen() const { return m_bOpen; }
    const Handle<CUIHUDInfiltrateBuffScrollView>& ItemList() const { return m_ItemBuffScrollView; }

protected:
    void OnCreated() override;

private:
    void Slide(float panelX, float arrowX, int arrowShown);

    Handle<CUIHUDInfiltrateBuffScrollView> m_ItemBuffScrollView;
    Handle<Node> m_EmptyItemBuffObject;
    Handle<CUIText> m_BuffText;
    /// Closed, open.
    std::vector<Handle<Node>> m_ArrowImages;
    Handle<RectTransform> m_ArrowButtonRectTransform;
    bool m_bInit = false;
    bool m_bOpen = false;
    float m_fClosePositionX = -578;
    float m_fOpenPositionX = 0;
    float m_fCloseArrowPositionX = 120;
    float m_fOpenArrowPositionX = 0;
    Tween m_Tweener;
    Tween m_Tweener2;

    REFLECT(CUIHUDInfiltrateBuffInfoItem, m_ItemBuffScrollView, m_EmptyItemBuffObject, m_BuffText, m_ArrowImages,
            m_ArrowButtonRectTransform, m_fClosePositionX, m_fOpenPositionX, m_fCloseArrowPositionX,
            m_fOpenArrowPositionX, OnClickArrow)
};
