/*
 * Runs the title and patch screen: it shows data loading, asks how much to download, and draws the
 * progress of the transfer and its check. Enabling it registers it as a view with the bundle
 * download manager, whose reports come in through OnStateChanged and OnProgress. The player's
 * choice goes the other way, through DownloadStartUI, which puts the question away before it tells
 * the manager to start. ShowDownloadProgress keeps the latest state and speed, and Update reads
 * both to restart a transfer that stands still. The small helpers at the top pass over a part that
 * is not set.
 */
#include "ui/patch/patch_window.h"

#include "account/platform/platform_manager.h"
#include "assets/bundles/bundle_resources.h"
#include "assets/patch/download_manager.h"
#include "assets/resource_manager.h"
#include "assets/voice_manager.h"
#include "base/format.h"
#include "base/strings.h"
#include "engine/animation/animator.h"
#include "engine/io/preferences.h"
#include "engine/scene/clock.h"
#include "engine/scene/engine.h"
#include "engine/scene/random.h"
#include "engine/services/device.h"
#include "engine/template/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/project_setting.h"
#include "player/player.h"
#include "scenes/event_log_manager.h"
#include "scenes/scene_manager.h"
#include "ui/account/login_window.h"
#include "ui/controls/text.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>
#include <cmath>

namespace {

// Alphas written as shares of 255: 76 gives about 0.30 and 230 about 0.90. The fades in
// SetDimdActive end on them.
constexpr float TopDimAlpha = 76.0f / 255;
constexpr float BottomDimAlpha = 230.0f / 255;
constexpr float DimSeconds = 0.1f;

template <class T>
void Show(const Handle<T>& part, bool show) {
    if (part) part->GetNode()->SetActive(show);
}

void Show(const Handle<Node>& node, bool show) {
    if (node) node->SetActive(show);
}

template <class T>
bool IsShown(const Handle<T>& part) {
    return part && part->IsActiveAndEnabled();
}

// Clamped, so an amount of 1.2 fills the gauge and a negative one empties it.
void Fill(const Handle<Image>& gauge, float amount) {
    if (gauge) gauge->SetFillAmount(std::clamp(amount, 0.0f, 1.0f));
}

void Write(const Handle<CUIText>& label, std::string_view words) {
    if (label) CExtension::SetText(label, words);
}

// Cuts off and does not round, so 0.999 reads as 99. A NaN or infinite fraction gives 0, because
// turning one into an int is undefined.
int TruncatedPercent(float fraction) { return std::isfinite(fraction) ? int(fraction * 100) : 0; }

CBundleDownloadManager& Manager() { return *CBundleDownloadManager::Instance(); }

// Takes the handle by value, since the routine lives on after the call that ran it. Unscaled time
// keeps the fade at its length whatever the speed of the game clock.
Routine CoFade(Handle<Image> image, float from, float to, bool hideAtEnd) {
    if (!image) co_return;
    const double start = Time::UnscaledNow();
    // The handle is tested on each turn, as the image can be destroyed while the routine waits for
    // the next frame.
    while (image && Time::UnscaledNow() - start < DimSeconds) {
        const float t = float((Time::UnscaledNow() - start) / DimSeconds);
        image->SetAlpha(from + (to - from) * t);
        co_await NextFrame();
    }
    if (!image) co_return;
    // The last turn of the loop stops short of the end, say at t = 0.9, so the end value is set
    // outright.
    image->SetAlpha(to);
    if (hideAtEnd) image->GetNode()->SetActive(false);
}

}  // namespace

Handle<CUIPatchDownload> CUIPatchDownload::Instance() {
    // Searches only when OnCreated has not set the window yet or OnDestroy has cleared it. A
    // search that finds nothing leaves null, so the next call searches again.
    if (!s_Instance) s_Instance = Node::FindComponentAnywhere<CUIPatchDownload>(true);
    return s_Instance;
}

void CUIPatchDownload::OnCreated() {
    // The template binds the three choices to their handlers.
    s_Instance = Handle<CUIPatchDownload>(this);
    // OnDestroy takes this back, or the loader would go on pointing at a destroyed window.
    TableLoader::Instance().LoadScreen = this;
}

void CUIPatchDownload::OnEnable() { CBundleDownloadManager::Instance()->RegisterView(Handle<CUIPatchDownload>(this)); }

void CUIPatchDownload::OnDisable() {
    // The manager may be gone before this window is disabled, so its presence is tested first.
    if (!CBundleDownloadManager::IsNull())
        CBundleDownloadManager::Instance()->UnregisterView(Handle<CUIPatchDownload>(this));
}

void CUIPatchDownload::OnDestroy() {
    // Both are cleared only if they still point here: a newer window may have taken the two places
    // in its own OnCreated and must keep them.
    if (s_Instance == Handle<CUIPatchDownload>(this)) s_Instance = nullptr;
    if (TableLoader::Instance().LoadScreen == this) TableLoader::Instance().LoadScreen = nullptr;
}

