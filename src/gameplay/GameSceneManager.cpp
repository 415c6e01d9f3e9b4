// The level's rules: wiring, ball count, timer, camera follow, heads-up text and the level's end.
#include "gameplay/GameSceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/math/Text.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "engine/physics/RigidBody.h"
#include "gameplay/BallController.h"
#include "gameplay/Door.h"
#include "gameplay/FirstTimeHint.h"
#include "gameplay/GameMaster.h"
#include "gameplay/LevelProgress.h"
#include "gameplay/OrbController.h"
#include "gameplay/PlayerController.h"
#include "gameplay/TagLookup.h"
#include "menus/MenuUSS.h"
#include "gameplay/Feedback.h"

namespace game {

using namespace eng;

// Runs a level from its first frame to its end. Events from the orb and the avatar change the
// counts or end the level, and onFrame moves the camera, writes the texts, runs the timer and
// checks the world's bounds. All endings meet in endLevel, which sets m_gameOver and stops time;
// onFrame then shows the result until Resume clears the flag or the scene is loaded again. Whether
// that result is a win depends on the ball count, not on which method ended the level.
int GameSceneManager::keyCount = 0;
static StaticResetRegistrar s_resetKeyCount([] { GameSceneManager::keyCount = 0; });

ENG_COMPONENT(GameSceneManager, eng::Component)

void GameSceneManager::reflect(Reflector<GameSceneManager>& r) {
    // The required fields are used later without a null test, while optional labels such as
    // keysText are tested before use. player, orb and menu are looked up by tag on the first
    // frame, which replaces whatever the data gave.
    r.field("mainCamera", &GameSceneManager::m_mainCamera).required()
        .field("scoreText", &GameSceneManager::scoreText).required()
        .field("gameOverText", &GameSceneManager::gameOverText).required()
        .field("player", &GameSceneManager::player)
        .field("orb", &GameSceneManager::orb)
        .field("ballContainer", &GameSceneManager::ballContainer).required()
        .field("SpeedX", &GameSceneManager::SpeedX)
        .field("SpeedY", &GameSceneManager::SpeedY)
        .field("SpeedZ", &GameSceneManager::SpeedZ)
        .field("menu", &GameSceneManager::menu)
        .field("bonusScoreText", &GameSceneManager::bonusScoreText)
        .field("scoreMultiplier", &GameSceneManager::scoreMultiplier)
        .field("keysText", &GameSceneManager::keysText)
        .field("timeText", &GameSceneManager::timeText)
        .field("deathReasonText", &GameSceneManager::deathReasonText)
        .field("noticeText", &GameSceneManager::noticeText)
        .field("progressText", &GameSceneManager::progressText)
        .field("worldMin", &GameSceneManager::worldMin)
        .field("worldMax", &GameSceneManager::worldMax)
        .field("parTime", &GameSceneManager::parTime)
        .field("parScore", &GameSceneManager::parScore)
        .op("OnCollectBall", &GameSceneManager::OnCollectBall)
        .op("OnGameOver", &GameSceneManager::OnGameOver)
        .op("OnGameWin", &GameSceneManager::OnGameWin)
        .op("OnGameOverBecause", &GameSceneManager::OnGameOverBecause)
        .needsTagged<PlayerController>("Player")
        .needsTagged<OrbController>("Orb")
        .needsTagged<MenuUSS>("MainMenu");
}

// The texts the notice and reason labels can get are known once the level exists: the UI makes them
// ready while the scene loads, so a hint or a lost level draws no glyphs in its frame. The score line
// is set as it will read in the first frame, for the same reason.
void GameSceneManager::onCreate() {
    // The balls have to be counted before scoreLine is called, or the prepared text would show the
    // wrong total.
    if (scoreText && ballContainer) {
        m_totalBalls = static_cast<int>(ballContainer->getComponentsInChildren<BallController>(false).size());
        scoreText->setText(scoreLine());
    }
    if (noticeText) {
        for (FirstTimeHint* h : activeScene().findAll<FirstTimeHint>(true)) noticeText->expectText(h->text);
        if (!activeScene().findAll<Door>(true).empty()) noticeText->expectText(Door::kNeedsKeyText);
    }
    if (deathReasonText) {
        deathReasonText->expectText(kSpikesReason);
        deathReasonText->expectText(kFellOutReason);
    }
}

void GameSceneManager::onFirstFrame() {
    player = componentWithTag<PlayerController>("Player");
    orb = componentWithTag<OrbController>("Orb");
    // The count is static and outlives the scene, so keys left from the last level or try are
    // dropped here.
    keyCount = 0;
    // endLevel leaves time at 0, and a level loaded after that would otherwise start frozen.
    setTimeScale(1.f);
    gameOverText->setEnabled(false);
    // The listeners hold a handle, so an event raised after this manager went does nothing here.
    orb->OnCollect += bindMethod(*this, &GameSceneManager::OnCollectBall);
    player->OnHitGoomba += bindMethod(*this, &GameSceneManager::OnHitGoomba);
    player->OnHitSpike += bindMethod(*this, &GameSceneManager::OnHitSpike);
    m_totalBalls = static_cast<int>(ballContainer->getComponentsInChildren<BallController>(false).size());
    menu = componentWithTag<MenuUSS>("MainMenu");
    player = componentWithTag<PlayerController>("Player");
    // Our additions: a run that starts at a checkpoint sets no best time.
    if (auto holder = componentWithTag<GameMaster>("Danger")) m_fromStart = holder->atLevelStart();
    for (auto* l : {deathReasonText.get(), noticeText.get(), progressText.get()})
        if (l) l->setEnabled(false);
}

void GameSceneManager::onFrame() {
    followAvatar();
    // Counts down in game time, so a notice keeps its remaining seconds while the game is paused.
    if (noticeText && m_noticeLeft > 0.f) {
        m_noticeLeft -= deltaTime();
        if (m_noticeLeft <= 0.f) noticeText->setEnabled(false);
    }
    if (keysText) keysText->setText("Keys: " + numberToText(keyCount));
    // Once the level has ended, both paths below return early, so the timer stands still and the
    // bounds test cannot end the level a second time.
    if (m_gameOver) {
        if (engine().input().keyDown(eng::Key::R)) engine().loadScene(activeScene().name());
        scoreText->setEnabled(false);
        gameOverText->setEnabled(true);
        // A level that ends by death with all balls in still counts as won, and so does one that
        // has no balls, as 0 equals 0.
        if (m_collectedBalls == m_totalBalls) {
            gameOverText->setText("You win!\nTotal time:" + numberToText(m_gameTimer));
            // This branch runs on every frame of the end screen; the flag keeps the win from being
            // recorded and paid again.
            if (!m_recorded) recordWin();
            if (deathReasonText) deathReasonText->setEnabled(false);
            return;
        }
        gameOverText->setText(scoreLine());
        return;
    }
    m_gameTimer += deltaTime();
    scoreText->setText(scoreLine());
    if (timeText) timeText->setText("Time " + LevelProgress::formatTime(m_gameTimer));
    if (avatarLeftTheWorld()) {
        // Stopped where it left, so nothing moves behind the end menu; a revive puts it back.
        if (auto* body = player->object().getComponent<RigidBody>()) {
            body->setVelocity(Vec3(0.f));
            body->setAngularVelocity(Vec3(0.f));
        }
        OnGameOverBecause(kFellOutReason);
    }
}

bool GameSceneManager::avatarLeftTheWorld() const {
    Vec3 p = player->object().position();
    // The bounds themselves are inside: with a range of -50 to 50, 50 stays in and 50.1 is out.
    // One axis outside is enough.
    for (int i = 0; i < 3; ++i)
        if (!(p[i] >= worldMin[i] && p[i] <= worldMax[i])) return true;  // NaN counts as gone too
    return false;
}

void GameSceneManager::recordWin() {
    m_recorded = true;
    WinResult r = LevelProgress::recordWin(activeScene().name(), m_gameTimer, m_fromStart, scoreMultiplier,
                                           parTime, parScore);
    // The win is already stored at this point; a level without the label only goes without the
    // summary of stars and coins.
    if (!progressText) return;
    std::string text = LevelProgress::starText(r.stars);
    if (r.newBest) text += "  New best!";
    text += "\n+" + numberToText(r.coinsPaid) + " coins for the store";
    progressText->setText(text);
    progressText->setEnabled(true);
}

void GameSceneManager::ShowNotice(const std::string& text, float seconds) {
    if (!noticeText) return;
    noticeText->setText(text);
    noticeText->setEnabled(true);
    // A new notice replaces the text and restarts the time, even if the last one had seconds left.
    m_noticeLeft = seconds;
}

void GameSceneManager::followAvatar() {
    // Frame-rate independent catch-up: at 10 frames per second or fewer it lands on the target.
    SceneObject& cam = m_mainCamera->object();
    Vec3 c = cam.position();
    Vec3 target = player->object().position() + Vec3(SpeedX, SpeedY, SpeedZ);
    // t is the share of the remaining distance covered in this frame. At 0.5, a camera 8 units
    // away closes to 4, then 2, so it slows as it nears the target. The clamp stops a long frame
    // from carrying it past.
    float t = std::clamp(kCameraCatchUpPerSecond * deltaTime(), 0.f, 1.f);
    // At t = 1 the target itself, so rounding of c + (target - c) cannot leave it an ulp off.
    cam.setPosition(t >= 1.f ? target : c + (target - c) * t);
}

std::string GameSceneManager::scoreLine() const {
    // The number shown is scoreMultiplier, which coins raise; the hundreds added to m_score do not
    // appear in it.
    return "Score: " + numberToText(scoreMultiplier) + "\nBalls: " + numberToText(m_collectedBalls) + "/" +
           numberToText(m_totalBalls);
}

void GameSceneManager::OnCollectBall() {
    // A ball that arrives after the end is not counted, so it cannot turn a lost level into a win
    // on the end screen.
    if (m_gameOver) return;
    m_score += 100;
    m_collectedBalls += 1;
}

void GameSceneManager::OnHitGoomba() { m_score += 100; }

void GameSceneManager::OnHitSpike() { OnGameOverBecause(kSpikesReason); }

void GameSceneManager::OnGameOver() { OnGameOverBecause(""); }

void GameSceneManager::OnGameOverBecause(const std::string& reason) {
    m_deathReason = reason;
    if (deathReasonText) {
        deathReasonText->setText(reason);
        // An empty reason hides the label, which also clears away the reason of an earlier death
        // in the same level.
        deathReasonText->setEnabled(!reason.empty());
    }
    endLevel(true);
}

// Passing false hides the button that offers a revive.
void GameSceneManager::OnGameWin() { endLevel(false); }

// Pause and resume buttons go away because an ended level cannot simply be continued. The win cue
// is raised here rather than in onFrame, so it sounds once per ending and not on every frame of
// the end screen.
void GameSceneManager::endLevel(bool offerRevive) {
    m_gameOver = true;
    setTimeScale(0.f);
    menu->pauseMenuUI->setActive(true);
    menu->PauseButton->setActive(false);
    menu->ResumeButton->setActive(false);
    menu->ADButton->setActive(offerRevive);
    if (m_collectedBalls == m_totalBalls) Feedback::raise(Cue::Win, player->object().position());
}

// Lets onFrame play on with the timer, score and balls as they were. Time scale, the menu and the
// avatar's position are not touched here, so the caller has to see to them.
void GameSceneManager::Resume() {
    m_gameOver = false;
    m_deathReason.clear();
    if (deathReasonText) deathReasonText->setEnabled(false);
    gameOverText->setEnabled(false);
    scoreText->setEnabled(true);
}

}  // namespace game
