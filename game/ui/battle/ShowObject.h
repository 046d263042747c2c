#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace parapet {

// Shows or hides a panel or marker set in the scene; one that is unset or gone is passed over.
inline void ShowObject(const Ref<GameObject>& object, bool visible) {
    if (GameObject* go = object.Get()) go->SetActive(visible);
}

}  // namespace parapet
