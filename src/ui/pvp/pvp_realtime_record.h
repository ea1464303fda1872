#pragma once

#include "base/reflect.h"
#include "features/realtime/messages/battle_server_records.h"
#include "ui/display/reward_info.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>

class CUICharacterThumbnail;
class CUIItemThumbnailSlot;
class CUIUserFrameItem;
class Image;
class Text;

/// One side of a finished match: its first ban, tier, picture, server, name, result, points, power and the heroes it
/// brought, the last of them the one that the other side's last ban took.
class CUIHistoryInfoCtr : public Behaviour {
public:
    /// `lastBanned` is the other side's last ban, which took one of this side's picks.
    void SetInfo(const WSPvpHistoryInfo& side, const WSPvpChar* lastBanned, int64_t winnerUID, bool cancelled);
    /// The detail's form: every slot past the picks shows the last-banned character.
    void SetDetail(const WSPvpHistoryInfo& side, const WSPvpChar* lastBanned);
    void Clear();

    /// "+" for a gain, or a win that kept the points; "-" otherwise. With the change and the points after it.
    static std::string PointText(const WSPvpHistoryInfo& side, bool won);

private:
    /// Shows the character, or hides the slot for none; a shown one is recorded for its return.
    void ShowCharacter(const Handle<CUICharacterThumbnail>& thumbnail, const WSPvpChar* character);

    Handle<CUICharacterThumbnail> m_PrebanSlot;
    Handle<Image> m_TierIconImage;
    Handle<CUIUserFrameItem> m_UserFrameItem;
    Handle<Text> m_ServerNameText;
    Handle<Text> m_HeroNameText;
    Handle<Text> m_ResultText;
    Handle<Text> m_TierPointText;
    Handle<Node> m_BattlePowerRoot;
    Handle<Text> m_BattlePowerText;
    Handle<Node> m_CancelMatchObj;
    std::vector<Handle<CUICharacterThumbnail>> m_PickCharSlot;
    Handle<Node> m_BattleStopObject;
    Handle<Node> m_WinObject;
    Handle<Node> m_LoseObject;
    /// The slots that show a character's face, given back on the next fill.
    std::vector<Handle<CUICharacterThumbnail>> m_Thumbnails;

    REFLECT(CUIHistoryInfoCtr, m_PrebanSlot, Optional(m_TierIconImage), Optional(m_UserFrameItem), m_ServerNameText,
            m_HeroNameText, Optional(m_ResultText), m_TierPointText, Optional(m_BattlePowerRoot), m_BattlePowerText,
            Optional(m_CancelMatchObj), m_PickCharSlot, Optional(m_BattleStopObject), Optional(m_WinObject),
            Optional(m_LoseObject))
};

/// The player's own side of a record and the opponent's.
struct HistorySides {
    const WSPvpHistoryInfo* Mine = nullptr;
    const WSPvpHistoryInfo* Theirs = nullptr;
    bool Cancelled = false;

    /// With the side ids copied into the sides; none when a side is missing.
    static std::optional<HistorySides> Of(WSMatchHistoryData& record, int64_t myMatchUserUID);
    /// The last ban of that side: its second ban, or none.
    static const WSPvpChar* LastBan(const WSPvpHistoryInfo& side);
};

/// A past match of the league: the player's side and the opponent's.
class CUIPvpRealtimeHistoryScrollCell : public CUIReuseCell<WSMatchHistoryData> {
public:
    void UpdateContent(const WSMatchHistoryData& record) override;
    void Release() override;
    void OnClickDetail();

    std::function<void(const WSMatchHistoryData&)> OnHistoryDetailAction;

private:
    std::vector<Handle<CUIHistoryInfoCtr>> m_HistoryInfoCtrs;
    Handle<Node> m_BanObject;
    WSMatchHistoryData m_CurrentData;

    REFLECT(CUIPvpRealtimeHistoryScrollCell, m_HistoryInfoCtrs, Optional(m_BanObject), OnClickDetail)
};

class CUIPvpRealtimeHistoryScrollView : public CUIReuseScrollView<WSMatchHistoryData> {
public:
    std::function<void(const WSMatchHistoryData&)> OnHistoryDetailAction;

protected:
    void InitializeCell(Handle<CUIReuseCell<WSMatchHistoryData>> cell) override;

    REFLECT(CUIPvpRealtimeHistoryScrollView)
};

/// The player's past matches in the league.
class CUIPvpRealtimeBattleRecordPopup : public Behaviour {
public:
    void Open(std::vector<WSMatchHistoryData> records);
    void SetBattleRecordInfo();
    void OnClickClose() { TweenClose(); }
    void TweenClose();

