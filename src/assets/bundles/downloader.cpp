/*
 * Fetches the manifest and the bundles over HTTP, and works out which bundles are missing. Each of
 * these calls starts a detached routine and returns its result at once. A bundle download sorts
 * its list into stored and waiting, then alternates once a frame between `Poll`, which settles
 * finished requests and measures progress, and a refill that starts new ones up to the limit. The
 * pause and cancel switches are read along the way, and the first error ends the whole batch.
 */
#include "assets/bundles/downloader.h"

#include "assets/bundles/storage.h"
#include "base/format.h"
#include "engine/io/files.h"
#include "engine/net/http.h"
#include "engine/scene/clock.h"
#include "foundation/debug.h"

#include <cmath>
#include <deque>
#include <list>
#include <set>
#include <thread>

namespace {

constexpr double AnalysisSecondsPerFrame = 0.0333;
// How long the running requests may go without a single byte among them before the download fails.
constexpr double FirstByteSeconds = 4;
/// For a transfer that dries up halfway.
constexpr double SilenceSeconds = 30;
// A cancelled download ends as an error, and this text is all that tells it from a failure.
constexpr const char* DownloadCancelled = "Logout Downloading Cancled";

// The order of the members matters: `Http` is built from the path of `File`, so `File` must come
// first, and it is destroyed after the request. `Info` refers to an entry in the list of the
// running download, which must not change while a transfer lives.
struct BundleTransfer {
    BundleTransfer(const BundleInfo& info, const std::string& url)
        : Info(info),
          File(info),
          Http({.Url = url, .SaveTo = File.Path(), .Timeout = 0, .StallTimeout = SilenceSeconds}) {}

    /// Stores what a finished request has brought; otherwise tells why not.
    std::optional<std::string> Store() {
        if (!Http.Response().Succeeded()) return Http.Response().Error;
        // Exceptions become text here, so that `Poll` treats a failed request and a file that
        // cannot be completed alike.
        try {
            File.Complete(Info);
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return std::nullopt;
    }

    const BundleInfo& Info;
    PartialBundleFile File;
    HttpTransfer Http;
};

Routine CoFindMissing(std::vector<BundleInfo> candidates, bool storableOnly, WebRequestDownloader::ListResult result) {
    std::vector<BundleInfo> missing;
    // The folder is read again after each pause, in case the storage root changed meanwhile.
    std::string folder = BundleUtil::GetStorableDirectory();
    double sliceStart = Time::RealNow();
    for (size_t i = 0; i < candidates.size(); ++i) {
        result->UpdateProgress(float(i + 1) / float(candidates.size()));
        const bool present = storableOnly ? BundleUtil::ExistsInStorableDirectory(candidates[i], folder)
                                          : BundleUtil::Exists(candidates[i], folder);
        if (!present) missing.push_back(std::move(candidates[i]));

        // Tested after a candidate is done, so each frame gets through at least one however slow
        // the storage is. A short list never pauses.
        if (Time::RealNow() - sliceStart > AnalysisSecondsPerFrame) {
            co_await NextFrame();
            folder = BundleUtil::GetStorableDirectory();
            sliceStart = Time::RealNow();
        }
    }
    result->SetResult(std::move(missing));
}

}  // namespace

// Each unit is a step of 1024, taken from the order of the enum: MB is 2, so 3145728 bytes are
// scaled by 2 to the power of -20, which gives 3.
float Progress::InUnit(float bytes, UNIT unit) { return std::ldexp(bytes, -10 * int(unit)); }

// Keeps two samples at least a second apart and measures from the older. With 0 bytes at 0 s, a
// sample at 1 s and 3000 bytes at 1.5 s, the speed is 2000; at 2 s the sample of 1 s becomes the
// older one. On the first call both times are equal, and the speed is left alone rather than
// divided by zero.
void Progress::Advance(int64_t completed, double nowSeconds) {
    completedSize = completed;
    const Sample now{nowSeconds, completed};
    if (!m_Newest || now.Time - m_Newest->Time >= 1) {
        m_Older = m_Newest.value_or(now);
        m_Newest = now;
    }
    if (now.Time > m_Older->Time) speed = float(double(completed - m_Older->Size) / (now.Time - m_Older->Time));
}

/// The state of one `DownloadBundles`.
struct WebRequestDownloader::Batch {
    // A list, because transfers are erased from the middle and cannot be assigned, as a vector
    // would need.
    std::list<BundleTransfer> Running;
    Progress Report;
    // Sizes as the manifest gives them, without the bytes of requests still running.
    int64_t StoredBytes = 0;
    /// Since when no running request has had a byte.
    std::optional<double> StalledSince;

