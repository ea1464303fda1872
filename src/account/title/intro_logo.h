#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"

class CanvasGroup;
class VideoPlayer;

/// The company's logo and then the game's, in the player's language. The intro scene holds a `<CUIIntroLogo/>`, calls
/// `Init`, shows it, waits for `PlaySequence` and hides it.
class CUIIntroLogo : public Behaviour {
public:
    void Init();
    Routine PlaySequence();
    /// Takes `totalDuration` and a tenth of a second.
    static Routine FadeInOut(Handle<CanvasGroup> group, float totalDuration);

private:
    Handle<CanvasGroup> BrandLogoOfLanguage() const;

    Handle<CanvasGroup> m_CI;
    Handle<CanvasGroup> m_KR_BI, m_EN_BI, m_CHS_BI, m_CHT_BI, m_JP_BI, m_ESP_BI, m_FRA_BI;
    Handle<CanvasGroup> m_BI;
    float m_CIShowTime = 2;
    float m_BIShowTime = 2.5f;

    REFLECT(CUIIntroLogo, Optional(m_CI), Optional(m_KR_BI), Optional(m_EN_BI), Optional(m_CHS_BI), Optional(m_CHT_BI),
            Optional(m_JP_BI), Optional(m_ESP_BI), Optional(m_FRA_BI), m_CIShowTime, m_BIShowTime)
};

/// The intro scene's logo video. When first shown it hands over to the start image at once.
class CUILogo : public Behaviour {
public:
    void Open();
    /// Opens the start image and fades the video out.
    void Finish();

protected:
    void OnCreated() override;

private:
    Handle<VideoPlayer> m_VideoPlayer;

    REFLECT(CUILogo, m_VideoPlayer, Open, Finish)
};
