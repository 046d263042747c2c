#include "engine/routine/InvokeScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/CoreServices.h"
#include "engine/core/Time.h"

namespace parapet {

void InvokeScheduler::Schedule(Component* owner, std::string_view operation, float delaySeconds,
                               float repeatRate) {
    const Clock& clock = CoreServices::Current().clock();
    Entry e;
    e.owner = owner;
    e.operation.assign(operation);
    e.due = clock.timeTicks + Time::ToTicks(std::max(0.0f, delaySeconds));
    // A repeat rate of zero would call forever within one frame: once a frame instead.
    e.repeat = repeatRate < 0.0f ? -1 : std::max<int64_t>(1, Time::ToTicks(repeatRate));
    e.frame = clock.frameCount;
    if (ticking) {
        scheduledDuringTick.push_back(std::move(e));
        return;
    }
    entries.push_back(std::move(e));
    owners.push_back(owner);
}

void InvokeScheduler::Cancel(const Component* owner, std::string_view operation) {
    for (size_t i = 0; i < owners.size(); ++i)
        if (owners[i] == owner && entries[i].operation == operation) entries[i].cancelled = true;
    for (Entry& e : scheduledDuringTick)
        if (e.owner == owner && e.operation == operation) e.cancelled = true;
}

void InvokeScheduler::CancelAll(const Component* owner) {
    for (size_t i = 0; i < owners.size(); ++i)
        if (owners[i] == owner) entries[i].cancelled = true;
    for (Entry& e : scheduledDuringTick)
        if (e.owner == owner) e.cancelled = true;
}

bool InvokeScheduler::IsInvoking(const Component* owner, std::string_view operation) const {
    for (const auto* list : {&entries, &scheduledDuringTick})
        for (const Entry& e : *list)
            if (!e.cancelled && e.owner == owner && e.operation == operation) return true;
    return false;
}

void InvokeScheduler::Tick(const Clock& clock) {
    ticking = true;
    // Index loop: a call may schedule more (they wait in scheduledDuringTick). Deactivating or
    // destroying an owner cancels its calls, so whatever is still here may run.
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (e.cancelled || e.frame >= clock.frameCount || clock.timeTicks < e.due) continue;
        if (e.repeat < 0)
            e.cancelled = true;
        else
            e.due += e.repeat;  // at most one call a frame, however long the frame
        e.owner->CallOperation(e.operation);
    }
    ticking = false;
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].cancelled) continue;
        if (kept != i) {
            entries[kept] = std::move(entries[i]);
            owners[kept] = owners[i];
        }
        ++kept;
    }
    entries.resize(kept);
    owners.resize(kept);
    for (Entry& e : scheduledDuringTick) {
        owners.push_back(e.owner);
        entries.push_back(std::move(e));
    }
    scheduledDuringTick.clear();
}

}  // namespace parapet
