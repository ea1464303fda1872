/*
 * Takes a request from its class to a checked answer. CRequestCommand builds the address, lets
 * Attempt post the message, and passes a finished response to CheckResponse, which unwraps the
 * body and fills the record that the caller gets. Failures are counted by kind, and once the
 * automatic retries are used up HttpLogger is asked whether to begin again, so Initialize must
 * have run before that. Requests share the gate's force block, which each lifts only if it set it,
 * and the list of game-service requests in flight. A changed connection number tells a waiting
 * request that it has been cut off.
 */
#include "net/web_manager.h"

#include "base/json.h"
#include "base/strings.h"
#include "base/type_info.h"
#include "engine/io/crypto.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "net/game_error_code.h"
#include "net/network.h"
#include "net/network_error_manager.h"
#include "net/project_setting.h"
#include "net/scrambling.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace {

/// What a server may put into the reason phrase, as Base64.
struct HttpErrorMessage {
    std::string Message;
    REFLECT(HttpErrorMessage, Message)
};

// Counts each kind of failure separately, so that time-outs do not use up the retries for other
// errors. CRequestCommand starts a fresh set when the player agrees to try again.
class RetryCounters {
public:
    /// Counts a failure. False once that kind has used up its automatic retries.
    bool Retry(HttpOutcome outcome) {
        // The count is compared before it is raised: with a limit of 5, the first six time-outs
        // return true and the seventh false. The limits of 3 below likewise allow four retries.
        if (outcome == HttpOutcome::TimedOut) return m_TimeOuts++ <= CWebManager::TIME_OUT_RETRY_MAX_COUNT;
        if (outcome == HttpOutcome::ConnectionTimedOut)
            return m_ConnectTimeOuts++ <= CWebManager::CONNECTION_TIME_OUT_RETRY_MAX_COUNT;
        // Aborted attempts and unreadable answers count here together with plain errors.
        return m_Errors++ <= CWebManager::ERROR_RETRY_MAX_COUNT;
    }

private:
    int m_Errors = 0;
    int m_ConnectTimeOuts = 0;
    int m_TimeOuts = 0;
};

bool IsTimeOut(HttpOutcome outcome) {
    return outcome == HttpOutcome::ConnectionTimedOut || outcome == HttpOutcome::TimedOut;
}

// For a request that is given up before any attempt; only the code is filled in, the rest keeps
// its defaults.
CWebResponseData NotSent(int code) {
    CWebResponseData record;
    record.ReturnErrCode = code;
    return record;
}

struct FailedEnding {
    int Code;
    std::string_view Name;
};

// An outcome not listed falls through to CannotConnect. CRequestCommand puts the code into the
// record both as status and as error code.
FailedEnding EndingOf(HttpOutcome outcome) {
    if (outcome == HttpOutcome::Aborted) return {CGameErrorCode::Aborted, "Aborted"};
    if (outcome == HttpOutcome::ConnectionTimedOut) return {CGameErrorCode::ConnectTimeOut, "ConnectionTimedOut"};
    if (outcome == HttpOutcome::TimedOut) return {CGameErrorCode::TimeOut, "TimedOut"};
    return {CGameErrorCode::CannotConnect, "Error"};
}

std::string AttemptLogLine(std::string_view ending, const std::string& address, const CWebResponseData& record) {
    return Format("[{0:yyyy-MM-dd HH:mm:ss}] Request {1}! - Path : {2} ResponseData : {3}",
                  Time::UtcNow().ToLocalTime(), ending, address, record);
}

void LogFailedAttempt(HttpOutcome outcome, const std::string& address, const CWebResponseData& record,
                      CWebManager::RequestForm form) {
    const std::string line = AttemptLogLine(EndingOf(outcome).Name, address, record);
    // This check comes first, so the awaitable form gets by with a warning for every outcome; the
    // errors below are logged for the callback form alone.
    if (form == CWebManager::RequestForm::Awaitable || outcome == HttpOutcome::Aborted) return CDebug::LogWarning(line);
    if (outcome == HttpOutcome::ConnectionTimedOut) return CDebug::LogError("Connection Timed Out!");
    if (outcome == HttpOutcome::TimedOut) return CDebug::LogError("Processing the request Timed Out!");
    CDebug::LogError(line);
}

