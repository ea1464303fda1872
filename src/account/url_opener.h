#pragma once

#include "base/event.h"
#include "foundation/singleton.h"

#include <string>

/// The platform's own opener, under `CUrlOpener`: it hands the address on and says whether anything opened it.
namespace UrlOpener {

bool Open(const std::string& address, bool universalLinksOnly = false);
bool CanOpen(const std::string& address);

}  // namespace UrlOpener

/// Opens addresses outside the game: web pages, the store or another application, as the platform hands them on.
namespace CUrlOpener {

/// False only when the platform opened nothing, which the player is told of.
/// Universal links are no different from any other address here.
bool Open(const std::string& address, bool universalLinksOnly = false);
inline void OpenURL(const std::string& address) { Open(address); }
/// Any address is handed on; the platform decides what it opens.
bool CanOpen(const std::string& address);

}  // namespace CUrlOpener

/// Records the link that the game was opened from, and those followed while it runs.
class CDeepLinkManager : public CSingletonBehaviour<CDeepLinkManager> {
public:
    void OnDeepLinkActivatedStr(const std::string& address);

    std::string deeplinkURL;

protected:
    void Start() override;

private:
    Subscription m_Links;
};
