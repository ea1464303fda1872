/*
 * Declares the world boss windows in which a team is looked at and then taken over. A confirm
 * popup lists which characters of another player's team are owned and hands the decision back
 * through a callback. A second window shows the team behind a ranking row, and a popup saves or
 * loads the team of the league. The last two hold the same kind of state: a WorldBossLineUp, two
 * decks and one team item on which the line-up is drawn.
 */
#pragma once

#include "player/contents/world_boss.h"
#include "player/messages/world_boss_messages.h"
#include "player/user/report_messages.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"
#include "ui/raids/world_boss_team.h"

#include <functional>
#include <optional>

class CUICharacterThumbnail;
class CUIWorldBossRankingScrollCell;
class Text;

/// Another player's team as the deck confirm popup lists it.
struct CWorldBossDeckConfirmScrollData {
    int m_nCharacterID = 0;
    bool m_bHave = false;
};

class CUIWorldBossDeckConfirmScrollCell : public CUIReuseCell<CWorldBossDeckConfirmScrollData> {
public:
    void UpdateContent(const CWorldBossDeckConfirmScrollData& entry) override;

private:
    Handle<Node> m_ThumbnailParent;
    // Unlike its parent node and the text, this handle is not in the REFLECT list below.
    Handle<CUICharacterThumbnail> m_Thumbnail;
    Handle<Text> m_OwnedText;

    REFLECT(CUIWorldBossDeckConfirmScrollCell, m_ThumbnailParent, m_OwnedText)
};

class CUIWorldBossDeckConfirmScrollView : public CUIReuseScrollView<CWorldBossDeckConfirmScrollData> {
    REFLECT(CUIWorldBossDeckConfirmScrollView)
};

/// Before a ranker's team replaces the player's line-up: which of its characters the player owns.
class CUIWorldBossDeckConfirmPopup : public PopupWindow {
public:
    // The list and the callback come by value, so the popup does not depend on the caller's copies
    // once it is open.
    void Open(const std::string& userName, std::vector<CWorldBossDeckConfirmScrollData> list,
              std::function<void()> onConfirm);
    void OnClickConfirm();
    void OnClickClose() { Close(); }

private:
    Handle<CUIWorldBossDeckConfirmScrollView> m_ScrollView;
    Handle<Text> m_DescText;
    std::function<void()> m_OnConfirm;

    REFLECT(CUIWorldBossDeckConfirmPopup, m_ScrollView, m_DescText, OnClickConfirm, OnClickClose)
};

/// The line-up with which another player reached a ranking row: reported from here, or copied with one's own
/// characters.
class CUIWorldBossTeamInfo : public CUIWindow {
public:
    void Open(bool global, int leagueID, const CWebRES_WorldBossGetUserDeck& deck, Shared<CWorldBossRankingData> row);
    void UpdateUI();
    void OnClickReport();
    void OnClickApplyDeck();
    void OnClickClose();
    void Release() override;

    bool m_bGlobal = false;
    int m_nLeaugeID = 0;
    Shared<CWorldBossRankingData> m_WorldBossRankingData;
    // Empty as long as no report is held here, so test it before reading it.
    std::optional<CWebREQ_ReportRankingUser> m_RankingReport;
    std::vector<Shared<CCharacterData>> m_CharacterDataList;
    WorldBossLineUp m_SelectedCharacterDatas{};
    // Held by value, while Open takes the deck by reference, so that what the window keeps does
    // not hang on the lifetime of the caller's answer.
    CWebRES_WorldBossGetUserDeck m_DeckData;

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

private:
    void Apply(WorldBossLineUp lineUp, int battlePower);

    Handle<Node> m_ReportArea;
    Handle<Text> m_TitleText;
    Handle<CUIWorldBossTeamItem> m_TeamItem;
    Handle<CUIWorldBossRankingScrollCell> m_RankingCell;
    Handle<Node> m_UseDeckObject;
    Shared<CCharacterDeck> m_Team1Deck;
    Shared<CCharacterDeck> m_Team2Deck;

    REFLECT(CUIWorldBossTeamInfo, m_ReportArea, m_TitleText, m_TeamItem, m_RankingCell, m_UseDeckObject, OnClickReport,
            OnClickApplyDeck, OnClickClose)
};

/// The team recorded for the league: kept after a battle (save), or taken back as the line-up (load).
class CUIWorldBossTeamSavePopup : public PopupWindow {
public:
    void Open(bool save, std::function<void()> onConfirm);
    void OnClickSave();
    // This spelling also stands in the REFLECT list below; the declaration and the list have to
    // change together.
    void OnCkickLoad();
    void OnClickClose() { Close(); }
    void Release() override;

    bool m_bSavePopup = false;
    std::function<void()> m_OnConfirm;
    int m_nFullPartyCharcterCount = 12;
    // The braces value-initialise the line-up, so it can be read before a team has been put in.
    WorldBossLineUp m_SelectedCharacterDatas{};

protected:
    void OnOpen() override;

private:
    Routine CoLoad();

    Handle<Text> m_TitleText;
    Handle<CUIWorldBossTeamItem> m_TeamItem;
    Handle<Node> m_SaveButtonObject;
    Handle<Node> m_LoadButtonObject;
    Shared<CCharacterDeck> m_Team1Deck;
    Shared<CCharacterDeck> m_Team2Deck;

    REFLECT(CUIWorldBossTeamSavePopup, m_TitleText, m_TeamItem, m_SaveButtonObject, m_LoadButtonObject, OnClickSave,
            OnCkickLoad, OnClickClose)
};
