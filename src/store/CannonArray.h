// The cannon catalogue: the template and the picture of cannon N at index N of two parallel lists,
// set in scene data and never changed at run time. The store and every level carry one, in the
// same order.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class Cannon;

class CannonArray final : public eng::Component {
public:
    std::vector<eng::SpriteAsset> cannonImages;
    std::vector<eng::TemplateRef> cannonPrefabs;

    // The template's name at index i: the cannon's only name and its ownership key ("Buyable_5").
    // Empty for an index outside the list or an empty entry.
    std::string_view nameAt(int i) const;
    // The Cannon on the template at index i; null when the index, the entry or the component is missing.
    const Cannon* cannonAt(int i) const;
    // The picture at index i; an empty sprite when the list is shorter.
    eng::SpriteAsset imageAt(int i) const;
    int count() const { return static_cast<int>(cannonPrefabs.size()); }

    // The cannon number a name stands for: exactly one of "Buyable_0" ... "Buyable_63"; none for any
    // other text ("Buyable_07", "Buyable_64", "").
    static std::optional<int> cannonNumberOf(std::string_view name);

    static void reflect(eng::Reflector<CannonArray>& r);
};

}  // namespace game
