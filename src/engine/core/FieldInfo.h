// One registered field of a component type: read from scene data, written to the state dump,
// and its references re-pointed when a template is copied.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class Component;
class LoadContext;
namespace detail { struct Anchor; }

// Maps the anchors of a template's parts to the anchors of the copy's parts.
using RefRemap = std::unordered_map<const detail::Anchor*, std::shared_ptr<detail::Anchor>>;

struct FieldInfo {
    std::string name;
    std::string expected;  // "a number", "a reference", ... for messages
    // Run-time state shown in the state dump; scene data may not set it (read is empty).
    bool dumpOnly = false;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
    std::function<nlohmann::json(const Component&)> write;
    std::function<void(Component&, const RefRemap&)> remap;
};

}  // namespace eng
