// Scene-data names of the built-in shapes.
#include "engine/render/PrimitiveMesh.h"

#include <array>

namespace eng {

std::span<const EnumEntry<PrimitiveMesh>> enumEntries(PrimitiveMesh) {
    // Static storage keeps the returned span valid after the call. The argument only picks this
    // overload by its type. A new shape needs a row here and a higher kPrimitiveMeshCount.
    static constexpr std::array<EnumEntry<PrimitiveMesh>, kPrimitiveMeshCount> kEntries{{
        {PrimitiveMesh::Box, "Box"},
        {PrimitiveMesh::Sphere, "Sphere"},
        {PrimitiveMesh::Capsule, "Capsule"},
        {PrimitiveMesh::Cylinder, "Cylinder"},
        {PrimitiveMesh::Cone, "Cone"},
        {PrimitiveMesh::Plane, "Plane"},
    }};
    return kEntries;
}

}  // namespace eng
