// The cannon's price, set in scene data.
#include "store/Cannon.h"

namespace game {

ENG_COMPONENT(Cannon, eng::Component)

void Cannon::reflect(eng::Reflector<Cannon>& r) { r.field("cost", &Cannon::cost); }

}  // namespace game
