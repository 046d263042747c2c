/*
 * Runs particle systems in a small engine and checks their emission, motion, drawing and loading
 * from scene data. Systems are built switched off, set up and then switched on, so they wake with
 * their final settings. Time moves either through the engine's Step or through Simulate on one
 * system with a chosen step. Drawing is checked from the quads a system appends and from a pixel
 * of a rendered frame. A replaced operator new, which counts only while a flag is set, shows that
 * a playing system does not allocate.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/input/InputSystem.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"

// Counts the allocations made through operator new while `countingAllocations` is set. Weak, so
// that another counter in this program wins; the test then sees the count stand still and skips.
// Left out under AddressSanitizer, whose own operator new must pair with its delete.
namespace {
// Per thread, so that allocations by other threads are neither counted nor race on the plain
// counter below.
thread_local bool countingAllocations = false;
long long allocationsCounted = 0;
}  // namespace
#ifndef __SANITIZE_ADDRESS__
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// The array form of new calls this one by default, so it is counted as well.
__attribute__((weak)) void* operator new(std::size_t size) {
    if (countingAllocations) ++allocationsCounted;
    // malloc(0) may return null, which would look like a failure here, so at least one byte is
    // asked for.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Both forms of delete are replaced along with new, since memory from malloc has to go back
// through free whichever one is called.
__attribute__((weak)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace parapet {
namespace {

// One step at 60 frames a second, so 30 frames are half a second.
constexpr float kFrame = 1.0f / 60.0f;

// An engine on the particle tests' own content (a 0.1-unit white dot and a 1-unit red square),
// a 200 x 100 screen and a camera at the origin showing 2 units of height (50 pixels per unit).
class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() {
        // Comes before the engine is made, so its start is quiet too. The tests still see the
        // messages through the log capture.
        Log::SetStderrEnabled(false);
        EngineConfig config;
        config.contentRoot =
            std::string(PARAPET_SOURCE_DIR) + "/tests/engine/particles/fixtures/content";
        eng = std::make_unique<Engine>(std::move(config));
        // The camera shows twice its orthographic size, 2 units, over 100 pixels of height, which
        // makes 50 pixels per unit.
        eng->input().screenSize = {200, 100};
        GameObject* go = World().CreateGameObject("Camera");
        go->tag = "MainCamera";
        camera = go->AddComponent<Camera>();
        camera->orthographicSize = 1.0f;
        camera->backgroundColor = Color::black();
    }
    ~ParticleSystemTest() override {
        // The engine goes first, while its messages are still kept off the console.
        eng.reset();
        Log::SetStderrEnabled(true);
    }

    Scene& World() { return SceneManager::GetActiveScene(); }

    // A system set up by `setUp` before its object wakes (as scene data would set it).
    template <class F>
    ParticleSystem* Make(std::string_view name, F setUp, GameObject* parent = nullptr) {
        GameObject* go = World().CreateGameObject(name);
        if (parent) go->transform().SetParent(&parent->transform(), false);
        // Adding the component to an inactive object holds back its waking. The settings below and
        // those of setUp are then in place when SetActive(true) wakes it, which matters for values
        // taken up at that moment, such as playOnAwake.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->sprite = eng->assets().Load<Sprite>("dot");
        // Long-lived and motionless unless a test asks otherwise, so counts and positions change
        // only through what the test is about. setUp runs after these lines and can override them.
        ps->startLifetime = {10, 10};
        ps->startSpeed = {0, 0};
        setUp(*ps);
        go->SetActive(true);
        return ps;
    }
    ParticleSystem* Make(std::string_view name, GameObject* parent = nullptr) {
        return Make(
            name, [](ParticleSystem&) {}, parent);
    }

    // The particles' quads in world units (one pixel per unit, the origin mid-view, y up).
    struct Quad {
        float cx, cy, width;
        int alpha;
    };
    static std::vector<Quad> Quads(const ParticleSystem& ps) {
        std::vector<SpriteBatch::Vertex> v;
        std::vector<TextureFile*> files;
        // One pixel per unit with the origin at (500, 500) in a view of 1000 by 1000.
        ps.AppendQuads({1.0f, 500.0f, 500.0f, 1000.0f, 1000.0f}, v, files);
        std::vector<Quad> out;
        // Each quad is four vertices in a row. The mean of its corners is its centre, whatever its
        // rotation.
        for (size_t i = 0; i + 3 < v.size(); i += 4) {
            const float cx = (v[i].x + v[i + 1].x + v[i + 2].x + v[i + 3].x) / 4 - 500.0f;
            // Pixel rows count downwards, so y is flipped back to point up.
            const float cy = 500.0f - (v[i].y + v[i + 1].y + v[i + 2].y + v[i + 3].y) / 4;
            // The width is the length of the edge between the first two corners, which a rotation
            // does not change.
            out.push_back({cx, cy, std::hypot(v[i + 1].x - v[i].x, v[i + 1].y - v[i].y), v[i].a});
        }
        return out;
    }

    LogCapture log;
    std::unique_ptr<Engine> eng;
    Camera* camera = nullptr;
};

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimeInEachCycle) {
    struct Case {
        const char* what;
        bool looping;
        std::vector<ParticleBurst> bursts;
        int maxParticles;
        std::vector<std::pair<int, int>> framesAndCounts;  // after so many frames, so many alive
    };
    // A cycle of 0.5 seconds is 30 frames. The looping case has 3 particles at frame 29, 6 at 32
    // and 9 at 62, with one burst for each cycle begun. The checks near a burst stand a frame or
    // more to either side of it, so rounding in the summed time cannot tip them.
    const Case cases[] = {
        {"at the start", false, {{0.0f, 12}}, 100, {{1, 12}, {30, 12}, {120, 12}}},
        {"two in a cycle", false, {{0.0f, 5}, {0.25f, 7}}, 100, {{1, 5}, {14, 5}, {16, 12}}},
        {"each loop", true, {{0.0f, 3}}, 100, {{1, 3}, {29, 3}, {32, 6}, {62, 9}}},
        {"a full array drops the rest", false, {{0.0f, 20}}, 8, {{1, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem* ps = Make(c.what, [&](ParticleSystem& s) {
            s.looping = c.looping;
            s.duration = 0.5f;
            s.bursts = c.bursts;
            s.maxParticles = c.maxParticles;
        });
        int done = 0;
        for (auto [frames, count] : c.framesAndCounts) {
            // The table counts frames from the start, so only the difference from the last check
            // is stepped.
            eng->Step(frames - done);
            done = frames;
            EXPECT_EQ(ps->particleCount(), count) << "after " << frames << " frames";
        }
        EXPECT_EQ(ps->capacity(), c.maxParticles);
        // Switched off so that it does not keep running while the later cases step the engine.
        ps->gameObject().SetActive(false);
    }
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(ParticleSystemTest, LifetimeEndsParticlesAndTheCycleEndsEmission) {
    ParticleSystem* ps = Make("Stream", [](ParticleSystem& s) {
        s.duration = 1.0f;
        s.emissionRate = 30.0f;
        s.startLifetime = {0.51f, 0.51f};
    });
    // At 30 a second and a life of 0.51 seconds, 15 particles are the steady number. The tolerance
    // of one allows for which frame a birth or death falls in.
    eng->Step(30);  // half a second: about 15 born, none old enough to die
    EXPECT_NEAR(ps->particleCount(), 15, 1);
    eng->Step(31);  // past a second: new ones came, the first ones died
    EXPECT_NEAR(ps->particleCount(), 15, 1);
    // After 61 frames the one-second cycle is over, yet the system counts as alive until its last
    // particle is gone. That particle was born by 1.0 and is dead by 1.51, before the 92nd frame
    // at about 1.53.
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive());
    eng->Step(31);  // the last ones run out
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, SpeedSpreadGravityAndDragMoveParticles) {
    ParticleSystem* ps = Make("Shot", [](ParticleSystem& s) {
        s.playOnAwake = false;
        s.direction = 0.0f;
        s.startSpeed = {2.0f, 2.0f};
        s.gravity = {0.0f, -10.0f};
        s.simulationSpace = ParticleSimulationSpace::World;
    });
    ps->Emit(1);
    // Ten steps of 0.1 add -1 each to the vertical speed, and each moves by the new speed: -0.1 -
    // 0.2 - ... - 1.0 = -5.5. Moving before the speed is updated would give -4.5.
    for (int i = 0; i < 10; ++i) ps->Simulate(0.1f);
    EXPECT_NEAR(ps->particle(0).position.x, 2.0f, 1e-4f);
    EXPECT_NEAR(ps->particle(0).position.y, -5.5f, 1e-3f);  // velocity first, then position

    // Cleared before each new setting, so that particle 0 is the one just emitted.
    ps->Clear();
    ps->gravity = {0, 0};
    ps->drag = 1.0f;
    ps->Emit(1);
    ps->Simulate(0.5f);
    // Drag divides the speed by 1 + drag * step, here 1 + 1 * 0.5, which slows it without ever
    // turning it round.
    EXPECT_NEAR(ps->particle(0).velocity.x, 2.0f / 1.5f, 1e-4f);

    // A spread fans particles out around the direction, and the system's facing turns them.
    ps->Clear();
    ps->drag = 0.0f;
    ps->direction = 90.0f;
    ps->spreadAngle = 90.0f;
    ps->Emit(50);
    for (int i = 0; i < ps->particleCount(); ++i) {
        const Vector2 v = ps->particle(i).velocity;
        const float degrees = std::atan2(v.y, v.x) * 180.0f / 3.14159265f;
        // A spread of 90 degrees is the full width, so it reaches 45 to each side of the direction
        // at 90.
        EXPECT_GE(degrees, 45.0f - 1e-3f);
        EXPECT_LE(degrees, 135.0f + 1e-3f);
    }
    ps->Clear();
    ps->spreadAngle = 0.0f;
    ps->direction = 0.0f;
    ps->transform().SetEulerAngles({0, 180, 0});  // facing right becomes facing left
    ps->Emit(1);
    EXPECT_NEAR(ps->particle(0).velocity.x, -2.0f, 1e-4f);
}

// The update takes particles four at a time; it must age, move and drop them exactly as one
// particle at a time would, keeping the survivors' order, wherever the deaths fall.
TEST_F(ParticleSystemTest, UpdateMatchesOneParticleAtATime) {
    struct Case {
        const char* what;
        int maxParticles;
        Vector2 lifetime;
        Vector2 gravity;
        float drag;
        float dt;
    };
    // The capacities 7 and 37 are not multiples of four, so a group is left part full, while 64
    // and 40 are. In the last case particles emitted together have equal lives and die together,
    // so deaths come in runs.
    const Case cases[] = {
        {"a few, long lives", 7, {0.5f, 2.0f}, {0, 0}, 0.0f, kFrame},
        {"full and dropping", 37, {0.02f, 0.3f}, {0, -9.8f}, 0.5f, kFrame},
        {"most die each step", 64, {0.01f, 0.05f}, {1.5f, 2.0f}, 4.0f, 0.02f},
        {"whole groups die", 40, {0.1f, 0.1f}, {0, -3.0f}, 0.0f, 0.025f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem* ps = Make(c.what, [&](ParticleSystem& s) {
            s.playOnAwake = false;  // emitted by hand, so each step is checked before new ones
            s.maxParticles = c.maxParticles;
            s.startLifetime = c.lifetime;
            s.startSpeed = {0.5f, 3.0f};
            s.spreadAngle = 360.0f;
            s.startRotation = {0.0f, 360.0f};
            s.angularVelocity = {-200.0f, 200.0f};
            s.gravity = c.gravity;
            s.drag = c.drag;
            s.simulationSpace = ParticleSimulationSpace::World;
        });
        const Vector2 dv = c.gravity * c.dt;
        // For a drag of 4 and a step of 0.02 this is 1 / 1.08, about 0.926 of the speed kept.
        const float keep = c.drag > 0.0f ? 1.0f / (1.0f + c.drag * c.dt) : 1.0f;
        int deaths = 0;
        for (int step = 0; step < 200; ++step) {
            // The expected state is worked out from a copy taken before the step: age first, then
            // drop, then velocity, then position. The order and grouping of the arithmetic matter,
            // since the results are compared bit for bit.
            std::vector<Particle> expected;
            for (int i = 0; i < ps->particleCount(); ++i) {
                Particle p = ps->particle(i);
                p.age += c.dt;
                // A particle that reaches its lifetime exactly is already dead, and it is dropped
                // without being moved.
                if (p.age >= p.lifetime) continue;
                p.velocity = (p.velocity + dv) * keep;
                p.position += p.velocity * c.dt;
                p.rotation += p.spin * c.dt;
                expected.push_back(p);
            }
            deaths += ps->particleCount() - static_cast<int>(expected.size());
            ps->Simulate(c.dt);
            // Must hold before the comparison below, which indexes both lists by the same number.
            ASSERT_EQ(ps->particleCount(), static_cast<int>(expected.size())) << "step " << step;
            for (int i = 0; i < ps->particleCount(); ++i) {
                const Particle p = ps->particle(i), e = expected[static_cast<size_t>(i)];
                // All nine values are compared by their bits, with no tolerance. The lifetime and
                // size of a particle do not change, so they also show whether the survivors were
                // packed together in the right order.
                const float got[] = {p.position.x, p.position.y, p.velocity.x, p.velocity.y, p.age,
                                     p.lifetime,   p.size,       p.rotation,   p.spin};
                const float want[] = {e.position.x, e.position.y, e.velocity.x, e.velocity.y, e.age,
                                      e.lifetime,   e.size,       e.rotation,   e.spin};
                for (size_t f = 0; f < std::size(got); ++f)
                    ASSERT_EQ(std::bit_cast<uint32_t>(got[f]), std::bit_cast<uint32_t>(want[f]))
                        << "step " << step << ", particle " << i << ", field " << f;
            }
            // One to nine new particles in turn, so the count keeps shifting against the groups of
            // four.
            ps->Emit(1 + step % 9);
        }
        // Guards against a case that passes without testing the dropping of dead particles.
        EXPECT_GT(deaths, 10);
        ps->gameObject().SetActive(false);
    }
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheSystemAndWorldOnesStay) {
    ParticleSystem* local = Make("Local", [](ParticleSystem& s) { s.playOnAwake = false; });
    ParticleSystem* world = Make("World", [](ParticleSystem& s) {
        s.playOnAwake = false;
        s.simulationSpace = ParticleSimulationSpace::World;
    });
    for (ParticleSystem* ps : {local, world}) {
        ps->transform().SetPosition({1, 0, 0});
        ps->shapeOffset = {0.5f, 0.0f};  // born half a unit to the system's right
        ps->Emit(1);
        // Moved after the birth at (1.5, 0). The local particle keeps its half-unit offset from
        // the system and ends at (3.5, 2), and the world one stays where it was born.
        ps->transform().SetPosition({3, 2, 0});
    }
    ASSERT_EQ(Quads(*local).size(), 1u);
    EXPECT_NEAR(Quads(*local)[0].cx, 3.5f, 1e-4f);
    EXPECT_NEAR(Quads(*local)[0].cy, 2.0f, 1e-4f);
    ASSERT_EQ(Quads(*world).size(), 1u);
    EXPECT_NEAR(Quads(*world)[0].cx, 1.5f, 1e-4f);
    EXPECT_NEAR(Quads(*world)[0].cy, 0.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheirKeysOverLife) {
    ParticleSystem* ps = Make("Fade", [](ParticleSystem& s) {
        s.playOnAwake = false;
        s.startLifetime = {1, 1};
        s.startColor = {1, 1, 1, 1};
        s.colorOverLifetime = {{0.0f, {1, 0, 0, 1}}, {0.5f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
        s.sizeOverLifetime = {{0.0f, 1.0f}, {1.0f, 3.0f}};
    });
    // 0.25 is halfway between the red key at 0 and the white one at 0.5. A time past the last key
    // gives the last key's colour.
    EXPECT_EQ(ps->ColorAt(0.25f), Color(1, 0.5f, 0.5f, 1));
    EXPECT_EQ(ps->ColorAt(2.0f), Color(1, 1, 1, 0));
    EXPECT_FLOAT_EQ(ps->SizeAt(0.5f), 2.0f);
    ps->Emit(1);
    // With a life of one second, age 0.75 is halfway from opaque to clear, an alpha of about 128.
    // The size is 1 + 2 * 0.75 = 2.5 times the dot.
    ps->Simulate(0.75f);
    const std::vector<Quad> quads = Quads(*ps);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].alpha, 128, 2);
    EXPECT_NEAR(quads[0].width, 0.1f * 2.5f, 1e-4f);  // the dot is 0.1 units wide
    ps->Simulate(0.2f);  // nearly transparent, still drawn; gone once its life is up
    EXPECT_EQ(Quads(*ps).size(), 1u);
    // The age is now about 1.05, past the lifetime of 1.
    ps->Simulate(0.1f);
    EXPECT_TRUE(Quads(*ps).empty());
}

TEST_F(ParticleSystemTest, PlayStopClearAndAliveReachChildren) {
    ParticleSystem* root = Make("Root", [](ParticleSystem& s) { s.playOnAwake = false; });
    ParticleSystem* child = Make(
        "Child", [](ParticleSystem& s) { s.playOnAwake = false; }, &root->gameObject());
    GameObject* holder = World().CreateGameObject("Holder");  // no system of its own
    holder->transform().SetParent(&child->transform(), false);
    ParticleSystem* grandchild = Make(
        "Grandchild", [](ParticleSystem& s) { s.playOnAwake = false; }, holder);
    // The root gets no burst, so what it reports as alive below can come only from its
    // descendants.
    for (ParticleSystem* ps : {child, grandchild}) ps->bursts = {{0.0f, 4}};

    EXPECT_FALSE(root->IsAlive());
    root->Play();
    EXPECT_TRUE(child->isEmitting());
    // Reached through the holder, so the search does not stop at an object without a system.
    EXPECT_TRUE(grandchild->isEmitting());
    eng->Step(70);  // the cycles end; the children's particles live on
    // With false the call looks at this system alone, and without it at the whole tree below as
    // well. Play and Clear take the same argument.
    EXPECT_FALSE(root->IsAlive(false));
    EXPECT_EQ(root->particleCount(), 0);
    EXPECT_TRUE(root->IsAlive());
    child->Clear(false);
    EXPECT_TRUE(root->IsAlive());  // the grandchild still has some
    root->Clear();
    EXPECT_EQ(grandchild->particleCount(), 0);
    EXPECT_FALSE(root->IsAlive());

    // Stop ends emission and leaves live particles to play out.
    root->emissionRate = 60.0f;
    root->looping = true;
    root->Play(false);
    eng->Step(10);
    const int alive = root->particleCount();
    EXPECT_GT(alive, 0);
    root->Stop();
    eng->Step(10);
    // The count stays exactly the same because particles live 10 seconds here: none is born after
    // Stop and none is old enough to die.
    EXPECT_EQ(root->particleCount(), alive);
    EXPECT_TRUE(root->IsAlive(false));

    // Switched off, a (pooled) system forgets its particles; switched on, it plays afresh.
    root->playOnAwake = true;
    root->gameObject().SetActive(false);
    EXPECT_EQ(root->particleCount(), 0);
    EXPECT_FALSE(root->IsAlive());
    root->gameObject().SetActive(true);
    EXPECT_TRUE(root->isEmitting());
}

TEST_F(ParticleSystemTest, PlayingAllocatesNothing) {
    ParticleSystem* ps = Make("Fountain", [](ParticleSystem& s) {
        s.looping = true;
        s.emissionRate = 600.0f;
        s.maxParticles = 1000;
        s.startLifetime = {0.5f, 1.5f};
        s.startSpeed = {1, 3};
        s.spreadAngle = 60;
        s.startRotation = {0, 360};
        s.angularVelocity = {-90, 90};
        s.gravity = {0, -9.8f};
        s.colorOverLifetime = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
        s.sizeOverLifetime = {{0, 1}, {1, 0.2f}};
    });
    std::vector<SpriteBatch::Vertex> vertices;
    std::vector<TextureFile*> files;
    // Room for 1000 particles at four vertices each, so the test's own lists do not grow while
    // allocations are counted.
    vertices.reserve(4000);
    files.reserve(1000);
    const SpriteQuadView view{50, 100, 50, 200, 100};
    // Two seconds, longer than the longest life of 1.5, so births and deaths have balanced. At 600
    // a second and a mean life of one second about 600 are alive, below the limit of 1000.
    for (int i = 0; i < 120; ++i) ps->Simulate(kFrame);
    EXPECT_GT(ps->particleCount(), 400);

    // Counting starts after the warm-up and ends before the checks, because test macros may
    // allocate and would be counted too.
    countingAllocations = true;
    { std::unique_ptr<int> probe(new int(1)); }  // the counter is this file's
    // One allocation is made on purpose to see whether this counter is the one in use. It is
    // subtracted from the total later.
    const long long probe = allocationsCounted;
    for (int i = 0; i < 120; ++i) {
        ps->Simulate(kFrame);
        // Clearing keeps the reserved memory, so refilling the lists needs no new memory.
        vertices.clear();
        files.clear();
        ps->AppendQuads(view, vertices, files);
    }
    countingAllocations = false;
    // A zero means that another operator new is in place, and then a count of zero would prove
    // nothing.
    if (probe == 0) GTEST_SKIP() << "no allocation counter in this build";
    EXPECT_EQ(allocationsCounted - probe, 0);
    EXPECT_GT(files.size(), 0u);
}

TEST_F(ParticleSystemTest, DrawsInItsPlaceAmongTheSprites) {
    OffscreenTarget target(200, 100);
    ASSERT_TRUE(target.ok());
    GameObject* square = World().CreateGameObject("Square");
    auto* red = square->AddComponent<SpriteRenderer>();
    red->SetSprite(eng->assets().Load<Sprite>("red"));
    ParticleSystem* ps = Make("Puff", [](ParticleSystem& s) {
        s.playOnAwake = false;
        // Ten times the dot's 0.1 units. As both cover the middle of the screen, the pixel there
        // shows which one was drawn last.
        s.startSize = {10, 10};  // one unit, as big as the square
    });
    ps->Emit(1);
    RenderModule& module = *eng->GetModule<RenderModule>();
    auto centre = [&] {
        module.DrawFrame(target.nativeRenderer(), target.width(), target.height());
        // Keeps the 24 colour bits and drops the top byte.
        return target.Pixel(100, 50) & 0xFFFFFFu;
    };
    struct Case {
        const char* layer;
        int order;
        uint32_t seen;
    };
    // The layer decides before the order: in "Effects" the white puff covers the red square even
    // at -5, and in "Background" it stays under it even at 5. Within "Default" the order decides.
    const Case cases[] = {{"Default", 1, 0xFFFFFFu},
                          {"Default", -1, 0xFF0000u},
                          {"Effects", -5, 0xFFFFFFu},
                          {"Background", 5, 0xFF0000u}};
    for (const Case& c : cases) {
        ps->sortingLayerName = c.layer;
        ps->sortingOrder = c.order;
        ps->gameObject().SetActive(false);  // a new layer name is read when it is switched on
        ps->gameObject().SetActive(true);
        // Switching the system off cleared its particles, so there would be nothing to draw
        // without a new one.
        ps->Emit(1);
        EXPECT_EQ(centre(), c.seen) << c.layer << " " << c.order;
    }
    ps->gameObject().SetActive(false);
    EXPECT_EQ(centre(), 0xFF0000u);
}

TEST_F(ParticleSystemTest, SceneDataLoadsAndBadFieldsAreNamed) {
    // The bad object's mistakes make the load report failure; what is sound still loads.
    EXPECT_FALSE(eng->scenes().LoadFromText("Test", R"({"objects": [
      {"name": "Good", "components": [{"type": "ParticleSystem", "sprite": "dot",
        "looping": true, "duration": 2, "emissionRate": 5, "maxParticles": 40,
        "bursts": [{"time": 0.5, "count": 3}], "startLifetime": [0.5, 1],
        "simulationSpace": "World", "sortingLayerName": "Effects", "sortingOrder": 4,
        "colorOverLifetime": [{"time": 0, "color": "#ff0000ff"}, {"time": 1, "color": "#ff000000"}],
        "sizeOverLifetime": [{"time": 0, "size": 1}, {"time": 1, "size": 0}]}]},
      {"name": "Bad", "components": [{"type": "ParticleSystem", "maxParticles": 0,
        "startLifetime": [1, 0.5], "spreadAngle": 400, "startSpeed": "fast",
        "simulationSpace": "Sideways", "sizeOverLifetime": [{"time": 2, "size": 1}]}]}
    ]})"));
    auto* good = GameObject::Find("Good")->GetComponent<ParticleSystem>();
    ASSERT_TRUE(good && good->sprite);
    EXPECT_TRUE(good->looping);
    EXPECT_EQ(good->capacity(), 40);
    ASSERT_EQ(good->bursts.size(), 1u);
    EXPECT_EQ(good->bursts[0].count, 3);
    EXPECT_EQ(good->simulationSpace, ParticleSimulationSpace::World);
    // The layer is held as its place in the drawing order, looked up from the name "Effects".
    EXPECT_EQ(good->QuadSortingLayer(), 2);
    EXPECT_EQ(good->ColorAt(0.5f), Color(1, 0, 0, 0.5f));
    // The errors name their object, so this shows that all of them belong to the other one.
    EXPECT_FALSE(log.Contains("'Good'"));

    for (const char* field : {"'maxParticles'", "'startLifetime'", "'spreadAngle'", "'startSpeed'",
                              "'simulationSpace'", "'sizeOverLifetime'"})
        EXPECT_TRUE(log.Contains(field)) << field;
    EXPECT_TRUE(log.Contains("ParticleSystem on 'Bad': field 'maxParticles' must be 1 to 100000"));
    // What was wrong is mended, and the system still plays.
    auto* bad = GameObject::Find("Bad")->GetComponent<ParticleSystem>();
    // Each value is brought to the nearest usable one: a capacity of 0 becomes 1, the lifetime's
    // upper end is raised to its lower end of 1, and the spread of 400 is held to 360.
    EXPECT_EQ(bad->capacity(), 1);
    EXPECT_EQ(bad->startLifetime, Vector2(1, 1));
    EXPECT_FLOAT_EQ(bad->spreadAngle, 360.0f);
    bad->Emit(5);
    // The mended capacity is in force: four of the five particles find no room.
    EXPECT_EQ(bad->particleCount(), 1);
}

}  // namespace
}  // namespace parapet
