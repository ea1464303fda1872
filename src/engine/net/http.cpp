// unity: off
#include "engine/net/http.h"

#include <fmt/format.h>
#include <boost/asio/ip/address.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "base/strings.h"
#include "engine/net/curl_handle.h"
#include "engine/net/http_log.h"
#include "engine/net/net_faults.h"
#include "engine/scene/main_thread.h"

// Shared by the HttpTransfer that the caller holds and the Exchange that does the work, so either
// may go first. `Request` is filled before the network thread gets the job and only read
// afterwards; the atomics are what both threads touch while it runs.
struct detail::HttpJob {
    HttpRequest Request;
    std::atomic<bool> Cancelled = false;
    std::atomic<int64_t> Received = 0;
    // Stays 0 until the headers are complete, and also when the server names no length.
    std::atomic<int64_t> Expected = 0;

    // The main thread's.
    HttpTransfer::Callback OnDone;
    // Having a value is what IsDone() means.
    std::optional<HttpResponse> Response;
};

namespace {

using detail::HttpJob;

long Milliseconds(double seconds) { return std::lround(seconds * 1000); }

/// A job while the network thread has it.
class Exchange {
public:
    // Runs on the thread that asks for the transfer, before the network thread knows of it. Curl
    // is given pointers to this object and into its job, so an Exchange stays at one address and
    // is passed on by `unique_ptr`.
    explicit Exchange(std::shared_ptr<HttpJob> job)
        : m_Job(std::move(job)), m_Curl(detail::NewCurlHandle(m_Job->Request.Url, "http,https")) {
        const HttpRequest& request = m_Job->Request;
        for (const auto& [name, value] : request.Headers) {
            std::string line = name + ": " + value;
            // A line break would end this header and start another, so "a\r\nb" is sent as "ab".
            std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
            detail::Append(m_Headers, line);
        }
        // A name without a value takes out a header that curl would add itself. With it, a large
        // POST could first wait for the server's go-ahead.
        detail::Append(m_Headers, "Expect:");
        Set(CURLOPT_HTTPHEADER, m_Headers.get());

        if (request.Method == HttpMethod::Post) {
            // Curl does not copy the body; the job keeps it alive. The explicit size lets it
            // contain zero bytes.
            Set(CURLOPT_POSTFIELDS, request.Body.data());
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
        } else {
            // GET and HEAD follow up to 8 redirects. A POST follows none, so its caller gets the
            // redirect itself as the response.
            Set(CURLOPT_NOBODY, request.Method == HttpMethod::Head ? 1L : 0L);
            Set(CURLOPT_FOLLOWLOCATION, 1L);
            Set(CURLOPT_MAXREDIRS, 8L);
        }

        // Here 1.5 seconds becomes 1500. Curl reads 0 as its own default for connecting, and as no
        // limit for the whole transfer.
        Set(CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(request.ConnectTimeout));
        Set(CURLOPT_TIMEOUT_MS, Milliseconds(request.Timeout));
        Set(CURLOPT_LOW_SPEED_LIMIT, request.StallTimeout > 0 ? 1L : 0L);
        // Curl counts whole seconds. Rounding up makes 0.5 a 1, where rounding down would give 0
        // and turn the stall check off.
        Set(CURLOPT_LOW_SPEED_TIME, std::lround(std::ceil(request.StallTimeout)));
        if (!request.TrustedCertificates.empty()) Set(CURLOPT_CAINFO, request.TrustedCertificates.c_str());

        Set(CURLOPT_BUFFERSIZE, 256L * 1024);
        Set(CURLOPT_ERRORBUFFER, m_Error);
        // Curl calls this when it has connected but not yet sent the request, so OnConnected() can
        // still stop it.
        Set(CURLOPT_PREREQFUNCTION, &Exchange::OnConnected);
        Set(CURLOPT_PREREQDATA, this);
        Set(CURLOPT_HEADERFUNCTION, &Exchange::OnHeader);
        Set(CURLOPT_HEADERDATA, this);
        Set(CURLOPT_WRITEFUNCTION, &Exchange::OnBody);
        Set(CURLOPT_WRITEDATA, this);
        // Judged from the text of the address alone, before any connection. StartWaiting() ends an
        // exchange that already has a refusal without giving it to curl.
        m_Refusal = RefusePlainAddress(request.Url).value_or("");
        if (m_Fault == NetFault::Drop) m_Refusal = "the connection dropped (a fault put on it)";
    }

