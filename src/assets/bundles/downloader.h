#pragma once

#include "assets/bundles/manifest.h"
#include "assets/progress_result.h"
#include "engine/scene/routine.h"

#include <functional>
#include <vector>

REFLECT_ENUM(UNIT, int, BYTE, KB, MB, GB)

/// How far a download is.
struct Progress {
    Progress(int64_t total = 0, int64_t completed = 0) : totalSize(total), completedSize(completed) {}

    int64_t totalSize;
    int64_t completedSize;
    int totalCount = 0;
    int completedCount = 0;
    /// Bytes a second.
    float speed = 0;

    float Value() const { return totalSize < 1 ? 0 : float(completedSize) / float(totalSize); }
    float GetTotalSize(UNIT unit = UNIT::BYTE) const { return InUnit(float(totalSize), unit); }
    float GetCompletedSize(UNIT unit = UNIT::BYTE) const { return InUnit(float(completedSize), unit); }
    float GetSpeed(UNIT unit = UNIT::BYTE) const { return InUnit(speed, unit); }

    /// Sets the completed size, and the speed from its growth over the last second or two.
    void Advance(int64_t completed, double nowSeconds);

    static float InUnit(float bytes, UNIT unit);

private:
    struct Sample {
        double Time;
        int64_t Size;
    };

    std::optional<Sample> m_Older;
    std::optional<Sample> m_Newest;
};

/// What every downloader shares: where it fetches from, how many at once, and the switches that a running download
/// reads.
class AbstractDownloader {
public:
    explicit AbstractDownloader(std::string baseUri) : BaseUri(std::move(baseUri)) {}
    virtual ~AbstractDownloader() = default;

    /// Takes effect when a request finishes, or at once while paused.
    void Cancle() { IsCancled = true; }
    /// No new request begins until `Play`.
    void Pause() { IsPaused = true; }
    void Play() { IsPaused = false; }

    std::string BaseUri;
    /// Counts only the bundles in the storage folder as present. Bundles are kept nowhere else, so both answers agree.
    bool UseStorableDirectoryOnly = false;
    bool IsCancled = false;
    bool IsPaused = false;
    /// Set until a bundle has arrived; nothing reads it.
    bool IsFileCheck = true;
    /// Cleared by each download; nothing sets or reads it.
    bool IsZeroDownloadSizeCheck = false;
    /// Kept for whoever sets it; a download does not call it.
    std::function<void(std::string, std::vector<uint8_t>)> CompleteCallBack;
};

/// Fetches the manifest and bundles from the patch server. Nothing is retried: that is for the caller to decide. Make
/// it with `MakeShared`; its work keeps it alive.
class WebRequestDownloader : public AbstractDownloader, public std::enable_shared_from_this<WebRequestDownloader> {
public:
    using ManifestResult = Shared<ProgressResult<Progress, Shared<BundleManifest>>>;
    using ListResult = AsyncResult<std::vector<BundleInfo>>;
    using DownloadResult = Shared<ProgressResult<Progress, bool>>;

    /// `baseUri` includes the platform's folder.
    explicit WebRequestDownloader(std::string baseUri);

    /// The number of processors, doubled above eight.
    static int GetMaxTaskCount();
    int MaxTaskCount() const { return m_MaxTaskCount; }
    /// 0 or less is the usual number.
    void SetMaxTaskCount(int count) { m_MaxTaskCount = count > 0 ? count : GetMaxTaskCount(); }

    /// Stores it too, with the one before as ".bak". A damaged one is an error, and replaces nothing.
    ManifestResult DownloadManifest(std::string relativePath);

    /// The bundles of the active variants, and the fonts of all, that are not on the device.
    ListResult GetDownloadList(const Shared<BundleManifest>& manifest);
    /// The same for only these bundles and the fonts.
    ListResult GetCheckDownloadList(const Shared<BundleManifest>& manifest, const std::vector<std::string>& names);

    /// One at a time. It checks sizes; the checksums are the caller's to verify.
    DownloadResult DownloadBundles(std::vector<BundleInfo> infos);

    static std::string GetBundleDownloadPath(const BundleInfo& info);
    std::string GetBundleDownloadUrl(const BundleInfo& info) const { return UrlOf(GetBundleDownloadPath(info)); }

private:
    struct Batch;

    std::string UrlOf(std::string_view relativePath) const;
    ListResult FindMissing(const BundleManifest& manifest, std::vector<BundleInfo> candidates);
    Routine CoDownloadManifest(std::string relativePath, ManifestResult result);
    Routine CoDownloadBundles(std::vector<BundleInfo> infos, DownloadResult result);
    /// Looks at each running request once, and gives the error that ends the download, if there is one.
    std::optional<std::string> Poll(Batch& batch);

    int m_MaxTaskCount;
};
