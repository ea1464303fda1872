#pragma once

#include "assets/patch/download_view.h"
#include "data/loader/table_loader.h"
#include "engine/scene/behaviour.h"

class Animator;
class Button;
class CUILoginWindow;
class CUIText;
class Dropdown;
class Image;
class RawImage;

/// The intro scene's patch screen: the start image, the version line, the gauges and the question of what to download.
/// It is no window of the window manager. While it is active it is the download manager's view.
class CUIPatchDownload : public Behaviour, public IBundleDownloadView, public ITableLoadScreen {
public:
    /// Null while there is none. One that was hidden before it ever woke counts too: the patch needs its list.
    static Handle<CUIPatchDownload> Instance();
    /// When the loading of the tables began.
    static inline DateTime dtStart;

    void Open() { GetNode()->SetActive(true); }
    void Hide() { GetNode()->SetActive(false); }

    // The start screen

    void OpenStartImage();
    void CloseStartImg();
    bool HasStartImage() const { return bool(m_StartImg); }
    bool IsStartImageShown() const { return m_StartImg && m_StartImg->IsActive(); }
    void SetStartImageRaycastTarget(bool enable);
    void SetDimdActive(bool active);
    void SetVersionText();
    void MoveVersionTextPosition();

    void SetStartDataLoading() override;
    void SetProgressDataLoading(float fraction) override { SetProgressDataLoading(fraction, ""); }
    void SetProgressDataLoading(float fraction, const std::string& text);
    void SetEndDataLoading() override;

    // The steps of the patch

    /// With none, nothing at all is pre-downloaded: not even the tables.
    const std::vector<std::string>& GetPreDownLoadList() const { return m_CheckDownLoadList; }
    void OnPreDownloadEnd();
    void EmptyDownloadGauge();
    void ShowVersionText(bool show);
    void HideGaugeBackgrounds();
    void ShowDownloadPopupMinimalFull(float fullMB, float minimalMB);
    void ShowDownloadPopup(BUNDLE_DOWNLOAD_STATE state, float totalMB, float tutorialMB);
    void OnTransferStart();
    void OnTransferEnd();
    void OnVerificationEnd();
    void OnDownloadEnd();
    void ClearBannerArea();
    /// Outside the intro and loading scenes it destroys the screen.
    void SetPatchEnd();
    /// Stays across scenes until an unfinished download ends.
    void SetBackGroundDownloadStart();

    // As the view

    void OnStateChanged(BUNDLE_DOWNLOAD_STATE state) override;
    void OnManifestReady() override { SetVersionText(); }
    void OnLocalizedTextReady() override { DownloadTextUpdate(); }
    void OnProgress(const Progress& progress) override;
    void ShowConfirm(int64_t bytes, bool cancelable, Answer answer) override;
    void ShowRetry(bool cancelable, Answer answer) override;
    void ShowDownloadFail(const std::string& detail, Closed closed) override;
    void OnVerifying(int) override {}
    void ShowCrcFail(const std::string& detail, Closed closed) override;
    void ShowComplete(Closed closed) override;
    void Close() override { ClearDownloadGauge(); }

private:
    void OnCreated() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    void SwitchBIByLanguage();
    Routine CoCycleBackgrounds();
    void HideDataLoading();
    void ClearDownloadGauge();
    void ShowDownloadProgress(const Progress& progress);
    void UpdateRewardProgress();
    void UpdateBannerArea();
    void DownloadTextUpdate();
    void ShowQuestion(const std::string& description);
    void SetChoicesInteractable(bool interactable);
    void SetGameVoiceOption();
    void DownloadStartUI();

    void OnDownloadStart();
    void OnDownloadMinimalStart();
    void OnDownloadCancle();
    void OnDropdownVoiceLanguage(int index);
    void OnClickSkipButton();
    void OnClickLumoraNoticeButton();
    void OnClickDownloadingPrefabLeftButton() { TurnBanner(-1); }
    void OnClickDownloadingPrefabRightButton() { TurnBanner(1); }
    void TurnBanner(int step);
    /// Null unless the title screen is open.
    static Handle<CUILoginWindow> OpenLoginWindow();
    void ShowBundleLRUCacheLog();
    void ClearBundleLoader();

    static inline Handle<CUIPatchDownload> s_Instance;

    std::vector<std::string> m_CheckDownLoadList;

    Handle<Node> m_StartImg;
    /// Fades the start image.
    Handle<Animator> m_SequenceAnimator;
    /// Cycles through the backgrounds in place of the start image.
    bool m_bUseNormalFadeBG = false;
    std::vector<Handle<RawImage>> m_NormalBGRawImages;
    RoutineHandle m_NormalBGTween;
    int m_NormalBGIndex = -1;
    Handle<Image> m_LogoImage, m_TopDimImage, m_BottomDimImage;
    Handle<Image> m_ImageBI, m_ImageBI_JPN, m_ImageBI_CHT, m_ImageBI_ENG;
    Handle<CUIText> m_IntroText01, m_IntroText02;
    Handle<Image> m_IntroText01JP, m_IntroText02JP;

