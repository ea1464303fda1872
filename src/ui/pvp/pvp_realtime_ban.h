#pragma once

#include "base/reflect.h"
#include "data/enums/character_enums.h"
#include "data/pvp/realtime_records.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

class CUICharacterThumbnail;
struct CPVPRealtimeBanInfo;
class Text;

REFLECT_ENUM(GLOBAL_BAN_TYPE, int, CHARACTER, ELEMENT, CLASS)

/// One row of the season's bans: a character, an element or a class, and why.
struct GlobalBanData {
    GLOBAL_BAN_TYPE BanType = GLOBAL_BAN_TYPE::CHARACTER;
    int CharacterID = 0;
    CHARACTER_ELEMENT_TYPE ElementType{};
    CHARACTER_CLASS_TYPE ClassType{};
    std::string BanReason;

    static GlobalBanData CreateCharacter(int characterID, std::string reason);
    static GlobalBanData CreateElement(CHARACTER_ELEMENT_TYPE element, std::string reason);
    static GlobalBanData CreateClass(CHARACTER_CLASS_TYPE kind, std::string reason);
};

class CUIPVPRealtimeGlobalBanScrollCell : public CUIReuseCell<GlobalBanData> {
public:
    void UpdateContent(const GlobalBanData& row) override;

protected:
    void OnDestroy() override;

private:
    /// A character's row takes a thumbnail from the pool; an element's or a class's gives it back.
    void ReturnThumbnail();

    Handle<Node> m_ThumbnailHolder;
    Handle<CUICharacterThumbnail> m_Thumbnail;
    Handle<Text> m_NameText;
    Handle<Text> m_ReasonText;
    Handle<Node> m_ElementRoot;
    std::vector<Handle<Node>> m_ElementMarkers;  ///< Earth, water, fire, light, dark.
    Handle<Node> m_ClassRoot;
    std::vector<Handle<Node>> m_ClassMarkers;  ///< Attacker, mage, ranger, defender, priest.

    REFLECT(CUIPVPRealtimeGlobalBanScrollCell, m_ThumbnailHolder, m_NameText, m_ReasonText, m_ElementRoot,
            m_ElementMarkers, m_ClassRoot, m_ClassMarkers)
};

class CUIPVPRealtimeGlobalBanScrollView : public CUIReuseScrollView<GlobalBanData> {
    REFLECT(CUIPVPRealtimeGlobalBanScrollView)
};

/// Every character, element and class that the season bans, each with its reason.
class CUIPVPRealtimeGlobalBan : public PopupWindow {
public:
    static bool HasGlobalBan(const CPVPRealTimeScheduleTemplet* season);
    /// The rows: the season's characters, then the server's that the season lacks, then elements and classes.
    static std::vector<GlobalBanData> BanRows(const CPVPRealTimeScheduleTemplet& season,
                                              const std::vector<CPVPRealtimeBanInfo>& serverBans);

    void Open(Row<CPVPRealTimeScheduleTemplet> season);
    void SetupBanList();
    void OnClickClose() { Close(); }

protected:
    void OnOpen() override;
    void Release() override;

private:
    Handle<CUIPVPRealtimeGlobalBanScrollView> m_ScrollView;
    Row<CPVPRealTimeScheduleTemplet> m_ScheduleTemplet = nullptr;

    REFLECT(CUIPVPRealtimeGlobalBan, m_ScrollView, OnClickClose)
};

/// A banned character in the strip of the league's front.
class CUIPVPRealtimeGlobalBanAddScrollCell : public CUIReuseCell<int> {
public:
    void UpdateContent(const int& characterID) override;

private:
    Handle<CUICharacterThumbnail> m_Thumbnail;

    REFLECT(CUIPVPRealtimeGlobalBanAddScrollCell, m_Thumbnail)
};

class CUIPVPRealtimeGlobalBanAddScrollView : public CUIReuseScrollView<int> {
    REFLECT(CUIPVPRealtimeGlobalBanAddScrollView)
};
