/*
 * Moves the list to a chosen cell, at once or along an easing curve, and snaps it to a cell when a
 * fling slows down. JumpToDataIndex works out the target position, with LoopJumpTarget choosing
 * among the copies of a loop, and TweenPosition then moves there frame by frame through ScrollTo.
 * Snap picks the cell under a watched point and uses the same jump, with inertia off until
 * SnapJumpComplete restores it. The drag handlers suspend snapping and looping for the length of a
 * drag if the settings ask for it.
 */
#include <numbers>

#include "ui/lists/enhanced_scroller.h"

namespace {

using TweenType = CUIEnhancedScroller::TweenType;
constexpr float ScrollerPi = std::numbers::pi_v<float>;

// Four parabolas with the same steepness, each with its lowest point at its centre. They meet at
// 1: the first ends at 7.5625 / (2.75 * 2.75) = 1, and the second starts at 0.25 + 0.75 = 1.
float ScrollerBounceOut(float t) {
    const auto arc = [t](float centre, float height) { return 7.5625f * (t - centre) * (t - centre) + height; };
    if (t < 1 / 2.75f) return arc(0, 0);
    if (t < 2 / 2.75f) return arc(1.5f / 2.75f, 0.75f);
    if (t < 2.5f / 2.75f) return arc(2.25f / 2.75f, 0.9375f);
    return arc(2.625f / 2.75f, 0.984375f);
}

// A sine with a period of 0.3, shifted by a quarter period so that it is -1 at 0.
float ScrollerElasticSwing(float t) { return std::sin((t - 0.075f) * 2 * ScrollerPi / 0.3f); }

/// The share of the way covered at `t`; outside 0..1 only the linear curves clamp it.
float ScrollerShare(TweenType type, float t) {
    constexpr float back = 1.70158f, halfBack = back * 1.525f;
    // The in-out curves use u for their two halves, 0 to 1 and 1 to 2. For easeInOutQuad, t = 0.25
    // gives 0.125 and t = 0.75 gives 0.875.
    const float u = 2 * t;
    switch (type) {
        case TweenType::linear: return std::clamp(t, 0.0f, 1.0f);
        case TweenType::spring:
            // Past 1 the power below would have a negative base and give no number.
            t = std::clamp(t, 0.0f, 1.0f);
            return (t + std::pow(1 - t, 2.2f) * std::sin(ScrollerPi * t * (0.2f + 2.5f * t * t * t))) *
                   (1 + 1.2f * (1 - t));
        case TweenType::easeInQuad: return t * t;
        case TweenType::easeOutQuad: return -(std::pow(t - 1, 2.0f) - 1);
        case TweenType::easeInOutQuad: return u < 1 ? u * u / 2 : -((u - 1) * (u - 3) - 1) / 2;
        case TweenType::easeInCubic: return t * t * t;
        case TweenType::easeOutCubic: return std::pow(t - 1, 3.0f) + 1;
        case TweenType::easeInOutCubic: return u < 1 ? std::pow(u, 3.0f) / 2 : (std::pow(u - 2, 3.0f) + 2) / 2;
        case TweenType::easeInQuart: return std::pow(t, 4.0f);
        case TweenType::easeOutQuart: return -(std::pow(t - 1, 4.0f) - 1);
        case TweenType::easeInOutQuart: return u < 1 ? std::pow(u, 4.0f) / 2 : -(std::pow(u - 2, 4.0f) - 2) / 2;
        case TweenType::easeInQuint: return std::pow(t, 5.0f);
        case TweenType::easeOutQuint: return std::pow(t - 1, 5.0f) + 1;
        case TweenType::easeInOutQuint: return u < 1 ? std::pow(u, 5.0f) / 2 : (std::pow(u - 2, 5.0f) + 2) / 2;
        case TweenType::easeInSine: return 1 - std::cos(t * ScrollerPi / 2);
        case TweenType::easeOutSine: return std::sin(t * ScrollerPi / 2);
        case TweenType::easeInOutSine: return -(std::cos(ScrollerPi * t) - 1) / 2;
        case TweenType::easeInExpo: return std::exp2(10 * (t - 1));
        case TweenType::easeOutExpo: return 1 - std::exp2(-10 * t);
        case TweenType::easeInOutExpo: return u < 1 ? std::exp2(10 * (u - 1)) / 2 : (2 - std::exp2(-10 * (u - 1))) / 2;
        case TweenType::easeInCirc: return -(std::sqrt(1 - t * t) - 1);
        case TweenType::easeOutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case TweenType::easeInOutCirc:
            return u < 1 ? -(std::sqrt(1 - u * u) - 1) / 2 : (std::sqrt(1 - (u - 2) * (u - 2)) + 1) / 2;
        case TweenType::easeInBounce: return 1 - ScrollerBounceOut(1 - t);
        case TweenType::easeOutBounce: return ScrollerBounceOut(t);
        case TweenType::easeInOutBounce:
            return t < 0.5f ? (1 - ScrollerBounceOut(1 - u)) / 2 : 0.5f + ScrollerBounceOut(u - 1) / 2;
        // This dips below 0 first, to about -0.09 at half time, so the list backs up a little
        // before it moves.
        case TweenType::easeInBack: return t * t * ((back + 1) * t - back);
        case TweenType::easeOutBack: return (t - 1) * (t - 1) * ((back + 1) * (t - 1) + back) + 1;
        case TweenType::easeInOutBack:
            return u < 1 ? u * u * ((halfBack + 1) * u - halfBack) / 2
                         : ((u - 2) * (u - 2) * ((halfBack + 1) * (u - 2) + halfBack) + 2) / 2;
        case TweenType::easeInElastic:
            // The formula misses both ends slightly, by about 0.0005 at 0, so they are given
            // exactly.
            return t == 0 ? 0 : t == 1 ? 1 : -std::exp2(10 * (t - 1)) * ScrollerElasticSwing(t - 1);
        case TweenType::easeOutElastic:
            return t == 0 ? 0 : t == 1 ? 1 : 1 + std::exp2(-10 * t) * ScrollerElasticSwing(t);
        case TweenType::easeInOutElastic:
            if (t == 0) return 0;
            if (u == 2) return 1;
            return u < 1 ? -std::exp2(10 * (u - 1)) * ScrollerElasticSwing(u - 1) / 2
                         : 1 + std::exp2(-10 * (u - 1)) * ScrollerElasticSwing(u - 1) / 2;
        default: return 0;
    }
}

}  // namespace

