#pragma once

#include <climits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class Text;

// How many enemies of the level are still to come or still standing, on the HUD: the text for
// `key` with the number in place of its "{1}". The text around the number is looked up once;
// the label is written again only when the number changes, into room kept for it, so a kill
// builds no new string.
class EnemiesLeftCounter final : public Component {
public:
    std::string key = "EnemiesLeft";
    std::string numberColor = "#ffeb04";  // the number stands out in the HUD's yellow
    Ref<Text> label;

    int shownCount() const { return shown; }

    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    std::string before;  // the text up to the number, its colour tag included
    std::string after;
    int shown = INT_MIN;
};

}  // namespace parapet
