#pragma once

#include "base/reflect.h"
#include "data/pvp/realtime_records.h"
#include "features/realtime/messages/battle_server_records.h"
#include "foundation/observer.h"
#include "ui/framework/window.h"

#include <optional>

class CUIButton;
class CUIPVPRealtimeGlobalBanAddScrollView;
class CUIPvpRealtimeBattleRecordPopup;
class CUIPvpRealtimeFavorite;
class CUIPvpRealtimeFirstRewardPopup;
class CUIPvpRealtimePresetStatus;
class CUIPvpRealtimeRankingPopup;
class CUIPvpRealtimeRewardPopup;
class CUIPvpRealtimeRewardSlot;
class CUIPvpRealtimeWeekChangePopup;
class CUISkillToolTip;
class CUIPvpRewardSeasonPopup;
class Image;
class Slider;
class Text;
struct WSMatchFirstRewardData;

/// The front of a ranked real-time league, the master or the tactics league: the player's tier, points and record,
/// the week's reward, the season and its rules and bans, and the way into a match. Showing it pays what the season
/// owes the player.
class CUIPvpRealtime : public CUIWindow, public IEventHandler {
public:
    static constexpr int DISSONANCE_BUFF = 0;
    static constexpr int PVP_BUFF = 1;
    static constexpr int LEADUR_BUFF = 2;
    /// Seconds for which a fetched ranking or battle record is shown again without asking.
    static constexpr float RefreshSeconds = 60;

    void Open() {
        m_PlayAnimation = true;
        OpenUI();
    }
    void Exit();
    /// The player's name after a rename, which the battle server learns only at the next entry.
    void SetUserName();

    void OnClickReward();
    void OnClickRanking();
    void OnClickBattleRecord();
    void OnClickMatchStart();
    void OnClickPVPBuff(int kind);
    void OnClickBuffInfoClose();
    void OnClickFavoriteCharacter();
    void OnClickPresetStatus();
    void OnClickBanCharacterInfo(int index);
    void OnClickGlobalBanInfo();
    void OnClickHistoryDetail(const WSMatchHistoryData& record);
    /// The best three of the league's past seasons, as the battle server has them.
    void OnClickHonor();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnBeforeMove(MENU_STATE menu) override;
    bool OnTopMenuBackStep() override;
    void HandleEvent(IEventType type, const EventArgs& args) override;

    // The rules that the window shows, apart from it.

    static bool IsMaster(const CPVPRealTimeScheduleTemplet* season);
    /// The placement games of the league; 0 for neither league.
    static int PlacementCount(PVP_REALTIME_LEAGUE_TYPE league);
    /// The gauge and the text of the points: a band shows how far it goes, the open top the points alone.
    static std::pair<float, std::string> PointGauge(const CPVPRealTimeRankTemplet* tier, int points);
    /// The season's first and last days, "off" without a week of the league running, or nothing without dates.
    static std::string SeasonDateText(const CPVPRealTimeScheduleTemplet& season);
    /// Whether the season's week is running now and today is one of its days.
    static bool IsPlayableNow(const CPVPRealTimeScheduleTemplet& season);
    /// The dissonance rule's icon: the three-member set's, or the four-member set's where the three has none.
    static const std::string& DissonanceIcon(const CPVPRealTimeScheduleTemplet& season);
    /// The characters that the league may not use: the server's bans and the season's.
    static std::vector<int> BannedCharacters();
    /// The battle records that a popup shows: those in which both sides banned, the newest first.
    static std::vector<WSMatchHistoryData> ShownRecords(const std::vector<WSMatchHistoryData>& answer);
    /// The preference under which the device remembers the last week that it announced.
    static std::string WeekPreferenceKey(PVP_REALTIME_LEAGUE_TYPE league);

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void CloseAllPopups();
    void SetInfo();
    void SetUserInfo();
    void SetRightInfo();
    void SetCenterInfo();
    void SetWeekReward(const CPVPRealTimeRankTemplet& tier, bool placing);
    PVP_REALTIME_LEAGUE_TYPE League() const;
    Routine CoShowTutorialCover();
    Routine CoUserInfoEntry();
    Routine CoSeasonRemaining();
    Routine CoRanking();
    Routine CoBattleRecord();
    Routine CoHonor();
    Routine CoSeasonSettlement();
    Routine CoMatchReward(bool week);
    Routine CoFirstReward(std::vector<WSMatchFirstRewardData> rewards, bool season);

