#include "drive/screen.h"

#include "base/strings.h"
#include "engine/render/display.h"
#include "engine/scene/node_path.h"
#include "engine/text/rich_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/world/camera.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

/// Calls `visit(node, depth)` for the shown nodes from `node` down. `faded` is for what lies above.
template <class F>
void VisitShown(const Node& node, const F& visit, int depth = 0, bool faded = false) {
    // Most of a scene is switched off at any time, and asking that is cheaper than looking for components.
    if (!node.IsActiveInTree()) return;
    if (const Handle<Canvas> canvas = node.GetComponent<Canvas>(); canvas && !canvas->IsEnabled()) return;

    if (const Handle<CanvasGroup> group = node.GetComponent<CanvasGroup>(); group && group->IsEnabled())
        faded = group->Alpha() <= 0 || (faded && !group->IgnoreParentGroups());
    if (!faded) visit(node, depth);
    for (const Node* child : node.ChildList()) VisitShown(*child, visit, depth + 1, faded);
}

std::optional<std::string> ShownLabel(const Node& node) {
    const Handle<Text> text = node.GetComponent<Text>();
    if (!text || !text->IsEnabled()) return std::nullopt;
    return text->RichText() ? StripRichText(text->GetText()) : text->GetText();
}

/// The places worth trying, the middle first.
std::vector<Vec2> PointsOn(const Node& node) {
    const std::optional<Vec2> center = ShownNodes::Center(node);
    if (!center) return {};

    std::vector<Vec2> points{*center};
    const Rect screen = Rect::FromMinMax({0, 0}, Display::Size());
    const Rect area = node.GetRect() ? node.GetRect()->ScreenRect().Intersection(screen) : Rect();
    constexpr float Fractions[] = {0.5f, 0.3f, 0.7f, 0.1f, 0.9f};
    for (const float y : Fractions) {
        for (const float x : Fractions) {
            if (!area.IsEmpty()) points.push_back(area.Min() + area.Size() * Vec2(x, y));
        }
    }
    std::erase_if(points, [&](Vec2 point) { return !screen.Contains(point); });
    return points;
}

/// Empty if a touch that hits `hit` counts as one on `node`.
std::string ObstacleBetween(Node& node, Handle<Node> hit, bool mayBeLocked) {
    if (!hit) return "nothing there takes touches";

    // A control must get the touch itself. Anything else stands for the control that it is in, or that is in it: so
    // does a control that lets touches through to the one it lies in, as a reward's picture on the card that claims it.
    const Handle<Graphic> face = node.GetComponent<Graphic>();
    const Handle<Control> own = face && !face->RaycastTarget() ? nullptr : node.GetComponent<Control>();
    const Handle<Control> reached = hit->GetComponentInParent<Control>();
    const bool inside = hit->IsChildOf(&node);
    if (own ? reached != own : !inside && !node.IsChildOf(hit)) return "it is covered by " + hit->Path();
    if (!inside && !mayBeLocked && !PointerSystem::ClickTarget(hit)) return "it takes no touches";
    if (reached && !mayBeLocked && !(reached->IsEnabled() && reached->IsInteractable())) return "it is locked";
    return {};
}

std::string DescribeNode(const Node& node) {
    std::string line = node.Name().empty() ? "(unnamed)" : node.Name();
    if (const std::optional<std::string> label = ShownLabel(node))
        line += fmt::format(" \"{}\"", Replace(*label, "\n", "\\n"));
    if (node.GetRect()) {
        const Rect area = node.GetRect()->ScreenRect();
        line += fmt::format("  {},{} {}x{}", RoundToInt(area.x), Display::Size().y - RoundToInt(area.YMax()),
                            RoundToInt(area.width), RoundToInt(area.height));
    }
    if (const Handle<Toggle> toggle = node.GetComponent<Toggle>()) line += toggle->IsOn() ? " [on]" : " [off]";
    if (const Handle<Control> control = node.GetComponent<Control>())
        line += control->IsInteractable() ? " [control]" : " [locked]";
    return line;
}

