#pragma once

#include "base/reflect.h"
#include "features/arena/match_data.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <optional>

class CUIButton;
class CUICharacterThumbnail;
class CUIItemThumbnailSlot;
class CUIPvpMemorialScrollView;
class CTweenPosition;
class Image;
class ScrollRect;
class Text;

/// What sweeping one computer's arena pays, from its reward row and the arena currency bonus that is running.
struct MemorialReward {
    int Currency = 0;
    int Crystals = 0;

    static MemorialReward Of(int arenaID);
    /// The currency raised by a bonus rate in percent, in whole numbers.
    static int WithBonus(int currency, int rate);
};

/// A computer's arena that may be swept: its team, tier, reward and selection.
class CUIPvpMemorialScrollCell : public CUIReuseCell<std::string> {
public:
    void Initialize() override;
    void UpdateContent(const std::string& id) override;
    void Release() override;
    void OnClickSelectButton();
    void UpdateSelectUI(bool selected);
    void SetScroll(Handle<CUIPvpMemorialScrollView> list) { m_memorialScrollView = list; }
    /// A record of -1, or one the tables lack, leaves the picture empty and hidden.
    void SetCharacterSlot(int index, int64_t uid, int templetID, int costumeID, int fusionCharID, int level, int star,
                          int evolution);
    /// Empties and hides a picture; `toPool` gives it back to the pool, and the slot takes a new one when next set.
    void ReleaseCharacterSlot(int index, bool toPool);

private:
    Handle<Text> m_TitleText;
    Handle<Text> m_BattlePointText;
    Handle<Image> m_TierImage;
    Handle<Text> m_TierPointText;
    Handle<Text> m_RewardText01;
    Handle<Text> m_RewardText02;
    Handle<Node> m_SelectButton;
    Handle<Node> m_Line;
    std::vector<Handle<Node>> m_ThumbnailParent;
    Shared<CMatchData> m_MatchData;
    std::vector<Handle<CUICharacterThumbnail>> m_ThumbnailList;
    Handle<CUIPvpMemorialScrollView> m_memorialScrollView;
    int m_UID = 0;

    REFLECT(CUIPvpMemorialScrollCell, m_TitleText, m_BattlePointText, m_TierImage, m_TierPointText, m_RewardText01,
            m_RewardText02, m_SelectButton, m_Line, m_ThumbnailParent, OnClickSelectButton)
};

class CUIPvpMemorialScrollView : public CUIReuseScrollView<std::string> {
public:
    void Init() override { m_UIDSet.clear(); }
    bool CheckSelect(const std::string& id) const;
    /// Toggles the id and tells `m_UpdateReward`; whether it is now selected.
    bool SelectButton(const std::string& id);
    void AddUIDList(const std::string& id);
    std::vector<std::string> GetUIDList() const { return m_UIDSet; }

    std::function<void(const std::vector<std::string>&)> m_UpdateReward;

protected:
    void InitializeCell(Handle<CUIReuseCell<std::string>> cell) override;

private:
    std::vector<std::string> m_UIDSet;  ///< In the order of selection.

    REFLECT(CUIPvpMemorialScrollView)
};

/// The list of arenas to sweep, the totals of the selection and the tickets it costs.
class CUIPvpMemorialSweepPopup : public Behaviour {
public:
    void SetSkipAction(std::function<void(const std::vector<int>&)> action) { m_PvpSkip = std::move(action); }
    void Show();
    void UpdateRewardUI(const std::vector<std::string>& selected);
    void OnClickSkip();
    void OnClickAllUseTicket();

    /// The arenas that can be swept now: open, beaten once and not played in this period.
    static std::vector<std::string> SweepableIDs();
    /// A full sweep: as many of the listed arenas, in order, as there are tickets.
    static std::vector<int> FullSweep(const std::vector<std::string>& listed, int tickets);

protected:
    void OnCreated() override;

private:
    Handle<Text> m_RewardText01;
    Handle<Text> m_RewardText02;
    Handle<Text> m_TicketCount;
    Handle<Text> m_TicketTotalCount;
    Handle<CUIPvpMemorialScrollView> m_ScrollView;
    Handle<CUIButton> m_SweepButton;
    Handle<CUIButton> m_TotalSweepButton;
    /// Says that nothing can be swept now, over the empty list.
    Handle<Node> m_EmptyObject;
    std::vector<std::string> m_Listed;
    std::function<void(const std::vector<int>&)> m_PvpSkip;

