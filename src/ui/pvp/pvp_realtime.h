#pragma once

#include "base/reflect.h"
#include "ui/framework/window.h"

class Image;
class Text;

/// The front of a real-time league: the week's season, the player's tier, points and record, and the way into a
/// match.
class CUIPvpRealtime : public CUIWindow {
public:
    void Open() { OpenUI(); }
    void OnClickMatchStart();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

protected:
    void OnOpen() override;

private:
    Handle<Text> m_SeasonText;
    Handle<Text> m_LeagueText;
    Handle<Image> m_TierImage;
    Handle<Text> m_TierText;
    Handle<Text> m_PointText;
    Handle<Text> m_RecordText;
    Handle<Text> m_PlacementText;

    REFLECT(CUIPvpRealtime, m_SeasonText, m_LeagueText, m_TierImage, m_TierText, m_PointText, m_RecordText,
            m_PlacementText, OnClickMatchStart)
};