    CURL* Curl() const { return m_Curl.get(); }
    bool IsCancelled() const { return m_Job->Cancelled; }
    /// Its address is not to be tried at all.
    bool IsRefused() const { return !m_Refusal.empty(); }
    /// Whether its ending is to be held back for a while, as a slow network would.
    bool IsDelayed() const { return m_Fault == NetFault::Delay; }

    /// Settles the file and hands the response to the main thread.
    void End(CURLcode code) {
        // A refusal from OnConnected() arrives with the code for a callback's abort. Without this
        // check it would count as Aborted, and Tell() would say nothing of it.
        m_Response.Outcome = m_Refusal.empty() ? OutcomeOf(code) : HttpOutcome::Error;
        if (code != CURLE_OK) {
            // Headers may have arrived before the failure; a 200 among them must not look like the
            // result.
            m_Response.Status = 0;
            // The most exact text wins: the refusal, then curl's message for this transfer, then
            // its general text for the code.
            m_Response.Error = !m_Refusal.empty() ? m_Refusal : m_Error[0] ? m_Error : curl_easy_strerror(code);
        } else if (m_Fault == NetFault::Cut) {
            // The server had the request and answered; the answer is lost on the way.
            m_Response = {.Error = "the connection was cut (a fault put on it)"};
        } else if (!m_Response.Succeeded()) {
            m_Response.Error = fmt::format("HTTP {} {}", m_Response.Status, m_Response.Reason);
        } else if (m_Fault == NetFault::Garble) {
            NetFaults::Garble(m_Response.Body);
        }
        // Comes after the outcome is settled, because CloseFile() decides by it whether the file
        // stays.
        if (!m_Job->Request.SaveTo.empty()) CloseFile();

        // StartWaiting() uses this code both for refused exchanges and for those that curl would
        // not take; only the latter count as not started.
        const bool notStarted = code == CURLE_FAILED_INIT && m_Refusal.empty();
        m_Io.Finish([job = m_Job, response = std::move(m_Response), notStarted]() mutable {
            // Stored before the callback runs, so IsDone() is already true inside it.
            job->Response = std::move(response);
            Tell(*job, notStarted);
            // The callback is moved out of the job first. It may then destroy its own transfer,
            // which clears `OnDone`, without destroying the function that is running.
            if (auto onDone = std::exchange(job->OnDone, {})) onDone(*job->Response);
        });
    }

private:
    // An abort is silent, as the caller asked for it. A 404 is logged as an answer, since any
    // response that curl completes counts as Finished.
    static void Tell(const HttpJob& job, bool notStarted) {
        HttpLogger* const logger = GetHttpLogger();
        const HttpResponse& response = *job.Response;
        if (!logger || response.Outcome == HttpOutcome::Aborted) return;
        const std::string& url = job.Request.Url;
        if (notStarted) return logger->Error(Division, fmt::format("{} could not be started: {}", url, response.Error));
        if (response.Outcome != HttpOutcome::Finished)
            return logger->Warning(Division, fmt::format("{} found no answer: {}", url, response.Error));
        logger->Verbose(Division, fmt::format("{} answered {} {}", url, response.Status, response.Reason));
    }

    static constexpr std::string_view Division = "HTTPRequest";

    void Set(CURLoption option, auto value) { curl_easy_setopt(m_Curl.get(), option, value); }

    // The abort code comes from curl and also from EndCancelled() and EndHeld(). Curl has one code
    // for its timeouts, so `m_Connected` tells whether the connection had been made.
    HttpOutcome OutcomeOf(CURLcode code) const {
        switch (code) {
            case CURLE_OK: return HttpOutcome::Finished;
            case CURLE_ABORTED_BY_CALLBACK: return HttpOutcome::Aborted;
            case CURLE_OPERATION_TIMEDOUT: return m_Connected ? HttpOutcome::TimedOut : HttpOutcome::ConnectionTimedOut;
            default: return HttpOutcome::Error;
        }
    }

    // Opens the file at first use, so a transfer that fails before its body creates none. A folder
    // that cannot be made shows up as a failed open, and then as a failed write.
    std::ofstream& File() {
        if (!std::exchange(m_FileOpened, true)) {
            std::error_code ignored;
            std::filesystem::create_directories(m_Job->Request.SaveTo.parent_path(), ignored);
            m_File.open(m_Job->Request.SaveTo, std::ios::binary);
        }
        return m_File;
    }