void CUIPatchDownload::Start() {
    Fill(m_DataGage, 0);
    Show(m_DataGageBG, false);
    Fill(m_TutorialGage, 0);
    Write(m_DownloadingText, "0%");
    HideGaugeBackgrounds();
    Show(m_LumoraNoticeButton, false);
    Show(m_SkipButton, false);
    ClearDownloadGauge();
    // A window that wakes up in order to ask keeps its question.
    if (!m_IsAsking) Show(m_Popup, false);
    Show(m_DownloadingText, false);
    Show(m_DownloadingText2, false);
    Show(m_DataloadingText, false);
    Show(m_LoopButtonLeft, false);
    Show(m_LoopButtonRight, false);
    // UpdateRewardProgress only switches markers on, so they have to start hidden.
    for (const Handle<Node>& marker : m_objRewardProgess) Show(marker, false);

    SwitchBIByLanguage();
    SetVersionText();
    Show(m_LogoImage, true);
    SetDimdActive(true);
}

void CUIPatchDownload::SwitchBIByLanguage() {
    Write(m_IntroText01, GetNetML("SYS_INTRO_NARRATION_01"));
    Write(m_IntroText02, GetNetML("SYS_INTRO_NARRATION_02"));
    // The brand image takes the picture of one of its language versions.
    const auto takeBrand = [this](const Handle<Image>& version) {
        // If the version is not set, the brand image keeps the picture it has.
        if (m_ImageBI && version) m_ImageBI->SetSprite(version->GetSprite());
    };
    const bool japanese = COption::LanguageType() == COption::LANGUAGE_TYPE::JAPANESE;
    if (japanese) takeBrand(m_ImageBI_JPN);
    // The intro lines follow the language set in the game, while the brand image below follows the
    // device. A game set to Japanese on an English device shows the Japanese lines with the
    // English brand.
    Show(m_IntroText01, !japanese);
    Show(m_IntroText02, !japanese);
    Show(m_IntroText01JP, japanese);
    Show(m_IntroText02JP, japanese);
    CDebug::Log("CUIPatchDownload Start - SwitchBIByLanguage" + EnumName(COption::LanguageType()));

    // The device's own language has the last word on the brand image.
    const SystemLanguage system = Device::Get().Language();
    takeBrand(system == SystemLanguage::Japanese             ? m_ImageBI_JPN
              : system == SystemLanguage::ChineseTraditional ? m_ImageBI_CHT
                                                             : m_ImageBI_ENG);
}

void CUIPatchDownload::SetVersionText() {
    // The line names a server only once the platform has signed into one.
    const bool signedIn = !CPlatformManager::IsNull() && CPlatformManager::Platform()->CurrentServer();
    // Without a sign-in this stays null, which hides the server line and also keeps the resource
    // version out of the version text.
    const Shared<ServerDataV2> server = signedIn ? CProjectSetting::CurrentServerData() : nullptr;
    Show(m_CurrentServerText, bool(server));
    if (server) Write(m_CurrentServerText, server->Key);

    std::string version = "ver " + CProjectSetting::VERSION() + " " + CProjectSetting::GetFormattedRevision();
    const auto resources = CResourceManager::Instance()->Resources;
    if (server && resources && resources->Manifest()) version += " res " + resources->Manifest()->Version();
    if (CDebug::IsDebug())
        version += Format(" game url : {0}, UserUID : {1}", CProjectSetting::GAME_SERVER_URL(), CPlayer::UserUID());
    Write(m_VersionText, version);
}

void CUIPatchDownload::ShowVersionText(bool show) { Show(m_VersionText, show); }

void CUIPatchDownload::MoveVersionTextPosition() {
    const Vec2 position = m_CurrentTextParentObject->AnchoredPosition();
    // Keeps x and sets the height outright, so a second call moves nothing further.
    m_CurrentTextParentObject->SetAnchoredPosition({position.x, 15});
}

void CUIPatchDownload::SetDimdActive(bool active) {
    // The title opens over a hidden window too, which shows no fade: its dims take their end state at once.
    const bool shown = GetNode()->IsActiveInTree();
    const std::pair<Handle<Image>, float> dims[] = {{m_TopDimImage, TopDimAlpha}, {m_BottomDimImage, BottomDimAlpha}};
    for (const auto& [image, target] : dims) {
        if (!image) continue;
        if (active) {
            Show(image, true);
            // A shown window starts from clear, so that the fade can rise to the target.
            image->SetColor(Color(1, 1, 1, shown ? 0 : target));
            if (shown) Run(CoFade(image, 0, target, false));
        } else if (!shown) {
            image->SetAlpha(0);
            Show(image, false);
        } else if (image->GetNode()->IsActive()) {
            // Fades from the alpha the image has at this moment, not from its target, and hides
            // the node at the end.
            Run(CoFade(image, image->GetColor().a, 0, true));
        }
    }
}

