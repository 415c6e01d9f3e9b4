// Marker components of the sticky ball's pick-up blocks and boards. They hold nothing and do
// nothing: the ball finds the blocks of a category by CatBlock1, CatBlock2 or CatBlock3 and switches
// the trigger flag of each block's first collider; DestroyableBlock and BoardController are kept for
// scene data, and no behaviour looks them up.
#pragma once

#include "engine/core/Component.h"

namespace constructs {

class CatBlock1 final : public eng::Component {};
class CatBlock2 final : public eng::Component {};
class CatBlock3 final : public eng::Component {};
class DestroyableBlock final : public eng::Component {};
class BoardController final : public eng::Component {};

}  // namespace constructs
