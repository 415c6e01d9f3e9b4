// A level on the level selection.
#include "menus/LevelButton.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "gameplay/GameMaster.h"
#include "gameplay/LevelProgress.h"

namespace game {

using namespace eng;

// Works out on the first frame whether the level is unlocked, and fills in stars, best time and
// lock from the recorded progress. Play relies on that stored answer, so progress made later is
// not picked up by this instance.
ENG_COMPONENT(LevelButton, eng::Component)

void LevelButton::reflect(Reflector<LevelButton>& r) {
    r.field("levelName", &LevelButton::levelName)
        .field("starsText", &LevelButton::starsText)
        .field("bestText", &LevelButton::bestText)
        .field("lockSign", &LevelButton::lockSign)
        .op("Play", &LevelButton::Play);
}

void LevelButton::onFirstFrame() {
    auto order = LevelProgress::playingOrder();
    auto it = std::find(order.begin(), order.end(), levelName);
    // A levelName missing from the playing order stays locked; the end check comes first so that
    // isUnlocked never gets an index past the last level.
    m_unlocked = it != order.end() && LevelProgress::isUnlocked(order, static_cast<size_t>(it - order.begin()));
    if (starsText) starsText->setText(LevelProgress::starText(LevelProgress::stars(levelName)));
    if (bestText) {
        float best = LevelProgress::bestTime(levelName);
        // A level won only from a checkpoint has stars but no time from the start.
        bestText->setText(!m_unlocked                          ? "Locked"
                          : best >= 0.f                         ? "Best " + LevelProgress::formatTime(best)
                          : LevelProgress::stars(levelName) > 0 ? "Best \xE2\x80\x94"
                                                                : "Not won yet");
    }
    if (lockSign) lockSign->setActive(!m_unlocked);
    if (auto* b = getComponent<Button>()) b->interactable = m_unlocked;
}

void LevelButton::Play() {
    // Tested here as well as through interactable, because Play is a reflected operation and this
    // object may have no Button.
    if (!m_unlocked) return;
    GameMaster::startFromBeginning();
    engine().loadScene(std::string_view(levelName));
}

}  // namespace game
