#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace parapet {

class Component;
struct Clock;

// Delayed and repeating calls of a component's operations by name.
class InvokeScheduler {
public:
    void Schedule(Component* owner, std::string_view operation, float delaySeconds,
                  float repeatRate);
    void Cancel(const Component* owner, std::string_view operation);
    void CancelAll(const Component* owner);
    bool IsInvoking(const Component* owner, std::string_view operation) const;

    // Calls every operation that is due.
    void Tick(const Clock& clock);
    void Clear() {
        entries.clear();
        owners.clear();
    }
    size_t Count() const { return entries.size(); }

private:
    struct Entry {
        Component* owner = nullptr;
        std::string operation;
        int64_t due = 0;
        int64_t repeat = -1;  // ticks between calls; negative for a single call
        int frame = 0;        // scheduled in this frame: never due in the same pass
        bool cancelled = false;
    };
    std::vector<Entry> entries;
    // The owner of each of `entries`, side by side: cancelling a component's calls (every hit
    // on a health bar does) reads this one short list instead of every entry.
    std::vector<const Component*> owners;
    std::vector<Entry> scheduledDuringTick;
    bool ticking = false;
};

}  // namespace parapet