// The start screen

void CUIPatchDownload::OpenStartImage() {
    CEventLogManager::Event("Open_BI");
    // Two kinds of start screen: one start image that an animator fades out later, or a random
    // picture from a list that changes while the screen is open.
    if (!m_bUseNormalFadeBG) {
        Show(m_StartImg, true);
        if (m_SequenceAnimator) {
            // A fade left over from an earlier CloseStartImg would otherwise play on the image
            // just shown.
            m_SequenceAnimator->ResetTrigger(AnimatorId("FadeZero"));
            m_SequenceAnimator->ResetTrigger(AnimatorId("FadeZeroBI"));
        }
        return;
    }
    Show(m_StartImg, false);
    for (const Handle<RawImage>& image : m_NormalBGRawImages) Show(image, false);
    // An empty list has no index to draw, so this returns before the random pick.
    if (m_NormalBGRawImages.empty()) return;
    m_NormalBGIndex = int(Random::Presentation().Range(0, int(m_NormalBGRawImages.size())));
    const Handle<RawImage> first = m_NormalBGRawImages.at(m_NormalBGIndex);
    first->SetColor(Color(1, 1, 1, 1));
    Show(first, true);
    // A single picture stays as it is.
    if (m_NormalBGRawImages.size() > 1) m_NormalBGTween = Run(CoCycleBackgrounds());
}

Routine CUIPatchDownload::CoCycleBackgrounds() {
    // Has no end of its own: CloseStartImg stops it through m_NormalBGTween.
    while (true) {
        co_await WaitRealSeconds(5);
        // Draws again until the index differs from the current one. This needs at least two
        // pictures, which OpenStartImage checks before it runs the routine; with a single one the
        // loop would never end.
        int next = m_NormalBGIndex;
        while (next == m_NormalBGIndex) next = int(Random::Presentation().Range(0, int(m_NormalBGRawImages.size())));
        const Handle<RawImage> current = m_NormalBGRawImages.at(m_NormalBGIndex);
        const Handle<RawImage> shown = m_NormalBGRawImages.at(next);
        // An earlier turn may have left this picture almost clear, so its alpha is put back before
        // it is shown.
        shown->SetColor(Color(1, 1, 1, 1));
        Show(shown, true);
        // Later siblings are drawn on top. The next picture goes to the back at full alpha and the
        // current one to the front, so fading the current one uncovers the next.
        shown->GetNode()->SetSiblingIndex(0);
        current->GetNode()->SetAsLastSibling();
        const double start = Time::RealNow();
        while (Time::RealNow() - start < 1) {
            // The fade lasts one second, so the seconds gone by are the share to take off: after
            // 0.25 s the alpha is 0.75.
            current->SetAlpha(1 - float(Time::RealNow() - start));
            co_await NextFrame();
        }
        Show(current, false);
        m_NormalBGIndex = next;
    }
}

void CUIPatchDownload::CloseStartImg() {
    // Stopped before the pictures are hidden, or the cycle could show one of them again.
    m_NormalBGTween.Stop();
    for (const Handle<RawImage>& image : m_NormalBGRawImages) Show(image, false);
    // Stays in force unless an open login window has m_ShowBI off, which picks the other trigger.
    std::string_view trigger = "FadeZero";
    // Loaded, hidden, when it is not there yet.
    if (const Handle<CUILoginWindow> login = CUIManager::Instance().GetUI<CUILoginWindow>(); login && login->IsOpen) {
        login->SetTextColorChangeAtLogin();
        login->SetActiveSettingButtonBG(false);
        login->PlayVideoFromStart();
        CDebug::Log("Play PV");
        Show(m_LogoImage, false);
        if (!login->m_ShowBI) trigger = "FadeZeroBI";
    }
    if (m_StartImg) {
        // The image is still there while it fades, so it stops catching touches now and leaves
        // them to what lies beneath.
        SetStartImageRaycastTarget(false);
        // Without an animation to fade it, it goes at once.
        if (m_SequenceAnimator)
            m_SequenceAnimator->SetTrigger(AnimatorId(trigger));
        else
            Show(m_StartImg, false);
    }
    HideDataLoading();
}

void CUIPatchDownload::SetStartImageRaycastTarget(bool enable) {
    if (!m_StartImg) return;
    // Each graphic has its own flag for catching touches, so the whole tree below the image is set
    // and not just its root.
    for (const Handle<Graphic>& graphic : m_StartImg->template GetComponentsInChildren<Graphic>(true))
        graphic->SetRaycastTarget(enable);
}

// Data loading

void CUIPatchDownload::SetStartDataLoading() {
    Open();
    HideDataLoading();
    Fill(m_DownGage, 0);
    Fill(m_DataGage, 0);
    // SetEndDataLoading logs the time since this mark, so this method has to be called before it.
    m_StartTime = Time::RealNow();
}

