// Where a label's text sits inside its rectangle: three rows by three columns.
#pragma once

#include <span>

#include "engine/core/Reflect.h"

namespace eng {

enum class TextAlign {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

std::span<const EnumEntry<TextAlign>> enumEntries(TextAlign);

// 0 left, 1 centre, 2 right.
inline int alignColumn(TextAlign a) { return static_cast<int>(a) % 3; }
// 0 upper, 1 middle, 2 lower.
inline int alignRow(TextAlign a) { return static_cast<int>(a) / 3; }

}  // namespace eng
