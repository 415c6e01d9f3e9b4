// Marks a cannon template of the catalogue and holds its price.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class Cannon final : public eng::Component {
public:
    int cost = 0;  // price in coins; every catalogue template sets its own

    static void reflect(eng::Reflector<Cannon>& r);
};

}  // namespace game
