// The game's data folder (assets/): safe paths inside it, and the templates, each read once and shared.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Template.h"

namespace eng {

class AssetLibrary {
public:
    // root: the folder that holds build.json, scenes/, templates/ and the sprites and sounds.
    // The game passes gameRoot(); tests pass fixture folders of their own.
    explicit AssetLibrary(std::string root);
    ~AssetLibrary();
    AssetLibrary(const AssetLibrary&) = delete;
    AssetLibrary& operator=(const AssetLibrary&) = delete;

    // The game's assets folder: the one set by setGameRoot (start-up, after locateGameRoot), else the
    // first folder of gameRootCandidates() that holds build.json, else the source tree's folder.
    static std::string gameRoot();
    static void setGameRoot(std::string root);
    // Where the game looks for its assets, in order: next to the executable (<exe dir>/assets, the
    // installed <exe dir>/../share/orbrunner/assets), then the source tree's folder fixed at build time.
    static std::vector<std::string> gameRootCandidates();
    // `explicitDir` (--assets) when given, else the first candidate that holds build.json. False with
    // a message that names every folder tried.
    static bool locateGameRoot(const std::string& explicitDir, std::string& root, std::string& error);
    // How messages name a file below the root, whatever folder the root really is: "assets/scenes/Level1.json".
    static std::string displayName(std::string_view relative);

    const std::string& root() const { return m_root; }
    // root/relative, for the backends that open sprites and sounds.
    std::string absolutePath(std::string_view relative) const;

    // Checks a path relative to assets/: not absolute, no "..", an existing file, and no link that
    // leads outside assets/. On success gives the path in its plain form ("sounds/laser.wav").
    bool checkPath(std::string_view relative, std::string& normalised, std::string& problem) const;

    // The template templates/<name>.json, read and checked on first use and cached for the library's
    // lifetime. Null with the message (file, JSON path, what was expected) when it is missing or bad.
    TemplateRef loadTemplate(std::string_view name, std::string& error);
    // Names of every template file below templates/ ("Coin", "enemies/Goomba"), sorted.
    std::vector<std::string> templateNames() const;
    size_t cachedTemplateCount() const { return m_templates.size(); }

    // Sounds named by the scene and template files read since the last call, by any library: its
    // root and the plain path below it, each once. The audio system takes them when a scene starts
    // and decodes them there, so no sound is decoded in the frame that first plays it.
    struct NamedClip {
        std::string root;
        std::string path;
    };
    static std::vector<NamedClip> takeNamedClips();

private:
    friend class FileReader;

    // The template, reading it if needed; bad data throws DataError. A template that is still being
    // read (a cycle) or has no file must be refused by the caller first (problemWithTemplate).
    TemplateRef requireTemplate(const std::string& name);
    // Why `name` cannot be loaded from here ("" when it can): no file, a name leaving assets/, a cycle.
    std::string problemWithTemplate(const std::string& name) const;
    // A file being read names the sound at `path` (already checked and plain).
    void noteClip(const std::string& path) const;

    std::string m_root;
    std::unordered_map<std::string, TemplateRef> m_templates;
    std::vector<std::string> m_loading;  // templates being read, outermost first (cycle messages)
    mutable std::unordered_map<std::string, std::string> m_checkedPaths;  // relative -> normalised
};

}  // namespace eng
