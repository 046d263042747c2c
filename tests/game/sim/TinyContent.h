#pragma once

#include <string>
#include <vector>

namespace parapet::test {

// A content folder of its own: the shipped content, but with only the level files given (the
// first is level_01.json). Removed again with the object.
class TinyContent {
public:
    explicit TinyContent(const std::vector<std::string>& levelFiles);
    ~TinyContent();
    TinyContent(const TinyContent&) = delete;
    TinyContent& operator=(const TinyContent&) = delete;

    const std::string& root() const { return folder; }

private:
    std::string folder;
};

}  // namespace parapet::test
