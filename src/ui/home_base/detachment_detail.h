#pragma once

#include "base/reflect.h"
#include "data/enums/home_base_enums.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"
#include "ui/home_base/detachment.h"

#include <functional>
#include <vector>

class CDetachmentData;
class CFilterResult;
class CUIButton;
class CUICharacterListScrollView;
class CUIDetachmentLevelCtr;
class CUIDetachmentScrollCell;
class Text;
struct CDetachmentTemplet;

/// Puts together the dispatch of one category: heroes from the list go into the level rows' slots, and the start
/// button sends the full levels; while the category is away the cancel button calls it back. Its answer is true once
/// a dispatch has started.
class CUIDetachmentDetail : public CUIWindow, public IWindowResult<bool> {
public:
    Shared<WindowResult<bool>> Open(DETACHMENT_CATEGORY_TYPE category, int index, std::function<void(int)> onCancel);
    void Refresh() override { OnOpen(); }
    void Close() override;
    void UpdateText();

    /// Whether the hero meets the row's requirement; with `showReason` the first one missed is told.
    static bool CheckDetachmentCondition(int64_t uid, const CDetachmentTemplet& row, bool showReason);
    /// The key of the first requirement that the hero misses, in the order level, stars, class, element; empty when
    /// none is.
    static std::string MissedCondition(const CCharacterData& hero, const CDetachmentTemplet& row);

    void SetDetail();
    void UpdateFilter(Shared<CFilterResult> filter);
    void OnClickCharacter(int64_t uid);
    void OnClickDetachListSlotChange(CDetachmentSlotOnClickData click);
    void OnClickDetachListSlotSelect(CDetachmentSlotOnClickData click);
    void OnClickDetachListSlotRemove(CDetachmentSlotOnClickData click);
    void OnClickAutoSelect();
    void OnClickSDeselctAll();
    void OnClickStartDetachment();
    void OnClickStopDetachment();
    void OnClickSort();
    void DetachmentFinish();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

    const std::vector<Shared<CDetachmentData>>& Levels() const { return m_TempDetachList; }
    bool IsProgress() const { return m_IsProgress; }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoStart();
    Routine CoStop();
    void EndPlacement();
    void Remove(int64_t uid);
    bool InUse(int64_t uid) const;
    int FullCost() const;

    Handle<Text> m_RemainTimeText;
    std::vector<Handle<CUIDetachmentLevelCtr>> m_DetachmentLevelCtrs;
    Handle<CUICharacterListScrollView> m_ScrollView;
    Handle<Node> m_FilterOnObject;
    Handle<Node> m_DetachmentProgress;
    Handle<Text> m_TicketText;
    Handle<CUIButton> m_StartButton;
    Handle<CUIButton> m_CancelButton;
    std::vector<int64_t> m_DetachedCharUIDList;
    std::vector<int64_t> m_SortedCharUIDList;
    std::vector<Shared<CDetachmentData>> m_TempDetachList;
    Shared<CDetachmentData> m_CurrentData;
    DETACHMENT_CATEGORY_TYPE m_CurrentDetachmentType = DETACHMENT_CATEGORY_TYPE::DCT_GOLD;
    bool m_IsProgress = false;
    bool m_bRequesting = false;
    std::function<void(int)> m_CancleAction;
    int m_nIndex = 0;
    Handle<CUIDetachmentScrollCell> m_SelectCell;
    Shared<CFilterResult> m_FilterResult;

    REFLECT(CUIDetachmentDetail, m_RemainTimeText, m_DetachmentLevelCtrs, m_ScrollView, m_FilterOnObject,
            m_DetachmentProgress, m_TicketText, m_StartButton, m_CancelButton, OnClickAutoSelect, OnClickSDeselctAll,
            OnClickStartDetachment, OnClickStopDetachment, OnClickSort)
};
