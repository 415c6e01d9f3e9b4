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

    // --- the game's own additions: more heads-up, the world's bounds, progress ---
    eng::Ref<eng::Label> keysText;          // "Keys: N" beside the score text
    eng::Ref<eng::Label> timeText;          // the running time, "Time 0:12.3"
    eng::Ref<eng::Label> deathReasonText;   // why a lost level ended ("Spikes!", ...), beside the end text
    eng::Ref<eng::Label> noticeText;        // short notices: a first-time hint, a shut door
    eng::Ref<eng::Label> progressText;      // on the win screen: stars, "New best!", coins earned
    // The world: an avatar outside this box (world units) has left it and the level is lost.
    eng::Vec3 worldMin{-10000.f, -200.f, -10000.f};
    eng::Vec3 worldMax{10000.f, 1000.f, 10000.f};
    float parTime = 0.f;   // seconds from the start for the time star; 0: no time star
    float parScore = 0.f;  // shown score for the coin star; 0: no coin star

    static constexpr const char* kSpikesReason = "Spikes!";
    static constexpr const char* kFellOutReason = "Fell out of the world";

    // Ball delivered into the orb: counted unless the level has ended.
    void OnCollectBall();
    // End the level as lost (with the revive offer) or as won; the end text follows the ball count.
    void OnGameOver();
    void OnGameWin();
    // End the level as lost and say why under the end text (OnGameOver says nothing).
    void OnGameOverBecause(const std::string& reason);
    // Shows `text` on the notice label for `seconds` of game time (a hint, a shut door).
    void ShowNotice(const std::string& text, float seconds = 2.5f);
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
    const std::string& deathReason() const { return m_deathReason; }
    // The run began at the level's start, not at a checkpoint (best times count only then).
    bool fromStart() const { return m_fromStart; }
    bool progressRecorded() const { return m_recorded; }

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    static void reflect(eng::Reflector<GameSceneManager>& r);

private:
    void OnHitGoomba();
    void OnHitSpike();  // the avatar's OnHitSpike: lost, "Spikes!"
    void endLevel(bool offerRevive);
    void followAvatar();
    bool avatarLeftTheWorld() const;
    void recordWin();

    eng::Ref<eng::Camera> m_mainCamera;  // "mainCamera" in scene data: the camera that follows the avatar
    int m_score = 0;                     // enemy and ball tally, 100 each; shown nowhere
    bool m_gameOver = false;
    int m_collectedBalls = 0;
    int m_totalBalls = 0;
    float m_gameTimer = 0.f;             // seconds of play on the scaled game clock
    std::string m_deathReason;
    bool m_fromStart = true;
    bool m_recorded = false;             // this start's win is recorded and paid (once per start)
    float m_noticeLeft = 0.f;            // seconds of game time the notice still shows

    static constexpr float kCameraCatchUpPerSecond = 10.f;
};

}  // namespace game
