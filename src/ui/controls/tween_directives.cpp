// Tweens written inside templates: see docs/templates.md.

#include "engine/template/template_element.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "ui/controls/tween_group.h"

namespace {

constexpr float UsualTweenDuration = 0.2f;

template <class T>
Handle<CTween> AddTweenOfKind(TemplateElement& element, Handle<Node> target) {
    const Handle<T> tween = target->AddComponent<T>();
    tween->m_fDuration = UsualTweenDuration;
    // Comes after the default duration, so a duration written in the template replaces the 0.2.
    element.TakeMembers({tween.Get(), &TypeOf<T>()});
    return tween;
}

/// Null, and reported, for an unknown kind or target.
Handle<CTween> AddTween(TemplateElement& element) {
    // An element without a target attribute resolves "." instead.
    const Handle<Node> target = element.Resolve(element.Take("target").value_or("."));
    if (!target) return nullptr;

    const std::string& kind = element.Tag();
    if (kind == "Fade") {
        // A fade needs something that has an alpha. A node with a graphic can use that; any other
        // gets a canvas group, added before the tween because the tween looks for its target when
        // created.
        if (!target->GetComponent<Graphic>()) target->GetOrAddComponent<CanvasGroup>();
        return AddTweenOfKind<CTweenFade>(element, target);
    }
    if (kind == "Tint") return AddTweenOfKind<CTweenColor>(element, target);
    if (kind == "Move") return AddTweenOfKind<CTweenPosition>(element, target);
    if (kind == "Turn") return AddTweenOfKind<CTweenRotation>(element, target);
    if (kind == "Scale") return AddTweenOfKind<CTweenScale>(element, target);
    if (kind == "Resize") return AddTweenOfKind<CTweenSizeDelta>(element, target);

    element.Error("a tween is one of Fade, Tint, Move, Turn, Scale and Resize");
    return nullptr;
}

/// Gives the new tweens, which play when their nodes are shown.
std::vector<CTweener> AddTweens(const std::vector<TemplateElement*>& elements, bool unscaled) {
    std::vector<CTweener> members;
    for (TemplateElement* element : elements) {
        // Belongs to the group member and not to the tween, so it is taken before the tween takes
        // its own members.
        const bool reverse = element->Take("reverse", false);
        const Handle<CTween> tween = AddTween(*element);
        if (!tween) continue;
        // A tween that asks for unscaled time itself keeps it, even when its group does not.
        tween->m_Unscaled |= unscaled;
        members.push_back({tween, reverse});
    }
    return members;
}

void BuildTweenGroup(TemplateElement& element) {
    const auto group = MakeShared<CTweenGroup>();
    group->m_strKey = element.Take("name").value_or("");
    // Building goes on after the error, but the player leaves a group without a key out of its
    // index, so it cannot be found by name.
    if (group->m_strKey.empty()) element.Error("a <TweenGroup> needs a name");

    // A popup over a paused battle must still open and close.
    const bool unscaled = element.Take("unscaled", group->m_strKey == "Open" || group->m_strKey == "Close");
    // Read now, but resolved only in the deferred step, together with the tweens.
    const std::optional<std::string> onComplete = element.Take("complete");

    // A template's own group replaces that of its base.
    const Handle<CTweenGroupPlayer> player = element.GetNode()->GetOrAddComponent<CTweenGroupPlayer>();
    // The player's index keeps the first group of each name, so with the old one still in the
    // list, the new one would not be found.
    std::erase_if(player->m_TweenGroupList,
                  [&](const auto& other) { return other && other->m_strKey == group->m_strKey; });
    player->m_TweenGroupList.push_back(group);

    // The group is held by shared pointer, but the element by reference, so the element must live
    // until this step has run.
    element.Defer([=, &element, children = element.Children()] {
        group->m_TweenList = AddTweens(children, unscaled);
        // The default ON_ENABLE would start each tween by itself; these have to wait for the
        // group's Play.
        for (const CTweener& member : group->m_TweenList) member.m_Tween->m_StartType = CTween::START_TYPE::ON_PLAY;
        if (onComplete) group->m_OnComplete.Bound = element.ResolveHandlers(*onComplete);
    });
}

const TemplateDirective TweenGroupDirective("TweenGroup", BuildTweenGroup);

// No group or player holds these tweens. Each keeps its own start type, ON_ENABLE unless the
// template says otherwise, and runs by itself.
const TemplateDirective TweensDirective("Tweens", [](TemplateElement& element) {
    element.Defer(
        [unscaled = element.Take("unscaled", false), children = element.Children()] { AddTweens(children, unscaled); });
});

}  // namespace