    std::function<void(const WSMatchHistoryData&)> OnHistoryDetailAction;

private:
    Handle<Node> m_NoRecordText;
    Handle<CUIPvpRealtimeHistoryScrollView> m_ScrollView;
    std::vector<WSMatchHistoryData> m_RecordList;

    REFLECT(CUIPvpRealtimeBattleRecordPopup, m_NoRecordText, m_ScrollView, OnClickClose)
};

/// One match in full: both sides' bans and picks.
class CUIPvpRealtimeHistoryDetailPopup : public PopupWindow {
public:
    void Open(WSMatchHistoryData record);
    void OnClickClose() { Close(); }

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    std::vector<Handle<CUIHistoryInfoCtr>> m_HistoryInfoCtrs;
    std::optional<WSMatchHistoryData> m_CurrentHistoryData;

    REFLECT(CUIPvpRealtimeHistoryDetailPopup, m_HistoryInfoCtrs, OnClickClose)
};

/// One reward of a tier reached for the first time.
struct CUIPvpRealtimeFirstRewardData {
    CUIPvpRealtimeFirstRewardData() = default;
    CUIPvpRealtimeFirstRewardData(int tier, std::string tierName, CUIRewardInfo reward)
        : Tier(tier), TierName(std::move(tierName)), RewardInfo(std::move(reward)) {}

    int Tier = 0;
    std::string TierName;  ///< The key of the tier's name.
    CUIRewardInfo RewardInfo;
};

class CUIPvpRealtimeFirstRewardScrollCell : public CUIReuseCell<CUIPvpRealtimeFirstRewardData> {
public:
    void UpdateContent(const CUIPvpRealtimeFirstRewardData& row) override;

private:
    Handle<Text> m_TierNameText;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    CUIPvpRealtimeFirstRewardData m_Data;

    REFLECT(CUIPvpRealtimeFirstRewardScrollCell, Optional(m_TierNameText), m_ItemThumbnailSlot)
};

class CUIPvpRealtimeFirstRewardScrollView : public CUIReuseScrollView<CUIPvpRealtimeFirstRewardData> {
    REFLECT(CUIPvpRealtimeFirstRewardScrollView)
};

/// The first rewards of the tiers that the player has just reached.
class CUIPvpRealtimeFirstRewardPopup : public Behaviour {
public:
    void Open(std::vector<CUIPvpRealtimeFirstRewardData> rows);
    void Close();
    void OnClickClose() { Close(); }
    bool IsDone() const { return m_IsDone; }

private:
    Handle<CUIPvpRealtimeFirstRewardScrollView> m_ScrollView;
    bool m_IsDone = true;

    REFLECT(CUIPvpRealtimeFirstRewardPopup, m_ScrollView, OnClickClose)
};

/// The best three of each past season of a league.
/// One of a season's best three: picture, server, name and rank.
class CUIHonorRankerCtr : public Behaviour {
public:
    void SetUser(const WSPvpRealtimeUserData& user);
    void Release();

private:
    Handle<CUIUserFrameItem> m_UserFrameItem;
    Handle<Text> m_UserServerText;
    Handle<Text> m_UserNameText;
    Handle<Text> m_UserRankText;

    REFLECT(CUIHonorRankerCtr, m_UserFrameItem, m_UserServerText, m_UserNameText, m_UserRankText)
};

/// A past season of the league with its best three.
class CUIPvpHonorScrollCell : public CUIReuseCell<WSHonorInfo> {
public:
    void UpdateContent(const WSHonorInfo& info) override;
    void Release() override;

private:
    Handle<Text> m_SeasonNumberText;
    Handle<Text> m_SeasonPeriodText;
    std::vector<Handle<CUIHonorRankerCtr>> m_HonorRankerList;

    REFLECT(CUIPvpHonorScrollCell, m_SeasonNumberText, m_SeasonPeriodText, m_HonorRankerList)
};

class CUIPvpHonorScrollView : public CUIReuseScrollView<WSHonorInfo> {
    REFLECT(CUIPvpHonorScrollView)
};

class CUIPvpRealtimeHonorPopup : public PopupWindow {
public:
    void Open(std::vector<WSHonorInfo> honours);
    void OnClickClose() { Close(); }

protected:
    void OnOpen() override;

private:
    Handle<Text> m_NoInfoText;
    Handle<CUIPvpHonorScrollView> m_ScrollView;
    std::vector<WSHonorInfo> m_HonorInfoList;

    REFLECT(CUIPvpRealtimeHonorPopup, m_NoInfoText, m_ScrollView, OnClickClose)
};
