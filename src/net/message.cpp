/*
 * Converts messages to and from JSON by their reflected classes, and masks secrets in text meant
 * for the log. GetData turns a reply's content into an answer, reusing one already read or calling
 * ReadAnswer to create and fill a new one. Bad JSON gives null and an error text, while a message
 * class without reflection throws.
 */
#include "net/message.h"

#include "base/json.h"
#include "base/strings.h"
#include "foundation/debug.h"
#include "net/client_error_manager.h"
#include "net/network.h"

#include <algorithm>

namespace {

/// "msg" is a wrapped message, which anybody can unscramble.
constexpr std::string_view SecretMembers[] = {
    "Password", "AccessToken", "SessionID", "MatchSessionID", "Ticket", "UUID", "TransferUUID", "Token", "msg"};

// Builds a masked copy, going down through arrays and objects. Names match in any case:
// {"list":[{"uuid":"x"}]} becomes {"list":[{"uuid":"***"}]}.
Json WithoutSecrets(const Json& value) {
    if (value.IsArray()) {
        Json::Array items;
        for (const Json& item : value.AsArray()) items.push_back(WithoutSecrets(item));
        return items;
    }
    if (!value.IsObject()) return value;

    Json::Object members;
    for (const auto& [name, member] : value.AsObject()) {
        const auto isThis = [&](std::string_view secret) { return EqualsIgnoreCase(name, secret); };
        const bool secret = member.IsString() && std::ranges::any_of(SecretMembers, isThis);
        members.emplace_back(name, secret ? Json("***") : WithoutSecrets(member));
    }
    return members;
}

// Throws because a missing REFLECT line is a programming error and not bad data; ReadAnswer
// catches only JsonError, so this passes through it.
const TypeInfo& MessageClass(const std::type_info& native) {
    const TypeInfo* type = FindClass(native);
    if (!type) throw std::logic_error(ShortTypeName(native) + " has no REFLECT line");
    return *type;
}

}  // namespace

CWebRequestBase::~CWebRequestBase() = default;
CWebResponseBase::~CWebResponseBase() = default;

// ApplyAnswer copies ReturnErrCode into the code just before it calls this.
bool CWebResponseBase::OnError(const CWebRequestBase&) { return CNetwork::Instance()->ClientErrorMgr->OnError(code); }

Shared<CWebResponseBase> CWebResponseData::GetData(const std::type_info& answerClass) const {
    if (Content.empty()) return nullptr;
    // Compares the object's actual class, so an answer of a derived class does not match and the
    // content is read again.
    if (const CWebResponseBase* held = Answer.Get(); held && typeid(*held) == answerClass) return Answer;

    std::string error;
    Shared<CWebResponseBase> answer = ReadAnswer(answerClass, Content, &error);
    if (!answer) JsonError(error);
    return answer;
}

void CWebResponseData::JsonError(std::string_view message) {
    CDebug::LogError("JsonConvert Error - " + std::string(message));
}

std::string CWebResponseData::ToString() const {
    // The fields follow their order of declaration. Answer stays empty in this copy, and only the
    // content needs masking.
    return ToJson(CWebResponseData{StatusCode, ReturnErrCode, ErrMessage, Redacted(Content), sendInfo});
}

Shared<CWebResponseBase> ReadAnswer(const std::type_info& answerClass, std::string_view json, std::string* error) {
    const TypeInfo& type = MessageClass(answerClass);
    Shared<CWebResponseBase> answer(type.Create<CWebResponseBase>());
    try {
        // The cast yields the start of the complete object, which is what the type describes; a
        // base pointer could point elsewhere inside it.
        ReadJson(type, dynamic_cast<void*>(&*answer), json);
    } catch (const JsonError& failure) {
        if (error) *error = failure.what();
        // Drops the partly filled answer, so a caller never sees half a message.
        return nullptr;
    }
    return answer;
}

std::vector<WebMessagePair> AllWebMessages() {
    std::vector<WebMessagePair> pairs;
    for (const TypeInfo* type : AllClasses()) {
        if (!type->Name.starts_with("CWebREQ_")) continue;
        // CommandInfo is virtual, so an instance is made just to ask it.
        const auto request = type->Create<CWebRequestBase>();
        if (!request) continue;
        const WebCommandInfo info = request->CommandInfo();
        const TypeInfo* answer = FindClass(info.AnswerName);
        if (answer) pairs.push_back({info.Command, type, answer});
    }
    return pairs;
}

std::string MessageToJson(const CWebRequestBase& request) {
    // typeid and the cast both go by the actual class, so a request passed as its base is still
    // written with its own members.
    return WriteJson(MessageClass(typeid(request)), dynamic_cast<const void*>(&request));
}

std::string Redacted(std::string_view json) {
    if (json.empty()) return {};
    try {
        return WithoutSecrets(Json::Parse(json)).ToString();
    } catch (const JsonError&) {
        // The text "hello" would give "<5 unreadable bytes>".
        return Format("<{0} unreadable bytes>", json.size());
    }
}
