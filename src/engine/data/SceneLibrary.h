// The game's scenes: the build order in assets/build.json and loading scene N from
// assets/scenes/<name>.json. The engine asks it for scenes (engine().setSceneSource(...)).
// build.json may also list scenes loaded by name only ("byName": the store): they take no build
// index, so a level's index + 1 still leads to the next level.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneSource.h"
#include "engine/data/AssetLibrary.h"

namespace eng {

class SceneLibrary final : public SceneSource {
public:
    // Reads root/build.json. When it is missing or bad the library holds no scenes, ok() is false and
    // error() names the fault (a start-up error: the game exits with status 2).
    explicit SceneLibrary(std::string root = AssetLibrary::gameRoot());
    // Null and the message when the build order is bad.
    static std::shared_ptr<SceneLibrary> open(std::string root, std::string& error);

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    AssetLibrary& assets() { return m_assets; }
    const std::vector<std::string>& sceneNames() const { return m_names; }
    const std::vector<std::string>& byNameScenes() const { return m_byName; }
    // The key by which the engine asks for by-name scene k: far above any build index, so no
    // index arithmetic (index + 1) ever reaches it. The loaded scene's buildIndex() is -1.
    static constexpr int kByNameKey = 1 << 20;

    int sceneCount() const override { return static_cast<int>(m_names.size()); }
    // A by-name scene answers with its key (kByNameKey + k), which only nameAt() understands.
    int buildIndexOf(std::string_view name) const override;
    std::string nameAt(int index) const override;
    // Reads and checks every part of the scene (templates, references, bindings, assets) without
    // running any component; bad data gives null and one message naming file and JSON path.
    std::unique_ptr<PreparedScene> prepare(std::string_view name, std::string& error) override;

    // Checks every scene of the build and every template file; one message per bad file, none if all is well.
    std::vector<std::string> validateAll();

private:
    void readBuildOrder();  // throws DataError

    AssetLibrary m_assets;
    std::vector<std::string> m_names;
    std::vector<std::string> m_byName;
    std::string m_error;
};

}  // namespace eng
