#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/CoreServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpritePass.h"

namespace parapet {

namespace {

uint8_t Byte(float v) {
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

// Identity: the frame of a world-space system.
Transform::Matrix Identity() {
    Transform::Matrix m{};
    m.m[0][0] = m.m[1][1] = m.m[2][2] = 1.0f;
    return m;
}

Color Lerp(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

template <class Key, class Value, class Get>
Value Evaluate(const std::vector<Key>& keys, float t, Value none, Get get) {
    if (keys.empty()) return none;
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].time) continue;
        const float span = keys[i].time - keys[i - 1].time;
        const float u = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
        return Lerp(get(keys[i - 1]), get(keys[i]), u);
    }
    return get(keys.back());
}

// Transform::Matrix::Apply and ApplyDirection for a point or direction in the plane: the same
// sums in the same order (the z terms too), inline for the emission loop.
Vector2 ApplyPoint(const Transform::Matrix& f, float x, float y) {
    const float z = 0.0f;
    return {f.m[0][0] * x + f.m[0][1] * y + f.m[0][2] * z + f.m[0][3],
            f.m[1][0] * x + f.m[1][1] * y + f.m[1][2] * z + f.m[1][3]};
}
Vector2 ApplyDirection(const Transform::Matrix& f, float x, float y) {
    const float z = 0.0f;
    return {f.m[0][0] * x + f.m[0][1] * y + f.m[0][2] * z,
            f.m[1][0] * x + f.m[1][1] * y + f.m[1][2] * z};
}

// Four floats handled at once (plain IEEE operations lane by lane, so each lane rounds exactly
// as the one-at-a-time sums would).
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int32_t __attribute__((vector_size(16)));

Lanes Load(const float* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void Store(float* p, Lanes v) {
    std::memcpy(p, &v, sizeof v);
}
Lanes Splat(float v) {
    return Lanes{v, v, v, v};
}
// Bit k set where lane k of `m` is set.
int LaneBits(LaneMask m) {
#if defined(__SSE2__)
    return _mm_movemask_ps(std::bit_cast<__m128>(m));
#else
    return (m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8);
#endif
}

// Every system on the objects under `t`, walked by hand: a list of them would allocate.
template <class F>
void ForEachSystemBelow(const Transform& t, F&& f) {
    for (int i = 0; i < t.childCount(); ++i) {
        const Transform& child = *t.GetChild(i);
        for (const auto& c : child.gameObject().Components())
            if (auto* system = dynamic_cast<ParticleSystem*>(c.get())) f(*system);
        ForEachSystemBelow(child, f);
    }
}

}  // namespace

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      SpriteQuadSource(other),
      playOnAwake(other.playOnAwake),
      looping(other.looping),
      duration(other.duration),
      emissionRate(other.emissionRate),
      bursts(other.bursts),
      maxParticles(other.maxParticles),
      shapeRadius(other.shapeRadius),
      shapeOffset(other.shapeOffset),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startRotation(other.startRotation),
      angularVelocity(other.angularVelocity),
      startColor(other.startColor),
      direction(other.direction),
      spreadAngle(other.spreadAngle),
      gravity(other.gravity),
      drag(other.drag),
      colorOverLifetime(other.colorOverLifetime),
      sizeOverLifetime(other.sizeOverLifetime),
      sprite(other.sprite),
      sortingLayerName(other.sortingLayerName),
      sortingOrder(other.sortingOrder),
      simulationSpace(other.simulationSpace) {}

namespace {
// The system updated last on this thread (a battle runs on one thread).
thread_local ParticleSystem* lastUpdated = nullptr;
}  // namespace

ParticleSystem::~ParticleSystem() {
    if (lastUpdated == this) lastUpdated = nullptr;
    if (registeredWith) registeredWith->spritePass().RemoveSource(this);
}

void ParticleSystem::Reflect(Fields& f) {
    f("playOnAwake", playOnAwake);
    f("looping", looping);
    f("duration", duration);
    f("emissionRate", emissionRate);
    f("bursts", bursts);
    f("maxParticles", maxParticles);
    f("shapeRadius", shapeRadius);
    f("shapeOffset", shapeOffset);
    f("startLifetime", startLifetime);
    f("startSpeed", startSpeed);
    f("startSize", startSize);
    f("startRotation", startRotation);
    f("angularVelocity", angularVelocity);
    f("startColor", startColor);
    f("direction", direction);
    f("spreadAngle", spreadAngle);
    f("gravity", gravity);
    f("drag", drag);
    f("colorOverLifetime", colorOverLifetime);
    f("sizeOverLifetime", sizeOverLifetime);
    f("sprite", sprite);
    f("sortingLayerName", sortingLayerName);
    f("sortingOrder", sortingOrder);
    f("simulationSpace", simulationSpace);
}

void ParticleSystem::Operations(OperationTable& table) {
    table.Add("Play", [this] { Play(); });
    table.Add("Stop", [this] { Stop(); });
    table.Add("Clear", [this] { Clear(); });
}

void ParticleSystem::Awake() {
    Validate();
    Allocate();
    // Its own random source, so effects never shift the battle's draws.
    rng.Seed(static_cast<uint32_t>(GetInstanceID()) * 2654435761u + 12345u);
}

void ParticleSystem::OnEnable() {
    if (!registeredWith) {
        layerIndex = -1;  // scene data may have named the layer since
        registeredWith = RenderModule::Current();
        if (registeredWith) registeredWith->spritePass().AddSource(this);
    }
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    if (registeredWith) registeredWith->spritePass().RemoveSource(this);
    registeredWith = nullptr;
    // A pooled copy comes back fresh.
    Clear(false);
    emitting = false;
}

void ParticleSystem::Update() {
    // The systems update in the same order every frame, with other objects' work between them,
    // and a big battle's systems are far apart in memory: the one before learns where this one
    // keeps its state, and this one asks for the next one's ahead of its turn.
    if (lastUpdated) {
        lastUpdated->nextObject = reinterpret_cast<std::uintptr_t>(this);
        lastUpdated->nextLanes = maxAlive ? reinterpret_cast<std::uintptr_t>(field(kPosX)) : 0;
        lastUpdated->nextStride = static_cast<std::uintptr_t>(stride) * sizeof(float);
    }
    lastUpdated = this;
    // The lines of the object an update reads: past the first (the call itself reads that one)
    // up to the end of these links.
    const std::uintptr_t used =
        reinterpret_cast<std::uintptr_t>(&nextStride + 1) - reinterpret_cast<std::uintptr_t>(this);
    if (nextObject)
        for (std::uintptr_t at = 64; at < used; at += 64)
            __builtin_prefetch(reinterpret_cast<const void*>(nextObject + at));
    if (nextLanes)
        for (int f = 0; f < kFields; ++f)
            __builtin_prefetch(reinterpret_cast<const void*>(nextLanes + f * nextStride));
    const float dt = Time::deltaTime();
    if (dt > 0.0f) Simulate(dt);
}

void ParticleSystem::Play(bool withChildren) {
    if (maxAlive == 0) Allocate();
    Bake();  // colours and sizes set since the last play count from now
    emitting = true;
    cycleTime = 0.0f;
    emitCarry = 0.0f;
    if (withChildren) ForEachSystemBelow(transform(), [](ParticleSystem& s) { s.Play(false); });
}

void ParticleSystem::Stop(bool withChildren) {
    emitting = false;
    if (withChildren) ForEachSystemBelow(transform(), [](ParticleSystem& s) { s.Stop(false); });
}

void ParticleSystem::Clear(bool withChildren) {
    liveCount = 0;
    if (withChildren) ForEachSystemBelow(transform(), [](ParticleSystem& s) { s.Clear(false); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (emitting || liveCount > 0) return true;
    if (!withChildren) return false;
    bool alive = false;
    ForEachSystemBelow(transform(),
                       [&alive](const ParticleSystem& s) { alive |= s.IsAlive(false); });
    return alive;
}

void ParticleSystem::Allocate() {
    maxAlive = std::clamp(maxParticles, 1, kMaxParticlesLimit);
    constexpr int kLine = 64 / sizeof(float);
    stride = maxAlive <= 12 ? (maxAlive + 3) / 4 * 4 : (maxAlive + kLine - 1) / kLine * kLine;
    lanes.assign(static_cast<size_t>(kFields) * static_cast<size_t>(stride) + kLine - 1, 0.0f);
    const auto address = reinterpret_cast<std::uintptr_t>(lanes.data());
    laneStart = (64 - address % 64) % 64 / sizeof(float);
    liveCount = 0;
}

Particle ParticleSystem::particle(int index) const {
    const auto at = [this, index](Field f) { return field(f)[index]; };
    Particle p;
    p.position = {at(kPosX), at(kPosY)};
    p.velocity = {at(kVelX), at(kVelY)};
    p.age = at(kAge);
    p.lifetime = at(kLifetime);
    p.size = at(kSize);
    p.rotation = at(kRotation);
    p.spin = at(kSpin);
    return p;
}

void ParticleSystem::Validate() {
    const std::string& who = gameObjectPtr() ? gameObject().name() : name();
    auto bad = [&who](const char* field, const auto& was, const char* rule, const auto& now) {
        Log::Error("ParticleSystem on '", who, "': field '", field, "' ", rule, " (was ", was,
                   "); using ", now);
    };
    if (maxParticles < 1 || maxParticles > kMaxParticlesLimit) {
        const int fixed = std::clamp(maxParticles, 1, kMaxParticlesLimit);
        bad("maxParticles", maxParticles, "must be 1 to 100000", fixed);
        maxParticles = fixed;
    }
    if (!(duration > 0.0f)) {
        bad("duration", duration, "must be above 0", 1);
        duration = 1.0f;
    }
    if (!(emissionRate >= 0.0f)) {
        bad("emissionRate", emissionRate, "must not be negative", 0);
        emissionRate = 0.0f;
    }
    if (!(shapeRadius >= 0.0f)) {
        bad("shapeRadius", shapeRadius, "must not be negative", 0);
        shapeRadius = 0.0f;
    }
    if (!(drag >= 0.0f)) {
        bad("drag", drag, "must not be negative", 0);
        drag = 0.0f;
    }
    if (!(spreadAngle >= 0.0f && spreadAngle <= 360.0f)) {
        const float fixed = std::isnan(spreadAngle) ? 0.0f : std::clamp(spreadAngle, 0.0f, 360.0f);
        bad("spreadAngle", spreadAngle, "must be 0 to 360", fixed);
        spreadAngle = fixed;
    }
    auto range = [&who](const char* field, Vector2& r, float lowest, const char* rule) {
        if (r.x >= lowest && r.y >= r.x) return;
        const float lo = std::max(std::isnan(r.x) ? lowest : r.x, lowest);
        const float hi = std::max(std::isnan(r.y) ? lo : r.y, lo);
        Log::Error("ParticleSystem on '", who, "': field '", field, "' must be [min, max] with ",
                   rule, " (was [", r.x, ", ", r.y, "]); using [", lo, ", ", hi, "]");
        r = {lo, hi};
    };
    range("startLifetime", startLifetime, 0.001f, "0 < min <= max");
    range("startSpeed", startSpeed, 0.0f, "0 <= min <= max");
    range("startSize", startSize, 0.0f, "0 <= min <= max");
    range("startRotation", startRotation, -1e9f, "min <= max");
    range("angularVelocity", angularVelocity, -1e9f, "min <= max");
    for (ParticleBurst& b : bursts) {
        if (!(b.time >= 0.0f)) {
            bad("bursts.time", b.time, "must not be negative", 0);
            b.time = 0.0f;
        }
        if (b.count < 0) {
            bad("bursts.count", b.count, "must not be negative", 0);
            b.count = 0;
        }
    }
    auto keys = [&bad](const char* field, auto& list) {
        for (auto& k : list)
            if (!(k.time >= 0.0f && k.time <= 1.0f)) {
                const float fixed = std::isnan(k.time) ? 0.0f : std::clamp(k.time, 0.0f, 1.0f);
                bad(field, k.time, "key times must be 0 to 1", fixed);
                k.time = fixed;
            }
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    };
    keys("colorOverLifetime", colorOverLifetime);
    keys("sizeOverLifetime", sizeOverLifetime);
    for (ParticleSizeKey& k : sizeOverLifetime)
        if (!(k.size >= 0.0f)) {
            bad("sizeOverLifetime", k.size, "sizes must not be negative", 0);
            k.size = 0.0f;
        }
    baked = false;
}

Color ParticleSystem::ColorAt(float life) const {
    return Evaluate(colorOverLifetime, life, Color::white(),
                    [](const ParticleColorKey& k) { return k.color; });
}

float ParticleSystem::SizeAt(float life) const {
    return Evaluate(sizeOverLifetime, life, 1.0f, [](const ParticleSizeKey& k) { return k.size; });
}

void ParticleSystem::Bake() {
    for (int i = 0; i <= kTableSize; ++i) {
        const float t = static_cast<float>(i) / kTableSize;
        colorTable[static_cast<size_t>(i)] = startColor * ColorAt(t);
        sizeTable[static_cast<size_t>(i)] = SizeAt(t);
    }
    baked = true;
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    if (maxAlive == 0) Allocate();
    if (!baked) Bake();
    const int n = std::min(count, maxAlive - liveCount);
    if (n <= 0) return;
    const Transform::Matrix frame =
        simulationSpace == ParticleSimulationSpace::World ? transform().LocalToWorld() : Identity();
    // What every particle draws from, read once; the draws come in this order for each one:
    // direction, speed, (place in the circle: angle, distance), lifetime, size, rotation, spin.
    const float half = spreadAngle * 0.5f;
    const float aim = direction;
    const Vector2 speeds = startSpeed, lifetimes = startLifetime, sizes = startSize;
    const Vector2 rotations = startRotation, spins = angularVelocity;
    const Vector2 centre = shapeOffset;
    const float radius = shapeRadius;
    float* const px = field(kPosX);
    float* const py = field(kPosY);
    float* const vx = field(kVelX);
    float* const vy = field(kVelY);
    float* const age = field(kAge);
    float* const lifetime = field(kLifetime);
    float* const size = field(kSize);
    float* const rotation = field(kRotation);
    float* const spin = field(kSpin);
    const int from = liveCount, end = liveCount + n;
    // First every draw, with nothing between them (the generator stays in registers); the
    // direction and speed wait in the velocity fields, the place in the circle in the position.
    Random draw = rng;
    for (int i = from; i < end; ++i) {
        vx[i] = (aim + draw.NextRange(-half, half)) * Mathf::Deg2Rad;
        vy[i] = draw.NextRange(speeds.x, speeds.y);
        if (radius > 0.0f) {
            px[i] = draw.NextRange(0.0f, 2.0f * Mathf::PI);
            py[i] = radius * std::sqrt(draw.NextRange(0.0f, 1.0f));
        }
        age[i] = 0.0f;
        lifetime[i] = std::max(draw.NextRange(lifetimes.x, lifetimes.y), 0.001f);
        size[i] = draw.NextRange(sizes.x, sizes.y);
        rotation[i] = draw.NextRange(rotations.x, rotations.y);
        spin[i] = draw.NextRange(spins.x, spins.y);
    }
    rng = draw;
    // Then the places and velocities in the simulation space.
    for (int i = from; i < end; ++i) {
        const float angle = vx[i], speed = vy[i];
        float ox = centre.x, oy = centre.y;
        if (radius > 0.0f) {
            const float a = px[i], r = py[i];
            ox += std::cos(a) * r;
            oy += std::sin(a) * r;
        }
        const Vector2 at = ApplyPoint(frame, ox, oy);
        const Vector2 v = ApplyDirection(frame, std::cos(angle) * speed, std::sin(angle) * speed);
        px[i] = at.x;
        py[i] = at.y;
        vx[i] = v.x;
        vy[i] = v.y;
    }
    liveCount += n;
}

namespace {

// Ages, moves and turns the first `n` particles in `lanes` (fields `stride` apart, as the system
// keeps them) and drops those whose life is up, keeping the rest in order; returns how many
// remain. Four at a time: a group with no death is stored whole (in place until the first death,
// then moved down to close the gaps), a group with one goes particle by particle.
int Advance(float* lanes, int stride, int n, float dt, Vector2 dv, float keep) {
    float* const px = lanes;
    float* const py = px + stride;
    float* const vx = py + stride;
    float* const vy = vx + stride;
    float* const age = vy + stride;
    float* const lifetime = age + stride;
    float* const size = lifetime + stride;
    float* const rotation = size + stride;
    float* const spin = rotation + stride;
    const Lanes step = Splat(dt), pullX = Splat(dv.x), pullY = Splat(dv.y), kept = Splat(keep);
    struct Group {
        Lanes px, py, vx, vy, age, lifetime, rotation, spin;
        int dead;  // bit k: particle k of the group has run out
    };
    const auto advance = [&](int i) {
        Group g;
        g.age = Load(age + i) + step;
        g.lifetime = Load(lifetime + i);
        g.vx = (Load(vx + i) + pullX) * kept;
        g.vy = (Load(vy + i) + pullY) * kept;
        g.px = Load(px + i) + g.vx * step;
        g.py = Load(py + i) + g.vy * step;
        g.spin = Load(spin + i);
        g.rotation = Load(rotation + i) + g.spin * step;
        g.dead = LaneBits(g.age >= g.lifetime);
        return g;
    };
    // A whole group at `at`: what changed, and (moved) what did not.
    const auto storeChanged = [&](const Group& g, int at) {
        Store(px + at, g.px);
        Store(py + at, g.py);
        Store(vx + at, g.vx);
        Store(vy + at, g.vy);
        Store(age + at, g.age);
        Store(rotation + at, g.rotation);
    };
    const auto storeMoved = [&](const Group& g, int i, int at) {
        Store(lifetime + at, g.lifetime);
        Store(size + at, Load(size + i));
        Store(spin + at, g.spin);
        storeChanged(g, at);
    };
    // The survivors among the group's first `count`, one by one from `out`.
    const auto storeSurvivors = [&](const Group& g, int i, int count, int out) {
        for (int k = 0; k < count; ++k) {
            if (g.dead >> k & 1) continue;
            px[out] = g.px[k];
            py[out] = g.py[k];
            vx[out] = g.vx[k];
            vy[out] = g.vy[k];
            age[out] = g.age[k];
            lifetime[out] = g.lifetime[k];
            size[out] = size[i + k];
            rotation[out] = g.rotation[k];
            spin[out] = g.spin[k];
            ++out;
        }
        return out;
    };

    const int whole = n / 4 * 4;
    int i = 0;
    // Until the first death every group stays where it is.
    for (; i < whole; i += 4) {
        const Group g = advance(i);
        if (g.dead) break;
        storeChanged(g, i);
    }
    // From there on the survivors move down to close the gaps.
    int out = i;
    for (; i < whole; i += 4) {
        const Group g = advance(i);
        if (g.dead) {
            out = storeSurvivors(g, i, 4, out);
        } else {
            storeMoved(g, i, out);
            out += 4;
        }
    }
    if (i < n) {
        // The last group's lanes past the end hold leftovers: they are stored as zeros (so they
        // never drift into slow denormals) in room past the survivors.
        const int count = n - i;
        Group g = advance(i);
        const LaneMask used = LaneMask{0, 1, 2, 3} < count;
        const auto keepUsed = [used](Lanes v) {
            return std::bit_cast<Lanes>(std::bit_cast<LaneMask>(v) & used);
        };
        g.px = keepUsed(g.px);
        g.py = keepUsed(g.py);
        g.vx = keepUsed(g.vx);
        g.vy = keepUsed(g.vy);
        g.age = keepUsed(g.age);
        g.rotation = keepUsed(g.rotation);
        g.dead &= LaneBits(used);
        if (g.dead) {
            out = storeSurvivors(g, i, count, out);
        } else {
            if (out == i)
                storeChanged(g, out);
            else
                storeMoved(g, i, out);
            out += count;
        }
    }
    return out;
}

}  // namespace

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f || maxAlive == 0) return;

    // 1. Age, move and drop the particles already alive (in place, keeping their order).
    if (liveCount > 0) {
        Vector2 g = gravity;
        if (simulationSpace == ParticleSimulationSpace::Local && (g.x != 0.0f || g.y != 0.0f)) {
            // Gravity pulls down the world, whichever way the system is turned.
            const Vector3 local =
                transform().LocalToWorld().Inverse().ApplyDirection({g.x, g.y, 0});
            g = {local.x, local.y};
        }
        const Vector2 dv = g * dt;
        const float keep = drag > 0.0f ? 1.0f / (1.0f + drag * dt) : 1.0f;
        liveCount = Advance(field(kPosX), stride, liveCount, dt, dv, keep);
    }

    // 2. Emit for this stretch of the cycle: the steady stream, then the bursts it passed.
    if (!emitting) return;
    const float from = cycleTime;
    cycleTime += dt;
    const float to = std::min(cycleTime, duration);
    emitCarry += emissionRate * countScale * (to - from);
    const int stream = static_cast<int>(emitCarry);
    emitCarry -= static_cast<float>(stream);
    const auto burst = [](int n) {
        return n > 0 ? std::max(1, static_cast<int>(std::ceil(n * countScale))) : 0;
    };
    int count = stream;
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) count += burst(b.count);
    if (cycleTime >= duration) {
        if (looping) {
            cycleTime -= duration;
            for (const ParticleBurst& b : bursts)
                if (b.time < cycleTime) count += burst(b.count);
        } else {
            emitting = false;
        }
    }
    Emit(count);
}

