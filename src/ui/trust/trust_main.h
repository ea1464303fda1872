#pragma once

#include "base/date_time.h"
#include "base/event.h"
#include "base/pointers.h"
#include "data/characters/voice_enums.h"
#include "engine/scene/routine.h"
#include "player/characters/character_option.h"
#include "ui/framework/window.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CTrustVoiceTemplet;
class AudioSource;
class CCharacterData;
class CTrustData;
class CUIRewardInfo;
class CUIToggle;
class CUIToggleGroup;
class CUITrustPresentSection;
class CUICharacterThumbnail;
class RawImage;
class RectTransform;
class Texture;
class CUITrustExpressionScrollView;
class CUITrustVoiceScrollView;
class Slider;
class Text;
struct CTrustExpressionData;
struct CTrustVoiceData;

/// Names the parts of the trust window's hero panel for the art tools; the window draws them itself.
class CUITrustInfo : public Component {
    Handle<Text> m_NameText;
    Handle<Text> m_NickNameText;
    Handle<Text> m_VoiceActorText;
    Handle<Text> m_LevelText;
    Handle<Slider> m_GaugeImage;
    Handle<Text> m_DailyDialogueCountText;
    std::vector<Handle<RawImage>> m_SideStoryImages;

    REFLECT(CUITrustInfo, Optional(m_NameText), Optional(m_NickNameText), Optional(m_VoiceActorText),
            Optional(m_LevelText), Optional(m_GaugeImage), Optional(m_DailyDialogueCountText), m_SideStoryImages)
};

/// Marks the trust present popup's root for the art tools; the popup itself is `CUITrustPresentPopup`.
class CUITrustGiftPopup : public Component {
    REFLECT(CUITrustGiftPopup)
};

/// One owned hero's trust, over the lobby's detail view: the level and its gauge, the hero's profile, faces and voices,
/// the liked present, the daily talk, and the way to give presents and to the affinity scene. Presents and talks lead
/// to the level-up rewards. The interface can be hidden to look at the model, plainly or turned a quarter.
class CUITrustMain : public CUIWindow {
public:
    REFLECT_NESTED_ENUM(TRUST_TAB_TYPE, int, Profile = 0, FACE, VOICE, NONE)

    void Open(int64_t nCharacterUID);
    /// The trust level, its gauge and its experience above the panels, as the hero's trust now stands.
    void SetTrustLvExpGage();

    /// What a present or a talk did, told by its popup once its answer is shown: the model plays its level-up motion,
    /// and the rewards follow when that ends.
    void ShowReward(int nStartLv, int nEndLv, bool bIsLike, bool bIsDisLike,
                    std::vector<Shared<CUIRewardInfo>> rewards);
    /// The model's level-up motion is over.
    void PresentEndAni();

    void OnClickPresentButton();
    void OnClickedBtnPresent() { OpenPresentPopup(); }
    void OnClickedBtnTrustInfo();
    void OnClickLikePresent() { OpenLikePresentPopup(m_CurCharacterUID); }
    /// The presents that the hero likes; the present popup and section ask for it too.
    static void OpenLikePresentPopup(int64_t characterUID);
    void OnClickAffinityButton();
    void OnClickSideStory();
    void OnClickStoryView(int index);
    void OnClickIllust();
    void RefreshSideStoryNotiIcon();
    void OnClickTab(int tab);
    void OnClickCommunicationButton();

    // Faces
    void OnClickFaceSlot(const Shared<CTrustExpressionData>& entry);
    void OnClickedLeaderFace();

    // Voices: a tap on the model plays an open one; the voice list plays and stops its own.
    void PlayRandomVoice();
    void SetPlayVoice(const Shared<CTrustVoiceData>& voice);
    /// The next file of the current voice, or its end.
    void CheckVoicePlay();
    void StopVoice() { CheckVoicePlay(); }
    void EndVoicePlay();
    /// A gift or level-up line of the hero's; the current voice goes on with its next file afterwards.
    void SetLVUpPlayVoice(VOICE_TYPE type);
    void SetLVUpPlayVoice(const CTrustVoiceTemplet& row);
    void OnClickVoiceSlot(const Shared<CTrustVoiceData>& voice);
    void OnClickVoicePlay(const Shared<CTrustVoiceData>& voice);
    void OnClickVoiceStop(const Shared<CTrustVoiceData>& voice);

    // Looking at the model
    void OnClickedBtnHideUI();
    void OnClickedBtnShowUI();
    void OnClickedBtnQuarterTurn();
    void OnClickedQuarterBtnShowUI();
    void OnClickLobbyTouch01();
    void OnClickLobbyTouch02();
    void OnClickLobbyLvUp();

