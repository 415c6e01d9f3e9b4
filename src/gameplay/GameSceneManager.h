// The level manager (tag "GM"): wires itself to the avatar and the orb, counts balls, keeps the level
// timer, moves the camera after the avatar, writes the heads-up text and ends the level.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

namespace eng {
class Camera;
class Label;
}  // namespace eng

namespace game {

class MenuUSS;
class OrbController;
class PlayerController;

class GameSceneManager final : public eng::Component {
public:
    eng::Ref<eng::Label> scoreText;         // running heads-up text
    eng::Ref<eng::Label> gameOverText;      // end-of-level text
    eng::Ref<PlayerController> player;      // the avatar, found on the first frame
    eng::Ref<OrbController> orb;            // the orb, found on the first frame
    eng::Ref<eng::SceneObject> ballContainer;  // parent of the level's balls
    // Camera target offset from the avatar along world x, y and z (units).
    float SpeedX = 0.f;
    float SpeedY = 0.f;
    float SpeedZ = 0.f;
    eng::Ref<MenuUSS> menu;                 // the in-level menu (tag "MainMenu"), found on the first frame
    // Keys held, shared by every key and door; reset to 0 on each level's first frame.
    static int keyCount;
    eng::Ref<eng::Label> bonusScoreText;    // the combo's "+N " text, shown while a window is open
    float scoreMultiplier = 0.f;            // the level's shown score: the sum of coin awards

    // Ball delivered into the orb: counted unless the level has ended.
    void OnCollectBall();
    // End the level as lost (with the revive offer) or as won; the end text follows the ball count.
    void OnGameOver();
    void OnGameWin();
    // Back to play after a revive: the timer runs, balls count and the score text shows again.
    void Resume();

    // Read-only views of the level's private state (state dump, tests).
    bool gameOver() const { return m_gameOver; }
    int score() const { return m_score; }
    int collectedBalls() const { return m_collectedBalls; }
    int totalBalls() const { return m_totalBalls; }
    float gameTimer() const { return m_gameTimer; }
    // "Score: <shown score>\nBalls: <delivered>/<total>".
    std::string scoreLine() const;

    void onFirstFrame() override;
    void onFrame() override;

    static void reflect(eng::Reflector<GameSceneManager>& r);

private:
    void OnHitGoomba();
    void endLevel(bool offerRevive);
    void followAvatar();

    eng::Ref<eng::Camera> m_mainCamera;  // "mainCamera" in scene data: the camera that follows the avatar
    int m_score = 0;                     // enemy and ball tally, 100 each; shown nowhere
    bool m_gameOver = false;
    int m_collectedBalls = 0;
    int m_totalBalls = 0;
    float m_gameTimer = 0.f;             // seconds of play on the scaled game clock

    static constexpr float kCameraCatchUpPerSecond = 10.f;
};

}  // namespace game
