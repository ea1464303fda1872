#pragma once

#include "art/figure.h"

/// Both give the bytes of a .glb file.
std::string WriteFigureModel(const Figure& figure, const std::vector<RigClip>& clips);
std::string WriteSceneryModel(const Sculpt& scenery);
