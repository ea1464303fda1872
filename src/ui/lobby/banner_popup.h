#pragma once

#include "ui/framework/window.h"

#include <filesystem>
#include <string>

class CTweenGroupPlayer;
class RawImage;

/// A notice banner with a picture from the web, a link, and a tick that keeps it away for the rest of the day.
class CUIBannerPopup : public PopupWindow, public IWindowResult<> {
public:
    Shared<WindowResult<>> Open(int64_t uid, std::string imageAddress, std::string linkAddress);

    /// The device preference that keeps a banner away on one day of the year.
    static std::string IgnoreKey(int64_t userUID, int64_t bannerUID, int dayOfYear);
    /// Where the picture of an address is kept. Every address has a file of its own inside the cache folder, whatever
    /// its path says.
    static std::filesystem::path CacheFile(std::string_view imageAddress);

    void OnClickBanner();
    void OnClickDayClear();
    void Close() override;

    bool IsDayClear() const { return m_bDayClear; }

protected:
    void OnOpen() override;
    /// Also when the manager closes it, so that the opener never waits for good.
    void OnClose() override { m_Result->Done(); }

private:
    Routine CoLoadImage();
    void Show(const std::string& bytes);

    Handle<Node> m_RootObject;
    Handle<Node> m_CheckIconObject;
    Handle<RawImage> m_RawImage;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    bool m_bDayClear = false;
    int64_t m_nUID = 0;
    std::string m_strImage;
    std::string m_strURLLink;

    REFLECT(CUIBannerPopup, m_RootObject, Optional(m_CheckIconObject), m_RawImage, Optional(m_TweenGroupPlayer),
            OnClickBanner, OnClickDayClear)
};
