// The catalogue's lookups by index and the 64 cannon names.
#include "store/CannonArray.h"

#include <array>
#include <string>

#include "profile/GameManager.h"
#include "store/Cannon.h"

namespace game {

// Index lookups answer a bad index or an empty entry with an empty result, so callers test the
// result instead of catching an error. Name lookup is separate: it knows the fixed set of
// ownership keys and never looks at the lists.
ENG_COMPONENT(CannonArray, eng::Component)

void CannonArray::reflect(eng::Reflector<CannonArray>& r) {
    r.field("cannonImages", &CannonArray::cannonImages).field("cannonPrefabs", &CannonArray::cannonPrefabs);
}

std::string_view CannonArray::nameAt(int i) const {
    if (i < 0 || i >= count() || !cannonPrefabs[static_cast<size_t>(i)]) return {};
    // The view owns no characters; copy it to keep the name longer than its source.
    return cannonPrefabs[static_cast<size_t>(i)]->root().name();
}

const Cannon* CannonArray::cannonAt(int i) const {
    if (i < 0 || i >= count() || !cannonPrefabs[static_cast<size_t>(i)]) return nullptr;
    return cannonPrefabs[static_cast<size_t>(i)]->root().getComponent<Cannon>();
}

eng::SpriteAsset CannonArray::imageAt(int i) const {
    // Bounded by the picture list's own length, since it may differ from count().
    if (i < 0 || i >= static_cast<int>(cannonImages.size())) return {};
    return cannonImages[static_cast<size_t>(i)];
}

std::optional<int> CannonArray::cannonNumberOf(std::string_view name) {
    // Built once, on the first call, then reused.
    static const std::array<std::string, GameManager::kCannonCount> names = [] {
        std::array<std::string, GameManager::kCannonCount> out;
        for (int n = 0; n < GameManager::kCannonCount; ++n) out[static_cast<size_t>(n)] = GameManager::ownershipKey(n);
        return out;
    }();
    // A match can still lie beyond this catalogue, so compare it with count() before indexing.
    for (int n = 0; n < GameManager::kCannonCount; ++n)
        if (names[static_cast<size_t>(n)] == name) return n;
    return std::nullopt;
}

}  // namespace game
