// The level selection: pages of level buttons, and "Continue" to the first level not yet won.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

namespace eng {
class Label;
}

namespace game {

class LevelSelectManager final : public eng::Component {
public:
    std::vector<eng::Ref<eng::SceneObject>> pages;  // one shown at a time
    eng::Ref<eng::Label> pageText;                  // "1 / 2"
    eng::Ref<eng::Label> continueText;              // the Continue button's second line: the level it opens
    eng::Ref<eng::SceneObject> previousButton;
    eng::Ref<eng::SceneObject> nextButton;
    int levelsPerPage = 6;

    int page() const { return m_page; }

    // --- bound to the screen's buttons ---
    void Continue();      // starts the first level not yet won, from its beginning
    void NextPage();
    void PreviousPage();

    void onFirstFrame() override;

    static void reflect(eng::Reflector<LevelSelectManager>& r);

private:
    void showPage(int page);

    int m_page = 0;
};

}  // namespace game