    // Success with an empty body still creates the file, through File(). Any other ending removes
    // what is at `SaveTo`, including a file from before the transfer.
    void CloseFile() {
        if (m_Response.Succeeded()) {
            File().close();
            // Checked after closing, because the last buffered bytes may fail only then. The
            // response turns into an error and the partial file is removed below.
            if (m_File) return;
            m_Response = {.Error = "cannot write " + m_Job->Request.SaveTo.string()};
        }
        m_File.close();
        std::error_code ignored;
        std::filesystem::remove(m_Job->Request.SaveTo, ignored);
    }

    // Curl passes one line at a time. A status line starts a fresh response, a line with a colon
    // adds a header, and the blank line that ends the headers leads to the last branch.
    void ReadHeader(std::string_view line) {
        if (line.starts_with("HTTP/")) {
            // A redirect's headers are followed by those of the response that counts.
            long status = 0;
            curl_easy_getinfo(Curl(), CURLINFO_RESPONSE_CODE, &status);
            m_Response = {.Status = static_cast<int>(status)};
            // In "HTTP/1.1 404 Not Found" the first space is at 8 and the second at 12, so "Not
            // Found" remains. HTTP/2 sends no such phrase and leaves `Reason` empty.
            const size_t reason = line.find(' ', line.find(' ') + 1);
            if (reason != line.npos) m_Response.Reason = Trim(line.substr(reason));
        } else if (const size_t colon = line.find(':'); colon != line.npos) {
            // Splits at the first colon only, since a value may contain more.
            m_Response.Headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
        } else {
            curl_off_t length = 0;
            curl_easy_getinfo(Curl(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            // Curl gives -1 for an unknown length, which becomes 0.
            m_Job->Expected = std::max<curl_off_t>(length, 0);
        }
    }

    // Only a 2xx body goes to the file. An error page is kept in `Body`, where the caller can read
    // it. False means that the file could not be written.
    bool ReadBody(std::string_view bytes) {
        m_Job->Received += bytes.size();
        if (!m_Job->Request.SaveTo.empty() && m_Response.Status / 100 == 2)
            return File().write(bytes.data(), bytes.size()).good();
        m_Response.Body += bytes;
        return true;
    }

    /// Also after a redirect, and with the address that a name led to: plain http goes to this machine only.
    static int OnConnected(void* self, char* peer, char*, int, int) {
        auto& exchange = *static_cast<Exchange*>(self);
        exchange.m_Connected = true;
        const char* scheme = nullptr;
        const char* address = nullptr;
        curl_easy_getinfo(exchange.Curl(), CURLINFO_SCHEME, &scheme);
        curl_easy_getinfo(exchange.Curl(), CURLINFO_EFFECTIVE_URL, &address);
        if (!scheme || !EqualsIgnoreCase(scheme, "http")) return CURL_PREREQFUNC_OK;
        if (const auto refusal = RefusePlainAddress(address ? address : "")) {
            exchange.m_Refusal = *refusal;
        } else if (!IsLoopbackAddress(peer)) {
            exchange.m_Refusal =
                fmt::format("plain http goes only to this machine, and {} is another: use https", peer);
        } else {
            return CURL_PREREQFUNC_OK;
        }
        return CURL_PREREQFUNC_ABORT;
    }

    static size_t OnHeader(char* data, size_t, size_t size, void* self) {
        static_cast<Exchange*>(self)->ReadHeader({data, size});
        return size;
    }

    static size_t OnBody(char* data, size_t, size_t size, void* self) {
        // Taking fewer bytes than offered makes curl end the transfer with a write error.
        return static_cast<Exchange*>(self)->ReadBody({data, size}) ? size : 0;
    }

    OutstandingIo m_Io = OutstandingIo::Begin();
    std::shared_ptr<HttpJob> m_Job;
    // The header list and the error buffer are declared before `m_Curl`, so they outlive the
    // handle that points to them.
    detail::CurlList m_Headers{nullptr, curl_slist_free_all};
    char m_Error[CURL_ERROR_SIZE] = {};
    detail::CurlHandle m_Curl;
    HttpResponse m_Response;
    std::ofstream m_File;
    bool m_FileOpened = false;
    bool m_Connected = false;
    std::string m_Refusal;
    // Drawn once per exchange, and declared after `m_Job` because it reads the job's address.
    const NetFault m_Fault = NetFaults::Next(true, true, m_Job->Request.Url);
};

/// The one thread that carries every transfer, over connections that they share.
class HttpThread {
public:
    static HttpThread& Instance() {
        static HttpThread instance;
        return instance;
    }

    void Add(std::shared_ptr<HttpJob> job) {
        // Built before the lock is taken, so the network thread is not held up by it. If it
        // throws, nothing has been queued.
        auto exchange = std::make_unique<Exchange>(std::move(job));
        std::lock_guard lock(m_Mutex);
        m_Waiting.push_back(std::move(exchange));
        Wake();
    }

    /// Safe at any time: transfers that live in statics are let go after the thread has ended.
    static void Wake() {
        if (s_Multi) curl_multi_wakeup(s_Multi);
    }

private:
    HttpThread() {
        // Must exist before the thread starts, since Work() uses it at once.
        s_Multi = curl_multi_init();
        m_Thread = std::jthread([this](std::stop_token stop) { Work(stop); });
    }

    // Wake() cuts the poll short so that the thread sees the stop. Once it is joined nothing else
    // uses the handles: each is taken out of the multi handle before it is freed, and the multi
    // handle goes last. Transfers still running get no ending. Clearing `s_Multi` turns later
    // calls of Wake() into nothing.
    ~HttpThread() {
        m_Thread.request_stop();
        Wake();
        m_Thread.join();
        for (const auto& [curl, exchange] : m_Running) curl_multi_remove_handle(s_Multi, curl);
        m_Running.clear();
        curl_multi_cleanup(std::exchange(s_Multi, nullptr));
    }

    // Each round takes in new exchanges, drops cancelled ones, lets curl work, ends what finished
    // or fell due, then sleeps until there is network activity, a wake-up or the time limit.
    void Work(std::stop_token stop) {
        while (!stop.stop_requested()) {
            StartWaiting();
            EndCancelled();
            int count = 0;
            curl_multi_perform(s_Multi, &count);
            // Both values are read before End() runs, because removing the handle makes the
            // message invalid.
            while (const CURLMsg* message = curl_multi_info_read(s_Multi, &count))
                End(message->easy_handle, message->data.result);
            EndHeld();
            curl_multi_poll(s_Multi, nullptr, 0, PollMilliseconds(), nullptr);
        }
    }

    // Sleeps a second at most, and less when a held exchange is due: 250 ms away gives 250,
    // overdue gives 0.
    int PollMilliseconds() const {
        int wait = 1000;
        for (const Held& held : m_Held)
            wait = std::min<int>(wait, std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                held.due - std::chrono::steady_clock::now())
                                                                .count()));
        return wait;
    }