    Handle<Node> m_UserInfoRoot;
    Handle<Text> m_NameText;
    Handle<Text> m_TierNameText;
    Handle<Image> m_TierIconImage;
    Handle<Node> m_PointRoot;
    Handle<Slider> m_PointSlider;
    Handle<Text> m_PointText;
    Handle<Text> m_PlacementText;
    Handle<Text> m_WinText;
    Handle<Text> m_LoseText;
    Handle<Node> m_SeasonRemainRoot;
    Handle<Text> m_SeasonRemainText;
    std::vector<Handle<CUIPvpRealtimeRewardSlot>> m_RewardSlots;
    Handle<Node> m_NoRewardText;
    std::vector<Handle<Image>> m_BuffIcons;
    Handle<CUIPVPRealtimeGlobalBanAddScrollView> m_BanScrollView;
    Handle<Node> m_BanTitle;
    Handle<Node> m_ElementBanRoot;
    std::vector<Handle<Node>> m_ElementBanMarkers;  ///< Earth, water, fire, light, dark.
    Handle<Node> m_ClassBanRoot;
    std::vector<Handle<Node>> m_ClassBanMarkers;  ///< Attacker, mage, ranger, defender, priest.
    Handle<Node> m_FavoriteButton;
    Handle<Node> m_PresetStatusButton;
    Handle<Text> m_LeagueNameText;
    Handle<Text> m_SeasonNameText;
    Handle<Text> m_SeasonDateText;
    Handle<Text> m_StartButtonText;
    Handle<Node> m_MasterEffect;
    Handle<Node> m_TacticsEffect;
    Handle<Node> m_TutorialBlock;
    Handle<Node> m_BuffTooltip;
    Handle<CUISkillToolTip> m_SkillToolTip;
    Handle<CUIPvpRealtimeRewardPopup> m_RewardPopup;
    Handle<CUIPvpRealtimeRankingPopup> m_RankingPopup;
    Handle<CUIPvpRealtimeBattleRecordPopup> m_BattleRecordPopup;
    Handle<CUIPvpRealtimeFavorite> m_FavoritePopup;
    Handle<CUIPvpRealtimePresetStatus> m_PresetStatusPopup;
    Handle<CUIPvpRealtimeWeekChangePopup> m_WeekChangePopup;
    Handle<CUIPvpRealtimeFirstRewardPopup> m_FirstRewardPopup;
    Handle<CUIPvpRewardSeasonPopup> m_SettlementPopup;

    Row<CPVPRealTimeScheduleTemplet> m_PVPRealTimeScheduleTemplet = nullptr;
    bool m_PlayAnimation = false;
    std::optional<std::vector<WSMatchHistoryData>> m_BattleRecordList;
    std::optional<std::vector<WSPVPRealtimeRankingData>> m_RankingList;
    float m_RankingRefreshTime = -2147483648.0f;
    float m_HistoryRefreshTime = -2147483648.0f;
    std::vector<WSHonorInfo> m_HonorInfoList;
    std::vector<int> m_BannedCharacters;
    RoutineHandle m_SeasonSettlementCoroutine;
    RoutineHandle m_SeasonRemaining;
    RoutineHandle m_Loading;

    REFLECT(CUIPvpRealtime, m_UserInfoRoot, m_NameText, m_TierNameText, m_TierIconImage, m_PointRoot, m_PointSlider,
            m_PointText, m_PlacementText, m_WinText, m_LoseText, m_SeasonRemainRoot, m_SeasonRemainText, m_RewardSlots,
            m_NoRewardText, m_BuffIcons, m_BanScrollView, m_BanTitle, m_ElementBanRoot, m_ElementBanMarkers,
            m_ClassBanRoot, m_ClassBanMarkers, m_FavoriteButton, m_PresetStatusButton, m_LeagueNameText,
            m_SeasonNameText, m_SeasonDateText, m_StartButtonText, m_MasterEffect, m_TacticsEffect, m_TutorialBlock,
            m_BuffTooltip, m_SkillToolTip, m_RewardPopup, m_RankingPopup, m_BattleRecordPopup, m_FavoritePopup,
            m_PresetStatusPopup, m_WeekChangePopup, m_FirstRewardPopup, m_SettlementPopup, OnClickReward,
            OnClickRanking, OnClickBattleRecord, OnClickMatchStart, OnClickPVPBuff, OnClickBuffInfoClose,
            OnClickFavoriteCharacter, OnClickPresetStatus, OnClickBanCharacterInfo, OnClickGlobalBanInfo, OnClickHonor)
};
