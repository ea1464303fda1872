#pragma once

#include "base/reflect.h"
#include "features/realtime/messages/battle_server_records.h"
#include "ui/lists/reuse_scroll_view.h"

#include <optional>

class CPvpRealtimeUserData;
class CUICharacterThumbnail;
class CUIUserFrameItem;
class Image;
class Text;

/// A ranked player of a real-time league: rank and tier, picture, server, name, power and points.
class CUIPvpRealtimeRankingScrollCell : public CUIReuseCell<WSPVPRealtimeRankingData> {
public:
    void UpdateContent(const WSPVPRealtimeRankingData& row) override;
    void Release() override;

private:
    Handle<Image> m_TierIconImage;
    Handle<Text> m_RankText;
    Handle<Text> m_ServerText;
    Handle<Text> m_UserNameText;
    Handle<Text> m_BattlePowerText;
    Handle<Text> m_TierPointText;
    Handle<CUIUserFrameItem> m_UserFrameItem;

    REFLECT(CUIPvpRealtimeRankingScrollCell, m_TierIconImage, m_RankText, m_ServerText, m_UserNameText,
            m_BattlePowerText, m_TierPointText, m_UserFrameItem)
};

class CUIPvpRealtimeRankingScrollView : public CUIReuseScrollView<WSPVPRealtimeRankingData> {
    REFLECT(CUIPvpRealtimeRankingScrollView)
};

/// The ranking of the league that the battle server keeps, with the player's own row on top. The player's standing
/// has often moved since the server ranked it, so the list places the player by their current points.
class CUIPvpRealtimeRankingPopup : public Behaviour {
public:
    /// Nothing without a list.
    void Open(const std::optional<std::vector<WSPVPRealtimeRankingData>>& rows);
    void OnOpen() { SetRankingInfo(); }
    void OnClose();
    void TweenClose() { Hide(); }
    void OnClickClose() { Hide(); }
    void Hide();
    bool OnTopSubMenuBackStep() {
        TweenClose();
        return true;
    }

    /// The player's row from their own record; none without one.
    static std::optional<WSPVPRealtimeRankingData> CreateRankingData(const CPvpRealtimeUserData* user);
    /// The rows shown: the player's current row in place of the ranked one, and every rank counted again.
    static std::vector<WSPVPRealtimeRankingData> CreateDisplayRankingList(
        const std::vector<WSPVPRealtimeRankingData>& rows, const std::optional<WSPVPRealtimeRankingData>& mine);
    /// The rank that the player's current points give among the others.
    static int GetPredictedRank(const std::vector<WSPVPRealtimeRankingData>& rows,
                                const WSPVPRealtimeRankingData& mine);
    static WSPVPRealtimeRankingData CloneRankingData(const WSPVPRealtimeRankingData& row) { return row; }
    /// Behind every row that it ties with.
    static size_t FindInsertIndex(const std::vector<WSPVPRealtimeRankingData>& rows,
                                  const WSPVPRealtimeRankingData& row);
    /// Below zero when `a` ranks before `b`: more points first, then the lower user id.
    static int CompareRanking(const WSPVPRealtimeRankingData& a, const WSPVPRealtimeRankingData& b);

private:
    void SetRankingInfo();

    Handle<CUIPvpRealtimeRankingScrollView> m_RankingScrollView;
    Handle<CUIPvpRealtimeRankingScrollCell> m_MyRankingScrollCell;
    Handle<Node> m_TweenGroupPlayer;
    Handle<Node> m_EmptyObject;
    std::optional<std::vector<WSPVPRealtimeRankingData>> m_RankingList;

    REFLECT(CUIPvpRealtimeRankingPopup, m_RankingScrollView, m_MyRankingScrollCell, Optional(m_TweenGroupPlayer),
            m_EmptyObject, OnClickClose)
};

/// Tells the player, as a new week of the league begins, which characters it bans and which league buff it plays
/// with.
class CUIPvpRealtimeWeekChangePopup : public Behaviour {
public:
    void Open();
    void SetBanCharacters();
    void SetFieldSkill();
    void Close();
    void OnClickConfirm() { Close(); }
    void ReleaseThumbnails();
    bool IsShown() const { return GetNode()->IsActive(); }

private:
    std::vector<Handle<Node>> m_BanCharacterSlots;
    /// Taken from the window manager's pool, one per shown holder.
    std::vector<Handle<CUICharacterThumbnail>> m_BanThumbnails;
    Handle<Image> m_FieldSkillIcon;
    Handle<Text> m_FieldSkillName;
    Handle<Node> m_NoBanText;

    REFLECT(CUIPvpRealtimeWeekChangePopup, m_BanCharacterSlots, Optional(m_FieldSkillIcon), Optional(m_FieldSkillName),
            Optional(m_NoBanText), OnClickConfirm)
};
