#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/data/Asset.h"
#include "engine/data/AssetDatabase.h"
#include "engine/platform/Platform.h"
#include "engine/ui/IRichTextTarget.h"
#include "engine/ui/ITextTarget.h"
#include "game/localization/LocalizationManager.h"
#include "tests/support/EngineFixture.h"

namespace parapet::test {

// Labels that remember the last text they were given.
class FakeLabel : public Component, public ITextTarget {
public:
    std::string text = "authored";
    void SetText(std::string_view t) override { text.assign(t); }
};

class FakeRichLabel : public Component, public IRichTextTarget {
public:
    std::string text = "authored";
    void SetText(std::string_view t) override { text.assign(t); }
};

// A headless engine whose localization table is given by the test.
class LocalizationFixture : public EngineFixture {
protected:
    // Puts a table text in place of the shipped one; nullopt-like empty pointer = no resource.
    void UseTable(std::string_view json) {
        auto asset = std::make_shared<TextAsset>();
        asset->text.assign(json);
        engine().assets().Add(TextAsset::kKind, LocalizationManager::kTableName, asset);
    }
    void UseNoTable() {
        engine().assets().Add(TextAsset::kKind, LocalizationManager::kTableName, nullptr);
    }
    // A manager created the way a scene creates it, on a device with the given language.
    LocalizationManager* MakeManager(bool enableLocalization, std::string_view device = "English") {
        engine().platform().ForceLanguage(device);
        GameObject* go = Create("Localization");
        go->SetActive(false);
        auto* manager = go->AddComponent<LocalizationManager>();
        manager->enableLocalization = enableLocalization;
        go->SetActive(true);
        return manager;
    }
};

}  // namespace parapet::test
