#pragma once

#include "engine/render/display.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

#include <ostream>

inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << rect.x << ',' << rect.y << ' ' << rect.width << 'x' << rect.height;
}

/// A canvas of 1280x720 on a screen of the same size.
class CanvasFixture : public EngineTest {
protected:
    CanvasFixture() {
        Display::Resize({1280, 720});
        m_Root = Spawn<Canvas>()->GetNode();
        m_Root->AddComponent<CanvasScaler>();
        m_Root->AddComponent<GraphicRaycaster>();
    }

    /// `area` is measured from the parent's lower left corner.
    Handle<Node> AddBox(std::string name, Rect area, Handle<Node> parent = nullptr) {
        const Handle<RectTransform> rect = RectTransform::Create(std::move(name), parent ? parent : m_Root);
        rect->Place({0, 0}, {0, 0}, area.Center(), area.Size());
        return rect->GetNode();
    }

    /// The same with a clear image, which catches touches.
    Handle<Node> AddTarget(std::string name, Rect area, Handle<Node> parent = nullptr) {
        const Handle<Node> node = AddBox(std::move(name), area, parent);
        node->AddComponent<Image>()->SetColor(Color::Clear);
        return node;
    }

    void Deliver() {
        while (!InputFeed::IsDrained()) Step();
    }

    /// Presses at the first point, passes one a frame, and lifts at the last.
    void Stroke(std::initializer_list<Vec2> points) {
        InputFeed::TouchDown(0, *points.begin());
        for (const Vec2& point : points) {
            InputFeed::TouchMove(0, point);
            Deliver();
        }
        InputFeed::TouchUp(0, points.end()[-1]);
        Deliver();
    }

    void Tap(Vec2 point) { Stroke({point}); }

    Handle<Node> m_Root;
};
