// The level's rules: wiring, ball count, timer, camera follow, heads-up text and the level's end.
#include "gameplay/GameSceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/math/Text.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "gameplay/BallController.h"
#include "gameplay/OrbController.h"
#include "gameplay/PlayerController.h"
#include "gameplay/TagLookup.h"
#include "menus/MenuUSS.h"
#include "gameplay/Feedback.h"

namespace game {

using namespace eng;

int GameSceneManager::keyCount = 0;
static StaticResetRegistrar s_resetKeyCount([] { GameSceneManager::keyCount = 0; });

ENG_COMPONENT(GameSceneManager, eng::Component)

void GameSceneManager::reflect(Reflector<GameSceneManager>& r) {
    r.field("mainCamera", &GameSceneManager::m_mainCamera)
        .field("scoreText", &GameSceneManager::scoreText)
        .field("gameOverText", &GameSceneManager::gameOverText)
        .field("player", &GameSceneManager::player)
        .field("orb", &GameSceneManager::orb)
        .field("ballContainer", &GameSceneManager::ballContainer)
        .field("SpeedX", &GameSceneManager::SpeedX)
        .field("SpeedY", &GameSceneManager::SpeedY)
        .field("SpeedZ", &GameSceneManager::SpeedZ)
        .field("menu", &GameSceneManager::menu)
        .field("bonusScoreText", &GameSceneManager::bonusScoreText)
        .field("scoreMultiplier", &GameSceneManager::scoreMultiplier)
        .op("OnCollectBall", &GameSceneManager::OnCollectBall)
        .op("OnGameOver", &GameSceneManager::OnGameOver)
        .op("OnGameWin", &GameSceneManager::OnGameWin);
}

void GameSceneManager::onFirstFrame() {
    player = componentWithTag<PlayerController>("Player");
    orb = componentWithTag<OrbController>("Orb");
    keyCount = 0;
    setTimeScale(1.f);
    gameOverText->setEnabled(false);
    // The listeners hold a handle, so an event raised after this manager went does nothing here.
    orb->OnCollect += bindMethod(*this, &GameSceneManager::OnCollectBall);
    player->OnHitGoomba += bindMethod(*this, &GameSceneManager::OnHitGoomba);
    player->OnHitSpike += bindMethod(*this, &GameSceneManager::OnGameOver);
    m_totalBalls = static_cast<int>(ballContainer->getComponentsInChildren<BallController>(false).size());
    menu = componentWithTag<MenuUSS>("MainMenu");
    player = componentWithTag<PlayerController>("Player");
}

void GameSceneManager::onFrame() {
    followAvatar();
    if (m_gameOver) {
        if (engine().input().keyDown(eng::Key::R)) engine().loadScene(activeScene().name());
        scoreText->setEnabled(false);
        gameOverText->setEnabled(true);
        if (m_collectedBalls == m_totalBalls) {
            gameOverText->setText("You win!\nTotal time:" + numberToText(m_gameTimer));
            return;
        }
        gameOverText->setText(scoreLine());
        return;
    }
    m_gameTimer += deltaTime();
    scoreText->setText(scoreLine());
}

void GameSceneManager::followAvatar() {
    // Frame-rate independent catch-up: at 10 frames per second or fewer it lands on the target.
    SceneObject& cam = m_mainCamera->object();
    Vec3 c = cam.position();
    Vec3 target = player->object().position() + Vec3(SpeedX, SpeedY, SpeedZ);
    float t = std::clamp(kCameraCatchUpPerSecond * deltaTime(), 0.f, 1.f);
    // At t = 1 the target itself, so rounding of c + (target - c) cannot leave it an ulp off.
    cam.setPosition(t >= 1.f ? target : c + (target - c) * t);
}

std::string GameSceneManager::scoreLine() const {
    return "Score: " + numberToText(scoreMultiplier) + "\nBalls: " + numberToText(m_collectedBalls) + "/" +
           numberToText(m_totalBalls);
}

void GameSceneManager::OnCollectBall() {
    if (m_gameOver) return;
    m_score += 100;
    m_collectedBalls += 1;
}

void GameSceneManager::OnHitGoomba() { m_score += 100; }

void GameSceneManager::OnGameOver() { endLevel(true); }

void GameSceneManager::OnGameWin() { endLevel(false); }

void GameSceneManager::endLevel(bool offerRevive) {
    m_gameOver = true;
    setTimeScale(0.f);
    menu->pauseMenuUI->setActive(true);
    menu->PauseButton->setActive(false);
    menu->ResumeButton->setActive(false);
    menu->ADButton->setActive(offerRevive);
    if (m_collectedBalls == m_totalBalls) Feedback::raise(Cue::Win, player->object().position());
}

void GameSceneManager::Resume() {
    m_gameOver = false;
    gameOverText->setEnabled(false);
    scoreText->setEnabled(true);
}

}  // namespace game
