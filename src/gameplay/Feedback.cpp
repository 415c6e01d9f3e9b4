// The cue list: a copy is walked, so a listener may stop listening while a cue is delivered.
#include "gameplay/Feedback.h"

#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace game {

namespace {
struct Entry {
    int id;
    Feedback::Listener listener;
};
std::vector<Entry> g_listeners;
int g_nextId = 1;
eng::StaticResetRegistrar s_reset([] { g_listeners.clear(); });
}  // namespace

int Feedback::listen(Listener listener) {
    g_listeners.push_back({g_nextId, std::move(listener)});
    return g_nextId++;
}

void Feedback::stopListening(int id) { std::erase_if(g_listeners, [id](const Entry& e) { return e.id == id; }); }

void Feedback::raise(Cue cue, eng::Vec3 position, int value, eng::SceneObject* source) {
    if (g_listeners.empty()) return;
    CueEvent e{cue, position, value, source ? source->ref() : eng::Ref<eng::SceneObject>()};
    std::vector<Entry> listeners = g_listeners;
    for (auto& l : listeners) l.listener(e);
}

}  // namespace game
