#pragma once

#include "base/reflect.h"
#include "engine/scene/routine.h"
#include "features/guild/guild_raid_info.h"
#include "net/wire/guild_records.h"
#include "player/characters/deck.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <optional>
#include <vector>

class CTweenGroupPlayer;
class CCharacterData;
class CUIButton;
class CUIText;
class CUIToggleGroup;
class CUICharacterThumbnail;
class CUIGeisThumbnail;
class CUIUserFrameItem;
class Text;

using HistoryRow = Shared<CGuildRaidHistoryData>;

/// One geis of a team, by its id.
class CUIGuildRaidGeisSlotScrollCell : public CUIReuseCell<int> {
public:
    void UpdateContent(const int& geisID) override;

private:
    Handle<CUIGeisThumbnail> m_GeisThumbnail;
    REFLECT(CUIGuildRaidGeisSlotScrollCell, m_GeisThumbnail)
};

class CUIGuildRaidGeisSlotScrollView : public CUIReuseScrollView<int> {
    REFLECT(CUIGuildRaidGeisSlotScrollView)
};

/// One attack of the guild: who, when, on which boss, what it dealt and earned, and whether it killed.
class CUIGuildRaidBattleHistoryScrollCell : public CUIReuseCell<HistoryRow> {
public:
    void UpdateContent(const HistoryRow& row) override;
    void Release() override;
    void OnClickShowDeck();

    std::function<void(HistoryRow)> ShowDeckAction;

private:
    Handle<Text> m_LevelNameText;
    Handle<Text> m_DamageText;
    Handle<Text> m_PointText;
    Handle<Text> m_TargetLevelNameText;
    Handle<CUIUserFrameItem> m_UserFrameItem;
    Handle<CUICharacterThumbnail> m_BossThumbnail;
    Handle<Node> m_KillObject;
    HistoryRow m_HistoryData;

    REFLECT(CUIGuildRaidBattleHistoryScrollCell, m_LevelNameText, m_DamageText, m_PointText, m_TargetLevelNameText,
            m_UserFrameItem, m_BossThumbnail, m_KillObject, OnClickShowDeck)
};

class CUIGuildRaidBattleHistoryScrollView : public CUIReuseScrollView<HistoryRow> {
public:
    std::function<void(HistoryRow)> OnClickShowDeck;

protected:
    void InitializeCell(Handle<CUIReuseCell<HistoryRow>> cell) override;

    REFLECT(CUIGuildRaidBattleHistoryScrollView)
};

/// The guild's raid attacks, the newest first; each opens the team that fought it.
class CUIGuildRaidBattleHistoryPopup : public PopupWindow {
public:
    /// Shows what the last history answer left in the raid model.
    void Open() { OpenUI(); }
    void OnClickConfirmButton() { Close(); }
    void OnClickShowDeck(HistoryRow row);

protected:
    void OnOpen() override;
    void Release() override;

private:
    Routine CoShowDeck(HistoryRow row);

    Handle<CUIGuildRaidBattleHistoryScrollView> m_BattleHistoryScrollView;
    Handle<Node> m_NoneHistoryObject;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;

    REFLECT(CUIGuildRaidBattleHistoryPopup, m_BattleHistoryScrollView, m_NoneHistoryObject, m_TweenGroupPlayer,
            OnClickConfirmButton)
};

/// The team of one attack: the attacker, the boss, the points, the turns, the characters and the geis.
class CUIGuildRaidTeamInfoPopup : public PopupWindow, public IWindowResult<bool> {
public:
    /// Stays closed, with an error in the log, for an attack the raid model does not hold.
    Shared<WindowResult<bool>> Open(int64_t historyUID);
    void SetPage();
    void OnClickUserPopup();
    void OnClickTeamSet();
    void OnClickSlot(int index);

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override { m_Result->Done(); }
    void Release() override;

private:
    Routine CoTeamSet();
    void ReturnThumbnail(size_t slot);

    Handle<Text> m_TitleText;
    Handle<Text> m_BattlePowerText;
    Handle<CUIUserFrameItem> m_UserFrameItem;
    Handle<Text> m_NameText;
    Handle<Text> m_PointText;
    Handle<Text> m_DamageText;
    Handle<Text> m_TurnCountText;
    /// Where each member's picture stands.
    std::vector<Handle<Node>> m_CharSlots;
    Handle<CUIGuildRaidGeisSlotScrollView> m_ScrollView;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    HistoryRow m_HistoryData;
    /// Borrowed from the window manager's pool, one per place, empty where no member stands.
    std::vector<Handle<CUICharacterThumbnail>> m_Thumbnails;

    REFLECT(CUIGuildRaidTeamInfoPopup, m_TitleText, m_BattlePowerText, m_UserFrameItem, m_NameText, m_PointText,
            m_DamageText, m_TurnCountText, m_CharSlots, m_ScrollView, m_TweenGroupPlayer, OnClickUserPopup,
            OnClickTeamSet, OnClickSlot)
};

