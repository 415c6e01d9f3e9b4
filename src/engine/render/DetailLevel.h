// Which detail level of a round shape to draw, from its size on screen.
#pragma once

#include "engine/math/Types.h"
#include "engine/render/PrimitiveGeometry.h"
#include "engine/render/RenderFrame.h"

namespace eng {

// Pixels per world unit at distance 1 along the view, for a projection and picture height.
float focalLengthPx(const Mat4& projection, float viewportHeightPx);

// 0 .. kDetailLevels-1 (0 for boxes and planes): the coarsest level whose outline stays within about
// a pixel, from the on-screen radius of the shape's round cross-section (0.5 units times its largest
// axis scale) at its distance along the view. Shapes reaching the camera get the finest.
int detailLevel(const MeshInstance& m, const Mat4& view, float focalPx);

// The largest axis scale of a model matrix (no shear assumed).
float maxScale(const Mat4& model);

}  // namespace eng
