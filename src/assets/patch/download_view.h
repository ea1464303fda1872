#pragma once

#include "assets/bundles/downloader.h"

#include <functional>

REFLECT_ENUM(BUNDLE_DOWNLOAD_STATE, int, DOWNLOADING, CHECKSUM, COMPLETED, ERROR)

/// What the download manager shows and asks through. Each `answer` and `closed` is to be called once.
class IBundleDownloadView {
public:
    using Answer = std::function<void(bool yes)>;
    using Closed = std::function<void()>;

    virtual ~IBundleDownloadView() = default;

    /// Also when the state is set to what it was.
    virtual void OnStateChanged(BUNDLE_DOWNLOAD_STATE) {}
    virtual void OnManifestReady() {}
    virtual void OnLocalizedTextReady() {}
    /// In bytes, or in bundles while the patch is being verified.
    virtual void OnProgress(const Progress& progress) = 0;
    virtual void ShowConfirm(int64_t bytes, bool cancelable, Answer answer) = 0;
    virtual void ShowRetry(bool cancelable, Answer answer) = 0;
    virtual void ShowDownloadFail(const std::string& detail, Closed closed) = 0;
    virtual void OnVerifying(int percent) = 0;
    virtual void ShowCrcFail(const std::string& detail, Closed closed) = 0;
    virtual void ShowComplete(Closed closed) = 0;
    virtual void Close() = 0;
};
