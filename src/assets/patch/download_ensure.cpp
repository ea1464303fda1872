/*
 * Fetches bundles that a caller needs now, asking the player first and checking the files
 * afterwards. `Ensure` queues a request, and one routine, `EnsureQueueAsync`, serves the queue in
 * order: `EnsureRequestAsync` works out what is missing and asks for consent, then
 * `EnsureDownloadAsync` downloads, retries and verifies. Every outcome goes through
 * `SafeEnsureCallback`, which answers a request at most once. The queue, the current request and
 * the running flag are shared by these steps, so they must change together.
 */
#include "assets/bundles/bundle_resources.h"
#include "assets/bundles/storage.h"
#include "assets/patch/download_manager.h"
#include "assets/resource_manager.h"
#include "base/format.h"
#include "base/strings.h"
#include "foundation/debug.h"

#include <algorithm>
#include <filesystem>

namespace {

std::string Joined(const std::vector<std::string>& names) { return Join(names, ","); }

/// A view that throws is logged, and the road goes on as the caller says.
template <class F>
bool CallView(std::string_view what, F&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& error) {
        CDebug::LogError(Format(what, error.what()));
        // Where the caller would wait for the view's answer, it must settle that wait itself on
        // false; no popup is left to do it.
        return false;
    }
}

/// Ends a view's alert once, whoever ends it.
std::function<void()> OnceClosed(Awaited<> closed) {
    return [closed] {
        // A popup may report its closing twice, for example by a button and by its own teardown;
        // only the first report counts.
        if (closed.KeepWaiting()) closed.Set();
    };
}

std::function<void(bool)> OnceAnswered(Awaited<bool> answer) {
    return [answer](bool yes) {
        // The first answer stands, and a later one is ignored.
        if (answer.KeepWaiting()) answer.Set(yes);
    };
}

// Removes the companion too, or its old count would outlive the file. A file that is already gone
// is not an error to `remove`, so nothing is logged for it.
void DeleteStored(const BundleInfo& info) {
    for (const std::string& path :
         {BundleUtil::GetStoredPath(info), BundleUtil::GetCRCFullPathWithStorableDirectory(info)}) {
        std::error_code error;
        std::filesystem::remove(path, error);
        if (error) CDebug::LogError(Format("Ensure - 손상 파일 삭제 실패: {0}", error.message()));
    }
}

}  // namespace

void CBundleDownloadManager::SafeEnsureCallback(const Shared<CEnsureRequest>& request, bool result) {
    // `FailAllEnsureRequests` passes null when no request is in hand.
    if (!request) return;
    // Taken out first: a request ends once, however many roads lead to its end.
    const EnsureCallback callback = std::exchange(request->Callback, nullptr);
    if (!callback) return;
    // An exception from one caller's callback stops here, so the requests queued behind it are
    // still served.
    try {
        callback(result);
    } catch (const std::exception& error) {
        CDebug::LogError(Format("Ensure - 완료 콜백에서 예외 (결과={0}, 번들={1})\n{2}", result,
                                Joined(request->BundleNameList), error.what()));
    }
}

void CBundleDownloadManager::Ensure(const NameList& names, bool cancelable, EnsureCallback callback) {
    OrderedSet<std::string> distinct;
    for (const std::string& name : names) {
        if (!name.empty()) distinct.insert(name);
    }
    // With no names left there is nothing to fetch, so the callback gets true within this call,
    // ahead of requests that are still queued.
    if (distinct.empty()) {
        if (callback) callback(true);
        return;
    }

    // Queued before the running flag is tested: a routine already at work will find it there, and
    // so will one started below.
    m_EnsureQueue.push_back(MakeShared<CEnsureRequest>(
        CEnsureRequest{NameList(distinct.begin(), distinct.end()), std::move(callback), cancelable}));
    if (m_EnsureRunning) {
        CDebug::Log(Format("Ensure - 대기열 추가 (앞선 요청 처리 중, 대기 {0}건): {1}", m_EnsureQueue.size(),
                           Joined(m_EnsureQueue.back()->BundleNameList)));
        return;
    }
    CDebug::Log("Ensure - 요청 시작: " + Joined(m_EnsureQueue.back()->BundleNameList));
    // Set before it starts, as it may finish within the call and must then leave the queue idle, not busy.
    m_EnsureRunning = true;
    m_EnsureCoroutine = Run(EnsureQueueAsync());
    if (m_EnsureCoroutine) return;
    // It finished within the call, or could not start at all; either way nothing is left waiting.
    m_EnsureRunning = false;
    // After a normal finish the queue is empty and this does nothing; after a failed start it
    // answers the request just queued with false.
    FailAllEnsureRequests();
}

Routine CBundleDownloadManager::EnsureAsync(NameList names, EnsureCallback callback) {
    Awaited<bool> result;
    // The request's callback is what ends the wait below, so this routine depends on each request
    // being answered, failures included.
    Ensure(names, true, OnceAnswered(result));
    const bool ready = co_await result;
    if (callback) callback(ready);
}

