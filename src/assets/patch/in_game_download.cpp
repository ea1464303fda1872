/*
 * Shows a download's progress, questions and outcome as message boxes. Progress and verifying
 * reports share one box, kept in m_ProgressBox and opened on demand, while each question or
 * failure first closes that box and then opens one of its own. Completion reuses the progress box
 * if it is still open. Every answer or closed callback passes through a wrapper that lets it run
 * once, since the button and the closing of a box both lead to it.
 */
#include "assets/patch/in_game_download.h"

#include "assets/patch/download_manager.h"
#include "foundation/text.h"
#include "ui/framework/message_box.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr auto Title = "SYS_POPUP_ADDITIONAL_DOWNLOAD_ALARM";

// Without arguments the text is returned as it stands, which also avoids declaring an array of
// zero length.
template <class... Args>
std::string Words(std::string_view key, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return GetNetML(key);
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FillText(GetNetML(key), list);
    }
}

// Rounds down, so 100 appears only when the fraction has reached 1: 0.999 gives 99. Fractions
// outside 0 to 1 are held to the ends.
int Percent(float fraction) { return std::clamp(int(std::floor(fraction * 100)), 0, 100); }

/// The first call wins; a box can end by its button and by closing, and the road waits for one answer.
std::function<void(bool)> OnceAnswer(std::function<void(bool)> call) {
    // Shared, because the button and the close action each hold a copy of the returned function
    // and must see the same state.
    auto pending = MakeShared<std::function<void(bool)>>(std::move(call));
    return [pending](bool yes) {
        // Emptied before the call, so a box that closes while the answer runs finds nothing left
        // to call.
        if (const auto answer = std::exchange(*pending, nullptr)) answer(yes);
    };
}

std::function<void()> OnceClosed(std::function<void()> call) {
    auto pending = MakeShared<std::function<void()>>(std::move(call));
    return [pending] {
        if (const auto closed = std::exchange(*pending, nullptr)) closed();
    };
}

}  // namespace

void CUIInGameDownload::Open() {
    // A box that is no longer open is replaced by a new one, so a later report still has somewhere
    // to appear.
    if (m_ProgressBox && m_ProgressBox->IsOpen) return;
    m_ProgressBox = CUIMessageBox::OpenMessage(Words(Title), "");
    m_ProgressBox->DimBlock();
    m_ProgressBox->LockWindow(true);
}

void CUIInGameDownload::Close() {
    // The member is cleared before the box closes, so code run by the closing already sees no
    // progress box.
    if (const Handle<CUIMessageBox> box = std::exchange(m_ProgressBox, nullptr)) box->Close();
}

void CUIInGameDownload::OnProgress(const Progress& progress) {
    Open();
    m_ProgressBox->SetMessage(Words("SYS_POPUP_ADDITIONAL_DOWNLOADING", Percent(progress.Value())));
}

void CUIInGameDownload::OnVerifying(int percent) {
    Open();
    // Already a percentage, unlike the fraction in OnProgress, so it is only clamped.
    m_ProgressBox->SetMessage(Words("SYS_CRC_CHECK", std::clamp(percent, 0, 100)));
}

std::string CUIInGameDownload::ConfirmText(int64_t bytes, bool cancelable) {
    const std::string size = CBundleDownloadManager::GetSizeText(bytes);
    return Words(cancelable ? "SYS_POPUP_ADDITIONAL_DOWNLOAD_DESC_01" : "SYS_POPUP_ADDITIONAL_DOWNLOAD_DESC_02", size);
}

std::string CUIInGameDownload::RetryText(bool cancelable) {
    return Words(cancelable ? "SYS_POPUP_ADDITIONAL_DOWNLOAD_FAIL_DESC_01"
                            : "SYS_POPUP_ADDITIONAL_DOWNLOAD_FAIL_DESC_02");
}

std::string CUIInGameDownload::DownloadFailText(const std::string& detail) {
    // The detail is joined on after the lookup, so braces in it are never taken for placeholders.
    return Words("SYS_POPUP_ADDITIONAL_DOWNLOAD_FAIL_ALARM") + "\n\n" + detail;
}

std::string CUIInGameDownload::CrcFailText(const std::string& detail) {
    return Words("SYS_CRC_CHECK_FAIL") + "\n\n" + detail;
}

void CUIInGameDownload::ShowConfirm(int64_t bytes, bool cancelable, Answer answer) {
    // Takes the progress box away while the question stands; the next progress report opens a
    // fresh one.
    Close();
    OpenQuestion(ConfirmText(bytes, cancelable), cancelable, std::move(answer));
}

void CUIInGameDownload::ShowRetry(bool cancelable, Answer answer) {
    Close();
    OpenQuestion(RetryText(cancelable), cancelable, std::move(answer));
}

void CUIInGameDownload::ShowDownloadFail(const std::string& detail, Closed closed) {
    Close();
    OpenAlert(DownloadFailText(detail), std::move(closed));
}

void CUIInGameDownload::ShowCrcFail(const std::string& detail, Closed closed) {
    Close();
    OpenAlert(CrcFailText(detail), std::move(closed));
}

void CUIInGameDownload::ShowComplete(Closed closed) {
    // A box of its own when nothing was shown before: neither dim-blocked nor locked.
    if (!m_ProgressBox || !m_ProgressBox->IsOpen) m_ProgressBox = CUIMessageBox::OpenMessage(Words(Title), "");
    // The player may close it now.
    m_ProgressBox->LockWindow(false);
    // The member is dropped before closed runs, so closed may start something that opens a new
    // progress box. The lambda holds a bare this, so the view must live until the box has ended.
    const auto finish = OnceClosed([this, closed = std::move(closed)] {
        m_ProgressBox = nullptr;
        if (closed) closed();
    });
    m_ProgressBox->SetMessage(Words("SYS_POPUP_ADDITIONAL_DOWNLOAD_COMPLETE"))
        ->SetYes(Words("SYS_OK"))
        ->SetButton([finish](bool) { finish(); })
        ->SetCloseAction(finish);
}

void CUIInGameDownload::OpenQuestion(const std::string& body, bool cancelable, Answer answer) {
    const auto once = OnceAnswer(std::move(answer));
    if (cancelable) {
        CUIMessageBox::QuestionMessage(Words(Title), body)
            ->SetYes(Words("SYS_NET_OK"))
            ->SetNo(Words("SYS_NET_CANCEL"))
            ->SetButton([once](bool yes) { once(yes); })
            ->SetCloseAction([once] { once(false); });
        return;
    }
    // With only one button there is no way to refuse: the button's argument is ignored, and
    // closing counts as yes too.
    CUIMessageBox::OpenMessage(Words(Title), body)
        ->SetYes(Words("SYS_OK"))
        ->DimBlock()
        ->SetButton([once](bool) { once(true); })
        ->SetCloseAction([once] { once(true); });
}

void CUIInGameDownload::OpenAlert(const std::string& body, Closed closed) {
    const auto once = OnceClosed(std::move(closed));
    CUIMessageBox::OpenMessage(Words(Title), body)
        ->SetYes(Words("SYS_OK"))
        ->DimBlock()
        ->SetButton([once](bool) { once(); })
        ->SetCloseAction(once);
}
