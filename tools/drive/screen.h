#pragma once

// What a player could see and reach.

#include "engine/scene/node.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ShownNodes {

/// The shown nodes that a script's path means, in tree order. Shown is active, and not hidden by a canvas or a group.
std::vector<Handle<Node>> Find(std::string_view path);

/// What the shown labels at and below the node read.
std::vector<std::string> Texts(const Node& node);

/// The middle of the node on screen. A node of the world is seen through the main camera.
std::optional<Vec2> Center(const Node& node);

/// Where a touch would reach a node, or else why none would.
struct Reach {
    std::optional<Vec2> point;
    std::string obstacle;
};

Reach FindReach(Node& node, bool mayBeLocked);

/// The shown nodes whose control would take a touch if nothing covered it, in tree order.
std::vector<Handle<Node>> Controls();

/// What looks wrong on the screen, one line each: a label that shows a text key, or whose text runs past its
/// rectangle (unless it is made to cut or shrink its text); a control partly off the screen, outside any list; two
/// controls of one canvas over each other where they can be seen. On a screen that the game has `filled`, a label
/// that can be seen and reads nothing, too.
std::vector<std::string> Faults(bool filled);

/// One line for each shown node, with its text and its rectangle (x, y from the top left corner, and size).
std::string Describe(const Node& top);
std::string DescribeAll();

}  // namespace ShownNodes
