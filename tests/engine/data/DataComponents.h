// Component types the scene-data tests load from their fixtures.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"

namespace datatest {

using namespace eng;

// Every onCreate and onEnable, as "name.create" / "name.enable", in the order they came.
std::vector<std::string>& lifecycle();

enum class Mode { Walk, Fly };
std::span<const EnumEntry<Mode>> enumEntries(Mode);

struct Sound {
    std::string name;
    float volume = 1.f;
    ClipAsset clip;
    static void reflect(RecordReflector<Sound>& r);
};

struct Mover : Component {
    float speed = 1.f;
    int laps = 0;
    bool loop = false;
    std::string label = "mover";
    Vec3 axis{0.f, 1.f, 0.f};
    Vec4 colour{1.f};
    Quat turn{1.f, 0.f, 0.f, 0.f};
    Mode mode = Mode::Walk;
    std::vector<std::string> tags;
    int m_travelled = 0;  // run-time state: in the dump, never set by data
    void onCreate() override;
    void onEnable() override;
    static void reflect(Reflector<Mover>& r);
};

struct Shape : Component {
    virtual float area() const = 0;
};
struct Box : Shape {
    float area() const override { return 1.f; }
};

struct Pointer : Component {
    Ref<SceneObject> target;
    Ref<Mover> mover;
    Ref<Shape> shape;
    std::vector<Ref<SceneObject>> list;
    TemplateRef spawn;
    std::vector<TemplateRef> spawns;
    static void reflect(Reflector<Pointer>& r);
};

struct Media : Component {
    SpriteAsset sprite;
    ClipAsset clip;
    std::vector<Sound> sounds;
    static void reflect(Reflector<Media>& r);
};

// Operations with each kind of argument; each call is written to `calls`.
struct Menu : Component {
    std::vector<std::string> calls;
    void LoadLevelByName(std::string name) { calls.push_back("LoadLevelByName " + name); }
    void Resume() { calls.push_back("Resume"); }
    void SetVolume(float v) { calls.push_back("SetVolume " + std::to_string(v)); }
    void Mute(bool on) { calls.push_back(on ? "Mute on" : "Mute off"); }
    static void reflect(Reflector<Menu>& r);
};

struct Button : Component {
    std::vector<Binding> onClick;
    Binding onHold;
    int presses = 0;
    void Press() { ++presses; }
    static void reflect(Reflector<Button>& r);
};

}  // namespace datatest