/// The path part of an address, as "/api/user/info".
std::string_view LocalPath(std::string_view address) {
    const size_t scheme = address.find("://");
    const size_t path = address.find('/', scheme == address.npos ? 0 : scheme + 3);
    return path == address.npos ? "/" : address.substr(path);
}

void LogFinishedAttempt(std::string_view path, const std::string& address, const CWebResponseData& record,
                        std::string_view body, CWebManager::RequestForm form) {
    using namespace CHttpStatusCodeWrap;
    // Apart from OK, these are the two statuses whose body carries a verdict, as ReadVerdict
    // expects.
    const bool badOrFailed = record.StatusCode == BadRequest || record.StatusCode == InternalServerError;
    if (!record.HasError())
        CWebManager::Log2InternalWeb(record.Content, path, false);
    else if (form == CWebManager::RequestForm::Callback && badOrFailed)
        CWebManager::Log2InternalWeb(body, path, false);
    if (!CDebug::IsDebug()) return;

    if (!record.HasError()) {
        CDebug::LogFormat("HTTPRequestStates.Finished - Path : {0} ResponseData : {1}", LocalPath(address),
                          Redacted(record.Content));
    } else if (form == CWebManager::RequestForm::Awaitable) {
        // The awaitable form leaves a server's refusal to the answer class and the error managers.
    } else if (badOrFailed) {
        CDebug::LogFormat("HTTPRequestStates.Finished - Path : {0} [{1}] ResponseData : {2}", LocalPath(address),
                          record.ReturnErrCode, Redacted(record.Content));
    } else {
        CDebug::LogWarning(AttemptLogLine("Aborted", address, record));
    }
}

/// The verdict members of the content. With the class of the answer, the answer is read in the same pass and kept in
/// the record; the verdict alone is read again only from an answer that its class cannot read.
std::optional<CWebResponseError> ReadVerdictMembers(CWebResponseData& record, const std::type_info* answerClass) {
    if (answerClass && !record.Content.empty()) {
        // The answer stays in the record for the caller, and the verdict is copied out of it,
        // which saves parsing the content twice.
        record.Answer = ReadAnswer(*answerClass, record.Content);
        if (record.Answer) return CWebResponseError(*record.Answer);
    }
    return TryFromJson<CWebResponseError>(record.Content);
}

/// Fills in the code and the message. False if the answer does not give them in the form that its status calls for.
bool ReadVerdict(const HttpResponse& response, CWebResponseData& record, const std::type_info* answerClass) {
    using namespace CHttpStatusCodeWrap;
    const int status = response.Status;

    // For these statuses the message comes from the reason phrase, not from the body. No code is
    // read, so the record keeps the Unknown that CheckResponse gave it.
    if (status != OK && status != BadRequest && status != InternalServerError) {
        const auto reason = TryFromJson<HttpErrorMessage>(CWebManager::Base64Decode(response.Reason).value_or(""));
        if (!reason) return false;
        record.ErrMessage = reason->Message;
        CDebug::LogErrorFormat("Exception Error - ResponseError Code : {0} , message {1}", status,
                               Redacted(record.Content));
        return true;
    }

    const auto verdict = ReadVerdictMembers(record, answerClass);
    if (!verdict) return false;
    record.ErrMessage = verdict->message;
    // An internal server error with code 0 keeps Unknown, so that the failure does not go on
    // record under 0. With OK and BadRequest the code is taken as it comes, 0 included.
    if (status != InternalServerError || verdict->code != 0) record.ReturnErrCode = verdict->code;
    if (status != OK) {
        CDebug::LogErrorFormat("{0} - ResponseError Code : {1} , message {2}",
                               status == BadRequest ? "BadRequest Error" : "InternalServerError", status,
                               Redacted(record.Content));
    }
    return true;
}

}  // namespace