    /// Ends the delayed exchanges that are due, and those let go of meanwhile.
    void EndHeld() {
        const auto now = std::chrono::steady_clock::now();
        for (auto next = m_Held.begin(); next != m_Held.end();) {
            if (next->due > now && !next->exchange->IsCancelled()) {
                ++next;
                continue;
            }
            const CURLcode code = next->exchange->IsCancelled() ? CURLE_ABORTED_BY_CALLBACK : next->code;
            // Taken out before the erase, which shifts the later entries and invalidates this one.
            auto exchange = std::move(next->exchange);
            next = m_Held.erase(next);
            exchange->End(code);
        }
    }

    void StartWaiting() {
        std::lock_guard lock(m_Mutex);
        for (auto& exchange : std::exchange(m_Waiting, {})) {
            CURL* curl = exchange->Curl();
            // Read now, because the next line moves the exchange away.
            const bool refused = exchange->IsRefused();
            // Entered before the outcome is known, since End() looks the exchange up in this map.
            // Removing a handle that was never added does no harm in curl.
            m_Running.emplace(curl, std::move(exchange));
            if (refused || curl_multi_add_handle(s_Multi, curl) != CURLM_OK) End(curl, CURLE_FAILED_INIT);
        }
    }

    void EndCancelled() {
        for (auto next = m_Running.begin(); next != m_Running.end();) {
            // Steps on before End() erases the entry; a map's other iterators stay valid.
            const auto& [curl, exchange] = *next++;
            if (exchange->IsCancelled()) End(curl, CURLE_ABORTED_BY_CALLBACK);
        }
    }

    // Takes the exchange from curl and from `m_Running`, then ends it or, if it is delayed, parks
    // it in `m_Held` with its code. A cancelled one is not delayed.
    void End(CURL* curl, CURLcode code) {
        curl_multi_remove_handle(s_Multi, curl);
        auto exchange = std::move(m_Running.extract(curl).mapped());
        if (!exchange->IsDelayed() || code == CURLE_ABORTED_BY_CALLBACK) return exchange->End(code);
        const auto delay = std::chrono::duration<double>(NetFaults::DelaySeconds());
        m_Held.push_back(
            {std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(delay),
             std::move(exchange), code});
    }

