// Where scenes come from: the build order and a way to read and check a scene before the swap.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Scene;

// A scene read and checked, ready to be built into a fresh Scene at the swap.
class PreparedScene {
public:
    virtual ~PreparedScene() = default;
    virtual const std::string& name() const = 0;
    virtual int buildIndex() const = 0;
    virtual void build(Scene& into) = 0;
};

class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual int sceneCount() const = 0;
    virtual int buildIndexOf(std::string_view name) const = 0;  // -1 when not in the build
    virtual std::string nameAt(int index) const = 0;            // "" when out of range
    // Reads and checks the scene; on bad data returns null with one message naming file and JSON path.
    virtual std::unique_ptr<PreparedScene> prepare(std::string_view name, std::string& error) = 0;
};

// A scene made by code (tests): a name and a function that fills it.
class CodeScene final : public PreparedScene {
public:
    CodeScene(std::string name, int index, std::function<void(Scene&)> fill)
        : m_name(std::move(name)), m_index(index), m_fill(std::move(fill)) {}
    const std::string& name() const override { return m_name; }
    int buildIndex() const override { return m_index; }
    void build(Scene& into) override {
        if (m_fill) m_fill(into);
    }

private:
    std::string m_name;
    int m_index;
    std::function<void(Scene&)> m_fill;
};

}  // namespace eng
