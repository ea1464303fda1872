#include "ui/lobby/banner_popup.h"

#include "account/url_opener.h"
#include "base/format.h"
#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/io/preferences.h"
#include "engine/net/http.h"
#include "engine/render/bitmap.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "foundation/debug.h"
#include "net/project_setting.h"
#include "net/wire/wire_enums.h"
#include "player/player.h"
#include "scenes/event_log_manager.h"
#include "ui/controls/tween_group.h"

#include <algorithm>
#include <cctype>

namespace {

/// The picture's own extension, when it is a plain one; the decoder goes by the bytes in any case.
std::string ExtensionOf(std::string_view address) {
    address = address.substr(0, address.find_first_of("?#"));
    const size_t slash = address.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? address : address.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return {};
    std::string extension(name.substr(dot + 1));
    const bool plain = !extension.empty() && extension.size() <= 4 &&
                       std::ranges::all_of(extension, [](unsigned char c) { return std::isalnum(c) != 0; });
    if (!plain) return {};
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return "." + extension;
}

}  // namespace

std::string CUIBannerPopup::IgnoreKey(int64_t userUID, int64_t bannerUID, int dayOfYear) {
    return Format("LOBBY_BANNER_POPUP_IGNORE_{0}_{1}_{2}", userUID, bannerUID, dayOfYear);
}

std::filesystem::path CUIBannerPopup::CacheFile(std::string_view imageAddress) {
    // A picture keeps the file name that its address ends in, so that banners showing the same picture share it. The
    // name comes from the server: one that is empty, "." or "..", or that could name anything but one file (a
    // separator, a control character), is replaced by a digest of the address, and the pictures keep to a folder of
    // their own, clear of the game's own files.
    std::string_view name = imageAddress.substr(0, imageAddress.find_first_of("?#"));
    name = name.substr(name.find_last_of('/') + 1);
    const bool plain = !name.empty() && name != "." && name != ".." && std::ranges::none_of(name, [](unsigned char c) {
        return c == '/' || c == '\\' || c < 0x20 || c == 0x7f;
    });
    const std::string file =
        plain ? std::string(name)
              : Crypto::ToHex(Crypto::Sha256(imageAddress)).substr(0, 32) + ExtensionOf(imageAddress);
    return Folders::Data() / "banners" / file;
}

Shared<WindowResult<>> CUIBannerPopup::Open(int64_t uid, std::string imageAddress, std::string linkAddress) {
    m_nUID = uid;
    m_strImage = std::move(imageAddress);
    m_strURLLink = std::move(linkAddress);
    m_RootObject->SetActive(false);
    m_bDayClear = false;
    if (m_CheckIconObject) m_CheckIconObject->SetActive(false);
    const auto result = NewResult();
    OpenUI();
    return result;
}

void CUIBannerPopup::OnOpen() { Run(CoLoadImage()); }

Routine CUIBannerPopup::CoLoadImage() {
    const std::filesystem::path file = CacheFile(m_strImage);
    if (auto cached = Files::ReadIfExists(file)) {
        Show(*cached);
        co_return;
    }

    HttpTransfer transfer({.Url = m_strImage});
    co_await Until([&transfer] { return transfer.IsDone(); });
    const HttpResponse& response = transfer.Response();
    if (!response.Succeeded()) {
        CDebug::Log(Format("The banner picture could not be fetched: {0} {1}", response.Status, response.Error));
        Close();
        co_return;
    }
    if (response.Body.empty()) {
        CDebug::LogError(Format("The banner picture came empty: {0}", m_strImage));
    } else {
        Files::Write(file, response.Body);
    }
    const auto saved = Files::ReadIfExists(file);
    if (!saved) {
        CDebug::LogError(Format("There is no banner picture at {0}", file.string()));
        Close();
        co_return;
    }
    Show(*saved);
}

void CUIBannerPopup::Show(const std::string& bytes) {
    const std::filesystem::path file = CacheFile(m_strImage);
    if (bytes.empty()) {
        CDebug::LogError(Format("The banner picture at {0} is empty", file.string()));
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        Close();
        return;
    }
    Shared<Texture> texture;
    try {
        texture = MakeShared<Texture>(file.filename().string(), Bitmap::Decode(bytes));
    } catch (const std::exception& failure) {
        // Kept, it would fail the same way every time; gone, the next showing fetches it again.
        CDebug::LogWarning(Format("The banner picture {0} is no picture: {1}", m_strImage, failure.what()));
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        Close();
        return;
    }
    m_RawImage->SetTexture(texture);
    m_RootObject->SetActive(true);
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Play("Open");
}

void CUIBannerPopup::OnClickBanner() {
    const Shared<ServerDataV2> server = CProjectSetting::CurrentServerData();
    const SERVER_GROUP_UID group = server ? server->ServerGroupUID : SERVER_GROUP_UID(-1);
    CEventLogManager::Event(Format("Banner_{0}_{1}", EnumName(group), m_nUID));
    if (!m_strURLLink.empty()) CUrlOpener::OpenURL(m_strURLLink);
}

void CUIBannerPopup::OnClickDayClear() {
    m_bDayClear = !m_bDayClear;
    if (m_CheckIconObject) m_CheckIconObject->SetActive(m_bDayClear);
    Close();
}

void CUIBannerPopup::Close() {
    if (m_bDayClear)
        Preferences().SetInt(IgnoreKey(CPlayer::UserUID(), m_nUID, CPlayer::ServerTime_RealTime().DayOfYear()), 1);
    // The banner goes on its closing tween alone, without the popups' closing sound.
    CloseAfterTween(UI_SOUND_TYPE::NONE);
}
