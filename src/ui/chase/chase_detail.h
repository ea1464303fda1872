#pragma once

#include "base/color.h"
#include "data/modes/irregular_records.h"
#include "features/irregular/chase_board_data.h"
#include "features/irregular/irregular_messages.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <optional>
#include <vector>

class CTweenGroupPlayer;
class CUIButton;
class CUICharacterThumbnailSlot;
class CUIItemThumbnailSlot;
class CUIUserFrameItem;
class Slider;
class Text;

/// One attacker of a boss's ranking.
struct CUIChaseAttackerData {
    CUIChaseAttackerData(const WSIrregularUserRankingData& row, const std::vector<std::string>& inBattle);
    CUIChaseAttackerData() = default;

    int64_t UserUID = 0;
    int Damage = 0;
    int Ranking = 0;
    int PlayCount = 0;
    std::optional<WSUserProfileData> UserProfile;
    bool InBattle = false;
    WSCharPlayDeckData DeckData;
};

class CUIChaseAttackerScrollCell : public CUIReuseCell<Shared<CUIChaseAttackerData>> {
public:
    void UpdateContent(const Shared<CUIChaseAttackerData>& attacker) override;
    void OnClickCell() { OnCellClick(); }

private:
    Handle<Node> m_InBattle;
    Handle<CUIUserFrameItem> m_UserFrameItem;
    Handle<Text> m_textRanking;
    Handle<Text> m_textName;
    Handle<Text> m_textPlayCount;
    Handle<Text> m_textDamage;

    REFLECT(CUIChaseAttackerScrollCell, m_InBattle, m_UserFrameItem, m_textRanking, m_textName, m_textPlayCount,
            m_textDamage, OnClickCell)
};

class CUIChaseAttackerScrollView : public CUIReuseScrollView<Shared<CUIChaseAttackerData>> {
    REFLECT(CUIChaseAttackerScrollView)
};

/// The sweep inside the detail: the saved deck's damage repeated a chosen number of times, paid in stamina.
class CUIChaseDetailSweep : public Behaviour {
public:
    void Open(Shared<CUIChaseBoardData> boss, Shared<CWebRES_IrregularChaseBossInfo> info,
              std::function<void(bool)> result);
    void OnClickMax();
    void OnClickMin();
    void OnClickPlus();
    void OnClickMinus();
    void OnSliderChangeValue(float value);
    void OnClickOK();
    void OnClickCancle();

    int GetStatinaCost() const;
    /// The most battles that the boss needs and the player has left, and the health after `count` of them.
    static int PlaysNeeded(int64_t hp, int damage);
    int SweepCount() const;

private:
    void UpdateUI();
    void UpdateSweep();
    void ShowHP(int64_t hp);
    Routine CoSweep();

    Handle<Text> m_TotalDamage;
    Handle<Text> m_Difficulty;
    Handle<Text> m_RemainTime;
    Handle<Text> m_RemainHPPercent;
    Handle<Text> m_RemainHP;
    Handle<Text> m_SweepCount;
    Handle<Text> m_StaminaCount;
    Handle<CUICharacterThumbnailSlot> m_thumbnailBoss;
    Handle<Slider> m_SliderHP;
    Handle<Slider> m_SliderSweep;
    Handle<Node> m_CleaerObj;
    float m_DecreaseHPAnimation = 1;
    Shared<CUIChaseBoardData> m_Data;
    Shared<CWebRES_IrregularChaseBossInfo> m_AttackerRankingInfo;
    std::function<void(bool)> m_Result;

    REFLECT(CUIChaseDetailSweep, m_TotalDamage, m_Difficulty, m_RemainTime, m_RemainHPPercent, m_RemainHP, m_SweepCount,
            m_StaminaCount, m_thumbnailBoss, m_SliderHP, m_SliderSweep, m_CleaerObj, m_DecreaseHPAnimation, OnClickMax,
            OnClickMin, OnClickPlus, OnClickMinus, OnSliderChangeValue, OnClickOK, OnClickCancle)
};

/// One attacker's deck of the deck history.
class CUIChaseClearDeckHistoryCell : public CUIReuseCell<Shared<CUIChaseAttackerData>> {
public:
    void UpdateContent(const Shared<CUIChaseAttackerData>& attacker) override;
    /// Puts the player's own characters of this deck into the current team, each where it stood.
    void OnClickSetCharacter();
    /// The slot around a thumbnail shows its character as it fought, without the full-power view of the thumbnail.
    void OnClickCharacter(int slot);

    /// The deck's character of each slot, 0 where the slot stood empty.
    std::vector<int64_t> m_CharacterID;

private:
    Handle<Text> m_CharacterName;
    Handle<Text> m_Damage;
    Handle<Text> m_Ranking;
    std::vector<Handle<CUICharacterThumbnailSlot>> m_CharacterThumbnails;
    std::vector<Handle<Node>> m_BtnCharacters;  ///< A thumbnail stands on each.
    std::vector<Shared<CCharacterData>> m_Characters;
    Handle<Text> m_DeckCopyText;
    Handle<CUIButton> m_DeckCopyButton;