/// A text key: capitals, digits and at least one underscore, as "SYS_CLOSE".
bool LooksLikeKey(std::string_view text) {
    if (text.size() < 4 || text.find('_') == std::string_view::npos || !(text[0] >= 'A' && text[0] <= 'Z'))
        return false;
    return std::ranges::all_of(text,
                               [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

/// How far the text runs past its rectangle, in canvas units; 0 when it fits or is made to cut or shrink.
float Overrun(Text& text) {
    const Handle<RectTransform> rect = text.GetNode()->GetRect();
    if (!rect || text.Truncate() || text.BestFit() || text.GetText().empty()) return 0;
    const Vec2 size = rect->LocalRect().Size();
    if (size.x <= 0 || size.y <= 0) return 0;
    // A little room is slack: the ascent of some fonts reaches above the line.
    constexpr float Slack = 3;
    const float over = text.Wrap() ? text.PreferredHeight() - size.y : text.PreferredWidth() - size.x;
    return over > Slack ? over : 0;
}

/// The nearest box above a label that is drawn, as a card or a plate is: an enabled picture or colour that can be
/// seen. None when a list or a clip comes first, since a list holds more than it shows, or when it is a backdrop.
const Node* CardOf(const Node& node) {
    const Rect screen = Rect::FromMinMax({0, 0}, Display::Size());
    for (Handle<Node> above = node.Parent(); above; above = above->Parent()) {
        if (above->GetComponent<RectClip>() || above->GetComponent<ScrollRect>() || above->GetComponent<Canvas>())
            return nullptr;
        const Handle<Image> image = above->GetComponent<Image>();
        if (!image || !image->IsEnabled() || image->GetColor().a <= 0 || !above->GetRect()) continue;
        const Rect area = above->GetRect()->ScreenRect();
        if (area.width >= screen.width - 1 && area.height >= screen.height - 1) return nullptr;
        return above.Get();
    }
    return nullptr;
}

/// How far a wrapped label's lines run past the card that it is drawn on, in canvas units. Its own box may grow with
/// its text, as a fitted or laid-out label's does, and then the lines leave the card while they fit the box.
float OverrunOfCard(Text& text, const Node& card) {
    const Handle<RectTransform> rect = text.GetNode()->GetRect();
    if (!rect || !text.Wrap() || text.Truncate() || text.BestFit() || text.GetText().empty()) return 0;
    const Rect box = rect->ScreenRect();
    const float localHeight = rect->LocalRect().height;
    if (box.width <= 0 || box.height <= 0 || localHeight <= 0) return 0;
    const float scale = box.height / localHeight;

    // The lines stand in the box where the alignment puts them, and reach past it on the side that it leaves open.
    const float lines = text.PreferredHeight() * scale;
    float bottom = box.y + (box.height - lines) / 2;
    switch (text.GetAlignment()) {
        case Alignment::UpperLeft:
        case Alignment::UpperCenter:
        case Alignment::UpperRight: bottom = box.YMax() - lines; break;
        case Alignment::LowerLeft:
        case Alignment::LowerCenter:
        case Alignment::LowerRight: bottom = box.y; break;
        default: break;
    }
    const Rect drawn{box.x, bottom, box.width, lines};
    const Rect plate = card.GetRect()->ScreenRect();
    // A label set beside its card on purpose, as the count of tries above a button, is not drawn on it.
    if (!plate.Contains(box.Center())) return 0;
    const float over =
        std::max({plate.y - drawn.y, drawn.YMax() - plate.YMax(), plate.x - drawn.x, drawn.XMax() - plate.XMax()});
    constexpr float Slack = 3;
    return over / scale > Slack ? over / scale : 0;
}

/// A control that a player should reach whole: partly off the screen, in no clipped list that could scroll it in
/// and on no canvas of the world.
bool SticksOutOfScreen(const Node& node) {
    const Handle<Control> control = node.GetComponent<Control>();
    if (!control || !control->IsEnabled() || !node.GetRect()) return false;
    const Rect area = node.GetRect()->ScreenRect();
    const Rect screen = Rect::FromMinMax({0, 0}, Display::Size());
    constexpr float Slack = 2;
    const bool inside = area.x >= -Slack && area.y >= -Slack && area.XMax() <= screen.XMax() + Slack &&
                        area.YMax() <= screen.YMax() + Slack;
    // A backdrop that takes touches around a popup covers the screen whole.
    const bool covers = area.x <= 0 && area.y <= 0 && area.XMax() >= screen.XMax() && area.YMax() >= screen.YMax();
    if (inside || covers || area.Intersection(screen).IsEmpty()) return false;
    // A list scrolls it in; a label of the world moves with the camera.
    for (Handle<Node> above = node.Parent(); above; above = above->Parent()) {
        if (above->GetComponent<RectClip>() || above->GetComponent<ScrollRect>()) return false;
        if (const Handle<Canvas> canvas = above->GetComponent<Canvas>(); canvas && canvas->Mode() == CanvasMode::World)
            return false;
    }
    return true;
}

/// The part of a node that can be seen: its rectangle cut by every clipping list above it and by the screen.
Rect SeenArea(const Node& node) {
    Rect area = node.GetRect()->ScreenRect().Intersection(Rect::FromMinMax({0, 0}, Display::Size()));
    for (Handle<Node> above = node.Parent(); above && !area.IsEmpty(); above = above->Parent()) {
        if (above->GetRect() && (above->GetComponent<RectClip>() || above->GetComponent<ScrollRect>()))
            area = area.Intersection(above->GetRect()->ScreenRect());
    }
    return area;
}

/// The canvas that a node is drawn on: a popup on a canvas of its own lies over the window below it on purpose.
const Node* CanvasOf(const Node& node) {
    for (const Node* above = &node; above; above = above->Parent().Get()) {
        if (above->GetComponent<Canvas>()) return above;
    }
    return nullptr;
}

/// A control that takes touches where a player can see it, and does not cover the screen as a backdrop does.
struct ShownControl {
    const Node* node;
    const Node* canvas;
    Rect area;
    /// Where it comes in the drawing of its canvas: a later one is drawn over an earlier one.
    int order;
    /// Its corners on the screen: turned, as the cards on a wheel, it fills only part of the box `area`.
    std::array<Vec2, 4> corners;
};

std::array<Vec2, 4> ScreenCorners(const Node& node) {
    const Handle<RectTransform> rect = node.GetRect();
    const Rect local = rect->LocalRect();
    return {rect->LocalToScreen(local.Min()), rect->LocalToScreen({local.x, local.YMax()}),
            rect->LocalToScreen(local.Max()), rect->LocalToScreen({local.XMax(), local.y})};
}

/// Whether two turned rectangles on the screen share more than `sliver` across every one of their sides' directions:
/// two cards on a wheel whose boxes meet may not touch at all.
bool CornersOverlap(const std::array<Vec2, 4>& a, const std::array<Vec2, 4>& b, float sliver) {
    const auto separated = [&](const std::array<Vec2, 4>& sides) {
        for (size_t i = 0; i < 2; ++i) {
            const Vec2 edge = sides[i + 1] - sides[i];
            const Vec2 axis = glm::length(edge) > 0 ? glm::normalize(Vec2(-edge.y, edge.x)) : Vec2(0);
            const auto span = [&](const std::array<Vec2, 4>& quad) {
                float low = glm::dot(quad[0], axis), high = low;
                for (const Vec2& corner : quad) {
                    low = std::min(low, glm::dot(corner, axis));
                    high = std::max(high, glm::dot(corner, axis));
                }
                return std::pair(low, high);
            };
            const auto [lowA, highA] = span(a);
            const auto [lowB, highB] = span(b);
            if (std::min(highA, highB) - std::max(lowA, lowB) <= sliver) return true;
        }
        return false;
    };
    return !separated(a) && !separated(b);
}

/// Whether some shown picture or label of a node, or of what it holds, takes touches: one drawn to be looked at
/// only, as a thumbnail under the press area of its cell, is never where a finger lands.
bool TakesTouches(const Node& node) {
    if (!node.IsActiveInTree()) return false;
    if (const Handle<Graphic> graphic = node.GetComponent<Graphic>();
        graphic && graphic->IsEnabled() && graphic->RaycastTarget())
        return true;
    return std::ranges::any_of(node.ChildList(), [](const Node* child) { return TakesTouches(*child); });
}

/// A label that is the typed line of an input field above it, while nothing is typed.
bool InInputField(const Node& node) {
    for (Handle<Node> above = node.Parent(); above; above = above->Parent())
        if (const Handle<InputField> field = above->GetComponent<InputField>())
            return field->Label == node.GetComponent<Text>() && field->Text().empty();
    return false;
}

/// A blank label in whose place a shown label beside it reads something, as a state line ("Enemy found") shown over
/// the countdown that it stands for: the player sees the state line there, not a gap.
bool StoodInFor(const Node& node) {
    const Handle<Node> parent = node.Parent();
    if (!parent || !node.GetRect()) return false;
    const Vec2 middle = node.GetRect()->ScreenRect().Center();
    return std::ranges::any_of(parent->ChildList(), [&](const Node* sibling) {
        if (sibling == &node || !sibling->IsActiveInTree() || !sibling->GetRect()) return false;
        if (const Handle<CanvasGroup> group = sibling->GetComponent<CanvasGroup>();
            group && group->IsEnabled() && group->Alpha() <= 0)
            return false;
        const std::optional<std::string> label = ShownLabel(*sibling);
        return label && label->find_first_not_of(" \n") != std::string::npos &&
               sibling->GetRect()->ScreenRect().Contains(middle);
    });
}

/// A picture or a label that can be seen over all of a node: its own, or that of a shown child that fills it.
bool ShowsPicture(const Node& node) {
    const auto shows = [](const Node& layer) {
        const Handle<Graphic> graphic = layer.GetComponent<Graphic>();
        return graphic && graphic->IsEnabled() && graphic->GetColor().a > 0;
    };
    if (shows(node)) return true;
    if (!node.GetRect()) return false;
    const Rect area = node.GetRect()->ScreenRect();
    constexpr float Sliver = 4;
    return std::ranges::any_of(node.ChildList(), [&](const Node* child) {
        if (!child->IsActiveInTree() || !child->GetRect() || !shows(*child)) return false;
        const Rect drawn = child->GetRect()->ScreenRect();
        return drawn.x <= area.x + Sliver && drawn.y <= area.y + Sliver && drawn.XMax() >= area.XMax() - Sliver &&
               drawn.YMax() >= area.YMax() - Sliver;
    });
}

/// A control that a touch reaches nowhere, because a picture drawn over it takes the touches at each of its points:
/// the player sees that picture and not the control, as under the dim of a popup that a window holds or a page laid
/// over another. A layer that cannot be seen does not hide it: a finger meant for the control would land there.
bool HiddenUnderPicture(const Node& node, const Rect& area) {
    PointerSystem& pointers = GetSystem<PointerSystem>();
    constexpr float Fractions[] = {0.5f, 0.15f, 0.85f};
    for (const float y : Fractions) {
        for (const float x : Fractions) {
            const Handle<Node> hit = pointers.Raycast(area.Min() + area.Size() * Vec2(x, y)).Target;
            if (!hit || hit.Get() == &node || hit->IsChildOf(const_cast<Node*>(&node)) || !ShowsPicture(*hit))
                return false;
        }
    }
    return true;
}

/// Whether the earlier drawn `lower` is covered where it meets `upper` by something else drawn over it that takes the
/// touches, as the panel that `upper` lies on: at each place of the shared part, the first thing that a touch meets
/// once `upper` is left aside is not `lower`, so no finger reaches `lower` there. A panel that lets touches through
/// covers nothing.
bool CoveredByPanel(const ShownControl& lower, const ShownControl& upper, const Rect& shared) {
    PointerSystem& pointers = GetSystem<PointerSystem>();
    Node* const under = const_cast<Node*>(lower.node);
    Node* const over = const_cast<Node*>(upper.node);
    const auto in = [](const PointerHit& hit, Node* node) {
        return hit.Target && (hit.Target.Get() == node || hit.Target->IsChildOf(node));
    };
    constexpr float Fractions[] = {0.5f, 0.1f, 0.9f};
    for (const float y : Fractions) {
        for (const float x : Fractions) {
            // The hits come in the order in which they are drawn, the last drawn first.
            const std::vector<PointerHit> hits = pointers.RaycastAll(shared.Min() + shared.Size() * Vec2(x, y));
            const auto first = std::ranges::find_if(hits, [&](const PointerHit& hit) { return !in(hit, over); });
            if (first == hits.end() || !first->Target || in(*first, under)) return false;
        }
    }
    return true;
}

/// Two controls on one canvas that share more than a sliver, neither holding the other: a finger meant for one
/// may reach the other, or one covers the other whole. On a screen the game has not filled, controls of one size in one
/// place are the choices of which the game shows one, such as a mission's "go", "receive" and "done", and not a fault.
void FindOverlaps(const std::vector<ShownControl>& controls, bool filled, std::vector<std::string>& faults) {
    constexpr float Sliver = 4;
    const auto samePlace = [&](const Rect& a, const Rect& b) {
        return std::abs(a.x - b.x) <= Sliver && std::abs(a.y - b.y) <= Sliver &&
               std::abs(a.width - b.width) <= Sliver && std::abs(a.height - b.height) <= Sliver;
    };
    const auto holds = [](const Rect& outer, const Rect& inner) {
        return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.XMax() <= outer.XMax() + 1 &&
               inner.YMax() <= outer.YMax() + 1;
    };
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const ShownControl& a = controls[i];
            const ShownControl& b = controls[j];
            if (a.canvas != b.canvas || a.node->IsChildOf(const_cast<Node*>(b.node)) ||
                b.node->IsChildOf(const_cast<Node*>(a.node)))
                continue;
            const Rect shared = a.area.Intersection(b.area);
            if (shared.width <= Sliver || shared.height <= Sliver || (!filled && samePlace(a.area, b.area))) continue;
            if (!CornersOverlap(a.corners, b.corners, Sliver)) continue;
            // A control drawn over a larger one, inside it, takes the touches there and leaves it the rest, as an
            // info button on a card or the controls on a backdrop that closes a popup.
            if (holds(a.area, b.area) && !samePlace(a.area, b.area)) continue;
            // A panel laid over the window, as a confirmation or a preview, hides what lies under it.
            const bool aFirst = a.order < b.order;
            if (CoveredByPanel(aFirst ? a : b, aFirst ? b : a, shared)) continue;
            faults.push_back(fmt::format("{} overlaps {}", a.node->Path(), b.node->Path()));
        }
    }
}

}  // namespace

