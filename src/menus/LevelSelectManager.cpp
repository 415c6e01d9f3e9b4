// Paging through the levels and continuing where the player stopped.
#include "menus/LevelSelectManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/math/Text.h"
#include "engine/ui/Label.h"
#include "gameplay/GameMaster.h"
#include "gameplay/LevelProgress.h"

namespace game {

using namespace eng;

// Pages through groups of levels, one visible at a time, and opens on the page holding the first
// unfinished level. Page changes go through showPage, which clamps the number and refreshes the
// page text and arrow buttons together. Continue asks for the unfinished level again at the click
// instead of reusing the one found on the first frame.
ENG_COMPONENT(LevelSelectManager, eng::Component)

void LevelSelectManager::reflect(Reflector<LevelSelectManager>& r) {
    r.field("pages", &LevelSelectManager::pages)
        .field("pageText", &LevelSelectManager::pageText)
        .field("continueText", &LevelSelectManager::continueText)
        .field("previousButton", &LevelSelectManager::previousButton)
        .field("nextButton", &LevelSelectManager::nextButton)
        .field("levelsPerPage", &LevelSelectManager::levelsPerPage)
        .op("Continue", &LevelSelectManager::Continue)
        .op("NextPage", &LevelSelectManager::NextPage)
        .op("PreviousPage", &LevelSelectManager::PreviousPage);
}

void LevelSelectManager::onFirstFrame() {
    auto order = LevelProgress::playingOrder();
    std::string next = LevelProgress::firstUnfinished(order);
    auto it = std::find(order.begin(), order.end(), next);
    // A name not found in the order gives the level count as index: 12 levels at 6 per page ask
    // for page 2, which showPage clamps to 1 when there are two pages.
    int index = static_cast<int>(it - order.begin());
    if (continueText && !next.empty()) continueText->setText("Level " + numberToText(index + 1));
    // Open on the page that holds the level to continue with.
    showPage(levelsPerPage > 0 ? index / levelsPerPage : 0);
}

void LevelSelectManager::showPage(int page) {
    int count = static_cast<int>(pages.size());
    // std::clamp needs an upper bound no lower than the lower one, so an empty list is handled
    // apart.
    m_page = count == 0 ? 0 : std::clamp(page, 0, count - 1);
    for (int i = 0; i < count; ++i)
        if (pages[static_cast<size_t>(i)]) pages[static_cast<size_t>(i)]->setActive(i == m_page);
    // Pages count from 0 inside and from 1 on screen; an empty list reads "1 / 1".
    if (pageText) pageText->setText(numberToText(m_page + 1) + " / " + numberToText(std::max(count, 1)));
    if (previousButton) previousButton->setActive(m_page > 0);
    if (nextButton) nextButton->setActive(m_page + 1 < count);
}

void LevelSelectManager::NextPage() { showPage(m_page + 1); }

void LevelSelectManager::PreviousPage() { showPage(m_page - 1); }

void LevelSelectManager::Continue() {
    std::string next = LevelProgress::firstUnfinished(LevelProgress::playingOrder());
    if (next.empty()) return;
    GameMaster::startFromBeginning();
    engine().loadScene(std::string_view(next));
}

}  // namespace game