void CUIPatchDownload::SetProgressDataLoading(float fraction, const std::string& text) {
    m_sbProgressInfo.clear();
    Show(m_DataloadingText, true);
    // The bar appears with the first real progress. A later fraction of 0 empties it but does not
    // hide it; HideDataLoading does that.
    if (fraction > 0) {
        Show(m_DataGageBG, true);
        Show(m_DataGage, true);
    }
    Fill(m_DataGage, fraction);
    // A text from the caller replaces the percent line, while the gauge still follows the
    // fraction.
    if (!text.empty()) return Write(m_DataloadingText, text);
    // The number is padded to two digits: 0.075 is cut to 7 and shown as 07.
    m_sbProgressInfo = "DataLoading    " + Format("<size=30>{0:D2}</size>% ", TruncatedPercent(fraction));
    Write(m_DataloadingText, m_sbProgressInfo);
}

void CUIPatchDownload::SetEndDataLoading() {
    CDebug::Log(Format("Data Load Time [{0:f2}s]", Time::RealNow() - m_StartTime));
}

void CUIPatchDownload::HideDataLoading() {
    Show(m_DataloadingText, false);
    Show(m_DataGageBG, false);
    Show(m_DataGage, false);
}

void CUIPatchDownload::HideGaugeBackgrounds() {
    Show(m_DownGageBG, false);
    Show(m_DownGageBG2, false);
}

void CUIPatchDownload::ClearDownloadGauge() {
    Fill(m_DownGage, 0);
    Fill(m_DownGage2, 0);
    Write(m_DownloadingText, "");
    Write(m_DownloadSizeText, "");
    Write(m_DownloadSizeText2, "");
}

// Empties the first gauge only; unlike ClearDownloadGauge it leaves the texts and the second gauge
// alone.
void CUIPatchDownload::EmptyDownloadGauge() { Fill(m_DownGage, 0); }

// The view

void CUIPatchDownload::OnStateChanged(BUNDLE_DOWNLOAD_STATE state) {
    CDebug::Log("CUIPatchDownload.OnStateChanged : " + EnumName(state));
    // The last progress report may fall short of the total, so the end of the download fills the
    // bar itself.
    if (state == BUNDLE_DOWNLOAD_STATE::COMPLETED) Fill(m_DownGage, 1);
}

void CUIPatchDownload::OnProgress(const Progress& progress) { ShowDownloadProgress(progress); }

// Chooses between three displays: the forced first download, the checksum pass and the main
// transfer. The first is tested before the state, so it wins whatever state the manager is in.
// When none of them fits, the gauges stay as they are.
void CUIPatchDownload::ShowDownloadProgress(const Progress& progress) {
    Show(m_DataloadingText, false);
    // State and speed are stored before any of the returns below, because Update needs them from
    // each report to notice a stalled transfer.
    m_eState = Manager().DownloadState();
    m_DownloadSpeed = progress.speed;
    float completed = progress.GetCompletedSize(UNIT::MB);
    float total = progress.GetTotalSize(UNIT::MB);

    if (!Manager().IsPreDownloadComplete()) {
        // A total of 0 counts as no progress, which avoids dividing by it.
        const float fraction = total > 0 ? completed / total : 0;
        const int percent = TruncatedPercent(fraction);
        // Shown first: a gauge that wakes up sets its bar again.
        if (percent > 0) Show(m_DownGageBG, true);
        Show(m_DownGage, true);
        Fill(m_DownGage, fraction);
        Show(m_DownloadingText, true);
        Write(m_DownloadingText, GetNetML("SYS_FORCE_DOWNLOAD") + " " + std::to_string(percent) + "%");
        return;
    }

    if (m_eState == BUNDLE_DOWNLOAD_STATE::CHECKSUM) {
        // The size line waits hidden until there is something to say on it.
        Show(m_DownloadSizeText, true);
        Write(m_DownloadSizeText, GetNetML("SYS_PATCH_VERIFY"));
        const float fraction = progress.totalSize > 0 ? float(progress.completedSize) / float(progress.totalSize) : 0;
        const int percent = TruncatedPercent(fraction);
        if (percent > 0) Show(m_DownGageBG, true);
        Fill(m_DownGage, fraction);
        m_sbProgressInfo = GetNetML("SYS_PATCH_CHECKSUM") + Format("    <size=30>{0:D2}</size>%", percent);
        Write(m_DownloadingText, m_sbProgressInfo);
        return;
    }
    if (m_eState != BUNDLE_DOWNLOAD_STATE::DOWNLOADING) return;

    Show(m_BottomDimImage, true);
    const float max = Manager().m_fMaxDownloadSize;
    // What came before this transfer counts as done.
    if (max > 0 && total < max) {
        // With a maximum of 400 MB and a transfer of 200 MB that is 100 MB in, this gives 300 of
        // 400, so the bar stands at 75 percent and not at 50. The order matters: completed is
        // worked out from the old total, before that is overwritten.
        completed = max - total + completed;
        total = max;
    }
    m_sbDownloadingInfos = GetNetML("SYS_PATCH_REMAIN") + " " + FormatValue(completed, "F1") + "MB/" +
                           FormatValue(total, "F1") + "MB " + FormatValue(progress.GetSpeed(UNIT::KB), "F1") + "KB/S";
    // A size line gets its text only while it is on, which is why DownloadStartUI switches the
    // first one on before the transfer begins.
    if (IsShown(m_DownloadSizeText)) Write(m_DownloadSizeText, m_sbDownloadingInfos);
    if (IsShown(m_DownloadSizeText2)) Write(m_DownloadSizeText2, m_sbDownloadingInfos);

    const float fraction = total > 0 ? completed / total : 0;
    const int percent = TruncatedPercent(fraction);
    // A bar once shown stays: a transfer that starts again from nothing still has its bar.
    if (percent > 0) {
        Show(m_DownGageBG, true);
        Show(m_DownGageBG2, true);
    }
    Fill(m_DownGage, fraction);
    Fill(m_DownGage2, fraction);
    m_sbProgressInfo = GetNetML("SYS_PATCH_INFO") + Format(" {0:D2}%", percent);
    Write(m_DownloadingText, m_sbProgressInfo);
    Write(m_DownloadingText2, m_sbProgressInfo);
    // Comes after the gauges and their backgrounds are set, since it reads the fill back from the
    // first gauge and decides which of the two backgrounds to hide.
    UpdateRewardProgress();
}