namespace GuildRaidDeckRules {
/// The player's own characters (by uid) for each of a team's four places, from the ids of another member's team;
/// a place without a character, or with one the player does not own, stays 0.
std::vector<int64_t> CopiedMembers(const std::vector<int>& characterIDs, const std::function<int64_t(int)>& ownedUID);
/// The geis of a saved team that the guild still owns, in their saved order.
std::vector<int> OwnedGeis(const std::vector<int>& saved, const std::vector<int>& owned);
}  // namespace GuildRaidDeckRules

/// Copies another member's attack into the player's first team, with its geis.
class CUIGuildRaidHistoryDeckPopup : public PopupWindow, public IWindowResult<bool> {
public:
    /// The answer is true once the team has been copied.
    Shared<WindowResult<bool>> Open(HistoryRow row);
    void OnClickSaveDeck();

protected:
    void OnOpen() override;
    void OnClose() override { m_Result->Done(); }
    void Release() override;

private:
    Routine CoSaveDeck();
    void RestoreDecks();
    void ReturnThumbnail(size_t slot);

    Handle<Text> m_DescText;
    std::vector<Handle<Node>> m_CharSlots;      ///< Where each place's thumbnail is put.
    std::vector<Handle<CUIText>> m_OwnedTexts;  ///< Their normal look for a character the player owns.
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    std::vector<Handle<CUICharacterThumbnail>> m_Thumbnails;  ///< Taken from the shared pool, one per place.
    HistoryRow m_HistoryData;
    CDeck::Decks m_TempCharacterDeck;     ///< The decks before the copy, without supporters.
    CDeck::Decks m_RestoreCharacterDeck;  ///< The same, whole, put back if the deck update fails.
    int m_TempDeckIndex = 0;

    REFLECT(CUIGuildRaidHistoryDeckPopup, m_DescText, m_CharSlots, m_OwnedTexts, m_TweenGroupPlayer, OnClickSaveDeck)
};

/// The boss of a saved team, with the points and damage the team earned on it.
class CUIGuildRaidDeckRecordBossInfoItem : public Behaviour {
public:
    void Open(const WSGuildRaidSaveDeckData& saved);
    void Hide() { GetNode()->SetActive(false); }
    /// Lets go of the boss's picture.
    void Release();

private:
    Handle<CUICharacterThumbnail> m_BossThumbnail;
    Handle<Text> m_MainBossNameText;
    Handle<Text> m_MainTotalPointText;
    Handle<Text> m_MainTotalDamageText;

    REFLECT(CUIGuildRaidDeckRecordBossInfoItem, m_BossThumbnail, m_MainBossNameText, m_MainTotalPointText,
            m_MainTotalDamageText)
};

/// The player's saved raid teams of one boss kind, a tab a slot: the result window saves the team just used, the team
/// window loads one into the current team.
class CUIGuildRaidDeckRecordPopup : public PopupWindow, public IWindowResult<bool> {
public:
    /// The answer is true once a team has been saved or loaded.
    Shared<WindowResult<bool>> Open(bool bSavePopup, GuildRaidBossType eBossType);
    /// For the boss kind of the raid's chosen grade, as the result and team windows open it.
    static void OpenForSelectedBoss(bool bSavePopup);
    void OnClickToggle(int index);
    void OnClickConfirm();
    void OnClickCharacterSlot(int index);

protected:
    void OnOpen() override { InitUI(); }
    void OnClose() override { m_Result->Done(); }
    void Release() override;

private:
    void InitUI();
    Routine CoSave();
    Routine CoLoad();
    Routine CoConfirm();

    Handle<Node> m_EmptyObject;
    Handle<Node> m_RootObject;
    std::vector<Handle<CUICharacterThumbnail>> m_CharacterThumbnails;
    Handle<Text> m_TitleText;
    Handle<CUIGuildRaidDeckRecordBossInfoItem> m_MainBossItem;
    Handle<CUIGuildRaidDeckRecordBossInfoItem> m_SubBossItem;
    Handle<CUIButton> m_ConfirmButton;
    Handle<CUIGuildRaidGeisSlotScrollView> m_GeisScrollView;
    Handle<CUIToggleGroup> m_ToggleGroup;
    int m_nToggleIndex = 0;
    bool m_bSavePopup = false;
    GuildRaidBossType m_eBossType = GuildRaidBossType::MainBoss;
    std::optional<WSGuildRaidSaveDeckData> m_CurrentData;
    std::vector<Shared<CCharacterData>> m_CharacterDatas;

    REFLECT(CUIGuildRaidDeckRecordPopup, m_EmptyObject, m_RootObject, m_CharacterThumbnails, m_TitleText,
            m_MainBossItem, m_SubBossItem, m_ConfirmButton, m_GeisScrollView, m_ToggleGroup, OnClickToggle,
            OnClickConfirm, OnClickCharacterSlot)
};
