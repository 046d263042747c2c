#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"

namespace parapet {

// Component types by the names scene data uses. Registering a type also teaches the engine to
// copy it when a template is instantiated (through its copy constructor).
class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    // The running engine's component types; the runtime sets it while it wires an engine.
    static ComponentRegistry& Current();
    static bool HasCurrent() { return current != nullptr; }
    static void SetCurrent(ComponentRegistry* registry) { current = registry; }

    template <class T>
    void Register(std::string_view name) {
        Add(
            name, typeid(T), [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
            [](const Component& c) {
                return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(c)));
            });
    }

    std::unique_ptr<Component> Create(std::string_view name) const;
    std::unique_ptr<Component> Clone(const Component& c) const;
    // The registered name of a component's type, or "" when it is not registered.
    std::string_view NameOf(const Component& c) const;
    bool Has(std::string_view name) const;

private:
    static inline ComponentRegistry* current = nullptr;
    struct Entry {
        std::string name;
        std::type_index type;
        Factory factory;
        Cloner cloner;
    };
    void Add(std::string_view name, std::type_index type, Factory f, Cloner c);
    const Entry* FindType(std::type_index type) const;

    std::vector<Entry> entries;
};

}  // namespace parapet
