/*
 * Int, float and string reads and writes, HasKey and DeleteKey call Note before they reach the
 * inner store, so a write cannot replace a value that has not been noted yet. Note works out the
 * entry's type by probing, keeps one entry per key and reports it through onNoted. Restore goes
 * the other way and writes such a list into a store.
 */
#include "engine/runtime/ReplayStore.h"

namespace parapet {

bool ReplayStore::Probe(std::string_view key, Kind kind, InputRecord::SavedEntry& out) const {
    // A typed read gives its default for an entry of another type: two defaults tell them apart.
    switch (kind) {
        case Kind::Int:
            // A stored 0 reads as 0 both times and passes; an entry of another type reads as 0,
            // then 1, and fails.
            out.intValue = inner.GetInt(key, 0);
            if (out.intValue != inner.GetInt(key, 1)) return false;
            break;
        case Kind::Float:
            out.floatValue = inner.GetFloat(key, 0.0f);
            if (out.floatValue != inner.GetFloat(key, 1.0f)) return false;
            break;
        case Kind::String:
            out.stringValue = inner.GetString(key, "");
            if (out.stringValue != inner.GetString(key, "-")) return false;
            break;
        case Kind::Absent:
            return false;
    }
    out.kind = kind;
    return true;
}

void ReplayStore::Note(std::string_view key, Kind likely) const {
    // The noting flag turns away a nested call, as when onNoted itself reads through this store.
    // That key is not marked as seen, so a later access can still note it.
    if (noting || seen.contains(key)) return;
    noting = true;
    seen.emplace(key);
    InputRecord::SavedEntry e;
    e.key = std::string(key);
    if (inner.HasKey(key)) {
        bool found = Probe(key, likely, e);
        // Runs only when the first guess failed: GetInt on a float entry probes Int, then Float,
        // and stops there.
        for (Kind k : {Kind::Int, Kind::Float, Kind::String})
            if (!found && k != likely) found = Probe(key, k, e);
        if (!found) e.kind = Kind::Absent;
    }
    entries.push_back(e);
    if (onNoted) onNoted(entries.back());
    noting = false;
}

void ReplayStore::Restore(KeyValueStore& store, const std::vector<InputRecord::SavedEntry>& saved) {
    for (const InputRecord::SavedEntry& e : saved) {
        switch (e.kind) {
            case Kind::Int:
                store.SetInt(e.key, e.intValue);
                break;
            case Kind::Float:
                store.SetFloat(e.key, e.floatValue);
                break;
            case Kind::String:
                store.SetString(e.key, e.stringValue);
                break;
            case Kind::Absent:
                // The key did not exist when it was noted, so one written since is removed.
                if (store.HasKey(e.key)) store.DeleteKey(e.key);
                break;
        }
    }
}

int ReplayStore::GetInt(std::string_view key, int defaultValue) const {
    Note(key, Kind::Int);
    return inner.GetInt(key, defaultValue);
}
float ReplayStore::GetFloat(std::string_view key, float defaultValue) const {
    Note(key, Kind::Float);
    return inner.GetFloat(key, defaultValue);
}
std::string ReplayStore::GetString(std::string_view key, std::string_view defaultValue) const {
    Note(key, Kind::String);
    return inner.GetString(key, defaultValue);
}
void ReplayStore::SetInt(std::string_view key, int value) {
    Note(key, Kind::Int);
    inner.SetInt(key, value);
    Changed();
}
void ReplayStore::SetFloat(std::string_view key, float value) {
    Note(key, Kind::Float);
    inner.SetFloat(key, value);
    Changed();
}
void ReplayStore::SetString(std::string_view key, std::string_view value) {
    Note(key, Kind::String);
    inner.SetString(key, value);
    Changed();
}
bool ReplayStore::HasKey(std::string_view key) const {
    // A presence check expects no type, so Int is just the first guess.
    Note(key, Kind::Int);
    return inner.HasKey(key);
}
void ReplayStore::DeleteKey(std::string_view key) {
    Note(key, Kind::Int);
    inner.DeleteKey(key);
    Changed();
}
void ReplayStore::DeleteAll() {
    // Only the developer's erase does this, and it leaves the battle at once.
    inner.DeleteAll();
    Changed();
}

}  // namespace parapet
