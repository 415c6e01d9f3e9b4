// Registration of the test component types.
#include "DataComponents.h"

#include "engine/core/SceneObject.h"

namespace datatest {

// The one call log that Mover's hooks append to. It is returned by reference, so a caller can
// clear it as well as read it; until then entries pile up.
std::vector<std::string>& lifecycle() {
    static std::vector<std::string> calls;
    return calls;
}

namespace {
constexpr EnumEntry<Mode> kModes[] = {{Mode::Walk, "Walk"}, {Mode::Fly, "Fly"}};
}
// The argument is unnamed because only its type matters, to pick this overload. The span stays
// valid after the return since kModes has static storage.
std::span<const EnumEntry<Mode>> enumEntries(Mode) { return kModes; }

void Sound::reflect(RecordReflector<Sound>& r) { r.field("name", &Sound::name).field("volume", &Sound::volume).field("clip", &Sound::clip); }

void Mover::onCreate() { lifecycle().push_back(object().name() + ".create"); }
void Mover::onEnable() { lifecycle().push_back(object().name() + ".enable"); }
// These strings are the keys in scene files and in load errors such as "Mover.laps", so renaming
// one breaks fixtures and expected messages.
void Mover::reflect(Reflector<Mover>& r) {
    r.dumpOnly("m_travelled", &Mover::m_travelled)
        .field("speed", &Mover::speed)
        .field("laps", &Mover::laps)
        .field("loop", &Mover::loop)
        .field("label", &Mover::label)
        .field("axis", &Mover::axis)
        .field("colour", &Mover::colour)
        .field("turn", &Mover::turn)
        .field("mode", &Mover::mode)
        .field("tags", &Mover::tags);
}

void Pointer::reflect(Reflector<Pointer>& r) {
    r.field("target", &Pointer::target)
        .field("mover", &Pointer::mover)
        .field("shape", &Pointer::shape)
        .field("list", &Pointer::list)
        .field("spawn", &Pointer::spawn)
        .field("spawns", &Pointer::spawns);
}

void Media::reflect(Reflector<Media>& r) { r.field("sprite", &Media::sprite).field("clip", &Media::clip).field("sounds", &Media::sounds); }

void Menu::reflect(Reflector<Menu>& r) {
    // A binding picks its operation by these names; SetVolume takes a float, so "arg": 1e39 is
    // refused at load.
    r.op("LoadLevelByName", &Menu::LoadLevelByName).op("Resume", &Menu::Resume).op("SetVolume", &Menu::SetVolume).op("Mute", &Menu::Mute);
}

void Button::reflect(Reflector<Button>& r) { r.field("onClick", &Button::onClick).field("onHold", &Button::onHold).op("Press", &Button::Press); }

// The second argument repeats the C++ base. Shape is abstract, so only a derived type such as Box
// can be created.
ENG_COMPONENT(Mover, Component)
ENG_COMPONENT(Shape, Component)
ENG_COMPONENT(Box, Shape)
ENG_COMPONENT(Pointer, Component)
ENG_COMPONENT(Media, Component)
ENG_COMPONENT(Menu, Component)
ENG_COMPONENT(Button, Component)

}  // namespace datatest
