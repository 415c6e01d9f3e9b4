// Small levels built in code for the gameplay and menu tests: an avatar with a sphere body, a level
// manager with its labels and camera, an orb, the in-level menu with its four controls and a
// checkpoint holder, plus a scene source so loads by name and build index work.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ads/RewardedVideo.h"
#include "engine/core/Engine.h"
#include "engine/data/FieldCodec.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "gameplay/BallController.h"
#include "gameplay/GameMaster.h"
#include "gameplay/GameSceneManager.h"
#include "gameplay/OrbController.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PlayerPos.h"
#include "menus/MenuUSS.h"

namespace gametest {

using namespace eng;
using namespace game;

inline constexpr float kStep = 1.f / 50.f;  // one frame = one physics step

// The build order of a test: scenes made by functions.
class TestScenes final : public SceneSource {
public:
    using Fill = std::function<void(Scene&)>;
    void add(std::string name, Fill fill) { m_scenes.push_back({std::move(name), std::move(fill)}); }
    int sceneCount() const override { return static_cast<int>(m_scenes.size()); }
    int buildIndexOf(std::string_view name) const override {
        for (size_t i = 0; i < m_scenes.size(); ++i)
            if (m_scenes[i].first == name) return static_cast<int>(i);
        return -1;
    }
    std::string nameAt(int index) const override {
        return index >= 0 && index < sceneCount() ? m_scenes[static_cast<size_t>(index)].first : std::string();
    }
    std::unique_ptr<PreparedScene> prepare(std::string_view name, std::string& error) override {
        int i = buildIndexOf(name);
        if (i < 0) {
            error = "no scene " + std::string(name);
            return nullptr;
        }
        return std::make_unique<CodeScene>(std::string(name), i, m_scenes[static_cast<size_t>(i)].second);
    }

private:
    std::vector<std::pair<std::string, Fill>> m_scenes;
};

struct LevelSpec {
    int balls = 0;                  // active balls under the container
    int inactiveBalls = 0;          // balls under an inactive child (not counted)
    Vec3 avatarAt{0.f, 0.f, 0.f};
    Vec3 holderCheckpoint3D{0.f, 0.f, 0.f};
    Vec2 holderCheckpoint2D{0.f, 0.f};
    float mass = 1.f;
    bool avatarGravity = false;     // most tests want velocity changes from the controls only
    Vec3 orbAt{0.f, -50.f, 0.f};    // far from the avatar unless a test brings them together
    bool holderLast = false;        // the holder after every other object of the scene data
};

// Everything of a level a test touches. Pointers are valid until the next scene load.
struct Level {
    SceneObject* avatar = nullptr;
    PlayerController* player = nullptr;
    RigidBody* body = nullptr;
    GameSceneManager* gsm = nullptr;
    Label* scoreText = nullptr;
    Label* gameOverText = nullptr;
    Label* bonusText = nullptr;
    SceneObject* camera = nullptr;
    SceneObject* orbObject = nullptr;
    OrbController* orb = nullptr;
    SceneObject* ballContainer = nullptr;
    MenuUSS* menu = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* pauseButton = nullptr;
    SceneObject* resumeButton = nullptr;
    SceneObject* adButton = nullptr;
    GameMaster* holder = nullptr;
};

inline SceneObject& addBall(Scene& s, SceneObject* parent, Vec3 at) {
    SceneObject& ball = s.createObject("Ball", parent);
    ball.setPosition(at);
    ball.addComponent<BallController>();
    auto* b = ball.addComponent<RigidBody>();
    b->useGravity = false;
    ball.addComponent<SphereCollider>()->radius = 0.25f;
    return ball;
}

// Sets the level manager's private camera through its registered field, as a loader would.
inline void setMainCamera(GameSceneManager& gsm, Camera* camera) {
    const FieldInfo* f = gsm.type().findField("mainCamera");
    ASSERT_NE(f, nullptr);
    // A reference field reads {"ref": ...} through a loader; here it is written directly.
    struct Direct final : LoadContext {
        Camera* cam;
        explicit Direct(Camera* c) : cam(c) {}
        [[noreturn]] void fail(const std::string& what) override { throw std::runtime_error(what); }
        void pushPath(std::string) override {}
        void popPath() override {}
        void requestRef(const Json&, const TypeInfo*, std::function<void(SceneObject*, Component*)> assign) override {
            assign(&cam->object(), cam);
        }
        void requestBinding(const Json&, Binding&) override {}
        TemplateRef templateNamed(const Json&) override { return nullptr; }
        std::string assetPath(const Json&, const char*) override { return {}; }
    } ctx(camera);
    readField(*f, gsm, Json{{"ref", "Main Camera"}}, ctx);
}

// Fills `s` with a level. In the running start scene each component's moments come as it is added,
// so the holder must come first there; a loaded scene may list it anywhere.
inline Level buildLevel(Scene& s, const LevelSpec& setup = {}) {
    Level L;
    auto makeHolder = [&] {
        SceneObject& holder = s.createObject("GameMaster");
        holder.setTag("Danger");
        L.holder = holder.addComponent<GameMaster>();
        L.holder->lastCheckpointPos3D = setup.holderCheckpoint3D;
        L.holder->lastCheckpointPos = setup.holderCheckpoint2D;
    };
    if (!setup.holderLast) makeHolder();

    SceneObject& avatar = s.createObject("Player");
    avatar.setTag("Player");
    avatar.setPosition(setup.avatarAt);
    L.avatar = &avatar;
    L.body = avatar.addComponent<RigidBody>();
    L.body->mass = setup.mass;
    L.body->useGravity = setup.avatarGravity;
    L.body->freezeRotation = true;
    avatar.addComponent<SphereCollider>()->radius = 0.5f;
    L.player = avatar.addComponent<PlayerController>();
    avatar.addComponent<PlayerPos>();

    SceneObject& cam = s.createObject("Main Camera");
    cam.setPosition(Vec3(0.f, 2.f, -10.f));
    auto* camera = cam.addComponent<Camera>();
    L.camera = &cam;

    SceneObject& canvas = s.createObject("Canvas");
    L.scoreText = s.createObject("ScoreText", &canvas).addComponent<Label>();
    L.gameOverText = s.createObject("GameOverText", &canvas).addComponent<Label>();
    L.bonusText = s.createObject("BonusText", &canvas).addComponent<Label>();
    L.bonusText->setEnabled(false);

    SceneObject& orb = s.createObject("Orb");
    orb.setTag("Orb");
    orb.setPosition(setup.orbAt);
    auto* orbCollider = orb.addComponent<SphereCollider>();
    orbCollider->radius = 1.f;
    orbCollider->isTrigger = true;
    L.orb = orb.addComponent<OrbController>();
    L.orbObject = &orb;

    SceneObject& balls = s.createObject("Balls");
    L.ballContainer = &balls;
    for (int i = 0; i < setup.balls; ++i) addBall(s, &balls, Vec3(10.f + 2.f * static_cast<float>(i), 0.f, 30.f));
    if (setup.inactiveBalls > 0) {
        SceneObject& parked = s.createObject("Parked", &balls);
        parked.setActive(false);
        for (int i = 0; i < setup.inactiveBalls; ++i) addBall(s, &parked, Vec3(-10.f - 2.f * static_cast<float>(i), 0.f, 30.f));
    }

    SceneObject& gm = s.createObject("GameSceneManager");
    gm.setTag("GM");
    L.gsm = gm.addComponent<GameSceneManager>();
    // The camera field is private; it is set the way scene data sets it.
    L.gsm->scoreText = Ref<Label>(L.scoreText);
    L.gsm->gameOverText = Ref<Label>(L.gameOverText);
    L.gsm->bonusScoreText = Ref<Label>(L.bonusText);
    L.gsm->ballContainer = balls.ref();
    setMainCamera(*L.gsm, camera);

    SceneObject& menuObj = s.createObject("Menu");
    menuObj.setTag("MainMenu");
    L.menu = menuObj.addComponent<MenuUSS>();
    L.panel = &s.createObject("PauseMenu", &canvas);
    L.pauseButton = &s.createObject("PauseButton", &canvas);
    L.resumeButton = &s.createObject("ResumeButton", L.panel);
    L.adButton = &s.createObject("ADButton", L.panel);
    L.menu->pauseMenuUI = L.panel->ref();
    L.menu->PauseButton = L.pauseButton->ref();
    L.menu->ResumeButton = L.resumeButton->ref();
    L.menu->ADButton = L.adButton->ref();
    if (setup.holderLast) makeHolder();
    return L;
}

// The level currently running, found again (after a load every pointer is new).
inline Level currentLevel() {
    Level L;
    L.player = findFirst<PlayerController>();
    L.avatar = L.player ? &L.player->object() : nullptr;
    L.body = L.avatar ? L.avatar->getComponent<RigidBody>() : nullptr;
    L.gsm = findFirst<GameSceneManager>();
    L.menu = findFirst<MenuUSS>();
    L.holder = findFirst<GameMaster>();
    L.orb = findFirst<OrbController>();
    if (L.gsm) {
        L.scoreText = L.gsm->scoreText.get();
        L.gameOverText = L.gsm->gameOverText.get();
        L.bonusText = L.gsm->bonusScoreText.get();
    }
    if (L.menu) {
        L.panel = L.menu->pauseMenuUI.get();
        L.pauseButton = L.menu->PauseButton.get();
        L.resumeButton = L.menu->ResumeButton.get();
        L.adButton = L.menu->ADButton.get();
    }
    return L;
}

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        setPreferences(nullptr);
        m_scenes.reset();
        physics();  // the service joins the frame before any body exists
    }
    // A level in the empty start scene (its moments run as each component is added).
    Level level(const LevelSpec& setup = {}) { return buildLevel(activeScene(), setup); }
    // A build order whose scenes are levels (or other fills), loaded the way the game loads them.
    TestScenes& scenes() {
        if (!m_scenes) {
            m_scenes = std::make_shared<TestScenes>();
            engine().setSceneSource(m_scenes);
        }
        return *m_scenes;
    }
    void addLevel(const std::string& name, LevelSpec setup = {}) {
        scenes().add(name, [setup](Scene& s) { buildLevel(s, setup); });
    }
    void steps(int n, float dt = kStep) { engine().runFrames(n, dt); }
    // A trigger sphere with nothing else on it, at `at`.
    SceneObject& triggerAt(const std::string& name, Vec3 at, float radius = 0.5f) {
        SceneObject& o = activeScene().createObject(name);
        o.setPosition(at);
        auto* c = o.addComponent<SphereCollider>();
        c->radius = radius;
        c->isTrigger = true;
        return o;
    }

    std::shared_ptr<TestScenes> m_scenes;
};

}  // namespace gametest

