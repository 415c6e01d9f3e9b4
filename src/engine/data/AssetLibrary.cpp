// The data folder: path checks and the template cache.
#include "engine/data/AssetLibrary.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include <fmt/format.h>

#include "engine/core/Type.h"
#include "engine/data/AssetPath.h"
#include "engine/data/DataError.h"
#include "engine/data/FileReader.h"
#include "engine/data/JsonFile.h"

namespace fs = std::filesystem;

namespace eng {

// Resolves the root as text only: run from /game, "./data/../assets" becomes "/game/assets", with
// symbolic links left as they are. If the working folder cannot be read, the root is kept as it
// was given.
AssetLibrary::AssetLibrary(std::string root) {
    // Absolute from the start, so later changes of the working folder do not move the assets.
    std::error_code ec;
    fs::path absolute = fs::absolute(root, ec);
    m_root = ec ? root : absolute.lexically_normal().string();
}

AssetLibrary::~AssetLibrary() = default;

namespace {

// Empty means that no root has been set, which is what gameRoot() tests for. A function-local
// static is built on first call, so it is ready even for code that runs during static
// initialisation.
std::string& chosenGameRoot() {
    static std::string root;
    return root;
}

// Named clips waiting for the next scene start, in the order first named, each once.
struct NamedClips {
    std::vector<AssetLibrary::NamedClip> list;
    // The separator keeps pairs apart: without it, root "/a" with "bc.wav" and root "/ab" with
    // "c.wav" would share a key. checkAssetPath refuses paths holding a NUL, so it cannot occur in
    // a checked path.
    std::unordered_set<std::string> keys;  // root + '\0' + path
};
NamedClips& namedClips() {
    static NamedClips pending;
    return pending;
}
// List and keys are replaced together. Keys left behind by an emptied list would make noteClip
// drop those clips as already noted.
StaticResetRegistrar s_reset([] { namedClips() = NamedClips{}; });

// The error_code overload makes a folder that cannot be read count as having no build.json,
// instead of throwing out of the search.
bool holdsBuild(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "build.json", ec);
}

}  // namespace

// Order matters, as locateGameRoot takes the first match. For an executable /opt/game/bin/run the
// list starts with /opt/game/bin/assets, then /opt/game/share/orbrunner/assets. Where
// /proc/self/exe cannot be read, both are left out.
std::vector<std::string> AssetLibrary::gameRootCandidates() {
    std::vector<std::string> out;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty()) {
        fs::path dir = exe.parent_path();
        out.push_back((dir / "assets").lexically_normal().string());
        out.push_back((dir / ".." / "share" / "orbrunner" / "assets").lexically_normal().string());
    }
#ifdef GAME_ASSETS_DIR
    out.push_back(GAME_ASSETS_DIR);
#endif
    return out;
}

// An explicit folder that fails is an error and does not fall back to the candidates, so a
// mistyped --assets cannot quietly start with other data. `root` is written only on success,
// `error` only on failure.
bool AssetLibrary::locateGameRoot(const std::string& explicitDir, std::string& root, std::string& error) {
    if (!explicitDir.empty()) {
        if (holdsBuild(explicitDir)) {
            root = fs::absolute(explicitDir).lexically_normal().string();
            return true;
        }
        error = "--assets " + explicitDir + ": not an assets folder (it has no build.json)";
        return false;
    }
    std::string tried;
    for (const std::string& dir : gameRootCandidates()) {
        if (holdsBuild(dir)) {
            root = dir;
            return true;
        }
        tried += (tried.empty() ? "" : ", ") + dir;
    }
    error = "cannot find the game's assets (a folder with build.json); tried " + (tried.empty() ? std::string("nothing") : tried) +
            "; pass --assets DIR";
    return false;
}

void AssetLibrary::setGameRoot(std::string root) { chosenGameRoot() = std::move(root); }

