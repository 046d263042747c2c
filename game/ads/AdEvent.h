#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace parapet {

// An event's handler list. The ad platform may add or remove handlers from its own thread, so
// the list is never changed in place: every change builds a new list and swaps it in by
// compare-and-swap, retrying if another change got there first. A raise walks the list it
// loaded, so a handler that removes itself (or adds another) during a raise is safe.
//
// A handler is known by its owner: adding a second handler for an owner that already has one
// replaces it instead of queuing a second call, so pressing a button twice cannot pay twice.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Add(const void* owner, Handler handler) {
        Change([&](List& list) {
            for (Entry& e : list)
                if (e.owner == owner) {
                    e.handler = handler;
                    return;
                }
            list.push_back(Entry{owner, handler});
        });
    }

    void Remove(const void* owner) {
        Change([&](List& list) {
            std::erase_if(list, [owner](const Entry& e) { return e.owner == owner; });
        });
    }

    bool Contains(const void* owner) const {
        const auto list = entries.load();
        for (const Entry& e : *list)
            if (e.owner == owner) return true;
        return false;
    }

    bool HasHandlers() const { return !entries.load()->empty(); }

    void Raise(Args... args) const {
        const auto list = entries.load();
        for (const Entry& e : *list) e.handler(args...);
    }

    // Takes every handler out at once (the list left behind is empty), in the order added.
    std::vector<Handler> TakeAll() {
        const auto old = entries.exchange(Empty());
        std::vector<Handler> out;
        out.reserve(old->size());
        for (const Entry& e : *old) out.push_back(e.handler);
        return out;
    }

private:
    struct Entry {
        const void* owner;
        Handler handler;
    };
    using List = std::vector<Entry>;
    using Shared = std::shared_ptr<const List>;

    static Shared Empty() { return std::make_shared<const List>(); }

    template <class Edit>
    void Change(Edit edit) {
        Shared current = entries.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            edit(*next);
            if (entries.compare_exchange_weak(current, Shared(std::move(next)))) return;
        }
    }

    std::atomic<Shared> entries{Empty()};
};

}  // namespace parapet
