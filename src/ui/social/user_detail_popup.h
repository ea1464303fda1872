#pragma once

#include "features/friends/friends.h"
#include "ui/framework/window.h"
#include "ui/lists/simple_lists.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class CTweenGroupPlayer;
class CUIButton;
class CUICharacterThumbnail;
class CUIDaySettingPopup;
class CUIInputPopup;
class CUIToggle;
class CUIUserFrameItem;
class InputField;
class Slider;
class Text;
struct CUserFrameData;

/// The frame picker inside the profile: the frames the player may choose or may learn about, and a preview.
class CUIUserFrameSelectPopup : public CanvasBehaviour {
public:
    void SetData(std::function<void()> onChangeFrame);
    bool IsShown() const { return GetNode()->IsActive(); }
    void Hide() { GetNode()->SetActive(false); }

    /// The frames to list: the basic ones, those owned and running, and those shown to everyone; an owned frame whose
    /// time is over only where the list shows it anyway, as the player's own.
    static std::vector<Shared<CUserFrameData>> ListedFrames(DateTime now);

    int SelectedFrameID() const { return m_nSelectFrameID; }

private:
    void OnSelectCell(const Shared<CUserFrameData>& frame);
    Routine OnClickConfirm();
    void OnClickClose() { Hide(); }

    Handle<CUIUserFrameItem> m_SelectedFrameItem;
    Handle<CUIUserFrameScrollView> m_FrameScrollView;
    int m_nSelectFrameID = 0;
    std::function<void()> m_OnChangeFrame;

    REFLECT(CUIUserFrameSelectPopup, m_SelectedFrameItem, m_FrameScrollView, OnClickConfirm, OnClickClose)
};

/// One sheet of the profile: the player's own, or another user's.
class CUIUserInfo : public CanvasBehaviour {
public:
    static constexpr int SlotCount = 5;

    void SetMyUserInfo(int64_t uid);
    void SetFriendUserInfo(const Shared<CFriendData>& user);
    void SetUserBirthday(DateTime birthday);
    void SetUserName(const std::string& name);
    void SetSupporter(const CFriendData::Supporters& supporters);
    void Close();
    bool IsOpen() const { return GetNode()->IsActive(); }
    /// Keeps the greeting in the field unless it holds a listed word.
    void SalutationInputEnd(std::string typed);
    void TakeTypedGreeting();
    /// Sends the greeting typed on the player's own sheet, when it differs from the one stored.
    void SaveIntroduce();
    /// Puts a greeting typed and not yet sent back into the field, after the sheet was drawn again.
    void ShowTypedGreeting(const std::string& typed);
    void SetIntroduce(const std::string& text) { m_IntoduceStr = text; }
    /// The title's text, empty for no title.
    void SetTitle(int titleID);
    /// The real-time arena's tiers under the detail button, and the asynchronous arena's.
    /// `normalTiers` is the arena tier and best tier of the user shown, none when they have no arena record.
    void SetArenaDetail(const std::optional<WSMatchRankingInfo>& ranking,
                        std::optional<std::pair<int, int>> normalTiers);

    static bool IsExistBirthday();
    /// "[league] rank (global rank)" of the last world boss season.
    static std::string GetRank(const std::string& leagueName, int rank, int globalRank);
    /// The tier, with the best tier beside it when both have records; empty when the tier has none.
    static std::string ArenaTierText(int tier, int bestTier);
    static std::string RealtimeTierText(const std::optional<WSMatchRankingData>& ranking);
    static std::string WorldBossRankText(const std::optional<CWorldBossPreviousMyRankingData>& previous);
    /// The last story stage reached, with its difficulty.
    static std::string StoryProgressText(int dungeonID);
    static std::string TowerProgressText(int dungeonID);

    /// The greeting typed and not yet sent.
    std::string m_IntoduceStr;
    std::string m_strUserName;

private:
    void ShowGreetingHint(bool shown);
    void OnClickInfo(int slot);
    void ShowFriendButtons(FRIEND_TYPE type);
    void ShowProgress(int adventureID, int towerID);
    /// The detail button is a toggle: the panel shows while it is on.
    void OnClickArenaDetail(bool on);

    Handle<CUIUserFrameItem> m_UserFrameItem;
    Handle<Text> m_UserNickNameText;
    Handle<Text> m_UserUIDText;
    Handle<Text> m_BirthdayText;
    Handle<Node> m_BirthdayButton;
    Handle<InputField> m_SalutationInputField;
    Handle<Text> m_UserLevelText;
    Handle<Text> m_UserExpText;
    Handle<Slider> m_UserExpSlider;
    Handle<Text> m_UserBattlePowerText;
    Handle<Text> m_GuildNameText;
    Handle<Text> m_ArenaTierText;
    Handle<Node> m_ArenaPointDetail;
    Handle<Text> m_ArenaNormalTierText;
    Handle<Text> m_ArenaTacticsTierText;
    Handle<Text> m_ArenaMastersTierText;
    Handle<CUIToggle> m_ForceOffToggle;
    Handle<Text> m_LastConnectTImeText;
    Handle<Text> m_LastAdventureStage;
    Handle<Text> m_LastTowerStage;
    Handle<Text> m_WorldBossText;
    Handle<Text> m_LicenceTitleText;
    std::vector<Handle<Node>> m_ThumbnailParents;
    Handle<Node> m_AddFriendButton;
    Handle<Node> m_CancelFriendButton;
    Handle<Node> m_DeleteFriendButton;
    Handle<Node> m_AcceptFriendButton;
    Handle<Node> m_RedDotObject;
    std::vector<Handle<CUICharacterThumbnail>> m_SupporterThumbnails;
    CFriendData::Supporters m_SupporterDic;
    int64_t m_nUserUID = 0;