int ParticleSystem::QuadSortingLayer() const {
    if (layerIndex >= 0) return layerIndex;
    layerIndex = 0;
    if (!CoreServices::HasCurrent()) return layerIndex;
    const ProjectSettings& project = CoreServices::Current().project();
    layerIndex = project.SortingLayerIndex(sortingLayerName);
    if (layerIndex < 0) {
        layerIndex = std::max(0, project.SortingLayerIndex("Default"));
        if (!std::exchange(layerWarned, true))
            Log::Warning("'", gameObjectPtr() ? gameObject().name() : name(),
                         "': unknown sorting layer '", sortingLayerName,
                         "'; drawing its particles in Default");
    }
    return layerIndex;
}

TextureFile* ParticleSystem::QuadTexture() const {
    return sprite ? &sprite->texture() : nullptr;
}

void ParticleSystem::AppendQuads(const SpriteQuadView& view,
                                 std::vector<SpriteBatch::Vertex>& vertices,
                                 std::vector<TextureFile*>& files) const {
    const size_t at = vertices.size();
    vertices.resize(at + QuadCapacity() * 4);
    const size_t written = WriteQuads(view, vertices.data() + at);
    vertices.resize(at + written * 4);
    files.insert(files.end(), written, QuadTexture());
}

size_t ParticleSystem::WriteQuads(const SpriteQuadView& view, SpriteBatch::Vertex* out) const {
    if (!sprite || liveCount == 0) return 0;
    // Simulation space → output pixels, as one affine map.
    const Transform::Matrix f =
        simulationSpace == ParticleSimulationSpace::Local ? transform().LocalToWorld() : Identity();
    const float k = view.k;
    const float a00 = f.m[0][0] * k, a01 = f.m[0][1] * k, a02 = f.m[0][3] * k + view.bx;
    const float a10 = -f.m[1][0] * k, a11 = -f.m[1][1] * k, a12 = view.by - f.m[1][3] * k;
    const float reach = std::sqrt(std::max(a00 * a00 + a10 * a10, a01 * a01 + a11 * a11));

    const Vector2 lo = sprite->localMin(), hi = sprite->localMax();
    const float radius =
        std::sqrt(std::max(lo.SqrMagnitude(), hi.SqrMagnitude())) +
        std::sqrt(std::max(Vector2(lo.x, hi.y).SqrMagnitude(), Vector2(hi.x, lo.y).SqrMagnitude()));
    float u0, v0, u1, v1;
    sprite->TextureCoordinates(u0, v0, u1, v1);

    const float* const px = field(kPosX);
    const float* const py = field(kPosY);
    const float* const age = field(kAge);
    const float* const lifetime = field(kLifetime);
    const float* const scale = field(kSize);
    const float* const rotation = field(kRotation);
    SpriteBatch::Vertex* const start = out;
    for (int i = 0; i < liveCount; ++i) {
        const float life = age[i] / lifetime[i] * kTableSize;
        const int at = std::min(static_cast<int>(life), kTableSize - 1);
        const float w = life - static_cast<float>(at);
        const Color c = Color::Lerp(colorTable[static_cast<size_t>(at)],
                                    colorTable[static_cast<size_t>(at + 1)], w);
        if (c.a <= 0.0f) continue;
        const float size = scale[i] * Lerp(sizeTable[static_cast<size_t>(at)],
                                           sizeTable[static_cast<size_t>(at + 1)], w);
        if (size <= 0.0f) continue;
        const Vector2 position{px[i], py[i]};
        const float cx = a00 * position.x + a01 * position.y + a02;
        const float cy = a10 * position.x + a11 * position.y + a12;
        const float r = radius * size * reach;
        if (cx + r < 0.0f || cx - r > view.width || cy + r < 0.0f || cy - r > view.height) continue;
        // The picture's corners about the particle, turned by its rotation.
        float cs = size, sn = 0.0f;
        if (rotation[i] != 0.0f) {
            const float rad = rotation[i] * Mathf::Deg2Rad;
            cs = std::cos(rad) * size;
            sn = std::sin(rad) * size;
        }
        const uint8_t r8 = Byte(c.r), g8 = Byte(c.g), b8 = Byte(c.b), a8 = Byte(c.a);
        auto corner = [&](float lx, float ly, float u, float v) {
            const float x = position.x + cs * lx - sn * ly;
            const float y = position.y + sn * lx + cs * ly;
            return SpriteBatch::Vertex{
                a00 * x + a01 * y + a02, a10 * x + a11 * y + a12, r8, g8, b8, a8, u, v};
        };
        out[0] = corner(lo.x, lo.y, u0, v1);
        out[1] = corner(hi.x, lo.y, u1, v1);
        out[2] = corner(hi.x, hi.y, u1, v0);
        out[3] = corner(lo.x, hi.y, u0, v0);
        out += 4;
    }
    return static_cast<size_t>(out - start) / 4;
}

}  // namespace parapet
