/*
 * Hands addresses to the device to open, telling the player when that fails, and records the links
 * that lead into the game.
 */
#include "account/url_opener.h"

#include "engine/services/device.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "ui/framework/message_box.h"

bool UrlOpener::CanOpen(const std::string&) { return true; }

bool UrlOpener::Open(const std::string& address, bool) { return Device::Get().OpenUrl(address); }

bool CUrlOpener::CanOpen(const std::string& address) { return UrlOpener::CanOpen(address); }

bool CUrlOpener::Open(const std::string& address, bool universalLinksOnly) {
    if (UrlOpener::Open(address, universalLinksOnly)) return true;
    // The player asked for the page: without a browser they can still type its address.
    CUIMessageBox::NotifyMessage(GetML("SYS_WEB_PAGE_NOT_OPENED", address));
    return false;
}

void CDeepLinkManager::Start() {
    m_Links =
        Device::Get().LinkActivated.Subscribe([this](const std::string& address) { OnDeepLinkActivatedStr(address); });
    // A launch link takes the same path as one followed later, so both are stored and logged
    // alike.
    if (const std::string& launch = Device::Get().LaunchUrl; !launch.empty()) {
        OnDeepLinkActivatedStr(launch);
    } else {
        deeplinkURL.clear();
    }
}

void CDeepLinkManager::OnDeepLinkActivatedStr(const std::string& address) {
    // Each link replaces the one before it.
    deeplinkURL = address;
    CDebug::Log("Deep link : " + address);
    // For "page?id=7" this logs "id=7"; an address without a question mark has no query to log.
    if (const size_t query = address.find('?'); query != std::string::npos)
        CDebug::Log("Deep link query : " + address.substr(query + 1));
}
