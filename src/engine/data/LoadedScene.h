// A scene file read and checked: its objects wait outside any scene until the swap copies them in.
#pragma once

#include <memory>
#include <string>

#include "engine/core/SceneSource.h"
#include "engine/core/Template.h"

namespace eng {

class LoadedScene final : public PreparedScene {
public:
    // staged: the file's objects (roots in file order), owned until this prepared scene goes.
    LoadedScene(std::string name, int buildIndex, std::unique_ptr<Template> staged);
    ~LoadedScene() override;

    const std::string& name() const override { return m_name; }
    int buildIndex() const override { return m_buildIndex; }
    // Copies the staged objects into `into` (the engine calls this during the swap, while the scene
    // is being built, so components get their moments afterwards, all together). Cannot fail.
    void build(Scene& into) override;

    size_t objectCount() const;

private:
    std::string m_name;
    int m_buildIndex;
    std::unique_ptr<Template> m_staged;
};

}  // namespace eng