    int64_t CharacterUID() const { return m_CurCharacterUID; }
    TRUST_TAB_TYPE CurrentTab() const { return m_eCurrentTab; }
    int CurrentPlayID() const { return m_nCurrentPlayID; }
    int CurrentPlayVoiceIndex() const { return m_nCurrentPlayVoiceIndex; }
    const std::optional<std::vector<std::string>>& PlayVoiceList() const { return m_PlayVoiceList; }
    EXPRESSION_TYPE CurrentFaceType() const { return m_nCurrentFaceType; }
    bool IsInterfaceHidden() const { return m_bCheckTouch; }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    void Refresh() override;

    bool OnTopMenuBackStep() override;

protected:
    void OnOpen() override;
    void OnClose() override;
    void Release() override;
    void Update() override;

private:
    void AdoptAffinityCharacter();
    void SetData();
    void LoadCharacter();
    void SetProfile(const CCharacterData& character);
    void SetPresentInfo();
    void SetPage();
    void OpenPresentPopup();
    void SetSideStory(const CCharacterData& character);
    void SetSideStoryNotiIcon(int sideStoryID);
    void SetStoryButtons();
    void SetSelectFaceScrollView(bool reset);
    Routine CoPresentEndTimeout();
    Routine CoRewards(int startLevel, int endLevel, std::vector<Shared<CUIRewardInfo>> rewards);
    void PlayLevelUpVoice(int level);

    void RefreshInteractionButtonState();
    Routine CoDialogue();
    Routine CoDialogueReturn(int questionID);

    void RefreshFaceScrollView(bool reset);
    void RefreshVoiceScrollView(bool reset);
    Routine CoFillFaces(bool reset, bool selectLeader);
    Routine CoFillVoices(bool reset);
    void ShowFace(EXPRESSION_TYPE type);

    Routine PlayVoice();
    Routine PlayVoiceDelay(VOICE_TYPE type);
    void StopAudio();
    void ShowMent(bool show);

    void ShowInterface(bool show);
    void LeaveViewModes();
    void ShowBackButton();
    Routine CoLobbyTouch();
    void OnLobbyLvUpFinish();
    void RefreshLobbyTouch02Button(const CCharacterData& character);

    Handle<Text> m_CharNameText;
    Handle<Text> m_CharNickNameText;
    Handle<Text> m_TrustLvText;
    Handle<Slider> m_TrustGauge;
    Handle<Text> m_TrustGaugeText;
    Handle<Node> m_ExtensionObject;
    Handle<Node> m_MaxObject;
    Handle<CUIToggleGroup> m_ToggleGroup;
    std::vector<Handle<CUIToggle>> m_Toggles;  ///< The pages' toggles, as found under the group.
    Handle<Node> m_ProfileObject;
    Handle<Text> m_BirthDayText;
    Handle<Text> m_GetDateText;
    Handle<Text> m_HeightText;
    Handle<Text> m_WeightText;
    Handle<Text> m_VoiceActorText;
    Handle<Node> m_PresentInfo;
    Handle<Text> m_PresentInfoText;
    Handle<Text> m_DescText;
    Handle<Node> m_FaceGroupObject;
    Handle<Node> m_LeaderFaceButton;
    Handle<Node> m_VoiceGroupObject;
    Handle<CUITrustExpressionScrollView> m_FaceScrollView;
    Handle<CUITrustVoiceScrollView> m_VoiceScrollView;
    Handle<Node> m_MentObjects;
    Handle<Text> m_MentText;
    Handle<Text> m_CommunicationTotalCountText;
    std::vector<Handle<Text>> m_CommunicationMyCountTexts;
    Handle<Node> m_CommunicationEnableButton;
    Handle<Node> m_CommunicationDisableButton;
    Handle<Node> m_InteractionEnableButton;
    Handle<Node> m_InteractioDisableButton;
    Handle<Node> m_RootObject;
    Handle<Node> m_TransBtnObject;
    Handle<Node> m_Trans2BtnObject;
    Handle<Node> m_LobbyMotionButtonGroup;
    Handle<Node> m_LobbyMotionButtonGroup2;
    Handle<Node> m_LobbyTouch02Button;
    Handle<Node> m_LobbyTouch02Button2;
    Handle<RectTransform> m_rectMin;
    Handle<RectTransform> m_rectMax;
    Handle<RectTransform> m_rectLeftInfo;
    Handle<Node> m_SideStoryRootObject;
    Handle<RawImage> m_SideStoryImage;
    Handle<Node> m_SideStoryNoHaveRootObject;
    Handle<CUICharacterThumbnail> m_SideStoryThumbnail;
    Handle<Text> m_SideStoryText;
    Handle<Node> m_SideStoryNotiIconObject;
    Handle<Node> m_NormalGiftButtonObject;
    Handle<Node> m_FullSizeGiftButtonObject;
    std::vector<Handle<Node>> m_StoryButtonObjects;
    Handle<CUITrustPresentSection> m_TrustPresentSection;
    Shared<Texture> m_SideStoryTexture;
    std::string m_SideStoryTextureName;

