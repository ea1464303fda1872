#pragma once

struct PackJob;

/// A tutorial finds the control it frames by the names of nodes, from a window down to the control. Every such path of
/// the tutorial action and move group tables must name a window that has a template, and nodes that the template (with
/// the templates it is built of) has; a path that misses leaves its step framing nothing.
void CheckTutorialFocusPaths(PackJob& job);
