// Names of the text alignments as scene data writes them.
#include "engine/ui/TextAlign.h"

#include <array>

namespace eng {

// Pairs each alignment with its name for reflection; the unnamed argument only selects this
// overload by type.
std::span<const EnumEntry<TextAlign>> enumEntries(TextAlign) {
    static constexpr std::array<EnumEntry<TextAlign>, 9> kEntries{{
        {TextAlign::UpperLeft, "UpperLeft"},
        {TextAlign::UpperCenter, "UpperCenter"},
        {TextAlign::UpperRight, "UpperRight"},
        {TextAlign::MiddleLeft, "MiddleLeft"},
        {TextAlign::MiddleCenter, "MiddleCenter"},
        {TextAlign::MiddleRight, "MiddleRight"},
        {TextAlign::LowerLeft, "LowerLeft"},
        {TextAlign::LowerCenter, "LowerCenter"},
        {TextAlign::LowerRight, "LowerRight"},
    }};
    // The span points into the table, which is static and so outlives the call.
    return kEntries;
}

}  // namespace eng