    int64_t m_CurCharacterUID = 0;
    int m_CurCharacterID = 0;
    Shared<CTrustData> m_TrustData;
    TRUST_TAB_TYPE m_eCurrentTab = TRUST_TAB_TYPE::NONE;
    int m_nRewardStartLv = 0;
    int m_nRewardEndLv = 0;
    std::vector<Shared<CUIRewardInfo>> m_RewardList;
    std::vector<int> m_RewardScenarioIDList;
    bool m_bPendingPresentEndAni = false;
    bool m_bInit = false;
    bool m_bInitFace = false;
    bool m_bQuarterMode = false;
    bool m_bCheckTouch = false;
    bool m_bPlayingLobbyMotion = false;
    EXPRESSION_TYPE m_eLeaderExpressionType = EXPRESSION_TYPE::NORMAL;
    EXPRESSION_TYPE m_nCurrentFaceType = EXPRESSION_TYPE::NORMAL;
    std::vector<Shared<CTrustVoiceData>> m_VoiceOpenList;
    std::vector<Shared<CTrustVoiceData>> m_VoiceList;
    std::vector<Shared<CTrustExpressionData>> m_FaceList;
    /// The shown character's own settings as they were at the opening, its chosen face among them.
    std::optional<CCharacterOption> m_CharacterOption;

    int m_nCurrentPlayID = 0;
    Handle<AudioSource> m_AudioSource;
    RoutineHandle m_PlaySoundRoutine;
    int m_nCurrentPlayVoiceIndex = -1;
    bool m_nScrollVoice = false;
    std::optional<std::vector<std::string>> m_PlayVoiceList;
    DateTime m_TouchTime;
    Subscription m_LobbyLvUpFinish;
    RoutineHandle m_PresentEndTimeout;

    REFLECT(CUITrustMain, m_CharNameText, m_CharNickNameText, m_TrustLvText, m_TrustGauge, m_TrustGaugeText,
            m_ExtensionObject, Optional(m_MaxObject), m_ToggleGroup, m_ProfileObject, m_BirthDayText, m_GetDateText,
            m_HeightText, m_WeightText, m_VoiceActorText, m_PresentInfo, m_PresentInfoText, Optional(m_DescText),
            m_FaceGroupObject, Optional(m_LeaderFaceButton), m_VoiceGroupObject, m_FaceScrollView, m_VoiceScrollView,
            m_MentObjects, m_MentText, m_CommunicationTotalCountText, m_CommunicationMyCountTexts,
            m_CommunicationEnableButton, m_CommunicationDisableButton, m_InteractionEnableButton,
            Optional(m_InteractioDisableButton), m_RootObject, m_TransBtnObject, m_Trans2BtnObject,
            m_LobbyMotionButtonGroup, m_LobbyMotionButtonGroup2, Optional(m_LobbyTouch02Button),
            Optional(m_LobbyTouch02Button2), Optional(m_rectMin), Optional(m_rectMax), Optional(m_rectLeftInfo),
            m_SideStoryRootObject, m_SideStoryImage, m_SideStoryNoHaveRootObject, Optional(m_SideStoryThumbnail),
            m_SideStoryText, Optional(m_SideStoryNotiIconObject), m_NormalGiftButtonObject, m_FullSizeGiftButtonObject,
            m_StoryButtonObjects, Optional(m_TrustPresentSection), OnClickPresentButton, OnClickedBtnPresent,
            OnClickedBtnTrustInfo, OnClickLikePresent, OnClickSideStory, OnClickStoryView, OnClickIllust,
            OnClickAffinityButton, OnClickTab, OnClickCommunicationButton, OnClickedLeaderFace, OnClickedBtnHideUI,
            OnClickedBtnShowUI, OnClickedBtnQuarterTurn, OnClickedQuarterBtnShowUI, OnClickLobbyTouch01,
            OnClickLobbyTouch02, OnClickLobbyLvUp)
};
