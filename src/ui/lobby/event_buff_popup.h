#pragma once

#include "data/enums/dungeon_enums.h"
#include "data/events/event_records.h"
#include "engine/ui/canvas_behaviour.h"
#include "features/event_buffs/event_buff.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view2.h"

class CTweenGroupPlayer;
class Image;
class LayoutGroup;
class Text;
struct CBuffSystemTemplet;

using EventBuffEntry = Shared<CEventBuffGroupData>;

/// One label that names a dungeon mode that a buff applies to.
class CUIEventBuffInfoApplyDungeonModeItem : public CanvasBehaviour {
public:
    /// Shows the mode's name; true when the label now reaches past its row.
    bool SetData(DUNGEON_MODE mode);

private:
    Handle<Text> m_DungeonModeNameText;

    REFLECT(CUIEventBuffInfoApplyDungeonModeItem, m_DungeonModeNameText)
};

/// One running buff: its title, time left, icon, description and the dungeon modes that it applies to.
class CUIEventBuffInfoScrollCell : public CUIReuseCell2<EventBuffEntry> {
public:
    void UpdateContent(const EventBuffEntry& entry) override;

    /// The modes that get a label, in order: `DM_ALL` stands for every mode, the ignored and nameless ones get none,
    /// and the tower, guild raid and exploration families one each.
    static std::vector<DUNGEON_MODE> LabelledModes(const CEventBuffData& buff);
    static std::string Description(const CEventBuffGroupData& entry, const CEventBuffData& buff);

private:
    void ShowRow(const Handle<Node>& row);
    void PlaceLabel(DUNGEON_MODE mode, size_t& row, size_t& label);

    Handle<Text> m_BuffEventTitleText;
    Handle<Text> m_BuffEventRemainTimeText;
    Handle<Text> m_BuffEventDescText;
    Handle<Image> m_BuffEventIconImage;
    Handle<Node> m_BuffEventBuyBtnObject;
    std::vector<Handle<Node>> m_ApplyDungeonModeLayoutGroups;
    Handle<Node> m_ApplyDungeonModeItem;
    Handle<Node> m_NormalBGObject;
    Handle<Node> m_PremiumBGObject;
    EventBuffEntry m_CurrentEventBuffGroupData;
    std::vector<DUNGEON_MODE> m_AlreadyShowDungeonMode;
    std::vector<Handle<CUIEventBuffInfoApplyDungeonModeItem>> m_ItemList;

    REFLECT(CUIEventBuffInfoScrollCell, m_BuffEventTitleText, m_BuffEventRemainTimeText, m_BuffEventDescText,
            Optional(m_BuffEventIconImage), Optional(m_BuffEventBuyBtnObject), m_ApplyDungeonModeLayoutGroups,
            m_ApplyDungeonModeItem, Optional(m_NormalBGObject), Optional(m_PremiumBGObject))
};

class CUIEventBuffInfoScrollView : public CUIReuseScrollView2<EventBuffEntry> {
    REFLECT(CUIEventBuffInfoScrollView)
};

/// The running event buffs, one card each, the bought ones first. The top bar's hot-time button opens it.
class CUIEventBuffInfoPopup : public PopupWindow {
public:
    void Open() { OpenUI(); }
    void Close() override;

    /// One entry for each buff in its time, leaving out the further stages of a bonus that say nothing of their own.
    static std::vector<EventBuffEntry> BuildEntries(const std::vector<Shared<CEventBuffGroupData>>& groups);
    const std::vector<EventBuffEntry>& Entries() const { return *m_Datas; }

protected:
    void OnOpen() override;
    void Release() override;

private:
    Handle<CUIEventBuffInfoScrollView> m_EventBuffListScrollView;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    bool m_isInit = false;
    Shared<std::vector<EventBuffEntry>> m_Datas = MakeShared<std::vector<EventBuffEntry>>();

    REFLECT(CUIEventBuffInfoPopup, m_EventBuffListScrollView, Optional(m_TweenGroupPlayer), Close)
};
