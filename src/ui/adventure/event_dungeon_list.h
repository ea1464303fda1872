#pragma once

#include "base/reflect.h"
#include "data/dungeons/event_dungeon_records.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <vector>

class CUIText;
class RawImage;
class Text;
struct CEventDungeonTemplet;

/// One event of the list: its picture, name and time left, dim and marked while its area has not opened.
class CUIEventDungeonScrollCell : public CUIReuseCell<Row<CEventDungeonTemplet>> {
public:
    void UpdateContent(const Row<CEventDungeonTemplet>& event) override;
    void Release() override;
    void UpdateSize();

    int m_nAreaID = 0;

private:
    Handle<RawImage> m_BGImage;
    Handle<RawImage> m_DungeonImage;
    Handle<Text> m_NameText;
    Handle<Text> m_PeriodText;
    Handle<Node> m_PeriodFrame;
    Handle<Node> m_ShopNoti;
    Handle<Node> m_RedDot;

    REFLECT(CUIEventDungeonScrollCell, m_BGImage, m_DungeonImage, m_NameText, m_PeriodText, m_PeriodFrame, m_ShopNoti,
            m_RedDot)
};

class CUIEventDungeonScrollView : public CUIReuseScrollView<Row<CEventDungeonTemplet>> {
    REFLECT(CUIEventDungeonScrollView)
};

/// The open event dungeons as cards, when more than one is on offer. A switch, kept for each player on the device,
/// hides the events that are always open.
class CUIEventDungeonList : public CUIWindow {
public:
    void Open() { OpenUI(); }
    void UpdateContent(bool rebuild);
    void UpdateAlwaysButton();
    void OnClickAlWaysEvent(bool bOn);
    void OnClickEventDungeon(const Row<CEventDungeonTemplet>& event);
    void OnClickClose() { Close(); }
    void ChangeTitle();
    bool IsEnableFlag(TOPMENU_MASKTYPE type) const { return m_maskTopMenuHashSet.contains(type); }

    void MakeTopMenuMask() override;
    /// The key of the switch for the signed-in player.
    static std::string AlwaysEventKey();
    /// Whether an event of the list has a notice: a mission, an area or a rank challenge to claim.
    static bool HasNotice(const CEventDungeonTemplet& event);

    const std::vector<Row<CEventDungeonTemplet>>& Events() const { return m_EventDungeonTempletList; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void Release() override;

private:
    std::vector<Row<CEventDungeonTemplet>> m_EventDungeonTempletList;
    Handle<CUIEventDungeonScrollView> m_ScrollView;
    Handle<CUIText> m_TitleText;
    Handle<Node> m_AlwaysEventOn;
    Handle<Node> m_AlwaysEventOff;
    Handle<Node> m_AlwaysEventRedDot;

    REFLECT(CUIEventDungeonList, m_ScrollView, m_TitleText, m_AlwaysEventOn, m_AlwaysEventOff, m_AlwaysEventRedDot,
            OnClickAlWaysEvent, OnClickClose)
};