std::string AssetLibrary::gameRoot() {
    if (!chosenGameRoot().empty()) return chosenGameRoot();
    std::string root, error;
    // The result is not stored, so until setGameRoot is called each call searches the disk again.
    // The fallbacks below are returned without a look for build.json.
    if (locateGameRoot({}, root, error)) return root;
#ifdef GAME_ASSETS_DIR
    return GAME_ASSETS_DIR;
#else
    return "assets";
#endif
}

void AssetLibrary::noteClip(const std::string& path) const {
    NamedClips& pending = namedClips();
    // insert().second is true only for a key not yet pending, which keeps the list in first-named
    // order. Once takeNamedClips has run, the same clip can be noted again.
    if (pending.keys.insert(m_root + '\0' + path).second) pending.list.push_back({m_root, path});
}

std::vector<AssetLibrary::NamedClip> AssetLibrary::takeNamedClips() {
    NamedClips taken = std::move(namedClips());
    // A moved-from container has unspecified contents, so fresh ones are put in place; leftover
    // keys would suppress later clips.
    namedClips() = NamedClips{};
    return std::move(taken.list);
}

std::string AssetLibrary::displayName(std::string_view relative) { return "assets/" + std::string(relative); }

// A plain join with no checks. Joining an absolute path would replace the root, so pass paths that
// checkPath has accepted.
std::string AssetLibrary::absolutePath(std::string_view relative) const { return (fs::path(m_root) / relative).string(); }

bool AssetLibrary::checkPath(std::string_view relative, std::string& normalised, std::string& problem) const {
    std::string key(relative);
    // Keyed by the text as given, so "a/./b.png" and "a/b.png" get an entry each. Only successes
    // are stored: a missing file is looked for again next time, while an accepted one is not
    // checked again by this library.
    if (auto it = m_checkedPaths.find(key); it != m_checkedPaths.end()) {
        normalised = it->second;
        return true;
    }
    std::string plain;
    if (!checkAssetPath(m_root, relative, plain, problem)) return false;
    m_checkedPaths.emplace(key, plain);
    normalised = plain;
    return true;
}

bool checkAssetPath(const std::string& root, std::string_view relative, std::string& plain, std::string& problem) {
    const std::string key(relative);
    const std::string quoted = "\"" + key + "\"";
    if (relative.empty()) {
        problem = "expected a path below assets/, got \"\"";
        return false;
    }
    // System calls end a name at the first NUL, so the file opened would differ from the name
    // checked here.
    if (key.find('\0') != std::string::npos) {
        problem = "a path below assets/ cannot hold a NUL character";
        return false;
    }
    fs::path p(key);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) {
        problem = quoted + " leaves assets/ (a path is relative to assets/)";
        return false;
    }
    // Tested before normalising, which would fold "a/../b.png" into "b.png" and hide the segment.
    // So ".." is refused even where the path would stay inside.
    for (const auto& part : p)
        if (part == "..") {
            problem = quoted + " leaves assets/";
            return false;
        }
    std::string normal = p.lexically_normal().generic_string();
    // Links are followed before the check, so one pointing outside is refused like "..".
    std::error_code ec;
    // Both sides are made canonical; otherwise a root that is itself reached through a link would
    // not match its own files. The weak form accepts a missing tail, so an absent file gets as far
    // as the "no such file" message.
    fs::path canonicalRoot = fs::weakly_canonical(root, ec);
    if (ec) canonicalRoot = root;
    fs::path canonical = fs::weakly_canonical(fs::path(root) / normal, ec);
    if (ec) {
        problem = "cannot check " + AssetLibrary::displayName(normal) + ": " + ec.message();
        return false;
    }
    fs::path inside = canonical.lexically_relative(canonicalRoot);
    // With root /g/assets, a link to /g/other/a.png gives "../other/a.png" and is refused. "." is
    // the root itself, and empty means no relative path could be formed.
    if (inside.empty() || *inside.begin() == ".." || inside == ".") {
        problem = quoted + " leaves assets/";
        return false;
    }
    if (!fs::is_regular_file(canonical, ec)) {
        problem = "no such file: " + AssetLibrary::displayName(normal);
        return false;
    }
    // The name below the root is returned, not the link's target, so a linked file keeps its
    // assets/ name.
    plain = normal;
    return true;
}