void CWebManager::Initialize(IHttpLogger& logger) {
    constexpr double FiveHours = 5 * 60 * 60;
    // Just the address is kept, so the logger must live as long as requests may fail.
    HttpLogger = &logger;
    CDebug::Log("WebManager Initialized ok.");
    _WebCheckList.clear();
    m_bUseTimeOut = CProjectSetting::GAME_REQUEST_TIME_OUT();
    // Set here, before any request: Attempt copies both values into each post. Five hours are
    // 18000 seconds.
    ConnectTimeout = m_bUseTimeOut ? CONNECT_TIMEOUT : FiveHours;
    RequestTimeout = m_bUseTimeOut ? REQUEST_TIMEOUT : FiveHours;
}

void CWebManager::ShowIndicate() {
    // One flag holds the earlier state, so the calls must come in pairs that do not overlap. A
    // second ShowIndicate before HideIndicate would find the indicator up, and it would then be
    // left there.
    m_bIndicatorWasOpen = CUIManager::Instance().IsActiveIndicator();
    if (!m_bIndicatorWasOpen) CUIManager::Instance().Indicator(true, 0);
}

void CWebManager::HideIndicate() {
    if (!m_bIndicatorWasOpen) CUIManager::Instance().Indicator(false, 0);
}

RoutineOf<CWebManager::Ending> CWebManager::CRequestCommand(NetworkServiceType service, Shared<CWebRequestBase> request,
                                                            RequestForm form) {
    const Handle<CNetwork> network = CNetwork::Instance();
    const int connection = network->HttpGame().Connection();
    // The handle is tested first, because the network object may be gone after a wait. A different
    // connection number means that the connection this request began under has ended.
    const auto isCut = [&] { return !network || network->HttpGame().Connection() != connection; };

    // A block that was forced before this request is somebody else's to lift, and so is one forced later.
    bool holdsBlock = false;
    // Does nothing if this request holds no block and is asked to lift one, or finds one already
    // forced. It goes through the network handle, so each call must follow an isCut check with no
    // wait in between.
    const auto setBlock = [&](bool block) {
        CHttpGame& gate = network->HttpGame();
        if (!holdsBlock && (!block || gate.IsForceBlock())) return;
        gate.SetForceBlock(block);
        holdsBlock = block;
    };

    if (form == RequestForm::Callback) co_await EndOfFrame();

    const std::string_view path = GenerateResource(*request);
    // Answered is true although nothing was sent, so that the callback still hears of the error
    // code.
    if (path.empty()) co_return Ending{NotSent(CGameErrorCode::NoServiceUri), true};
    const std::string base = GetServiceUri(service);
    if (base.empty()) co_return Ending{NotSent(CGameErrorCode::NoCommand), true};
    const std::string address = Format("{0}/{1}", TrimEnd(base, "/"), path);
    // The result is not used: a request already registered under this address stays there, and
    // this one is sent all the same.
    if (service == NetworkServiceType::GameService) RequestCheck(address, request);

    RetryCounters counters;
    CWebResponseData failure;
    // `continue` jumps to the condition at the bottom, so the connection is checked again after
    // every pause, before the next attempt.
    do {
        const HttpResponse response = co_await Attempt(address, request, form);
        // Even a finished answer is dropped here if the connection was cut while it was on its
        // way.
        if (isCut()) break;

        if (response.Outcome == HttpOutcome::Finished) {
            bool readable = true;
            CWebResponseData record = CheckResponse(response, request->CommandInfo().Answer, &readable);
            LogFinishedAttempt(path, address, record, response.Body, form);
            // An answer cut short or damaged on its way says nothing of what the server did, so it is sent again as
            // a lost one is, with the same nonce: the server answers a request it has carried out with its first
            // answer. Once those retries are used up, the player is told of the last one.
            if (!readable && response.Status == CHttpStatusCodeWrap::OK && counters.Retry(HttpOutcome::Aborted)) {
                setBlock(true);
                CDebug::LogWarning("*********** Auto Retry Request");
                co_await WaitRealSeconds(ERROR_RESPONSE_INTERVAL);
                continue;
            }
            // Reached for every status, refusals included: the server has spoken, so the caller
            // gets the record and nothing is retried.
            setBlock(false);
            RemoveResponse(address);
            co_return Ending{std::move(record), true};
        }

        CWebResponseData record;
        record.StatusCode = record.ReturnErrCode = EndingOf(response.Outcome).Code;
        record.ErrMessage = response.Error;
        // The callback form tells of the address with the failure, the awaitable one only with the question.
        if (form == RequestForm::Callback && !IsTimeOut(response.Outcome)) record.sendInfo = address;
        LogFailedAttempt(response.Outcome, address, record, form);
        if (form == RequestForm::Awaitable) {
            record.sendInfo = address;
            // An attempt that reached no server at all leaves the request registered.
            if (response.Outcome != HttpOutcome::Error) RemoveResponse(address);
        }

        if (counters.Retry(response.Outcome)) {
            setBlock(true);
            // The callback form tells of the retry before its pause, the awaitable one after it.
            if (form == RequestForm::Callback) CDebug::LogWarning("*********** Auto Retry Request");
            // A time-out has already spent its waiting time, so it is sent again at once; other
            // failures pause for three seconds.
            if (!IsTimeOut(response.Outcome)) co_await WaitRealSeconds(ERROR_RESPONSE_INTERVAL);
            if (form == RequestForm::Awaitable) CDebug::LogWarning("*********** Auto Retry Request");
            continue;
        }

        // The awaitable form asks with the busy indicator as the retries left it.
        if (form == RequestForm::Callback) setBlock(false);
        const bool again = co_await HttpLogger->OnError(record);
        if (!again && form == RequestForm::Callback) RemoveResponse(address);
        failure = record;
        if (!again || record.sendInfo.empty() || isCut()) break;
        // The player's consent opens a new round with all automatic retries available again.
        counters = {};
        CDebug::LogWarning("*********** Retry Request");
        setBlock(true);
    } while (!isCut());
    // Must come before setBlock, which needs the network. A cut yields a blank record that does
    // not count as answered.
    if (isCut()) co_return Ending{};
    setBlock(false);
    co_return Ending{std::move(failure)};
}

