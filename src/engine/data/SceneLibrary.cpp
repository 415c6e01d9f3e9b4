// The build order and scene files.
#include "engine/data/SceneLibrary.h"

#include <algorithm>

#include "engine/data/DataError.h"
#include "engine/data/FileReader.h"
#include "engine/data/JsonFile.h"
#include "engine/data/LoadedScene.h"

namespace eng {

namespace {

// The build-order check and prepare() both form the path here, so the path tested for leaving
// assets/ is the very one opened later.
std::string sceneFile(const std::string& name) { return "scenes/" + name + ".json"; }

}  // namespace

// Turns a bad build order into state instead of an exception. readBuildOrder() appends straight to
// the member lists, so a fault at the third entry leaves two names behind; clearing both lists
// keeps the rule that a library with an error lists no scenes. A non-empty m_error is what makes
// ok() false.
SceneLibrary::SceneLibrary(std::string root) : m_assets(std::move(root)) {
    try {
        readBuildOrder();
    } catch (const DataError& e) {
        m_names.clear();
        m_byName.clear();
        m_error = e.what();
    }
}

void SceneLibrary::readBuildOrder() {
    const std::string display = AssetLibrary::displayName("build.json");
    Json doc = readJsonFile(m_assets.absolutePath("build.json"), display);
    if (!doc.is_object() || !doc.contains("scenes"))
        throw DataError(display + ": expected {\"scenes\": [\"MainMenu\", ...]}, got " + describeJson(doc));
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "scenes" && it.key() != "byName")
            throw DataError(display + ": " + pointerSegment(it.key()) + ": unknown key \"" + it.key() +
                            "\" (the build has scenes)");
    // Each name is checked against both member lists before it is appended, so a repeat is caught
    // within one list and also across the two. The path in the message counts from 0: a fault in
    // the second scene is reported at /scenes/1.
    auto readList = [&](const char* key, std::vector<std::string>& into) {
        const Json& list = doc[key];
        if (!list.is_array())
            throw DataError(display + ": /" + key + ": expected an array of scene names, got " + describeJson(list));
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = display + ": /" + key + pointerSegment(i) + ": ";
            if (!list[i].is_string() || list[i].get<std::string>().empty())
                throw DataError(at + "expected a scene name, got " + describeJson(list[i]));
            std::string name = list[i].get<std::string>();
            if (std::find(m_names.begin(), m_names.end(), name) != m_names.end() ||
                std::find(m_byName.begin(), m_byName.end(), name) != m_byName.end())
                throw DataError(at + "\"" + name + "\" is listed twice");
            // A missing file is found when the scene loads; a name that leads out of assets/ never is.
            std::string normalised, problem;
            // checkPath() can fail for other reasons, which are let through here. The case is told
            // apart by the message text, so this phrase must stay in step with the wording
            // checkPath() uses.
            if (!m_assets.checkPath(sceneFile(name), normalised, problem) && problem.find("leaves assets/") != std::string::npos)
                throw DataError(at + "scene name \"" + name + "\" leaves assets/");
            into.push_back(std::move(name));
        }
    };
    readList("scenes", m_names);
    if (doc.contains("byName")) readList("byName", m_byName);
}

std::shared_ptr<SceneLibrary> SceneLibrary::open(std::string root, std::string& error) {
    auto library = std::make_shared<SceneLibrary>(std::move(root));
    if (library->ok()) return library;
    error = library->error();
    return nullptr;
}

// Build scenes are searched first and give their position. With three scenes and two by-name ones,
// the last scene gives 2 and the second by-name scene 1048577 (2^20 + 1); an unknown name gives
// -1.
int SceneLibrary::buildIndexOf(std::string_view name) const {
    auto it = std::find(m_names.begin(), m_names.end(), name);
    if (it != m_names.end()) return static_cast<int>(it - m_names.begin());
    auto byName = std::find(m_byName.begin(), m_byName.end(), name);
    return byName == m_byName.end() ? -1 : kByNameKey + static_cast<int>(byName - m_byName.begin());
}

// Inverse of buildIndexOf(). An index in neither range gives an empty string: the one just past
// the last build scene, or -1, makes k negative.
std::string SceneLibrary::nameAt(int index) const {
    if (index >= 0 && index < sceneCount()) return m_names[static_cast<size_t>(index)];
    int k = index - kByNameKey;
    return k >= 0 && k < static_cast<int>(m_byName.size()) ? m_byName[static_cast<size_t>(k)] : std::string();
}

std::unique_ptr<PreparedScene> SceneLibrary::prepare(std::string_view name, std::string& error) {
    if (!ok()) {
        error = m_error;
        return nullptr;
    }
    int index = buildIndexOf(name);
    if (index < 0) {
        error = "there is no scene named \"" + std::string(name) + "\" in " + AssetLibrary::displayName("build.json");
        return nullptr;
    }
    const std::string relative = sceneFile(nameAt(index));
    const std::string display = AssetLibrary::displayName(relative);
    const int buildIndex = index < sceneCount() ? index : -1;  // by-name scenes have none
    try {
        Json doc = readJsonFile(m_assets.absolutePath(relative), display);
        // The objects are staged apart from any live scene; if reading throws, the half-filled
        // template is destroyed during unwinding and the caller gets null.
        auto staged = std::make_unique<Template>(std::string(name));
        FileReader reader(m_assets, display, FileReader::Kind::Scene);
        reader.readScene(doc, *staged);
        return std::make_unique<LoadedScene>(std::string(name), buildIndex, std::move(staged));
    } catch (const DataError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        // Not expected from checked data; still one message that names the file.
        error = display + ": " + e.what();
    }
    return nullptr;
}

// After a bad build order both lists are empty, so just that error and the template checks remain.
// Prepared scenes are dropped at once, as only success or failure counts.
std::vector<std::string> SceneLibrary::validateAll() {
    std::vector<std::string> problems;
    if (!ok()) problems.push_back(m_error);
    std::vector<std::string> all = m_names;
    all.insert(all.end(), m_byName.begin(), m_byName.end());
    for (const std::string& name : all) {
        std::string error;
        if (!prepare(name, error)) problems.push_back(error);
    }
    for (const std::string& name : m_assets.templateNames()) {
        std::string error;
        if (!m_assets.loadTemplate(name, error)) problems.push_back(error);
    }
    // A bad template used by a scene is reported twice (by the scene, with where it is used, and by
    // itself): keep the first.
    std::vector<std::string> unique;
    for (auto& p : problems) {
        bool seen = false;
        // Matches an equal message or a kept one that extends p with its place of use: "X" is
        // dropped after "X (used at Y)". This works one way only, so scenes must be checked before
        // templates.
        for (const std::string& kept : unique) seen = seen || kept == p || kept.rfind(p + " (used at ", 0) == 0;
        if (!seen) unique.push_back(p);
    }
    return unique;
}

}  // namespace eng