    REFLECT(CUIPvpMemorialSweepPopup, m_RewardText01, m_RewardText02, m_TicketCount, m_TicketTotalCount, m_ScrollView,
            m_SweepButton, m_TotalSweepButton, Optional(m_EmptyObject), OnClickSkip, OnClickAllUseTicket)
};

/// One swept arena in the result: its name and what it paid.
class CUIPvpMemorialResultItem : public Behaviour {
public:
    void InitUI(int arenaID);
    /// Plays the row's entry from its start.
    void PlayAnimation();
    /// Stops the entry and puts it back at its start.
    void InitAnimation();
    bool IsPlayAnimation() const;

private:
    Handle<Text> m_TitleText;
    /// Free crystals.
    Handle<CUIItemThumbnailSlot> m_Reward1;
    /// Arena currency.
    Handle<CUIItemThumbnailSlot> m_Reward2;
    Handle<CTweenPosition> m_CTweenPosition;

    REFLECT(CUIPvpMemorialResultItem, m_TitleText, m_Reward1, m_Reward2, Optional(m_CTweenPosition))
};

/// What each swept arena paid, one row after another, then the totals.
class CUIPvpMemorialResultPopup : public Behaviour {
public:
    void Open(std::vector<int> ids);
    void OnClickSkip() { m_Skip = true; }
    void OnClickClose();

private:
    Routine RewardAnimation(std::vector<int> ids);

    Handle<Node> m_Content;
    /// The template of a row.
    std::string m_cUIPvpMemorialResultScrollCell = "CUIPvpMemorialResultItem";
    std::vector<Handle<CUIPvpMemorialResultItem>> m_cUIPvpMemorialResultScrollCellList;
    /// Where a row enters, in the list's viewport: from its lower edge, the row's own lower edge on it.
    Vec3 m_FirstPos{0, 0, 0};
    /// Free crystals, all swept arenas together.
    Handle<CUIItemThumbnailSlot> m_Reward1;
    /// Arena currency, all swept arenas together.
    Handle<CUIItemThumbnailSlot> m_Reward2;
    /// Stands in the list where the next row lands.
    Handle<Node> m_None;
    Handle<Node> m_ResultReward;
    Handle<Node> m_block;
    Handle<Node> m_AniamtionSkipText;
    Handle<Node> m_OKText;
    Handle<Node> m_CompletAnim;
    Handle<ScrollRect> m_ScrollRect;
    RoutineHandle m_Animation;
    std::optional<Vec2> m_ContentRest;
    bool m_Skip = false;

    REFLECT(CUIPvpMemorialResultPopup, m_Content, m_cUIPvpMemorialResultScrollCell, m_FirstPos, m_Reward1, m_Reward2,
            m_None, m_ResultReward, m_block, m_AniamtionSkipText, m_OKText, m_CompletAnim, Optional(m_ScrollRect),
            OnClickSkip, OnClickClose)
};

/// The sweep of the computer's arenas that the player has beaten: a ticket each, and their rewards at once.
class CUIPvpMemorialPopup : public PopupWindow {
public:
    void Open() { OpenUI(); }
    void PvPSkip(const std::vector<int>& ids);
    void OnClickClose() { Close(); }

protected:
    void OnAwake() override;
    void OnOpen() override;

private:
    Routine CoSkip(std::vector<int> ids);

    Handle<CUIPvpMemorialSweepPopup> m_CUIPvpMemorialSweepPopup;
    Handle<CUIPvpMemorialResultPopup> m_CUIPvpMemorialResultPopup;

    REFLECT(CUIPvpMemorialPopup, m_CUIPvpMemorialSweepPopup, m_CUIPvpMemorialResultPopup, OnClickClose)
};
