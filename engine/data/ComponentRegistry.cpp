/*
 * Keeps a list that ties scene-data names to functions that build and copy components. Create
 * searches it by name, Clone and NameOf by the component's type; the scans run in list order, so a
 * type registered under two names is reported under the earlier one.
 */
#include "engine/data/ComponentRegistry.h"

#include "engine/core/CoreServices.h"
#include "engine/core/Log.h"

namespace parapet {

ComponentRegistry& ComponentRegistry::Current() {
    if (!current) CoreServices::NoEngine("the component registry");
    return *current;
}

void ComponentRegistry::Add(std::string_view name, std::type_index type, Factory f, Cloner c) {
    for (Entry& e : entries) {
        // A repeated name replaces its entry in place, keeping its position in the list.
        if (e.name == name) {
            e = Entry{std::string(name), type, f, c};
            return;
        }
    }
    entries.push_back(Entry{std::string(name), type, f, c});
}

const ComponentRegistry::Entry* ComponentRegistry::FindType(std::type_index type) const {
    for (const Entry& e : entries)
        if (e.type == type) return &e;
    return nullptr;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    for (const Entry& e : entries)
        if (e.name == name) {
            auto c = e.factory();
            c->SetName(name);
            return c;
        }
    return nullptr;
}

std::unique_ptr<Component> ComponentRegistry::Clone(const Component& c) const {
    // typeid sees the object's runtime type, so a derived class needs its own registration: its
    // base's entry does not match.
    const Entry* e = FindType(typeid(c));
    if (!e) {
        Log::Error("Instantiate: component '", c.name(), "' of an unregistered type is not copied");
        return nullptr;
    }
    return e->cloner(c);
}

std::string_view ComponentRegistry::NameOf(const Component& c) const {
    const Entry* e = FindType(typeid(c));
    return e ? std::string_view(e->name) : std::string_view();
}

bool ComponentRegistry::Has(std::string_view name) const {
    for (const Entry& e : entries)
        if (e.name == name) return true;
    return false;
}

}  // namespace parapet