void CWebManager::Request(NetworkServiceType service, Shared<CWebRequestBase> request,
                          std::function<void(const CWebResponseData&)> callback) {
    Run(CoRequest(service, std::move(request), std::move(callback)));
}

Routine CWebManager::CoRequest(NetworkServiceType service, Shared<CWebRequestBase> request,
                               std::function<void(const CWebResponseData&)> callback) {
    const Ending ending = co_await CRequestCommand(service, request, RequestForm::Callback);
    // Answered says only that there is a record to judge; it may hold a server's refusal, so the
    // callback has to look for errors itself.
    if (ending.Answered && callback) callback(ending.Record);
}

RoutineOf<HttpResponse> CWebManager::Attempt(std::string address, Shared<CWebRequestBase> request, RequestForm form) {
    // Built anew from the same request object for each attempt. The log below takes it before
    // EncryptMsg wraps it, while it is still legible.
    const std::string message = MessageToJson(*request);
    if (CDebug::IsDebug())
        CDebug::LogFormat("Request ConvertData - Cmd : [{0}] , Data : {1}", GenerateResource(*request),
                          Redacted(message));
    if (form == RequestForm::Awaitable) Log2InternalWeb(message, GenerateResource(*request), true);

    HttpRequest post;
    post.Url = std::move(address);
    post.Method = HttpMethod::Post;
    post.Headers = {{"Content-Type", "application/json"}};
    post.Body = EncryptMsg(message);
    post.ConnectTimeout = ConnectTimeout;
    post.Timeout = RequestTimeout;

    // Lives in the coroutine's frame until the response has been read, since the condition below
    // refers to it in every check.
    const HttpTransfer transfer(std::move(post));
    co_await Until([&] { return transfer.IsDone(); });
    co_return transfer.Response();
}