// Chooses between the plain bar and the one with reward markers. The second is for a player whose
// saved tutorial flag is not 1, and only while the video, banner 0, is up; on another banner the
// plain bar stays.
void CUIPatchDownload::UpdateRewardProgress() {
    if (Preferences().GetInt("HasPlayedFirstTutorial") == 1 || m_nCurrentPrefabIndex != 0) {
        Show(m_DownGageBG2, false);
        return;
    }
    // A span needs two places, the start and the end of the row; with fewer there is nothing to
    // measure.
    if (!m_DownGageBG2 || m_transRewardProgess.size() < 2) return;
    Show(m_DownGageBG, false);
    const float fill = m_DownGage->FillAmount();
    if (fill > 0) Show(m_DownGageBG2, true);
    const auto x = [](const Handle<Node>& node) { return node->GetComponent<RectTransform>()->AnchoredPosition().x; };
    // The gauge starts at the left edge of its row: a marker's place is its share of the whole span.
    const float span = x(m_transRewardProgess.back()) - x(m_transRewardProgess.front());
    // Places that are not laid out from left to right give no usable span, and a span of 0 would
    // be divided by below.
    if (span <= 0) return;
    // Marker i belongs to place i + 1, as place 0 is the start of the row. With places at 0, 100,
    // 300 and 400 the shares are 0.25, 0.75 and 1, so a fill of 0.5 shows the first marker only.
    // Nothing here hides a marker again if the fill drops.
    for (size_t i = 0; i < m_objRewardProgess.size() && i + 1 < m_transRewardProgess.size(); ++i)
        if (fill >= x(m_transRewardProgess[i + 1]) / span) Show(m_objRewardProgess[i], true);
}

// The dialog belongs to CUIInGameDownload; this view picks the wording and hands the answer
// callback on.
void CUIPatchDownload::ShowConfirm(int64_t bytes, bool cancelable, Answer answer) {
    CUIInGameDownload::OpenQuestion(CUIInGameDownload::ConfirmText(bytes, cancelable), cancelable, std::move(answer));
}

void CUIPatchDownload::ShowRetry(bool cancelable, Answer answer) {
    CUIInGameDownload::OpenQuestion(CUIInGameDownload::RetryText(cancelable), cancelable, std::move(answer));
}

void CUIPatchDownload::ShowDownloadFail(const std::string& detail, Closed closed) {
    CUIInGameDownload::OpenAlert(CUIInGameDownload::DownloadFailText(detail), std::move(closed));
}

void CUIPatchDownload::ShowCrcFail(const std::string& detail, Closed closed) {
    CUIInGameDownload::OpenAlert(CUIInGameDownload::CrcFailText(detail), std::move(closed));
}

void CUIPatchDownload::ShowComplete(Closed closed) {
    // There is no dialog to wait for, so the caller is told within this same call. An empty
    // callback is allowed.
    if (closed) closed();
}

// The question