    REFLECT(CUIUserInfo, m_UserFrameItem, m_UserNickNameText, Optional(m_UserUIDText), Optional(m_BirthdayText),
            Optional(m_BirthdayButton), m_SalutationInputField, m_UserLevelText, Optional(m_UserExpText),
            Optional(m_UserExpSlider), m_UserBattlePowerText, m_GuildNameText, Optional(m_ArenaTierText),
            Optional(m_ArenaPointDetail), Optional(m_ArenaNormalTierText), Optional(m_ArenaTacticsTierText),
            Optional(m_ArenaMastersTierText), Optional(m_ForceOffToggle), Optional(m_LastConnectTImeText),
            Optional(m_LastAdventureStage), Optional(m_LastTowerStage), Optional(m_WorldBossText), m_LicenceTitleText,
            m_ThumbnailParents, Optional(m_AddFriendButton), Optional(m_CancelFriendButton),
            Optional(m_DeleteFriendButton), Optional(m_AcceptFriendButton), Optional(m_RedDotObject), OnClickInfo,
            SalutationInputEnd, OnClickArenaDetail)
};

/// Anyone's profile. The player's own can be edited; another user's offers the friend actions.
class CUIUserDetailPopup : public PopupWindow, public IWindowResult<> {
public:
    static constexpr float REQUEST_SPACING = 2.0f;
    /// The printable punctuation of ASCII, the percent sign twice.
    static constexpr std::string_view SPECIALCHARS = "!\"#$%%&'()*+,-./:;<=>?@[\\]^_`{|}~";

    /// Fetches what is missing of another user first. Ends when the popup closes.
    static Routine OpenUserDetail(int64_t uid);

    Shared<WindowResult<>> Open(int64_t uid);
    bool IsWaitRequest() const;

    void Close() override;
    bool OnTopSubMenuBackStep() override;

    int64_t ShownUser() const { return m_nCurrentUserUID; }
    bool ShowsOwnProfile() const;

    /// Text measures: a half-width character counts 1, a full-width one 2.
    bool IsHalfCharacter(char32_t character);
    int CheckStringSize(std::string_view text);
    bool HasSpecialCharacters(std::string_view text) const;
    /// False for the loose letters of the Korean keyboard, which a finished syllable never is.
    static bool IsCompleteCharacter(char32_t character);
    /// Lets any typed text through; its width is measured all the same.
    bool Check(std::string text);

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine ChangeNickname();
    Routine ChangeBirthday();
    void OnClickBack();
    void OnClickChangeNickName() { Run(ChangeNickname()); }
    void OnClickChangeBirthday() { Run(ChangeBirthday()); }

    void OnClickReviseSupporter();
    Routine OnClickFriendButton(int index);
    void OnClickFrameChange();
    Routine OnClickUserTitle();
    void OnClickLobbyCustomButton();
    /// Closes the top bar's menu group when it is open, before moving elsewhere.
    static void CheckTopMenuGroup();
    void RedrawOther();
    void RedrawOwn();

    Handle<CUIUserInfo> m_UserInfo;
    Handle<CUIUserInfo> m_OtherUserInfo;
    Handle<CUIInputPopup> m_CUIInputPopup;
    Handle<CUIDaySettingPopup> m_CUIDaySettingPopup;
    Handle<CUIUserFrameSelectPopup> m_UIUserFrameSelectPopup;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    int64_t m_nCurrentUserUID = 0;
    Shared<CFriendData> m_CurrentFriendData;
    float m_RequestTime = -1000;
    std::vector<char> m_SpecialCharactersArray{SPECIALCHARS.begin(), SPECIALCHARS.end()};
    /// The width test's buffers: a character and its first bytes in UTF-8.
    std::array<uint8_t, 4> m_HalfCheck{};
    char32_t m_HalfCheckChar = 0;

    REFLECT(CUIUserDetailPopup, m_UserInfo, m_OtherUserInfo, m_CUIInputPopup, m_CUIDaySettingPopup,
            m_UIUserFrameSelectPopup, m_TweenGroupPlayer, OnClickBack, OnClickChangeNickName, OnClickChangeBirthday,
            OnClickReviseSupporter, OnClickFriendButton, OnClickFrameChange, OnClickUserTitle, OnClickLobbyCustomButton)
};
