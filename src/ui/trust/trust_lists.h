#pragma once

#include "base/pointers.h"
#include "data/characters/voice_enums.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class Text;
struct CTrustExpressionData;
struct CTrustVoiceData;

/// The faces that a hero's trust rewards open, each locked until its level.
class CUITrustExpressionScrollCell : public CUIReuseCell<Shared<CTrustExpressionData>>, public IReuseCellSelect {
public:
    void UpdateContent(const Shared<CTrustExpressionData>& entry) override;
    void UpdateSelection() override;
    void OnCellClick() override;
    void Release() override { m_nCurrentData = nullptr; }

    std::function<bool(int dataIndex)> IsCurrentSelectFunc;
    bool IsLocked() const { return m_bIsLock; }

private:
    Handle<Text> m_FaceTitleText;
    Handle<Node> m_SelectBgObject;
    Handle<Node> m_SelectCheckObject;
    Handle<Node> m_UnLockObjects;
    Handle<Node> m_LockObjects;
    std::vector<Handle<Node>> m_FaceIconObject;
    Handle<Text> m_LockTitleText;
    bool m_bIsLock = false;
    bool m_bIsSelect = false;
    Shared<CTrustExpressionData> m_nCurrentData;

    REFLECT(CUITrustExpressionScrollCell, m_FaceTitleText, m_SelectBgObject, m_SelectCheckObject, m_UnLockObjects,
            m_LockObjects, m_FaceIconObject, m_LockTitleText)
};

class CUITrustExpressionScrollView : public CUIReuseScrollView<Shared<CTrustExpressionData>> {
public:
    /// Selects the first entry of that type; a type that no entry has keeps the selection.
    void SelectSlot(EXPRESSION_TYPE type);
    bool FindSlot(EXPRESSION_TYPE type) const;
    void ClearSelectSlots();
    void Release() override;

    int CurrentSelectIndex() const { return m_CurrentSelectIndex; }

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CTrustExpressionData>>> cell) override;

private:
    int m_CurrentSelectIndex = -1;

    REFLECT(CUITrustExpressionScrollView)
};

/// The hero's trust voices, each locked until its level, with a play and a stop button. The trust window plays them.
class CUITrustVoiceScrollCell : public CUIReuseCell<Shared<CTrustVoiceData>>, public IReuseCellSelect {
public:
    void UpdateContent(const Shared<CTrustVoiceData>& entry) override;
    void UpdateSelection() override;
    void SetSelect(bool select);
    void SetStop();
    void OnClickedBtnVoicePlay();
    void OnClickedBtnVoiceStop();
    void OnCellClick() override;
    void Release() override { m_nCurrentData = nullptr; }

    std::function<bool(int dataIndex)> IsCurrentSelectFunc;
    std::function<void(const Shared<CTrustVoiceData>&)> OnClickPlayAction;
    std::function<void(const Shared<CTrustVoiceData>&)> OnClickStopAction;
    /// Whether the cell's voice sounds; what the buttons show follows the shared entry, which outlives the cell.
    bool IsPlaying = false;

private:
    void ShowPlaying(bool playing);

    Handle<Text> m_VoiceTitleText;
    Handle<Node> m_VoicePlayObject;
    Handle<Node> m_VoiceSelectBGObject;
    Handle<Node> m_VoiceStopObject;
    Handle<Node> m_LockObject;
    bool m_bIsSelect = false;
    bool m_bIsLock = false;
    Shared<CTrustVoiceData> m_nCurrentData;

    REFLECT(CUITrustVoiceScrollCell, m_VoiceTitleText, m_VoicePlayObject, m_VoiceSelectBGObject, m_VoiceStopObject,
            m_LockObject, OnClickedBtnVoicePlay, OnClickedBtnVoiceStop)
};

class CUITrustVoiceScrollView : public CUIReuseScrollView<Shared<CTrustVoiceData>> {
public:
    void SelectSlot(int voiceID);
    bool FindSlot(int voiceID) const;
    /// The voice's play button comes back, now or when its cell scrolls into view.
    void StopVoice(int voiceID);
    void ClearSelectSlots();
    void Release() override;

    std::function<void(const Shared<CTrustVoiceData>&)> OnClickPlayAction;
    std::function<void(const Shared<CTrustVoiceData>&)> OnClickStopAction;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CTrustVoiceData>>> cell) override;

private:
    int m_CurrentSelectIndex = -1;

    REFLECT(CUITrustVoiceScrollView)
};