void CUIPatchDownload::ShowDownloadPopupMinimalFull(float fullMB, float minimalMB) {
    // The player must see what is asked, even if the screen was put away before.
    m_IsAsking = true;
    // Follows the flag on purpose: opening may wake the window for the first time, and Start hides
    // the popup unless m_IsAsking is up.
    Open();
    // Unlocks the choices again after OnDropdownVoiceLanguage has locked them for a change of
    // language.
    SetChoicesInteractable(true);
    Write(m_PopupTitleText, GetNetML("SYS_PATCH_POPUP_TITLE"));
    Write(m_DownloadSizeTextFull, Format("{0:F1} MB", fullMB));
    Write(m_DownloadSizeTextMinimal, Format("{0:F1} MB", minimalMB));

    const int mode = CBundleDownloadManager::GetDownloadMode();
    // The minimal mode leaves only the minimal choice and the full mode only the full one. Another
    // mode offers both, with the recommended mark shown.
    Show(m_DownLoadStartButton, mode != CBundleDownloadManager::DOWNLOAD_MODE_MINIMAL);
    Show(m_DownLoadStartButtonMinimal, mode != CBundleDownloadManager::DOWNLOAD_MODE_FULL);
    Show(m_DownloadFullRecommended,
         mode != CBundleDownloadManager::DOWNLOAD_MODE_MINIMAL && mode != CBundleDownloadManager::DOWNLOAD_MODE_FULL);

    // The line feeds leave room where the sizes stood on older layouts; here they stand in the choices instead.
    const std::string description =
        FillText(GetNetML("SYS_DOWNLOAD_DESC_01"), std::array{FormatArg(std::string("\n\n\n"))});
    Write(m_PopupDescText, description);
    DownloadTextUpdate();

    Show(m_DownGage, true);
    Show(m_TutorialGage, false);
    Show(m_Popup, true);
    SetGameVoiceOption();
}

void CUIPatchDownload::ShowDownloadPopup(BUNDLE_DOWNLOAD_STATE state, float totalMB,
                                         [[maybe_unused]] float tutorialMB) {
    CDebug::Log("ShowDownloadPopup() _eState = " + EnumName(state));
    SetChoicesInteractable(true);
    Write(m_PopupTitleText, GetNetML("SYS_PATCH_POPUP_TITLE"));
    // In another state only the title and the buttons are refreshed; the popup stays as it was,
    // open or closed.
    if (state != BUNDLE_DOWNLOAD_STATE::DOWNLOADING) return;
    // The size stands in the description here, so 120 reads as 120.0MB, and not on the choices as
    // in ShowDownloadPopupMinimalFull.
    Write(m_PopupDescText,
          FillText(GetNetML("SYS_DOWNLOAD_DESC_01"), std::array{FormatArg(Format("{0:F1}MB", totalMB))}));
    Show(m_DownGage, true);
    Show(m_TutorialGage, false);
    Show(m_Popup, true);
    SetGameVoiceOption();
}

void CUIPatchDownload::SetChoicesInteractable(bool interactable) {
    m_DownLoadStartButton->SetInteractable(interactable);
    m_DownLoadStartButtonMinimal->SetInteractable(interactable);
}

void CUIPatchDownload::DownloadTextUpdate() {
    Write(m_DownloadButtonTextFull, GetNetML("SYS_PATCH_FULL_DOWNLOAD"));
    Write(m_DownloadButtonTextMinimal, GetNetML("SYS_PATCH_MIN_DOWNLOAD"));
    Write(m_DownloadTextFullRecommended, GetNetML("SYS_PATCH_FULL_RECOMMENDED"));
    // The window is made before any table is there, so its labels are set again from the texts that come with it.
    const std::pair<Handle<Node>, const char*> labels[] = {
        {m_DownLoadStartButton->GetNode()->FindByName("Label"), "SYS_PATCH_DOWNLOAD"},
        {m_DownLoadStartButtonMinimal->GetNode()->FindByName("Label"), "SYS_PATCH_DOWNLOAD"},
        {m_CancleButton->GetNode()->FindByName("Label"), "SYS_PATCH_QUIT"},
        {m_SkipButton->GetNode()->FindByName("Label"), "SYS_PATCH_SKIP_VERIFY"},
        {m_Popup->FindByName("Panel")->FindByPath("Info/VoiceLanguage/Text"), "SYS_VOICE_LANGUAGE"}};
    for (const auto& [node, key] : labels) {
        // A label node that is not found, or that has no Text on it, is passed over.
        if (const Handle<Text> label = node ? node->GetComponent<Text>() : nullptr) label->SetText(GetNetML(key));
    }
}

void CUIPatchDownload::SetGameVoiceOption() {
    const CVoiceManager& voices = *CVoiceManager::Instance();
    std::vector<std::string> options;
    // The order Korean, English, Japanese must stay: OnDropdownVoiceLanguage counts on it to turn
    // an index back into a language.
    if (voices.IsVoiceKorean) options.push_back(GetML("SYS_KOREAN"));
    if (voices.IsVoiceEnglish) options.push_back(GetML("SYS_ENGLISH"));
    if (voices.IsVoiceJapanese) options.push_back(GetML("SYS_JAPANESE"));
    m_VoiceLanguageDropdown->SetOptions(options);
    // Set without notifying, so that filling the list is not taken for a choice by the player.
    m_VoiceLanguageDropdown->SetValueWithoutNotify(int(COption::VoiceLanguageType()));
    // Switches the parent, so the dropdown goes together with the rest of its row.
    m_VoiceLanguageDropdown->GetNode()->Parent()->SetActive(!Manager().IsExistVoiceVariant);
}

