#pragma once

#include "assets/patch/download_view.h"
#include "base/handle.h"

class CUIMessageBox;

/// The download view while there is no patch screen: a series of message boxes.
class CUIInGameDownload : public IBundleDownloadView {
public:
    void OnProgress(const Progress& progress) override;
    void ShowConfirm(int64_t bytes, bool cancelable, Answer answer) override;
    void ShowRetry(bool cancelable, Answer answer) override;
    void ShowDownloadFail(const std::string& detail, Closed closed) override;
    void OnVerifying(int percent) override;
    void ShowCrcFail(const std::string& detail, Closed closed) override;
    void ShowComplete(Closed closed) override;
    void Close() override;

    /// A box that is closed without an answer gives no, or yes if it is not `cancelable`.
    static void OpenQuestion(const std::string& body, bool cancelable, Answer answer);
    static void OpenAlert(const std::string& body, Closed closed);

    /// The words of the boxes, which come with the program: a download at the title asks before any table is loaded.
    static std::string ConfirmText(int64_t bytes, bool cancelable);
    static std::string RetryText(bool cancelable);
    static std::string DownloadFailText(const std::string& detail);
    static std::string CrcFailText(const std::string& detail);

private:
    void Open();

    Handle<CUIMessageBox> m_ProgressBox;
};