Routine CBundleDownloadManager::EnsureQueueAsync() {
    // Runs however the routine ends: stopped from outside, the request in hand fails rather than hanging.
    struct Ending {
        CBundleDownloadManager& manager;
        ~Ending() {
            // The loop clears the current request after each one, so there is one here only if the
            // routine was cut short.
            if (const Shared<CEnsureRequest> current = std::exchange(manager.m_CurrentEnsureRequest, nullptr)) {
                CDebug::LogWarning("Ensure - 요청이 비정상 종료됨. 실패 처리한다: " + Joined(current->BundleNameList));
                SafeEnsureCallback(current, false);
            }
            manager.m_EnsureRunning = false;
            manager.m_EnsureCoroutine = nullptr;
        }
    } ending{*this};

    // The queue is looked at anew after each request, so one added meanwhile, even by a callback,
    // is served in the same run.
    while (!m_EnsureQueue.empty()) {
        const Shared<CEnsureRequest> request = m_EnsureQueue.front();
        m_EnsureQueue.pop_front();
        m_CurrentEnsureRequest = request;
        co_await EnsureRequestAsync(request);
        m_CurrentEnsureRequest = nullptr;
    }
}

void CBundleDownloadManager::FailAllEnsureRequests() {
    SafeEnsureCallback(std::exchange(m_CurrentEnsureRequest, nullptr), false);
    while (!m_EnsureQueue.empty()) {
        const Shared<CEnsureRequest> request = m_EnsureQueue.front();
        // Taken out before its callback runs, since the callback may call `Ensure` and change the
        // queue.
        m_EnsureQueue.pop_front();
        SafeEnsureCallback(request, false);
    }
}

Routine CBundleDownloadManager::EnsureRequestAsync(Shared<CEnsureRequest> request) {
    std::optional<BundleList> missing;
    try {
        missing = GetMissingBundleInfos(request->BundleNameList);
    } catch (const std::exception& error) {
        CDebug::LogError(Format("Ensure - 목록 계산 예외: {0}", error.what()));
        co_return SafeEnsureCallback(request, false);
    }
    if (!missing) {
        CDebug::Log("Ensure - BundleManifest is null.");
        co_return SafeEnsureCallback(request, false);
    }

    NameList missingNames;
    for (const BundleInfo& info : *missing) missingNames.push_back(info.name);
    CDebug::Log(Format("Ensure - 요청 번들 {0}개 중 없는 것 {1}개: {2}", request->BundleNameList.size(),
                       missing->size(), Joined(missingNames)));
    // Nothing is missing, so the caller gets true without a popup, a download or a verification.
    if (missing->empty()) co_return SafeEnsureCallback(request, true);

    const int64_t size = TotalSize(*missing);
    // A total of zero bytes skips the question and goes straight to the download.
    if (size >= 1) {
        Awaited<bool> answer;
        if (!CallView("Ensure - 확인 팝업 예외: {0}",
                      [&] { View().ShowConfirm(size, request->Cancelable, OnceAnswered(answer)); }))
            answer.Set(false);
        if (!co_await answer) co_return SafeEnsureCallback(request, false);
    }
    co_await EnsureDownloadAsync(request);
}

