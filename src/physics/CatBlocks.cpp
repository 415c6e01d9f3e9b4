// Registration of the marker components (no fields, no behaviour).
#include "physics/CatBlocks.h"

#include "engine/core/Reflect.h"

namespace constructs {

ENG_COMPONENT(CatBlock1, eng::Component)
ENG_COMPONENT(CatBlock2, eng::Component)
ENG_COMPONENT(CatBlock3, eng::Component)
ENG_COMPONENT(DestroyableBlock, eng::Component)
ENG_COMPONENT(BoardController, eng::Component)

}  // namespace constructs