    void CountStored(const BundleInfo& info) {
        ++Report.completedCount;
        StoredBytes += info.fileSize;
    }
};

WebRequestDownloader::WebRequestDownloader(std::string baseUri)
    : AbstractDownloader(std::move(baseUri)), m_MaxTaskCount(GetMaxTaskCount()) {
    CDebug::Log(Format("Downloader - MaxTaskCount : [{0}]", m_MaxTaskCount));
}

int WebRequestDownloader::GetMaxTaskCount() {
    // The library may answer 0 when it cannot tell, hence the minimum of 1. With 8 processors the
    // result is 8, with 12 it is 24.
    const int processors = std::max(1, int(std::thread::hardware_concurrency()));
    return processors > 8 ? processors * 2 : processors;
}

std::string WebRequestDownloader::GetBundleDownloadPath(const BundleInfo& info) {
    return Format("{0}/{1}/{2}.dat", info.version, info.folder, info.filename);
}

std::string WebRequestDownloader::UrlOf(std::string_view relativePath) const {
    return BaseUri + (BaseUri.ends_with('/') ? "" : "/") + std::string(relativePath);
}

WebRequestDownloader::ManifestResult WebRequestDownloader::DownloadManifest(std::string relativePath) {
    const auto result = MakeShared<ManifestResult::element_type>();
    RunDetached(CoDownloadManifest(std::move(relativePath), result));
    return result;
}

Routine WebRequestDownloader::CoDownloadManifest(std::string relativePath, ManifestResult result) {
    result->UpdateProgress({});
    const HttpTransfer transfer({.Url = UrlOf(relativePath)});
    while (!transfer.IsDone()) {
        result->UpdateProgress({transfer.BytesExpected(), transfer.BytesReceived()});
        co_await NextFrame();
        // The result may have been ended by its holder during the pause; then nothing is stored.
        if (result->IsDone()) co_return;
    }
    const HttpResponse& response = transfer.Response();
    if (!response.Succeeded()) co_return result->SetException(response.Error);

    Shared<BundleManifest> manifest;
    try {
        // Parsing comes first because it throws on a damaged body, which skips both writes. The
        // old file has to be read before the new one replaces it.
        manifest = BundleManifest::Parse(response.Body);
        const std::string path = BundleUtil::GetStorableDirectory() + relativePath;
        if (const auto older = Files::ReadIfExists(path)) Files::Write(path + ".bak", *older);
        Files::Write(path, response.Body);
    } catch (const std::runtime_error& error) {
        co_return result->SetException(error.what());
    }
    result->SetResult(manifest);
}

WebRequestDownloader::ListResult WebRequestDownloader::GetDownloadList(const Shared<BundleManifest>& manifest) {
    return FindMissing(*manifest, manifest->GetAll(true));
}

WebRequestDownloader::ListResult WebRequestDownloader::GetCheckDownloadList(const Shared<BundleManifest>& manifest,
                                                                            const std::vector<std::string>& names) {
    return FindMissing(*manifest, manifest->GetBundleInfos(names));
}

WebRequestDownloader::ListResult WebRequestDownloader::FindMissing(const BundleManifest& manifest,
                                                                   std::vector<BundleInfo> candidates) {
    for (const BundleInfo& info : manifest.BundleInfos()) {
        if (info.name == "font" || info.name == "font2" || info.name == "tmpfont") candidates.push_back(info);
    }
    std::set<std::string> seen;
    // A font may already be among the candidates. The first entry of each full name stays, and the
    // order is kept.
    std::erase_if(candidates, [&](const BundleInfo& info) { return !seen.insert(info.FullName()).second; });

    const ListResult result = MakeAsyncResult<std::vector<BundleInfo>>();
    RunDetached(CoFindMissing(std::move(candidates), UseStorableDirectoryOnly, result));
    return result;
}

WebRequestDownloader::DownloadResult WebRequestDownloader::DownloadBundles(std::vector<BundleInfo> infos) {
    const auto result = MakeShared<DownloadResult::element_type>();
    RunDetached(CoDownloadBundles(std::move(infos), result));
    return result;
}

Routine WebRequestDownloader::CoDownloadBundles(std::vector<BundleInfo> infos, DownloadResult result) {
    // A cancel from before this point is forgotten, but a pause is not: a paused download starts
    // no request until `Play`.
    IsCancled = false;
    IsZeroDownloadSizeCheck = false;

    Batch batch;
    // Points into `infos`, which must therefore stay unchanged until the routine ends.
    std::deque<const BundleInfo*> waiting;
    for (const BundleInfo& info : infos) {
        batch.Report.totalSize += info.fileSize;
        ++batch.Report.totalCount;
        // Bundles already stored count as done: with sizes 100 and 300 and the first one present,
        // progress starts at 100 of 400.
        if (BundleUtil::Exists(info))
            batch.CountStored(info);
        else
            waiting.push_back(&info);
    }

    do {
        if (const std::optional<std::string> error = Poll(batch)) {
            // Drops the other requests before the result reports the error.
            batch.Running.clear();
            co_return result->SetException(*error);
        }
        // A pause is no stall, and must not look like one to whoever watches the speed.
        if (!IsPaused || !batch.Running.empty()) result->UpdateProgress(batch.Report);
        co_await NextFrame();
        if (result->IsDone()) co_return;

        // The limit is read anew each frame, so a change reaches a running download. Lowering it
        // stops no request, but holds back new ones.
        for (; !IsPaused && !waiting.empty() && std::ssize(batch.Running) < m_MaxTaskCount; waiting.pop_front())
            batch.Running.emplace_back(*waiting.front(), GetBundleDownloadUrl(*waiting.front()));
    } while (!waiting.empty() || !batch.Running.empty());
    result->SetResult(true);
}

std::optional<std::string> WebRequestDownloader::Poll(Batch& batch) {
    // While paused there may be no request left whose end would reveal the cancel, so it is
    // answered here.
    if (IsCancled && IsPaused) return DownloadCancelled;

    const auto describe = [](const BundleInfo& info, std::string_view why) {
        return Format("{0}\n{1}\n{2}", info.FullName(), GetBundleDownloadPath(info), why);
    };
    const double now = Time::RealNow();
    int64_t inFlight = 0;
    // From the newest request to the oldest.
    for (auto transfer = batch.Running.end(); transfer != batch.Running.begin();) {
        --transfer;
        const BundleInfo& info = transfer->Info;
        if (!transfer->Http.IsDone()) {
            // Clamped so that a body longer than announced cannot push progress past the total.
            inFlight += std::clamp<int64_t>(transfer->Http.BytesReceived(), 0, info.fileSize);
            continue;
        }

        if (const std::optional<std::string> error = transfer->Store()) {
            CDebug::Log(Format("Downloads AssetBundle '{0}' failure from the address '{1}'.Reason:{2}", info.FullName(),
                               GetBundleDownloadUrl(info), *error));
            return describe(info, *error);
        }
        // The bundle that has just finished is already stored and stays on the device.
        if (IsCancled) return DownloadCancelled;
        IsFileCheck = false;
        batch.CountStored(info);
        // `erase` returns the newer neighbour, already dealt with; the decrement at the top of the
        // loop then steps to the next older one.
        transfer = batch.Running.erase(transfer);
    }

    // This looks at bytes held, not at growth, so a transfer that stops halfway is left to its own
    // `StallTimeout`. If the clock starts at 10 s, the first poll after 14 s fails and names the
    // newest request.
    if (batch.Running.empty() || inFlight > 0)
        batch.StalledSince.reset();
    else if (!batch.StalledSince)
        batch.StalledSince = now;
    else if (now - *batch.StalledSince > FirstByteSeconds)
        return describe(batch.Running.back().Info, "Download timeout");

    batch.Report.Advance(batch.StoredBytes + inFlight, now);
    return std::nullopt;
}