float CUIEnhancedScroller::EaseValue(TweenType type, float start, float end, float t) {
    // A curve that is not one of these puts the list at its top.
    if (int(type) < int(TweenType::linear) || int(type) > int(TweenType::easeInOutElastic)) return 0;
    // From 200 to 600 with easeInQuad, half time gives 200 + 400 * 0.25 = 300. Curves that
    // overshoot can leave the stretch between start and end; ScrollTo then clamps or wraps the
    // result.
    return start + (end - start) * ScrollerShare(type, t);
}

void CUIEnhancedScroller::OnBeginDrag(const PointerEvent&) {
    m_bSnapBeforeDrag = m_bSnapping;
    m_bLoopBeforeDrag = m_bLoop;
    // Masking can only switch a feature off. The change to m_bLoop is noticed by Update, which
    // lays the list out again.
    m_bSnapping &= m_bSnapWhileDragging;
    m_bLoop &= m_bLoopWhileDragging;
    m_BeginDragAction();
}

void CUIEnhancedScroller::OnEndDrag(const PointerEvent&) {
    // The values from the start of the drag come back, so a change made to either setting during
    // the drag is lost.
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
        // The span includes the gaps around the cell, and the target below takes one gap off
        // again. For a cell of 100 with gaps of 10 and a CellOffset of 0.5, that is 120 * 0.5 - 10
        // = 50, the middle of the cell.
        inCell = (size + (hasTwoGaps ? 2 * gap : gap)) * jump.CellOffset;
    }
    if (jump.ScrollerOffset == 1) inCell += m_Padding.Bottom;

    const float base = inCell - ScrollRectSize() * jump.ScrollerOffset;
    const float target =
        m_bLoop ? LoopJumpTarget(dataIndex, base, jump) - gap : WithinCells(base + NearEdge(dataIndex) - gap);
    // A list already in place runs no routine, but OnComplete is still called; Snap depends on it
    // to turn inertia back on.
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

    // The copy that needs the shortest move wins, whichever way it lies.
    if (jump.Direction == LOOP_JUMP_DIRECTION::CLOSEST)
        return std::ranges::min({inCopy(2), inCopy(1), inCopy(0)}, {},
                                [this](float at) { return std::abs(at - m_fScrollPosition); });
    if (jump.Direction != LOOP_JUMP_DIRECTION::UP && jump.Direction != LOOP_JUMP_DIRECTION::DOWN) return 0;

    const int watched =
        GetCellViewIndexAtPosition(m_fScrollPosition + ScrollRectSize() * jump.ScrollerOffset + 0.0001f);
    // Take 5 data cells with one copy per side and cell 7 watched, so copy is 1. Going down to
    // data 4, cell 9 is 2 ahead and copy 1 will do. Data 1 is cell 6, already passed, so copy 2 is
    // used.
    const int copy = std::min(watched / count, 2), step = jump.Direction == LOOP_JUMP_DIRECTION::DOWN ? 1 : -1;
    const int ahead = (dataIndex + copy * count - watched) * step;
    if (ahead > 0) return inCopy(copy);
    // The watched cell is the wanted one in the outermost copy, so the target lies one group
    // further on, and ScrollTo wraps it.
    if (ahead == 0 && copy == 1 + step) return inCopy(copy) + step * m_fSingleLoopGroupSize;
    return inCopy((copy + step + 3) % 3);
}

