#pragma once

#include "base/reflect.h"
#include "net/wire/event_records.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <cstdint>
#include <string>
#include <vector>

class CCharacterData;
class CUIButton;
class CUICharacterThumbnail;
class CUIEventCharacterThumbnail;
class CUIItemThumbnailSlot;
class CUIDisplayItem;
class Slider;
class Text;
struct CEventBossRewardTemplet;

namespace EventBossPopups {
/// The ranking rows that come with a deck, each given its deck; a row without one is left out.
std::vector<WSEventBossRankingData> RowsWithDecks(const std::vector<WSEventBossRankingData>& ranking,
                                                  const std::vector<WSCharPlayDeckData>& decks);
/// The bonus rules, one line each; of two star rules whose transcended stars look the same, only the first.
std::string BonusDetailText();
/// "{0}%" of the first buff of a world row's group, or the empty text.
std::string BuffValueText(const CEventBossRewardTemplet& row);
}  // namespace EventBossPopups

/// A player of the event boss ranking: rank, name, points and the deck fought with, which the player may copy into
/// their own team when they own one of its heroes.
class CUIEventBossRankingScrollCell : public CUIReuseCell<WSEventBossRankingData> {
public:
    void UpdateContent(const WSEventBossRankingData& row) override;
    void UpdateContentMyDeck();
    void FillDeckCopyUI(const std::optional<WSCharPlayDeckData>& deck);
    void OnClickSetCharacter();
    void Release() override {}

    const std::vector<int64_t>& CharacterIDs() const { return m_CharacterID; }

private:
    void OnClickCharacter(int index);
    Handle<CUICharacterThumbnail> ThumbnailAt(size_t index);
    void ShowSlot(size_t index, Shared<CCharacterData> character);

    Handle<Text> m_PointText;
    Handle<Text> m_NameText;
    Handle<Text> m_RankText;
    std::vector<Handle<CUICharacterThumbnail>> m_CharacterThumbnails;
    std::vector<Handle<Node>> m_BtnCharacters;  ///< A thumbnail stands on each.
    Handle<Text> m_DeckCopyText;
    Handle<CUIButton> m_DeckCopyButton;
    std::vector<int64_t> m_CharacterID;
    std::vector<Shared<CCharacterData>> m_Characters;  ///< What each slot's button shows.
    bool m_bFullPowerView = false;  ///< A ranked player's hero is shown at full power; the player's own as held.
    std::string m_UserUID;

    REFLECT(CUIEventBossRankingScrollCell, m_PointText, m_NameText, m_RankText, m_BtnCharacters, m_DeckCopyText,
            m_DeckCopyButton, OnClickSetCharacter, OnClickCharacter)
};

class CUIEventBossRankingScrollView : public CUIReuseScrollView<WSEventBossRankingData> {
    REFLECT(CUIEventBossRankingScrollView)
};

/// The event boss's ranking with each player's deck, and the player's own row with their own deck.
class CUIEventBossDungeonRankingPopUp : public PopupWindow {
public:
    void Open(int eventID = 0);
    void UpdateMyDeck();
    void OnClickClose() { Close(); }
    /// These popups close as they are, without a tween of their own.
    void Close() override { CUIWindow::Close(); }
    void TweenClose() {}

protected:
    void OnOpen() override;

private:
    Handle<CUIEventBossRankingScrollView> m_ScrollViewRanking;
    Handle<CUIEventBossRankingScrollCell> m_ScrollViewRankingMyCell;

    REFLECT(CUIEventBossDungeonRankingPopUp, m_ScrollViewRanking, m_ScrollViewRankingMyCell, OnClickClose)
};

/// One step of the world's reward track: its threshold, its reward and, for a world buff, the buff's value.
class CUIEventBossRewardThumbnail : public Behaviour {
public:
    void SetData(const std::string& threshold, const Shared<CUIDisplayItem>& item, bool received,
                 const std::string& buffValue);

private:
    Handle<CUIItemThumbnailSlot> m_Thumbnail;
    Handle<Text> m_Text;
    Handle<Text> m_RateText;
    Handle<Node> m_WorldRewardText;

    REFLECT(CUIEventBossRewardThumbnail, Optional(m_Thumbnail), Optional(m_Text), Optional(m_RateText),
            Optional(m_WorldRewardText))
};

/// Every step of the world's reward track and how far the world has come along it.
class CUIEventBossDungeonRewardPopUp : public PopupWindow {
public:
    void Open(int eventID = 0);
    void OnClickClose() { Close(); }
    /// These popups close as they are, without a tween of their own.
    void Close() override { CUIWindow::Close(); }
    void TweenClose() {}

protected:
    void OnOpen() override;

private:
    Handle<Text> m_TotalPointWorld;
    Handle<Slider> m_ReawrdSlider;
    std::vector<Handle<CUIEventBossRewardThumbnail>> m_RewardThumbnails;

    REFLECT(CUIEventBossDungeonRewardPopUp, m_TotalPointWorld, m_ReawrdSlider, m_RewardThumbnails, OnClickClose)
};

/// The boss's bonus heroes and the rules of what they add to the points.
class CUIEventBossDungeonBonusCharacterPopUp : public PopupWindow {
public:
    void Open(int eventID = 0);
    void OnClickClose() { Close(); }
    /// These popups close as they are, without a tween of their own.
    void Close() override { CUIWindow::Close(); }
    void TweenClose() {}

protected:
    void OnOpen() override;

private:
    std::vector<Handle<CUIEventCharacterThumbnail>> m_BonusCharacterList;
    Handle<Text> m_BonusDetailText;

    REFLECT(CUIEventBossDungeonBonusCharacterPopUp, m_BonusCharacterList, m_BonusDetailText, OnClickClose)
};
