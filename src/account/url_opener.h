#pragma once

#include "base/event.h"
#include "foundation/singleton.h"

#include <string>

/// Opens web pages outside the game. Addresses come from servers and texts, so only http and https ones are opened.
namespace CUrlOpener {

/// False for an address that was refused, or a page that no browser opened; the player is told of the latter.
bool Open(const std::string& address);
inline void OpenURL(const std::string& address) { Open(address); }
/// Whether `Open` would open it.
bool CanOpen(const std::string& address);

}  // namespace CUrlOpener

/// Records the link that the game was opened from, and those followed while it runs.
class CDeepLinkManager : public CSingletonBehaviour<CDeepLinkManager> {
public:
    void OnDeepLinkActivatedStr(const std::string& address);

    std::string deeplinkURL;

protected:
    void OnCreated() override;

private:
    Subscription m_Links;
};
