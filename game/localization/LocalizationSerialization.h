#pragma once

#include <utility>
#include <vector>

namespace parapet {

// Wraps a list as an object with one member, "languages", so that a list can be written out as a
// table file.
template <class T>
class LocalizationSerialization {
public:
    explicit LocalizationSerialization(std::vector<T> list) : languages(std::move(list)) {}

    std::vector<T> ToList() const { return languages; }

    template <class F>
    void Reflect(F& f) {
        f("languages", languages);
    }

    std::vector<T> languages;
};

}  // namespace parapet