    REFLECT(CUIChaseClearDeckHistoryCell, m_CharacterName, m_Damage, m_Ranking, m_CharacterThumbnails, m_BtnCharacters,
            m_DeckCopyText, m_DeckCopyButton, OnClickSetCharacter, OnClickCharacter)
};

class CUIChaseClearDeckHistoryScrollView : public CUIReuseScrollView<Shared<CUIChaseAttackerData>> {
    REFLECT(CUIChaseClearDeckHistoryScrollView)
};

/// The attackers of a boss with the decks that they fought with.
class CUIChaseClearDeckHistoryPopup : public PopupWindow {
public:
    void Open(std::vector<Shared<CUIChaseAttackerData>> rows);

protected:
    void OnOpen() override;
    /// The rows again, from the top.
    void Refresh() override;

private:
    // The layout's own: the rows are always the ones handed in.
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    int m_DungeonID = 0;
    int m_ListMaxCount = 10;
    Handle<Node> m_EmptyDataList;
    Handle<CUIChaseClearDeckHistoryScrollView> m_ScrollView;
    std::vector<Shared<CUIChaseAttackerData>> m_datas;

    REFLECT(CUIChaseClearDeckHistoryPopup, Optional(m_TweenGroupPlayer), m_DungeonID, m_ListMaxCount,
            Optional(m_EmptyDataList), m_ScrollView)
};

/// One chase boss: its owner, health, ranking and sharing, and the ways to fight or sweep it.
class CUIChaseDetail : public CUIWindow {
public:
    /// -1 is the boss of the last chase battle.
    void Open(int64_t bossUID, std::function<void()> opened = {});
    void OpenTutorial(int chaseID);
    void RefreshUI();
    void OnClickSelectTeam();
    void OnClickOpenFriendAndGuild();
    void OnClickOpenAll();
    void OnClickRankingAndDeck();
    void OnClickRewardInfo();
    void OnClickSweep();
    void OnClickShop();
    void OnClickAttacker(const Shared<CUIChaseAttackerData>& attacker);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetBgmGroupSound() override { return "Remains_03"; }
    bool OnTopMenuBackStep() override;

    /// Friends and guild below the first per-mille share of the health, everybody (own bosses only) below the second.
    static bool MayShareWithFriends(const CUIChaseBoardData& boss);
    static bool MayShareWithAll(const CUIChaseBoardData& boss);

protected:
    void OnOpen() override;

private:
    /// Once per window: a row of the ranking opens that hunter's profile.
    void Init();
    void FillCommon();
    void FillOpenRange();
    void SetBossVisibleState();
    void DecreaseHP();
    Routine CoShare(bool all);
    Routine CoSweep();
    Routine CoAttacker(int64_t uid);
    Routine CoRefresh();

    std::vector<Color> m_DifficultyColors;
    Handle<Text> m_textName;
    Handle<Text> m_textDifficulty;
    Handle<Text> m_textAttackers;
    Handle<Text> m_textOpenRange;
    Handle<Text> m_textRemainTime;
    Handle<Text> m_textBossName;
    Handle<Text> m_textTooltip;
    Handle<Text> m_textTicketCost;  ///< The layout's; the cost shows on the team setup.
    Handle<Node> m_objTooltip;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardItemSlots;
    Handle<Slider> m_SliderHP;
    Handle<Text> m_textProgressHP;
    Handle<CUIButton> m_btnTeam;  ///< The layout binds its tap to `OnClickSelectTeam`.
    Handle<CUIButton> m_btnOpenFriendAndGuild;
    Handle<CUIButton> m_btnOpenAll;
    Handle<CUIChaseDetailSweep> m_ChaseDetailSweep;
    Handle<CUIChaseAttackerScrollView> m_ScrollView;
    std::vector<Shared<CUIChaseAttackerData>> m_Datas;
    Row<CIrregularChaseTemplet> m_chaseTemplet;
    Shared<CWebRES_IrregularChaseBossInfo> m_AttackerRankingInfo;
    Shared<CUIChaseBoardData> m_boardData;
    bool m_isInit = false;
    RoutineHandle m_CoSweep;

    REFLECT(CUIChaseDetail, m_DifficultyColors, m_textName, m_textDifficulty, m_textAttackers, m_textOpenRange,
            m_textRemainTime, m_textBossName, m_textTooltip, Optional(m_textTicketCost), m_objTooltip,
            m_RewardItemSlots, m_SliderHP, m_textProgressHP, Optional(m_btnTeam), m_btnOpenFriendAndGuild, m_btnOpenAll,
            m_ChaseDetailSweep, m_ScrollView, OnClickSelectTeam, OnClickOpenFriendAndGuild, OnClickOpenAll,
            OnClickRankingAndDeck, OnClickRewardInfo, OnClickSweep, OnClickShop)
};
