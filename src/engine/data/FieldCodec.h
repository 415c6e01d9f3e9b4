// Reading and writing field values as JSON through their ValueCodec tables (core/FieldInfo.h):
// the loader reads scene data with these, the state dump writes with them.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/data/Json.h"

namespace eng {

// What a field's reader may ask of the loader. Errors name the file and JSON path of the value.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    [[noreturn]] virtual void fail(const std::string& what) = 0;
    // A value of the right kind that breaks a rule of its type (a whole number past 32 bits, a float
    // past its range): the loader adds the object and field it was read for.
    [[noreturn]] virtual void failValue(const std::string& what) {
        fail(what);
        throw std::logic_error("LoadContext::fail returned");
    }
    // The JSON path below the field being read ("/2", "/clip").
    virtual void pushPath(std::string segment) = 0;
    virtual void popPath() = 0;
    // References are resolved after every object of the file exists; assign is called then.
    virtual void requestRef(const Json& j, const TypeInfo* componentType,
                            std::function<void(SceneObject*, Component*)> assign) = 0;
    // A binding's operation is checked against its target's type once the target is known.
    virtual void requestBinding(const Json& j, Binding& into) = 0;
    virtual TemplateRef templateNamed(const Json& j) = 0;
    virtual std::string assetPath(const Json& j, const char* key) = 0;
};

std::string describeJson(const Json& j);  // for "got ..." in messages

// True when a float holds the number without overflowing (finite, at most FLT_MAX in size).
bool fitsFloat(double d);
inline constexpr const char* kFloatExpected = "a number a float can hold (finite, at most 3.4e38 in size)";
// n numbers into `out`, each checked as a float; `expected` names the whole for messages.
void readFloats(float* out, int n, const Json& j, LoadContext& ctx, const char* expected);

void readValue(const ValueCodec& codec, void* value, const Json& j, LoadContext& ctx);
Json writeValue(const ValueCodec& codec, const void* value);

// One field of a component (a required field refuses null).
void readField(const FieldInfo& f, Component& c, const Json& j, LoadContext& ctx);
Json writeField(const FieldInfo& f, const Component& c);

}  // namespace eng