void CUIPatchDownload::OnDropdownVoiceLanguage(int index) {
    const CVoiceManager& voices = *CVoiceManager::Instance();
    // The list leaves out languages without voices, so the index is moved past the gaps. With
    // Korean and Japanese, index 1 stays 1 here and becomes 2 below, since English is missing.
    // With English and Japanese, index 0 becomes 1 and index 1 becomes 2.
    int language = index + (voices.IsVoiceKorean ? 0 : 1);
    if (!voices.IsVoiceEnglish && language > 0) ++language;
    const auto chosen = COption::VOICE_LANGUAGE_TYPE(language);
    // Picking the language already in use ends here, before the choices are locked and the manager
    // is told.
    if (chosen == COption::VoiceLanguageType()) return;

    CDebug::Log(Format("Voice Setting Result ===== > {0}", language));
    COption::SetVoiceLanguageType(chosen);
    // Locked first: the sizes may be counted again at once, and the question shown again, inside the call.
    SetChoicesInteractable(false);
    Manager().ChangeVoiceLanguageType(chosen);
}

void CUIPatchDownload::OnDownloadStart() {
    // The choice has to reach the manager first, because DownloadStartUI starts the download.
    Manager().UseFull(true);
    DownloadStartUI();
}

void CUIPatchDownload::OnDownloadMinimalStart() {
    Manager().UseMinimal(true);
    DownloadStartUI();
}

void CUIPatchDownload::DownloadStartUI() {
    // With the question answered, a later Start may hide the popup again.
    m_IsAsking = false;
    Show(m_Popup, false);
    Show(m_DownloadSizeText, true);
    Show(m_DownloadingText, true);
    Show(m_DownloadingText2, true);
    HideDataLoading();
    m_sbProgressInfo.clear();
    // Called once the parts are set, so a report sent from inside this call already finds the
    // popup gone and the size line on.
    Manager().OnDownloadStart();
    CEventLogManager::Event("Start_CDN");
}

void CUIPatchDownload::OnDownloadCancle() { Engine::Current().Quit(); }

void CUIPatchDownload::OnClickSkipButton() {
    // Only raises a flag on the manager; the check is not ended from here. Hiding the button keeps
    // it from being pressed twice.
    Manager().m_bCrcSkip = true;
    Show(m_SkipButton, false);
}

void CUIPatchDownload::OnClickLumoraNoticeButton() { CPlatformManager::Community(); }

// Gives null while no login window is open, which both callers test for.
Handle<CUILoginWindow> CUIPatchDownload::OpenLoginWindow() { return CUIManager::Instance().FindOpen<CUILoginWindow>(); }

// The video counts as the first banner.
void CUIPatchDownload::TurnBanner(int step) {
    const Handle<CUILoginWindow> login = OpenLoginWindow();
    if (!login) return;
    const int count = int(login->m_DownloadingPrefabNames.size());
    // Only the sign of step counts, and the index wraps at both ends. With three entries, a step
    // back from 0 gives 2 and a step forward from 2 gives 0.
    if (step < 0)
        m_nCurrentPrefabIndex = (m_nCurrentPrefabIndex < 1 ? count : m_nCurrentPrefabIndex) - 1;
    else
        m_nCurrentPrefabIndex = m_nCurrentPrefabIndex < count - 1 ? m_nCurrentPrefabIndex + 1 : 0;
    UpdateBannerArea();
}

void CUIPatchDownload::UpdateBannerArea() {
    ClearBannerArea();
    const Handle<CUILoginWindow> login = OpenLoginWindow();
    if (!login) return;
    // Since 0 stands for the video, the first name in the list is never loaded as a banner.
    if (m_nCurrentPrefabIndex == 0) return login->PlayVideoFromStart();
    // The index is kept between calls, so it is checked against the list of the login window that
    // is open now.
    if (m_nCurrentPrefabIndex >= int(login->m_DownloadingPrefabNames.size()) || !m_transformLoadingPrefabHolder) return;
    const Asset<Template> banner = CResourceManager::Instance()->LoadAsset<Template>(
        BundleNames::Prefab_Downloading, login->m_DownloadingPrefabNames[size_t(m_nCurrentPrefabIndex)]);
    if (!banner) return;
    const Handle<Node> shown = banner->Instantiate(m_transformLoadingPrefabHolder);
    shown->SetLocalScale({1, 1, 1});
    // Fits the banner to its holder whatever size it was made with.
    if (const Handle<RectTransform> rect = shown->GetComponent<RectTransform>()) rect->Stretch();
}

