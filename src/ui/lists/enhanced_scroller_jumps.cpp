#include <numbers>

#include "engine/tween/ease.h"
#include "ui/lists/enhanced_scroller.h"

namespace {

float ScrollerCurve(CUIEnhancedScroller::TweenType type, float t) {
    if (type == CUIEnhancedScroller::TweenType::spring) {
        const float swing = std::pow(1 - t, 2.2f) * std::sin(std::numbers::pi_v<float> * t * (0.2f + 2.5f * t * t * t));
        return (t + swing) * (1 + 1.2f * (1 - t));
    }
    // The others are the engine's eases, with "ease" before their names.
    const std::string name = EnumName(type);
    return EvaluateEase(name.starts_with("ease") ? ParseEnum<Ease>(name.substr(4)).value() : Ease::Linear, t);
}

}  // namespace

void CUIEnhancedScroller::OnBeginDrag(const PointerEvent&) {
    m_bSnapBeforeDrag = m_bSnapping;
    m_bLoopBeforeDrag = m_bLoop;
    m_bSnapping &= m_bSnapWhileDragging;
    m_bLoop &= m_bLoopWhileDragging;
    m_BeginDragAction();
}

void CUIEnhancedScroller::OnEndDrag(const PointerEvent&) {
    m_bSnapping = m_bSnapBeforeDrag;
    m_bLoop = m_bLoopBeforeDrag;
    m_EndDragAction();
}

void CUIEnhancedScroller::JumpToDataIndex(int dataIndex, Jump jump) {
    const float gap = jump.UseSpacing ? m_fSpacing : 0;
    float inCell = 0;
    if (jump.CellOffset != 0) {
        const bool hasTwoGaps = dataIndex > 0 && dataIndex < NumberOfCells() - 1;
        const float size = m_Delegate ? m_Delegate->GetCellViewSize(*this, dataIndex) : 0;
        inCell = (size + (hasTwoGaps ? 2 * gap : gap)) * jump.CellOffset;
    }
    if (jump.ScrollerOffset == 1) inCell += m_Padding.Bottom;

    const float base = inCell - ScrollRectSize() * jump.ScrollerOffset;
    const float target =
        m_bLoop ? LoopJumpTarget(dataIndex, base, jump) - gap : WithinCells(base + NearEdge(dataIndex) - gap);
    if (target != m_fScrollPosition)
        Run(TweenPosition(std::move(jump), m_fScrollPosition, target));
    else if (jump.OnComplete)
        jump.OnComplete();
}

float CUIEnhancedScroller::LoopJumpTarget(int dataIndex, float base, const Jump& jump) {
    const int count = NumberOfCells();
    if (count == 0) return 0;
    // The cell in the copy before the home copy, in that one, and in the next.
    const auto inCopy = [&](int copy) {
        return base + NearEdge(m_nLoopFirstCellIndex + dataIndex + (copy - 1) * count);
    };

    if (jump.Direction == LOOP_JUMP_DIRECTION::CLOSEST)
        return std::ranges::min({inCopy(2), inCopy(1), inCopy(0)}, {},
                                [this](float at) { return std::abs(at - m_fScrollPosition); });

    const int watched =
        GetCellViewIndexAtPosition(m_fScrollPosition + ScrollRectSize() * jump.ScrollerOffset + 0.0001f);
    const int copy = std::min(watched / count, 2), step = jump.Direction == LOOP_JUMP_DIRECTION::DOWN ? 1 : -1;
    const int ahead = (dataIndex + copy * count - watched) * step;
    if (ahead > 0) return inCopy(copy);
    if (ahead == 0 && copy == 1 + step) return inCopy(copy) + step * m_fSingleLoopGroupSize;
    return inCopy((copy + step + 3) % 3);
}

Routine CUIEnhancedScroller::TweenPosition(Jump jump, float start, float end) {
    if (jump.Curve != TweenType::immediate && jump.Seconds != 0) {
        Velocity() = {0, 0};
        m_IsTweening = true;
        m_CUIScrollerTweeningChanged(true);
        for (m_fTweenTimeLeft = 0; m_fTweenTimeLeft < jump.Seconds; m_fTweenTimeLeft += Time::UnscaledDelta()) {
            ScrollTo(start + (end - start) * ScrollerCurve(jump.Curve, m_fTweenTimeLeft / jump.Seconds));
            co_await NextFrame();
        }
    }
    ScrollTo(end);
    RefreshActive();
    if (jump.OnComplete) jump.OnComplete();
    m_IsTweening = false;
    m_CUIScrollerTweeningChanged(false);
}

void CUIEnhancedScroller::Snap() {
    if (NumberOfCells() == 0) return;

    SetLinearVelocity(0);
    if (!std::exchange(m_bSnapJumping, true)) m_bSnapInertia = std::exchange(m_ScrollRect->Inertia, false);
    const int cell =
        GetCellViewIndexAtPosition(m_fScrollPosition + ScrollRectSize() * std::clamp(m_fSnapWatchOffset, 0.0f, 1.0f));
    JumpToDataIndex(DataIndexOf(cell), {m_fSnapJumpToOffset, m_fSnapCellCenterOffset, m_fSnapUseCellSpacing,
                                        m_eSnapTweenType, m_fSnapTweenTime, [this, cell] { SnapJumpComplete(cell); }});
}

void CUIEnhancedScroller::SnapJumpComplete(int cellIndex) {
    m_bSnapJumping = false;
    m_ScrollRect->Inertia = m_bSnapInertia;
    m_nSnapCellViewIndex = cellIndex;
    m_nSnapDataIndex = DataIndexOf(cellIndex);
    m_CUIScrollerSnapped(cellIndex, m_nSnapDataIndex, GetCellViewAtDataIndex(m_nSnapDataIndex));
}
