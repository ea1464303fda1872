/*
 * Builds the text of a developers' notice and posts forms to the notification service. SendMessage
 * encodes its parameters with MultipartForm, sends them as one request and suspends until the
 * transfer is done.
 */
#include "foundation/developer_notice.h"

#include "base/format.h"
#include "engine/io/files.h"
#include "engine/net/http.h"
#include "engine/scene/clock.h"
#include "foundation/build_settings.h"
#include "foundation/path_helper.h"
#include "net/project_setting.h"
#include "player/player.h"

#include <stdexcept>

// Every part starts with the line break that ends the one before it. For "imageFile" the value is
// a path, and the file's contents go into the body. No parameters give an empty body, without even
// the closing boundary.
static std::string MultipartForm(const OrderedMap<std::string, std::string>& parameters, const std::string& boundary) {
    std::string body;
    for (const auto& [key, value] : parameters) {
        body += Format("\r\n--{0}\r\nContent-Disposition: form-data; name=\"{1}\"", boundary, key);
        if (key == "imageFile") {
            body +=
                Format("; filename=\"{0}\"\r\nContent-Type: image/png\r\n\r\n", CPathHelper::GetFileExceptPath(value));
            body += Files::Read(value);
        } else {
            body += "\r\n\r\n" + value;
        }
    }
    return body.empty() ? body : body + "\r\n--" + boundary + "--\r\n";
}

std::string CDebug::DeveloperNotice(std::string_view message, std::string_view stackTrace) {
    return Format("[UID:{0}]\n[Ver:{1}]\n[Server:{2}]\n{3}\n---------\n{4}", CPlayer::UserUID(),
                  CProjectSetting::VERSION(), CProjectSetting::GAME_SERVER_URL(), message, stackTrace);
}

// The game sends no notices, and this may be called from the table loaders' threads: nothing to start.
void CDebug::Notify(std::string) {}

RoutineOf<std::string> CDebug::SendMessage(OrderedMap<std::string, std::string> parameters) {
    // Must be the same in the header and the body. The time in hexadecimal varies it between
    // requests; the body puts two more dashes before it, as multipart requires.
    const std::string boundary = std::string(27, '-') + FormatValue(Time::UtcNow().ToLocalTime().Ticks(), "x");

    HttpRequest request;
    request.Url = CPathHelper::UrlCombine(BuildSetting("NOTIFY_SERVICE_URL"), "/api/notify");
    request.Method = HttpMethod::Post;
    request.Headers = {{"Content-Type", "multipart/form-data; boundary=" + boundary},
                       {"Authorization", "Bearer " + BuildSetting("NOTIFY_SERVICE_TOKEN")}};
    request.Body = MultipartForm(parameters, boundary);

    const HttpTransfer transfer(std::move(request));
    // The transfer lives in the coroutine's frame, so the reference stays valid while this waits.
    co_await Until([&] { return transfer.IsDone(); });
    // An answer of any status is the service's word, and goes back as it is; only a transfer that failed throws.
    if (transfer.Response().Outcome != HttpOutcome::Finished) throw std::runtime_error(transfer.Response().Error);
    co_return transfer.Response().Body;
}
