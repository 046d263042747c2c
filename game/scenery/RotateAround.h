#pragma once

#include <span>

#include "engine/core/Component.h"
#include "engine/data/Fields.h"
#include "game/battle/IListener.h"

namespace parapet {

// Spins a decoration about its depth axis by `speed` degrees every frame (not scaled by time);
// the battle's stop-moving events halt and release it.
class RotateAround final : public Component, public IListener {
public:
    enum class Type { Clk = 0, CClk = 1 };
    friend std::span<const EnumName> EnumNames(Type) {
        static constexpr EnumName names[] = {{"Clk", 0}, {"CClk", 1}};
        return names;
    }

    Type rotateType = Type::Clk;
    float speed = 0.5f;
    bool isStop = false;

    void Update() override;
    void Reflect(Fields& f) override;

    void IPlay() override {}
    void ISuccess() override {}
    void IPause() override {}
    void IUnPause() override {}
    void IGameOver() override {}
    void IOnRespawn() override {}
    void IOnStopMovingOn() override;
    void IOnStopMovingOff() override;
};

}  // namespace parapet
