#pragma once

#include "features/chat/chatting_manager.h"
#include "ui/framework/window.h"

#include <vector>

class Text;

/// Rare draws of other players, over the lobby: one at a time for three seconds, closing after the last.
class CUIBroadcastGetRare : public CUIWindow {
public:
    static constexpr float BROADCAST_SHOW_TIME = 3.0f;

    void Open(std::vector<CRareLogData> entries);
    /// Joins the queue of the banner that is shown.
    void AddList(const std::vector<CRareLogData>& entries);
    bool OnTopSubMenuBackStep() override { return false; }

    /// The announcement of one entry; empty for something that the tables lack.
    static std::string AnnouncementOf(const CRareLogData& entry);

    size_t QueueSize() const { return m_IDList.size(); }
    int CurrentIndex() const { return m_nCurrentIndex; }
    int CurrentID() const { return m_nCurrentID; }

protected:
    // Opened again while it shows, under another popup, it starts over with the new queue: the earlier showing would
    // otherwise go on beside it and cut each announcement short.
    void OnOpen() override {
        m_Showing.Stop();
        m_Showing = Run(CoShow());
    }
    void Release() override {
        CUIWindow::Release();
        m_IDList.clear();
    }

private:
    Routine CoShow();
    void OnClickGetCharORItem();

    std::vector<CRareLogData> m_IDList;
    int m_nCurrentIndex = 0;
    int m_nCurrentID = 0;
    bool m_bIsItem = false;
    Handle<Text> m_ItemCharText;
    RoutineHandle m_Showing;

    REFLECT(CUIBroadcastGetRare, m_ItemCharText, OnClickGetCharORItem)
};
