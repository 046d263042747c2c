#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleBurst.h"
#include "engine/particles/ParticleColorKey.h"
#include "engine/particles/ParticleSimulationSpace.h"
#include "engine/particles/ParticleSizeKey.h"
#include "engine/render/SpriteQuadSource.h"

namespace parapet {

class RenderModule;
class Sprite;

// Sprites born in bursts or a steady stream, flying, falling and fading until their lifetime
// runs out. Each system keeps room for `maxParticles`, made when it wakes, so playing allocates
// nothing; a full system drops new particles. The particles draw through the sprite pass in
// the system's place (sorting layer, order, creation) among the sprites.
//
// Ranges are [min, max] pairs drawn anew for every particle. `direction` (degrees, 0 = the
// system's right, 90 = its up) and `spreadAngle` (the cone's full width) aim the particles in
// the system's own frame, so a turned or mirrored system emits the other way. `gravity` is a
// world acceleration; `drag` takes that fraction of the speed off per second.
class ParticleSystem final : public Component, public SpriteQuadSource {
public:
    static constexpr int kMaxParticlesLimit = 100000;
    // The share of its stream and bursts every system makes (the game's low quality: 0.5). A
    // burst keeps at least one particle.
    static inline float countScale = 1.0f;

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    // Emission.
    bool playOnAwake = true;  // plays each time the object is switched on
    bool looping = false;
    float duration = 1.0f;      // seconds of one emission cycle
    float emissionRate = 0.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 100;
    float shapeRadius = 0.0f;  // particles are born anywhere in this circle
    Vector2 shapeOffset;       // the circle's centre in the system's own frame

    // Each particle's start.
    Vector2 startLifetime{1.0f, 1.0f};
    Vector2 startSpeed{1.0f, 1.0f};
    Vector2 startSize{1.0f, 1.0f};
    Vector2 startRotation{0.0f, 0.0f};
    Vector2 angularVelocity{0.0f, 0.0f};
    Color startColor;
    float direction = 90.0f;
    float spreadAngle = 0.0f;

    // Over its life.
    Vector2 gravity{0.0f, 0.0f};
    float drag = 0.0f;
    std::vector<ParticleColorKey> colorOverLifetime;  // times startColor; white when empty
    std::vector<ParticleSizeKey> sizeOverLifetime;    // times the start size; 1 when empty

    // Drawing.
    std::shared_ptr<Sprite> sprite;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;

    void Reflect(Fields& f) override;
    void Operations(OperationTable& table) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Starts a new emission cycle (particles still alive stay); children's systems too.
    void Play(bool withChildren = true);
    // Stops emitting; live particles play out.
    void Stop(bool withChildren = true);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    // Emits `count` particles now (fewer when the system is full).
    void Emit(int count);
    // Advances the system by `seconds` of game time (Update does this with the frame's time).
    void Simulate(float seconds);

    // Emitting, or particles still alive; with children, in any system under this object too.
    bool IsAlive(bool withChildren = true) const;
    bool isEmitting() const { return emitting; }
    int particleCount() const { return liveCount; }
    int capacity() const { return maxAlive; }
    // A copy of live particle `index` (0 is the oldest).
    Particle particle(int index) const;
    // The colour and size factor at a point of life (0..1), from the over-life keys.
    Color ColorAt(float life) const;
    float SizeAt(float life) const;

    int QuadSortingLayer() const override;
    int QuadSortingOrder() const override { return sortingOrder; }
    int QuadCreationId() const override { return GetInstanceID(); }
    size_t QuadCapacity() const override { return sprite ? static_cast<size_t>(liveCount) : 0; }
    TextureFile* QuadTexture() const override;
    size_t WriteQuads(const SpriteQuadView& view, SpriteBatch::Vertex* out) const override;
    // The same quads appended to lists, one image per quad (for looking at them).
    void AppendQuads(const SpriteQuadView& view, std::vector<SpriteBatch::Vertex>& vertices,
                     std::vector<TextureFile*>& files) const;

private:
    static constexpr int kTableSize = 32;

    // Clamps what cannot work (with a logged error naming the object and field).
    void Validate();
    void Bake();  // the over-life tables
    void Allocate();

    // The particles are kept field by field, each field one run of `stride` floats (a multiple
    // of four, so the update can take four particles at a time), oldest first. The runs start
    // on a cache line (`laneStart` floats into `lanes`), and the runs of a bigger system each
    // take whole lines, so a frame touches few lines for the few particles most systems hold.
    enum Field : int {
        kPosX,
        kPosY,
        kVelX,
        kVelY,
        kAge,
        kLifetime,
        kSize,
        kRotation,
        kSpin,
        kFields
    };
    float* field(Field f) {
        return lanes.data() + laneStart + static_cast<size_t>(f) * static_cast<size_t>(stride);
    }
    const float* field(Field f) const {
        return lanes.data() + laneStart + static_cast<size_t>(f) * static_cast<size_t>(stride);
    }

    std::vector<float> lanes;
    size_t laneStart = 0;
    int stride = 0;
    int maxAlive = 0;  // the room made for particles (0 until it is made)
    int liveCount = 0;
    bool emitting = false;
    float cycleTime = 0.0f;
    float emitCarry = 0.0f;
    Random rng;
    // Where the system updated after this one (last frame) keeps its state: asked for from
    // memory while this one runs, as plain addresses (that system may be gone by then).
    std::uintptr_t nextObject = 0;
    std::uintptr_t nextLanes = 0;
    std::uintptr_t nextStride = 0;  // bytes

    std::array<Color, kTableSize + 1> colorTable{};
    std::array<float, kTableSize + 1> sizeTable{};
    bool baked = false;

    mutable int layerIndex = -1;
    mutable bool layerWarned = false;
    RenderModule* registeredWith = nullptr;
};

}  // namespace parapet
