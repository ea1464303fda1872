#pragma once

#include "base/pointers.h"
#include "features/realtime/realtime_enums.h"

#include <unordered_map>
#include <vector>

// The battle server and the client exchange one JSON object a frame. An answer has its request's command number, and
// a frame that no request waits for is a notice.

struct CPvpWebRequestBase {
    PVP_COMMAND Command{};
    REFLECT(CPvpWebRequestBase, Command)

    CPvpWebRequestBase() = default;
    CPvpWebRequestBase(const CPvpWebRequestBase&) = default;
    CPvpWebRequestBase& operator=(const CPvpWebRequestBase&) = default;
    virtual ~CPvpWebRequestBase() = default;

    /// Asked at the moment of sending. If not, the request ends unanswered.
    virtual bool CanSend() const { return true; }

    /// A 64-bit number with "UID" anywhere in its path is written as a text.
    std::string ToFrame() const;

    template <class T>
    const T& As() const {
        return dynamic_cast<const T&>(*this);
    }
};

/// Goes out only while a match is under way.
struct CPvpInMatchRequest : CPvpWebRequestBase {
    bool CanSend() const override;
};

/// The base of a request that can be sent: it names the command and the answer's class.
template <PVP_COMMAND Number, class AnswerClass, class BaseClass = CPvpWebRequestBase>
struct CPvpCommand : BaseClass {
    using Answer = AnswerClass;

    CPvpCommand() { this->Command = Number; }
};

struct CPvpWebResponseError {
    int status = 200;
    std::string message;
    int code = 0;  ///< Negative for a frame that the session cannot survive.
    PVP_COMMAND Command{};
    REFLECT(CPvpWebResponseError, status, message, code, Command)

    MATCH_ERROR_LOG ErrorCode() const { return MATCH_ERROR_LOG(code); }
    bool IsError() const { return code >= 1 || !message.empty(); }
};

struct CPvpWebResponseBase : CPvpWebResponseError {
    int Num = 0;  ///< The packet's number within its match.
    REFLECT(CPvpWebResponseBase, Num)

    CPvpWebResponseBase() = default;
    CPvpWebResponseBase(const CPvpWebResponseBase&) = default;
    CPvpWebResponseBase& operator=(const CPvpWebResponseBase&) = default;
    virtual ~CPvpWebResponseBase() = default;

    virtual void OnNotify();
    virtual void OnApply(const CPvpWebRequestBase& request);
    /// This one leaves it to `CPVPRealTimeManager::HandleMatchError`.
    virtual void OnError(const CPvpWebRequestBase& request);
};

/// Only acknowledges its request: what that changes comes with the notices, or is up to the sender.
struct CPvpAcknowledgement : CPvpWebResponseBase {
    void OnApply(const CPvpWebRequestBase&) override {}
};

/// Knows which class each command's frames are read as.
class CPvpHandler {
public:
    using Answer = Shared<CPvpWebResponseBase>;

    static void SetHandler();

    /// Null for an unknown command, or a frame that does not fit its class.
    static Answer CheckHandler(PVP_COMMAND command, std::string_view frame);
    /// Every command that has a class, in ascending order.
    static std::vector<PVP_COMMAND> Commands();

private:
    template <class T>
    static Answer GetData(std::string_view frame) {
        return Read(MakeShared<T>(), frame);
    }

    static Answer Read(Answer answer, std::string_view frame);
    static Answer ResponseTemp(std::string_view frame);

    static inline std::unordered_map<PVP_COMMAND, Answer (*)(std::string_view)> m_MessageHandler;
};

/// A request on its way, as the manager holds it.
class IResult {
public:
    virtual ~IResult() = default;

    virtual void Done() = 0;
    /// Takes the answer; the request is not done until that has been applied.
    virtual void Response(const Shared<CPvpWebResponseBase>& answer) = 0;

    bool IsError() const { return ResData && ResData->IsError(); }

    int ResendCount = 0;
    bool IsSucceeded = false;
    bool IsDone = false;
    Shared<CPvpWebResponseBase> ResData;

protected:
    void ReportMismatch(const std::type_info& expected) const;
};

/// What the sender waits for. A failure has been shown to the player by then.
///
///     const auto sent = manager.Request(request);
///     if (co_await sent) Show(sent->Answer->RankingInfo);
template <class T>
class PvpResult final : public IResult {
public:
    void Done() override {
        IsSucceeded = Answer && !IsError();
        IsDone = true;
    }

    void Response(const Shared<CPvpWebResponseBase>& answer) override {
        ResData = answer;
        Answer = answer.As<T>();
        if (!Answer) ReportMismatch(typeid(T));
    }

    bool KeepWaiting() const { return !IsDone; }
    bool Result() const { return IsSucceeded; }

    Shared<T> Answer;
};