std::string AssetLibrary::problemWithTemplate(const std::string& name) const {
    if (name.empty()) return "expected a template name, got \"\"";
    // The chain starts at the first use of the repeated name: with A, B and C being read, asking
    // for B gives "B -> C -> B" and leaves A out.
    if (auto it = std::find(m_loading.begin(), m_loading.end(), name); it != m_loading.end()) {
        std::string chain;
        for (; it != m_loading.end(); ++it) chain += *it + " -> ";
        return "template cycle: " + chain + name;
    }
    // Comes before the depth limit because a cached template needs no reading and adds no depth.
    if (m_templates.count(name)) return {};
    // Each template read for another is read inside it: a chain of them is as deep as the call stack goes.
    if (m_loading.size() >= SceneLimits::kMaxTemplateChain)
        return fmt::format("template \"{}\" would be read inside {} others ({} -> ...; the limit is {})", name,
                           m_loading.size(), m_loading.front(), SceneLimits::kMaxTemplateChain);
    std::string normalised, problem;
    std::string relative = "templates/" + name + ".json";
    if (checkPath(relative, normalised, problem)) return {};
    // Tells the cases apart by the wording of checkAssetPath's messages, so a change to that
    // phrase there must be made here too.
    if (problem.find("leaves assets/") != std::string::npos) return "template name \"" + name + "\" leaves assets/";
    return "no template \"" + name + "\" (" + displayName(relative) + " does not exist)";
}

TemplateRef AssetLibrary::requireTemplate(const std::string& name) {
    if (auto it = m_templates.find(name); it != m_templates.end()) return it->second;
    const std::string relative = "templates/" + name + ".json";
    const std::string display = displayName(relative);
    // Read before the name is pushed, so a failure here leaves nothing in m_loading to undo.
    Json doc = readJsonFile(absolutePath(relative), display);
    auto tpl = std::make_shared<Template>(name);
    m_loading.push_back(name);
    try {
        FileReader reader(*this, display, FileReader::Kind::Template);
        reader.readTemplate(doc, *tpl);
    } catch (...) {
        // The name must come off on failure too, or the next attempt to load this template would
        // be reported as a cycle.
        m_loading.pop_back();
        throw;
    }
    m_loading.pop_back();
    // Cached only once fully read, so a template that failed is read afresh next time and a
    // half-filled one is not handed out.
    m_templates.emplace(name, tpl);
    return tpl;
}

// Refusals and DataError both become null with a message; other exception types pass through to
// the caller. `error` is left untouched on success.
TemplateRef AssetLibrary::loadTemplate(std::string_view name, std::string& error) {
    std::string key(name);
    std::string problem = problemWithTemplate(key);
    if (!problem.empty()) {
        error = problem;
        return nullptr;
    }
    try {
        return requireTemplate(key);
    } catch (const DataError& e) {
        error = e.what();
        return nullptr;
    }
}

std::vector<std::string> AssetLibrary::templateNames() const {
    std::vector<std::string> names;
    fs::path dir = fs::path(m_root) / "templates";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return names;
    // increment(ec) is used because ++ would throw. An error while walking ends the loop, and the
    // names found so far are returned.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        // Gives the form loadTemplate takes: templates/enemies/Goomba.json becomes
        // "enemies/Goomba".
        fs::path rel = it->path().lexically_relative(dir);
        rel.replace_extension();
        names.push_back(rel.generic_string());
    }
    // Directory iteration has no specified order, so sorting keeps the result the same from run to
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace eng
