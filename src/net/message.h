#pragma once

#include "base/pointers.h"
#include "base/reflect.h"
#include "net/system_log.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What every request and answer has in common. docs/requests.md shows how to add a pair.

/// What a request's class says about it.
struct WebCommandInfo {
    std::string_view Command;                ///< The path below the service's address.
    const std::type_info* Answer = nullptr;  ///< Null for a class that is only a base of other requests.
    std::string_view AnswerName;
    bool SkipCheckDay = false;
    bool ReloadWhenUnreadable = false;
    void (*ReloadAlso)() = nullptr;  ///< What is read again besides the account; see `CWebResponseBase`.
};

/// What every request class is, with nothing in it.
struct IWebRequestBase {};

/// A mark on a property of a message, which `CWebManager::GenerateHashData` leaves out. A class lists its marked
/// properties by name: `static constexpr std::array HashMarks = {Hash("Nonce"), IgnoreHash("SessionID")};`. No
/// message marks one.
struct HashMark {
    std::string_view Property;
};
constexpr HashMark Hash(std::string_view property) { return {property}; }
constexpr HashMark IgnoreHash(std::string_view property) { return {property}; }

struct CWebRequestBase : IWebRequestBase {
    /// A request that the service takes without a session declares this again as true. The client does not read it.
    static constexpr bool IgnoreAuth = false;

    bool UseRequestLock = true;
    std::string SessionID;  ///< Stamped by `CNetwork`, as is the nonce.
    int Nonce = 0;
    REFLECT(CWebRequestBase, UseRequestLock, SessionID, Nonce)

    CWebRequestBase() = default;
    CWebRequestBase(const CWebRequestBase&) = default;
    CWebRequestBase(CWebRequestBase&&) = default;
    CWebRequestBase& operator=(const CWebRequestBase&) = default;
    CWebRequestBase& operator=(CWebRequestBase&&) = default;
    virtual ~CWebRequestBase();

    virtual WebCommandInfo CommandInfo() const { return {}; }

    /// For an answer that reads what was asked. Throws for a request of another class.
    template <class T>
    const T& As() const {
        return dynamic_cast<const T&>(*this);
    }
};

/// A text as a template argument.
template <size_t N>
struct CommandPath {
    constexpr CommandPath(const char (&text)[N]) {
        for (size_t i = 0; i < N; ++i) Text[i] = text[i];
    }

    char Text[N];
};

/// The base of a request that can be sent: it names the command path and the answer's class.
template <CommandPath Command, class AnswerClass, class BaseClass = CWebRequestBase>
struct CWebCommand : BaseClass {
    using Answer = AnswerClass;
    static constexpr std::string_view Path = Command.Text;

    WebCommandInfo CommandInfo() const override {
        return {Path,
                &typeid(Answer),
                TypeName<Answer>(),
                Answer::SkipCheckDay,
                Answer::ReloadWhenUnreadable || Answer::ReloadAlso != nullptr,
                Answer::ReloadAlso};
    }
};

/// The command path of a request over a lasting connection. No request travels that way.
template <CommandPath Command>
struct CTcpCommand {
    static constexpr std::string_view Path = Command.Text;
};

struct CWebResponseError {
    int status = 0;
    int code = 0;  ///< 0, a `SYSTEM_LOG` of the server, or a negative `CGameErrorCode` of the client.
    std::string message;
    REFLECT(CWebResponseError, status, code, message)

    SYSTEM_LOG ErrorCode() const { return SYSTEM_LOG(code); }
};

struct CWebResponseBase : CWebResponseError {
    /// An answer declares this again as true if its request may go out after the server's day has changed.
    static constexpr bool SkipCheckDay = false;
    /// An answer declares this again as true if the server changes the account when it carries out the request, so
    /// that an answer that arrived but cannot be read is followed by loading the account again.
    static constexpr bool ReloadWhenUnreadable = false;
    /// An answer names here what the request changes that the account does not hold, such as the friend lists or the
    /// guild: after an answer that arrived but cannot be read, it is read again too, after the account.
    static constexpr void (*ReloadAlso)() = nullptr;

    REFLECT(CWebResponseBase)

    CWebResponseBase() = default;
    CWebResponseBase(const CWebResponseBase&) = default;
    CWebResponseBase(CWebResponseBase&&) = default;
    CWebResponseBase& operator=(const CWebResponseBase&) = default;
    CWebResponseBase& operator=(CWebResponseBase&&) = default;
    virtual ~CWebResponseBase();

    /// Writes a successful answer into the model, before the sender hears of it.
    virtual void OnApply(const CWebRequestBase&) {}

    /// Judges a `code` other than 0. True means handled: no general message follows. This one asks the client error
    /// manager.
    virtual bool OnError(const CWebRequestBase& request);
};

/// Receives an answer that has been applied.
template <class T>
using OnAnswer = std::function<void(Shared<T>)>;

/// How one attempt ended.
struct CWebResponseData {
    int StatusCode = 0;  ///< The HTTP status, or a negative code when no answer came.
    int ReturnErrCode = 0;
    std::string ErrMessage;
    std::string Content;   ///< The unwrapped body.
    std::string sendInfo;  ///< The request's address, when the player may have it sent again.
    REFLECT(CWebResponseData, StatusCode, ReturnErrCode, ErrMessage, Content, sendInfo)

    /// The content as read together with its verdict, when the class of the answer was known then.
    Shared<CWebResponseBase> Answer;

    bool HasError() const { return ReturnErrCode != 0; }

    /// The content as an answer of that class; null if it cannot be read as one. The answer read with the verdict
    /// if it is of that class.
    Shared<CWebResponseBase> GetData(const std::type_info& answerClass) const;
    /// What `GetData` does with a content it cannot read: it logs why.
    static void JsonError(std::string_view message);

    /// As JSON without secrets, for the log.
    std::string ToString() const;
};

/// One request class and its answer's. `TypeInfo::Create` makes either.
struct WebMessagePair {
    std::string_view Path;
    const TypeInfo* Request;
    const TypeInfo* Answer;
};

/// The JSON as an answer of that class, with its verdict members; null, and `error` says why, if it cannot be read as
/// one.
Shared<CWebResponseBase> ReadAnswer(const std::type_info& answerClass, std::string_view json,
                                    std::string* error = nullptr);

/// Every `CWebREQ_` class that can be sent, in the order of their names.
std::vector<WebMessagePair> AllWebMessages();

/// The members of the message's own class as JSON.
std::string MessageToJson(const CWebRequestBase& request);

/// JSON with the values of passwords, tokens, session ids and transfer codes hidden. Text that is no JSON could hold
/// any of them, so only its length is given.
std::string Redacted(std::string_view json);