Routine CBundleDownloadManager::EnsureDownloadAsync(Shared<CEnsureRequest> request) {
    const Shared<WebRequestDownloader> downloader = GetEnsureDownloader();
    if (!downloader) {
        CDebug::Log("Ensure - Downloader is null.");
        co_return SafeEnsureCallback(request, false);
    }

    int attempts = 0;
    // Gathers across attempts, because the missing list shrinks. If A arrives and B fails, the
    // second attempt lists only B, yet both must be verified. The file name as key keeps a bundle
    // listed twice from being checked twice.
    OrderedMap<std::string, BundleInfo> VerifyInfos;
    while (true) {
        std::optional<std::string> error;
        WebRequestDownloader::DownloadResult download;
        try {
            // Worked out again on each attempt, so bundles that have arrived are not fetched
            // twice. An empty list starts no download and leaves the loop without an error.
            const std::optional<BundleList> missing = GetMissingBundleInfos(request->BundleNameList);
            if (!missing) throw std::runtime_error("Ensure - BundleManifest is null.");
            for (const BundleInfo& info : *missing) VerifyInfos.insert_or_assign(info.filename, info);
            if (!missing->empty()) {
                CDebug::Log(Format("Ensure - 다운로드 시작: {0}개, {1:F1}MB", missing->size(),
                                   double(TotalSize(*missing)) / 1048576.0));
                // Recorded before the first byte is fetched, so that a bundle which arrives is
                // already marked for verification.
                BundleUtil::AddCrcZeroInfo(*missing);
                download = downloader->DownloadBundles(*missing);
                download->OnProgress = Guard([this](const Progress& progress) {
                    CallView("Ensure - 진행률 표시 예외: {0}", [&] { View().OnProgress(progress); });
                });
            }
        } catch (const std::exception& failure) {
            // Kept as text so that a failure to start and a failed download share the retry below,
            // which has to wait, and `co_await` is not allowed inside a catch block.
            error = failure.what();
        }
        if (!error && download) {
            co_await download;
            error = download->Error();
        }
        if (!error) break;

        CDebug::Log(Format("Ensure - 다운로드 실패 ({0}차): {1}", attempts + 1, *error));
        // Were the limit 3, failures one and two would wait and try again, and the third would go
        // on to ask the player.
        if (++attempts <= AutoRetryDownloadCount - 1) {
            co_await WaitSeconds(DOWNLOAD_RETRY_TIME);
            continue;
        }

        Awaited<bool> retry;
        if (!CallView("Ensure - 재시도 팝업 예외: {0}",
                      [&] { View().ShowRetry(request->Cancelable, OnceAnswered(retry)); }))
            retry.Set(false);
        if (co_await retry) {
            // The player's yes grants a whole new round of automatic attempts.
            attempts = 0;
            continue;
        }

        Awaited<> closed;
        if (!CallView("Ensure - 다운로드 실패 알림 팝업 예외: {0}",
                      [&] { View().ShowDownloadFail(*error, OnceClosed(closed)); }))
            closed.Set();
        co_await closed;
        CallView("Ensure - 뷰 닫기 예외: {0}", [&] { View().Close(); });
        co_return SafeEnsureCallback(request, false);
    }

    // Verification, a few megabytes a frame.
    int64_t total = 0;
    for (const auto& [name, info] : VerifyInfos) total += info.fileSize;
    int64_t checked = 0;
    int64_t bytesThisFrame = 0;
    std::vector<std::string> details;
    std::string crcError;
    CallView("Ensure - 검증 표시 예외: {0}", [&] { View().OnVerifying(0); });
    for (const auto& [name, info] : VerifyInfos) {
        // Counted before the skip below, so passed-over bundles still move the progress: sizes 30
        // and 70 give 30 and then 100 percent.
        checked += info.fileSize;
        if (!BundleUtil::ExistCrcZeroInfo(info)) continue;
        // A fetched file has no companion yet (its arrival drops the old one), so it is counted here.
        if (!BundleUtil::CRCInStorableDirectory(info, false)) {
            // The loop goes on after a mismatch, so that the popup can show the details of all bad
            // bundles; this text keeps only the last one, for the log.
            crcError = "CRC mismatch: " + info.name;
            details.push_back(GetCrcFailureDetail(info));
            CDebug::LogWarning("Ensure - CRC 불일치, 삭제 후 재다운로드: " + info.name);
            // `CRCInStorableDirectory` leaves the file in place when only the companion disagreed,
            // so it is deleted here and no longer counts as stored.
            DeleteStored(info);
        }
        const int percent = total < 1 ? 100 : int(checked * 100 / total);
        CallView("Ensure - 검증 표시 예외: {0}", [&] { View().OnVerifying(percent); });
        bytesThisFrame += info.fileSize;
        // The limit is tested after a whole bundle, so one larger than it is still read in a
        // single frame.
        if (bytesThisFrame >= CrcBytesPerFrame) {
            bytesThisFrame = 0;
            co_await NextFrame();
        }
    }

    Awaited<> closed;
    if (!crcError.empty()) {
        CDebug::LogWarning("Ensure - CRC 검증 실패로 중단: " + crcError);
        if (!CallView("Ensure - CRC 실패 팝업 예외: {0}",
                      [&] { View().ShowCrcFail(Join(details, "\n\n"), OnceClosed(closed)); }))
            closed.Set();
        co_await closed;
        // A bad checksum is not retried here; the request fails, and a new `Ensure` call has to
        // fetch the deleted bundles.
        co_return SafeEnsureCallback(request, false);
    }
    // The bundles are in place by now, so a popup that throws only ends the wait and the result
    // stays true.
    if (!CallView("Ensure - 완료 팝업 예외: {0}", [&] { View().ShowComplete(OnceClosed(closed)); })) closed.Set();
    co_await closed;
    SafeEnsureCallback(request, true);
}

Shared<WebRequestDownloader> CBundleDownloadManager::GetEnsureDownloader() {
    // Made on first need and then kept, so a later change of `SeverUri` does not alter an existing
    // downloader here. The local-manifest flag is set again on each call because it can differ
    // from last time.
    if (!m_WebRequestDownloader) {
        if (SeverUri.empty()) return nullptr;
        m_WebRequestDownloader = MakeShared<WebRequestDownloader>(SeverUri);
    }
    m_WebRequestDownloader->UseStorableDirectoryOnly = IsUsingLocalManifest();
    m_WebRequestDownloader->Play();
    return m_WebRequestDownloader;
}

Routine CBundleDownloadManager::CheckFullDownloadRemainSize(std::function<void(int64_t bytes)> callback) {
    const Shared<WebRequestDownloader> downloader = GetEnsureDownloader();
    // Held across the wait below, so the manifest stays alive even if another becomes current
    // meanwhile.
    const Shared<BundleManifest> current = CurrentManifest();
    // Stays 0 without a downloader or a manifest, so the callback cannot tell that case from
    // having nothing left to download.
    int64_t bytes = 0;
    if (downloader && current) {
        const WebRequestDownloader::ListResult list = downloader->GetDownloadList(current);
        co_await list;
        bytes = TotalSize(list->Result());
    }
    if (callback) callback(bytes);
}