bool CWebManager::RequestCheck(const std::string& address, Shared<CWebRequestBase> request,
                               std::function<void(const CWebResponseData&)> callback) {
    // try_emplace leaves an existing entry untouched, with its request and callback, and `second`
    // is then false.
    return _WebCheckList.try_emplace(address, WebRequestCheck{address, std::move(request), std::move(callback)}).second;
}

// Erasing an address that is not in the list does nothing, so CRequestCommand can call this for
// identity requests too, which it does not register.
void CWebManager::RemoveResponse(const std::string& address) { _WebCheckList.erase(address); }

std::string CWebManager::GetServiceUri(NetworkServiceType service) {
    if (service == NetworkServiceType::GameService) return CProjectSetting::GAME_SERVER_URL();
    if (service == NetworkServiceType::IdentityService) return CProjectSetting::AUTH_SERVER_URL();
    // An empty address makes CRequestCommand end with NoCommand.
    return {};
}

std::string CWebManager::GenerateHashData(const TypeInfo& type, const void* object,
                                          std::span<const std::string_view> marked) {
    std::string data;
    for (const Member& member : type.Members()) {
        if (!member.IsReadable() || !member.Type || std::ranges::find(marked, member.Name) != marked.end()) continue;
        using enum TypeKind;
        const TypeKind kind = member.Type->Kind;
        if (kind == Nullable || kind == List || kind == Map || kind == Custom) continue;
        // The texts are joined without separators, so "1" and "23" give the same "123" as "12" and
        // "3".
        member.Read(object, [&](const void* value) { data += PrintValue(*member.Type, value); });
    }
    CDebug::Log("GenerateHashData : " + data);
    return data;
}

std::string_view CWebManager::GenerateResource(const CWebRequestBase& request) {
    const WebCommandInfo info = request.CommandInfo();
    // The answer class is the sign that a command is assigned. The command text may still be
    // empty, which CRequestCommand checks for itself.
    if (info.Answer) return info.Command;
    CDebug::LogError("Protocol command not found");
    throw std::invalid_argument("WebCommand is not assigned");
}

CWebResponseData CWebManager::CheckResponse(const HttpResponse& response, const std::type_info* answerClass,
                                            bool* readable) {
    CWebResponseData record;
    record.StatusCode = response.Status;
    // Unknown stands until ReadVerdict finds a code, so an answer that cannot be read keeps it,
    // along with the reason phrase as its message.
    record.ReturnErrCode = response.Status == 0 ? CGameErrorCode::CannotConnect : CGameErrorCode::Unknown;
    record.ErrMessage = response.Reason;
    // Returns without touching `readable`, so the caller has to give it a starting value, as
    // CRequestCommand does with true.
    if (response.Status == 0) return record;

    // A body that cannot be unwrapped becomes empty content, and the reading below then decides
    // what the record says.
    record.Content = DecryptMsg(response.Body).value_or("");
    const bool read = ReadVerdict(response, record, answerClass);
    if (readable) *readable = read;
    if (!read) {
        CDebug::LogErrorFormat("Deserialize Error - ResponseError Code : {0}, message : {1}, context : {2}",
                               response.Status, response.Reason, Redacted(response.Body));
    }
    return record;
}

std::optional<std::string> CWebManager::Base64Decode(std::string_view text) { return Crypto::FromBase64(text); }

std::string CWebManager::EncryptMsg(std::string_view json) {
    // EncryptMsg and DecryptMsg ask the same option at each call, so it must not change between a
    // request and its answer: a plain body would then be unwrapped, or a wrapped one read as
    // plain.
    return COption::DevLogin() ? std::string(json) : Scrambling::Wrap(json);
}

std::optional<std::string> CWebManager::DecryptMsg(std::string_view body) {
    return COption::DevLogin() ? std::string(body) : Scrambling::Unwrap(body);
}
