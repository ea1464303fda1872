#pragma once

#include "base/date_time.h"
#include "data/modes/irregular_records.h"
#include "data/table.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CInfiltrateNodeItem;
class CUICharacterScrollView;
class CUIInfiltrateAntiBodyRecoveryPopup;
class CUIInfiltrateBattleInfoPopup;
class CUIInfiltrateSanctumHaveListPopup;
class CUIInfiltrateSanctumUseListPopup;
class CUIInfiltrateShopPopup;
class Image;
class Text;
struct CInfiltrateItem;

/// One board item: its icon on its grade's plate, and the count of a stack.
class CUIInfiltrateItemSlot : public Behaviour {
public:
    void SetData(Shared<CInfiltrateItem> item);
    void OnClickItem();

private:
    Handle<Image> m_IconImage;
    std::vector<Handle<Image>> m_BGImages;
    Handle<Text> m_CountText;
    Shared<CInfiltrateItem> m_Item;

    REFLECT(CUIInfiltrateItemSlot, m_IconImage, m_BGImages, m_CountText, OnClickItem)
};

/// How the board works.
class CUIInfiltrateHelpPopup : public PopupWindow {
public:
    void Open() { OpenUI(); }
    void OnClickClose() { Close(); }

    REFLECT(CUIInfiltrateHelpPopup, OnClickClose)
};

/// The screen over the infiltrate board: the floor, its reset countdown, the held items and the board's hunters, the
/// shop, the sanctums and the point exchange. The board's panels open inside it when a node is tapped.
class CUIInfiltrateMain : public CUIWindow {
public:
    void Open() { OpenUI(); }

    void OnClickBattleNode(Handle<CInfiltrateNodeItem> node);
    void OnClickBattleNode(Row<CIrregularInfiltrateNodeTemplet> node, int dungeonID);
    void OnClickSanctumNode(Handle<CInfiltrateNodeItem> node);
    /// Without a node, after a serum was bought or chosen from the slots.
    void OnClickRecoveryAntiBody(Handle<CInfiltrateNodeItem> node);
    void HideNormalRoot();
    /// Zooms the board out, then shows the normal content.
    void ShowNormalRoot();
    void ShowNormalContent();
    void UpdateItemSlots();
    void CheckExchangeNoti();
    void UpdateTitleText(int areaID);
    void SetTouchBlock(bool block);

    void OnClickShopButton();
    void OnClickSanctumListButton();
    void OnClickExchangeButton();
    void OnClickHunterBonusInfo();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopMenuBackStep() override;
    void Release() override;

    Handle<CUIInfiltrateBattleInfoPopup> BattleInfoPopup() const { return m_BattleInfoPopup; }
    Handle<CUIInfiltrateAntiBodyRecoveryPopup> AntiBodyRecoveryPopup() const { return m_AntiBodyRecoveryPopup; }

protected:
    void OnOpen() override;

private:
    Routine ResetTiemSetter();
    Routine AskToLeave();

    Handle<Node> m_NormalRootObject;
    Handle<Text> m_TitleText;
    Handle<Text> m_ResetTimeText;
    std::vector<Handle<CUIInfiltrateItemSlot>> m_ItemSlots;
    /// The board's hunters, who fight with a bonus there.
    Handle<CUICharacterScrollView> m_HunterCharacterScrollView;
    Handle<Node> m_ExchangeNotiObject;
    Handle<CUIInfiltrateBattleInfoPopup> m_BattleInfoPopup;
    Handle<CUIInfiltrateSanctumHaveListPopup> m_SanctumHaveListPopup;
    Handle<CUIInfiltrateSanctumUseListPopup> m_SantumUseListPopup;
    Handle<CUIInfiltrateAntiBodyRecoveryPopup> m_AntiBodyRecoveryPopup;
    Handle<CUIInfiltrateShopPopup> m_ShopPopup;
    Handle<Node> m_TouchBlock;
    DateTime m_ResetDateTime;
    RoutineHandle m_ResetRoutine;

    REFLECT(CUIInfiltrateMain, m_NormalRootObject, m_TitleText, m_ResetTimeText, m_ItemSlots,
            m_HunterCharacterScrollView, m_ExchangeNotiObject, m_BattleInfoPopup, m_SanctumHaveListPopup,
            m_SantumUseListPopup, m_AntiBodyRecoveryPopup, m_ShopPopup, m_TouchBlock, OnClickShopButton,
            OnClickSanctumListButton, OnClickExchangeButton, OnClickHunterBonusInfo)
};
