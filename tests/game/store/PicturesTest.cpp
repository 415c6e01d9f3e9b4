// The store's cannon pictures are the cannons the levels place: each committed picture is drawn
// again from its template and must match within a small tolerance (other drivers round a little
// differently; this machine's Mesa gives the same pixels). Needs a display (CI runs under
// xvfb-run) or SDL's offscreen driver; skipped when neither gives a GL context. The suite's name
// starts with Window, so the sanitizer run checks it without leak reports from Mesa's driver.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/data/AssetLibrary.h"
#include "profile/GameManager.h"
#include "store/CannonPortrait.h"

using namespace eng;
using namespace game;

namespace {

// Mean difference per channel (0..255) and share of clearly different pixels allowed.
constexpr double kMeanTolerance = 1.0;
constexpr double kFarShareTolerance = 0.005;

TEST(WindowCannonPictures, CommittedPicturesMatchTheirTemplates) {
    resetAll();
    PortraitStudio studio;
    std::string why;
    if (!studio.open(why)) GTEST_SKIP() << why;
    AssetLibrary assets(GAME_ASSETS_DIR);
    double worstMean = 0, worstShare = 0;
    for (int n = 0; n < GameManager::kCannonCount; ++n) {
        const std::string name = GameManager::ownershipKey(n);
        std::string error;
        TemplateRef cannon = assets.loadTemplate(name, error);
        ASSERT_TRUE(cannon) << error;
        PixelImage drawn, committed;
        ASSERT_TRUE(CannonPortrait::render(*cannon, drawn)) << name;
        ASSERT_TRUE(loadPng(assets.absolutePath(CannonPortrait::assetPath(n)), committed)) << name;
        auto d = CannonPortrait::compare(drawn, committed);
        EXPECT_LE(d.meanAbs, kMeanTolerance) << name << ": redraw with build/release/render_cannons";
        EXPECT_LE(d.shareFar, kFarShareTolerance) << name;
        worstMean = std::max(worstMean, d.meanAbs);
        worstShare = std::max(worstShare, d.shareFar);
    }
    RecordProperty("worstMeanDifference", std::to_string(worstMean));
    RecordProperty("worstFarShare", std::to_string(worstShare));
    std::printf("worst mean difference %.4f, worst share of far pixels %.5f\n", worstMean, worstShare);
}

TEST(CannonPictureComparison, SeesADifferentCannon) {
    // The check is not blind: two neighbouring cannons differ far beyond the tolerance.
    AssetLibrary assets(GAME_ASSETS_DIR);
    PixelImage a, b;
    ASSERT_TRUE(loadPng(assets.absolutePath(CannonPortrait::assetPath(4)), a));
    ASSERT_TRUE(loadPng(assets.absolutePath(CannonPortrait::assetPath(5)), b));
    auto d = CannonPortrait::compare(a, b);
    EXPECT_GT(d.shareFar, 10 * kFarShareTolerance);
    EXPECT_EQ(CannonPortrait::compare(a, PixelImage{}).meanAbs, 255.0);
}

}  // namespace