namespace ShownNodes {

std::vector<std::string> Faults(bool filled) {
    std::vector<std::string> faults;
    std::vector<ShownControl> controls;
    const Rect screen = Rect::FromMinMax({0, 0}, Display::Size());
    int order = 0;
    for (const Handle<Node>& root : Node::Roots()) {
        VisitShown(*root, [&](const Node& node, int) {
            ++order;
            // What a popup's dim hides is out of reach for now, and is judged in the picture of its own window.
            if (SticksOutOfScreen(node) && !HiddenUnderPicture(node, SeenArea(node)))
                faults.push_back(fmt::format("{} sticks out of the screen", node.Path()));
            // A gauge that cannot be dragged shows a value and takes no finger: gauges laid over each other, as the
            // value before and after a change, are one picture.
            const Handle<Control> control = node.GetComponent<Control>();
            const bool gauge = control && node.GetComponent<BoundedSlider>() && !control->IsInteractable();
            if (control && !gauge && control->IsEnabled() && node.GetRect() && TakesTouches(node)) {
                const Rect area = SeenArea(node);
                const bool backdrop = area.width >= screen.width - 1 && area.height >= screen.height - 1;
                if (!area.IsEmpty() && !backdrop && !HiddenUnderPicture(node, area))
                    controls.push_back({&node, CanvasOf(node), area, order, ScreenCorners(node)});
            }
            const Handle<Text> text = node.GetComponent<Text>();
            if (!text || !text->IsEnabled()) return;
            const std::string label = *ShownLabel(node);
            if (LooksLikeKey(label)) faults.push_back(fmt::format("{} shows the key {}", node.Path(), label));
            // A window that the game has filled shows no blank label where it can be seen; a template drawn alone
            // leaves every label that code fills blank.
            // An input field's own line is empty until the player types: its hint stands in another label. A label
            // whose place a state line beside it takes is not seen either.
            if (filled && label.find_first_not_of(" \n") == std::string::npos && node.GetRect() &&
                !SeenArea(node).IsEmpty() && !InInputField(node) && !StoodInFor(node))
                faults.push_back(fmt::format("{} is empty", node.Path()));
            if (const float over = Overrun(*text); over > 0)
                faults.push_back(fmt::format("{} \"{}\" runs {} past its box", node.Path(),
                                             Replace(label.substr(0, 40), "\n", " "), RoundToInt(over)));
            else if (const Node* card = CardOf(node); card && OverrunOfCard(*text, *card) > 0)
                faults.push_back(fmt::format("{} \"{}\" runs {} past {}", node.Path(),
                                             Replace(label.substr(0, 40), "\n", " "),
                                             RoundToInt(OverrunOfCard(*text, *card)), card->Path()));
            // Where a word is longer than its line the layout cuts it where it must; smaller letters, or a wider
            // box, would keep it whole.
            else if (text->SplitsWord())
                faults.push_back(fmt::format("{} \"{}\" breaks inside a word", node.Path(),
                                             Replace(label.substr(0, 40), "\n", " ")));
        });
    }
    FindOverlaps(controls, filled, faults);
    return faults;
}

std::vector<Handle<Node>> Find(std::string_view path) {
    return NodePath::Find(path, [](const auto& visit) {
        for (const Handle<Node>& root : Node::Roots()) VisitShown(*root, [&](const Node& node, int) { visit(node); });
    });
}

std::vector<std::string> Texts(const Node& top) {
    std::vector<std::string> texts;
    VisitShown(top, [&](const Node& node, int) {
        if (std::optional<std::string> label = ShownLabel(node)) texts.push_back(std::move(*label));
    });
    return texts;
}

std::optional<Vec2> Center(const Node& node) {
    if (node.GetRect()) return node.GetRect()->ScreenRect().Center();
    const Handle<Camera> camera = Camera::Main();
    if (!camera) return std::nullopt;
    const Vec3 point = camera->WorldToScreenPoint(node.Position());
    return point.z > 0 ? std::optional(Vec2(point)) : std::nullopt;
}

Reach FindReach(Node& node, bool mayBeLocked) {
    PointerSystem& pointers = GetSystem<PointerSystem>();
    if (!pointers.Enabled) return {.obstacle = "touches are switched off"};

    Reach reach;
    for (const Vec2& point : PointsOn(node)) {
        std::string obstacle = ObstacleBetween(node, pointers.Raycast(point).Target, mayBeLocked);
        if (obstacle.empty()) return {.point = point};
        if (reach.obstacle.empty()) reach.obstacle = std::move(obstacle);
    }
    if (reach.obstacle.empty()) reach.obstacle = "it is off the screen";
    return reach;
}

std::vector<Handle<Node>> Controls() {
    std::vector<Handle<Node>> found;
    for (const Handle<Node>& root : Node::Roots()) {
        VisitShown(*root, [&](const Node& node, int) {
            const Handle<Control> control = node.GetComponent<Control>();
            if (control && control->IsEnabled() && control->IsInteractable())
                found.emplace_back(const_cast<Node*>(&node));
        });
    }
    return found;
}

std::string Describe(const Node& top) {
    std::string lines;
    VisitShown(top, [&](const Node& node, int depth) {
        // A scene's bones and scenery would bury the interface.
        if (!node.GetRect() && depth > 1) return;
        lines += std::string(size_t(depth) * 2, ' ') + DescribeNode(node) + '\n';
    });
    return lines;
}

std::string DescribeAll() {
    std::string lines;
    for (const Handle<Node>& root : Node::Roots()) lines += Describe(*root);
    return lines;
}

}  // namespace ShownNodes
