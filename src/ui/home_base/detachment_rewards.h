#pragma once

#include "base/reflect.h"
#include "data/enums/home_base_enums.h"
#include "engine/scene/routine.h"
#include "ui/display/reward_info.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CDetachmentData;
class CUIButton;
class CUIResultRewardScrollView;
class CUIItemThumbnailSlot;
class CUIText;
class Image;
class Text;
struct WSDetachmentData;

/// One running category in the all-rewards window: its reward, its state, what sending the same party again costs,
/// and the button that does it once the category is back.
class CUIDetachmentAllRewardItem : public Behaviour {
public:
    void UpdateUI(DETACHMENT_CATEGORY_TYPE category);
    /// Whether the row may be sent again now: its category is back, and its heroes still exist at their levels.
    bool IsDetachmentCheck() const;
    void OnClickRewardItem();

    /// The parties that a resend sends: the full ones recorded when the row was drawn.
    std::vector<WSDetachmentData> Parties() const;
    /// What the category yields, or null for a category that names nothing.
    static const char* ItemTypeKey(DETACHMENT_CATEGORY_TYPE category);

    int GetTicketCount() const { return m_TicketCount; }
    const std::vector<int>& GetDetachmentIDList() const { return m_DetachmentIDList; }
    const std::map<int, std::vector<std::string>>& GetCharacterDic() const { return m_CharacterDic; }
    void SetReward(std::function<void()> action) { m_RewardAction = std::move(action); }

private:
    Routine CoResend(std::vector<WSDetachmentData> parties);

    Handle<Image> m_ItemImage;
    Handle<Text> m_NameText;
    Handle<Text> m_ItemTypeText;
    Handle<Text> m_ProgressText;
    Handle<Text> m_MaterialCountText;
    Handle<CUIButton> m_FindButton;
    Handle<Text> m_FindText;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardItem;
    DETACHMENT_CATEGORY_TYPE m_type = DETACHMENT_CATEGORY_TYPE::DCT_GOLD;
    std::vector<int> m_DetachmentIDList;
    std::map<int, std::vector<std::string>> m_CharacterDic;
    std::function<void()> m_RewardAction;
    int m_TicketCount = 0;

    REFLECT(CUIDetachmentAllRewardItem, m_ItemImage, m_NameText, m_ItemTypeText, m_ProgressText, m_MaterialCountText,
            m_FindButton, m_FindText, m_RewardItem, OnClickRewardItem)
};

/// Collects every category that is all back in one request as it opens, then lists the running categories with a
/// resend for each and one for all.
class CUIDetachmentAllReward : public CUIWindow {
public:
    void Open() { OpenUI(); }
    void UpdateUI();
    void ReqAllReward();
    void UpdateTotalTicketCountUI();
    void OnClickAllDetachment();
    void OnClickAgit();
    void CreateCharater() {}

    TextHash GetWindowNameID() override { return Symbol::GetCustomHashCode("SYS_MENU_DETACHMENT"); }
    void MakeTopMenuMask() override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override {}

private:
    Routine CoAllReward(std::vector<int> ids);
    Routine CoAllDetachment(std::vector<WSDetachmentData> parties);

    std::vector<Handle<CUIDetachmentAllRewardItem>> m_ItemList;
    Handle<CUIDetachmentAllRewardItem> m_originItem;
    Handle<Text> m_AllDetachmenText;
    Handle<Node> m_ItemParent;
    Handle<CUIButton> m_AllDetachmenButton;
    Handle<Node> m_EmptyObject;  ///< While no party is away.

    REFLECT(CUIDetachmentAllReward, m_originItem, m_AllDetachmenText, m_ItemParent, m_AllDetachmenButton,
            Optional(m_EmptyObject), OnClickAllDetachment, OnClickAgit)
};

/// One category's collected rewards, with what sending the same parties again costs. It answers true when the
/// player chose to send them again, false however else it closed.
class CUIDetachmentRewardPopup : public PopupWindow {
public:
    /// `ids` are the category's missions that were away, noted before the answer cleared them; without them the
    /// cost is 0 and the title stays as it is.
    Shared<WindowResult<bool>> Open(DETACHMENT_CATEGORY_TYPE category, const RewardInfoList& lines,
                                    const std::vector<int>& ids);
    void Close() override;
    void OnClickRedetachment();

    int NeedTicket() const { return nNeedTicket; }

protected:
    void OnClose() override;

private:
    Handle<CUIResultRewardScrollView> m_ScrollView;
    Handle<Text> m_TitleText;
    Handle<Text> m_TicketText;
    Shared<WindowResult<bool>> m_Result = MakeShared<WindowResult<bool>>();
    int nNeedTicket = 0;

    REFLECT(CUIDetachmentRewardPopup, m_ScrollView, m_TitleText, m_TicketText, OnClickRedetachment, Close)
};
