#pragma once

#include "ui/display/display_item.h"
#include "ui/framework/window.h"

class CUIItemThumbnailSlot;

/// What a `CUIItemRewardPopup` shows.
struct CUIItemRewardPopupData {
    DisplayItemList m_DisplayItems;
};

class CUIItemRewardPopupDataBuilder {
public:
    /// Adds to those already given.
    CUIItemRewardPopupDataBuilder& SetDisplayItems(const DisplayItemList& items);
    Shared<CUIItemRewardPopupData> Build() const { return m_data; }

private:
    Shared<CUIItemRewardPopupData> m_data = MakeShared<CUIItemRewardPopupData>();
};

/// A small preview of what comes with a purchase, one slot a thing; tapping a slot tells more of it. Things beyond
/// the slots are not shown.
///
///     CUIManager::Instance().GetUI<CUIItemRewardPopup>()->Open(CUIItemRewardPopupDataBuilder().SetDisplayItems(items).Build());
class CUIItemRewardPopup : public PopupWindow {
public:
    void Open(Shared<CUIItemRewardPopupData> data);

protected:
    void OnOpen() override;
    void OnClose() override {}

private:
    std::vector<Handle<CUIItemThumbnailSlot>> m_CUIItemThumbnailSlots;
    Shared<CUIItemRewardPopupData> m_Data;

    REFLECT(CUIItemRewardPopup, m_CUIItemThumbnailSlots)
};