void CUIPatchDownload::ShowBundleLRUCacheLog() { CResourceManager::Instance()->ShowBundleLRUCacheLog(); }

void CUIPatchDownload::ClearBundleLoader() { CResourceManager::Instance()->ClearDefaultBundle(); }

// The steps of the patch

void CUIPatchDownload::OnPreDownloadEnd() {
    HideGaugeBackgrounds();
    // Its full line has nothing more to say, and would stand over the sign-in and terms that the title opens next.
    Show(m_DownloadingText, false);
    Show(m_DownGage, false);
}

void CUIPatchDownload::OnTransferStart() {
    Show(m_DataloadingText, false);
    // OnDownloadEnd brings the version line back.
    Show(m_VersionText, false);
    Show(m_CurrentServerText, false);
    Write(m_textNoticeRewardOnce, GetNetML("SYS_DOWNLOAD_REWARD_NOTI"));
    // The arrows for turning banners stay on until OnDownloadEnd.
    Show(m_LoopButtonLeft, true);
    Show(m_LoopButtonRight, true);
}

void CUIPatchDownload::OnTransferEnd() {
    Show(m_LumoraNoticeButton, false);
    HideGaugeBackgrounds();
    // Offered once the transfer is over, for the check that follows it.
    Show(m_SkipButton, true);
}

void CUIPatchDownload::OnVerificationEnd() {
    HideGaugeBackgrounds();
    SetDimdActive(false);
}

void CUIPatchDownload::OnDownloadEnd() {
    // Hidden here as well, since the check can end without the player having pressed it.
    Show(m_SkipButton, false);
    ClearBannerArea();
    CDebug::Log("CUIPatchDownload.Instance.ClearBannerArea()");
    Show(m_LoopButtonLeft, false);
    Show(m_LoopButtonRight, false);
    Show(m_VersionText, true);
}

void CUIPatchDownload::ClearBannerArea() {
    if (!m_transformLoadingPrefabHolder) return;
    for (const Handle<Node>& child : m_transformLoadingPrefabHolder->Children()) child->Destroy();
}

void CUIPatchDownload::SetPatchEnd() {
    Show(m_DownloadingText, false);
    Show(m_DownloadSizeText, false);
    const CSceneManager& scenes = CSceneManager::Instance();
    // In the intro and loading scenes the window is still needed and stays. In another scene it is
    // destroyed here, so a caller must not count on it afterwards.
    if (scenes.CurrentScene != SCENE_TYPE::INTRO && scenes.CurrentScene != SCENE_TYPE::LOADING) GetNode()->Destroy();
}

void CUIPatchDownload::SetBackGroundDownloadStart() {
    if (Manager().DownloadState() == BUNDLE_DOWNLOAD_STATE::COMPLETED) return;
    // Leaves the manager's views first, or the next progress report would show again the gauges
    // hidden below.
    Manager().UnregisterView(Handle<CUIPatchDownload>(this));
    // Detached from its parent, so that it is not destroyed along with it when the scene changes.
    GetNode()->SetParent(nullptr, false);
    GetNode()->SetLocalScale({1, 1, 1});
    if (const Handle<Canvas> canvas = GetComponent<Canvas>()) canvas->SetMode(CanvasMode::Overlay);
    GetNode()->KeepAcrossScenes();
    Show(m_DownloadSizeText, false);
    Show(m_DataGage, false);
    Show(m_DataGageBG, false);
    Show(m_DownGage, false);
    Show(m_TutorialGage, false);
    Show(m_DownloadingText, false);
    Show(m_VersionText, false);
    Show(m_CurrentServerText, false);
}

void CUIPatchDownload::Update() {
    switch (Device::Get().Network()) {
        case Reachability::NotReachable: Write(m_CurrentConnectionText, "."); break;
        case Reachability::MobileData: Write(m_CurrentConnectionText, "..."); break;
        case Reachability::LocalNetwork: Write(m_CurrentConnectionText, ".."); break;
        default: Write(m_CurrentConnectionText, "?"); break;
    }

    // Time is counted only while the state is DOWNLOADING and the last report gave a speed of 0.
    // Anything else sets the count back, so short pauses do not add up.
    if (m_eState != BUNDLE_DOWNLOAD_STATE::DOWNLOADING || m_DownloadSpeed != 0) {
        m_NoDownCheckCurrentTime = 0;
        return;
    }
    m_NoDownCheckCurrentTime += Time::UnscaledDelta();
    if (m_NoDownCheckCurrentTime < m_NoDownCheckMaxTime) return;
    // Quiet until a report with some speed sets it going again.
    m_NoDownCheckCurrentTime = -10000;
    // Asked for once per stall. From -10000 the count needs more than two and a half hours to
    // climb back to 0; left above the limit, it would ask for a restart on each frame.
    Manager().Restart();
}