    Handle<RectTransform> m_CurrentTextParentObject;
    Handle<CUIText> m_VersionText, m_CurrentServerText, m_CurrentConnectionText;

    Handle<Node> m_Popup;
    Handle<CUIText> m_PopupTitleText, m_PopupDescText;
    Handle<Button> m_DownLoadStartButton, m_DownLoadStartButtonMinimal, m_CancleButton;
    Handle<CUIText> m_DownloadSizeTextFull, m_DownloadSizeTextMinimal;
    Handle<CUIText> m_DownloadButtonTextFull, m_DownloadButtonTextMinimal, m_DownloadTextFullRecommended;
    Handle<Node> m_DownloadFullRecommended;
    Handle<Dropdown> m_VoiceLanguageDropdown;

    Handle<CUIText> m_DataloadingText, m_DownloadSizeText, m_DownloadingText;
    Handle<Image> m_DataGage, m_DownGage, m_TutorialGage;
    Handle<Node> m_DataGageBG, m_DownGageBG;
    Handle<Button> m_SkipButton, m_LumoraNoticeButton;

    /// The second gauge is for a new player, and has rewards along it.
    Handle<Image> m_DownGage2;
    Handle<Node> m_DownGageBG2;
    Handle<CUIText> m_DownloadSizeText2, m_DownloadingText2, m_textNoticeRewardOnce;
    /// The gauge's start, the place of each marker, and its end.
    std::vector<Handle<Node>> m_transRewardProgess;
    std::vector<Handle<Node>> m_objRewardProgess;

    Handle<Node> m_transformLoadingPrefabHolder;
    Handle<Button> m_LoopButtonLeft, m_LoopButtonRight;
    /// 0 is the title's own picture.
    int m_nCurrentPrefabIndex = 0;
    /// The question is up, or about to be when the window first wakes.
    bool m_IsAsking = false;

    /// As of the last progress report.
    BUNDLE_DOWNLOAD_STATE m_eState = BUNDLE_DOWNLOAD_STATE::COMPLETED;
    float m_DownloadSpeed = 0;
    float m_NoDownCheckCurrentTime = 0;
    float m_NoDownCheckMaxTime = 3;
    double m_StartTime = 0;
    std::string m_sbDownloadingInfos, m_sbProgressInfo;

    REFLECT(CUIPatchDownload, m_CheckDownLoadList, Optional(m_StartImg), Optional(m_SequenceAnimator),
            m_bUseNormalFadeBG, m_NormalBGRawImages, Optional(m_LogoImage), Optional(m_TopDimImage),
            Optional(m_BottomDimImage), Optional(m_ImageBI), Optional(m_ImageBI_JPN), Optional(m_ImageBI_CHT),
            Optional(m_ImageBI_ENG), Optional(m_IntroText01), Optional(m_IntroText02), Optional(m_IntroText01JP),
            Optional(m_IntroText02JP), m_CurrentTextParentObject, m_VersionText, m_CurrentServerText,
            m_CurrentConnectionText, m_Popup, m_PopupTitleText, m_PopupDescText, m_DownLoadStartButton,
            m_DownLoadStartButtonMinimal, m_CancleButton, m_DownloadSizeTextFull, m_DownloadSizeTextMinimal,
            Optional(m_DownloadButtonTextFull), Optional(m_DownloadButtonTextMinimal),
            Optional(m_DownloadTextFullRecommended), Optional(m_DownloadFullRecommended), m_VoiceLanguageDropdown,
            m_DataloadingText, m_DownloadSizeText, m_DownloadingText, m_DataGage, m_DownGage, Optional(m_TutorialGage),
            m_DataGageBG, m_DownGageBG, m_SkipButton, Optional(m_LumoraNoticeButton), Optional(m_DownGage2),
            Optional(m_DownGageBG2), Optional(m_DownloadSizeText2), Optional(m_DownloadingText2),
            Optional(m_textNoticeRewardOnce), m_transRewardProgess, m_objRewardProgess,
            Optional(m_transformLoadingPrefabHolder), Optional(m_LoopButtonLeft), Optional(m_LoopButtonRight),
            m_NoDownCheckMaxTime, OnDownloadStart, OnDownloadMinimalStart, OnDownloadCancle, OnDropdownVoiceLanguage,
            OnClickSkipButton, OnClickLumoraNoticeButton, OnClickDownloadingPrefabLeftButton,
            OnClickDownloadingPrefabRightButton, ShowBundleLRUCacheLog, ClearBundleLoader)
};