    struct Held {
        std::chrono::steady_clock::time_point due;
        std::unique_ptr<Exchange> exchange;
        CURLcode code;
    };

    static inline CURLM* s_Multi = nullptr;
    // Guards `m_Waiting`, the one list that callers share with the network thread. `m_Running` and
    // `m_Held` belong to that thread until it is joined.
    std::mutex m_Mutex;
    std::vector<std::unique_ptr<Exchange>> m_Waiting;
    std::map<CURL*, std::unique_ptr<Exchange>> m_Running;
    std::vector<Held> m_Held;
    std::jthread m_Thread;
};

}  // namespace

namespace {
// Not owned: it must be replaced or set to null before the logger goes. With null, transfers log
// nothing here.
HttpLogger* s_HttpLogger = nullptr;
}

void SetHttpLogger(HttpLogger* logger) { s_HttpLogger = logger; }

HttpLogger* GetHttpLogger() { return s_HttpLogger; }

// Gives the first match, whatever the case of its letters. Where a header is repeated, the others
// are found in `Headers`.
std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    for (const auto& [known, value] : Headers)
        if (EqualsIgnoreCase(known, name)) return value;
    return std::nullopt;
}

HttpTransfer::HttpTransfer(HttpRequest request, Callback onDone) : m_Job(std::make_shared<HttpJob>()) {
    m_Job->Request = std::move(request);
    m_Job->OnDone = std::move(onDone);
    // Instance() makes the multi handle before Add() makes the first easy handle, so the library
    // has to be started already.
    detail::StartCurl();
    HttpThread::Instance().Add(m_Job);
}

// The swap leaves the former job in `other`, whose destructor aborts it.
HttpTransfer& HttpTransfer::operator=(HttpTransfer other) noexcept {
    std::swap(m_Job, other.m_Job);
    return *this;
}

// The callback is cleared first, so it cannot run after its owner is gone, even if a response is
// already on its way.
HttpTransfer::~HttpTransfer() {
    if (!m_Job) return;
    m_Job->OnDone = {};
    Abort();
}

// Needs a job, as do the methods below; a transfer without one may only be assigned to or
// destroyed.
bool HttpTransfer::IsDone() const { return m_Job->Response.has_value(); }

// Throws `std::bad_optional_access` before the transfer is done.
const HttpResponse& HttpTransfer::Response() const { return m_Job->Response.value(); }

int64_t HttpTransfer::BytesReceived() const { return m_Job->Received; }

int64_t HttpTransfer::BytesExpected() const { return m_Job->Expected; }

// Only sets a flag and wakes the thread; the Aborted response arrives later like any other. A
// transfer that ends before the flag is seen keeps its own outcome.
void HttpTransfer::Abort() {
    if (IsDone()) return;
    m_Job->Cancelled = true;
    HttpThread::Wake();
}

bool IsLoopbackAddress(std::string_view ip) {
    boost::system::error_code error;
    auto address = boost::asio::ip::make_address(std::string(ip), error);
    if (error) return false;
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6());
    return address.is_loopback();
}

std::optional<std::string> RefusePlainAddress(std::string_view url) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    // The flag lets "ws" be parsed even if this curl cannot speak it. An address that does not
    // parse gives no refusal.
    if (curl_url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    const auto get = [&](CURLUPart which) {
        char* text = nullptr;
        curl_url_get(parsed.get(), which, &text, 0);
        const std::unique_ptr<char, decltype(&curl_free)> owner(text, curl_free);
        return std::string(text ? text : "");
    };

    const std::string scheme = ToLowerAscii(get(CURLUPART_SCHEME)), host = get(CURLUPART_HOST);
    if (scheme != "http" && scheme != "ws") return std::nullopt;
    // IPv6 hosts come in brackets, which the parser does not take: "[::1]" has 5 characters, and
    // the 3 from index 1 are "::1".
    const std::string_view bare = host.starts_with('[') ? std::string_view(host).substr(1, host.size() - 2) : host;
    if (EqualsIgnoreCase(bare, "localhost") || IsLoopbackAddress(bare)) return std::nullopt;
    return fmt::format("plain {0} goes only to this machine, and {1} is another: use {0}s", scheme, host);
}

std::string EscapeUrl(std::string_view text) {
    // Curl reads a length of 0 as a request to measure the text itself, and a `string_view` need
    // not end in a zero byte.
    if (text.empty()) return {};
    // A slash is escaped too, as "%2F", so a path has to be passed in pieces between its slashes.
    const std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), curl_free);
    return escaped ? escaped.get() : "";
}