// The jump is taken by value because the routine goes on after its caller has returned.
Routine CUIEnhancedScroller::TweenPosition(Jump jump, float start, float end) {
    if (jump.Curve != TweenType::immediate && jump.Seconds != 0) {
        // Speed left over from a fling would pull against the tween.
        Velocity() = {0, 0};
        m_IsTweening = true;
        m_CUIScrollerTweeningChanged(true);
        // The time of the frame that has just been drawn counts before the wait.
        for (m_fTweenTimeLeft = 0; m_fTweenTimeLeft < jump.Seconds; co_await NextFrame()) {
            ScrollTo(EaseValue(jump.Curve, start, end, m_fTweenTimeLeft / jump.Seconds));
            // Unscaled time keeps the tween going at its own pace when the game is slowed or
            // paused.
            m_fTweenTimeLeft += Time::UnscaledDelta();
        }
    }
    // The loop stops short of the end: with 0.1 seconds and frames of 0.04 it draws at 0, 0.4 and
    // 0.8 of the time. This step lands exactly on the target.
    ScrollTo(end);
    RefreshActive();
    // The callback runs while IsTweening may still be true. An immediate jump also raises the
    // change to false, though it raised none to true.
    if (jump.OnComplete) jump.OnComplete();
    m_IsTweening = false;
    m_CUIScrollerTweeningChanged(false);
}

void CUIEnhancedScroller::Snap() {
    if (NumberOfCells() == 0) return;

    SetLinearVelocity(0);
    // Inertia is saved only when no snap is under way. A second Snap would otherwise save the
    // false set by the first, and inertia would stay off.
    if (!std::exchange(m_bSnapJumping, true)) m_bSnapInertia = std::exchange(m_ScrollRect->Inertia, false);
    // With a watch offset of 0.5, a view of 300 and a position of 400, the cell at 550 is chosen.
    m_nSnapCellViewIndex =
        GetCellViewIndexAtPosition(m_fScrollPosition + ScrollRectSize() * std::clamp(m_fSnapWatchOffset, 0.0f, 1.0f));
    m_nSnapDataIndex = DataIndexOf(m_nSnapCellViewIndex);
    JumpToDataIndex(m_nSnapDataIndex, {m_fSnapJumpToOffset, m_fSnapCellCenterOffset, m_fSnapUseCellSpacing,
                                       m_eSnapTweenType, m_fSnapTweenTime, [this] { SnapJumpComplete(); }});
}

void CUIEnhancedScroller::SnapJumpComplete() {
    // Snapping and inertia are restored before the event, so a listener finds the scroller ready
    // for another snap. The view it gets is null if the cell has none.
    m_bSnapJumping = false;
    m_ScrollRect->Inertia = m_bSnapInertia;
    m_CUIScrollerSnapped(m_nSnapCellViewIndex, m_nSnapDataIndex, GetCellViewAtDataIndex(m_nSnapDataIndex));
}
