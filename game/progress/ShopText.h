#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace parapet {

class Text;

// What the shop's cards write on their labels. An unset or destroyed label is passed over.
void SetLabel(const Ref<Text>& label, std::string_view value);
// The parts one after another (a card's "DAMAGE: 34~54").
std::string Joined(std::initializer_list<std::string_view> parts);
// A percent as the general number format writes it: 10 as "10", 12.5 as "12.5", with no
// trailing zeros and no more digits than the value needs.
std::string GeneralFloat(float value);

}  // namespace parapet
