#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace parapet {
namespace {

namespace fs = std::filesystem;

// The floors of engine/, lowest first. A file may include its own folder and the folders on
// lower floors only, so every arrow runs downward: the runtime wires the services, the services
// stand on each other in this order, and the core stands on nothing. A new folder gets a floor
// here before anything may include it.
const std::map<std::string, int> kFloors = {
    {"core", 0},                                        // objects, transforms, scenes, time, log
    {"routine", 1},  {"data", 1},                       // routines; reflection and loading
    {"input", 2},    {"audio", 2},     {"physics", 2},  // services on data
    {"platform", 3},                                    // window, store, system services
    {"render", 4},                                      // camera, sprites, drawing
    {"anim", 5},     {"particles", 5}, {"ui", 5},       // what draws through render
    {"runtime", 6},                                     // the Engine and the app loop
};

struct Include {
    std::string file;    // engine/<folder>/<name>
    std::string target;  // engine/<folder>/<name>
    int line;
};

fs::path EngineRoot() {
    return fs::path(PARAPET_SOURCE_DIR) / "engine";
}

std::string FolderOf(const std::string& path) {  // engine/<folder>/...
    const size_t start = path.find('/') + 1;
    return path.substr(start, path.find('/', start) - start);
}

// Every #include "engine/..." and "game/..." of the engine's own sources (third-party code left
// out).
std::vector<Include> EngineIncludes() {
    std::vector<Include> includes;
    for (const auto& entry : fs::recursive_directory_iterator(EngineRoot())) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp"))
            continue;
        const std::string file = "engine/" + fs::relative(p, EngineRoot()).generic_string();
        if (file.find("/third_party/") != std::string::npos) continue;
        std::ifstream in(p);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            size_t at = line.find("#include \"engine/");
            if (at == std::string::npos) at = line.find("#include \"game/");
            if (at == std::string::npos || line.find_first_not_of(" \t") != at) continue;
            const size_t end = line.find('"', at + 10);
            if (end == std::string::npos) continue;
            includes.push_back({file, line.substr(at + 10, end - at - 10), n});
        }
    }
    return includes;
}

TEST(LayeringTest, EveryIncludeRunsDownward) {
    std::vector<std::string> upward;
    for (const Include& inc : EngineIncludes()) {
        // The engine knows nothing of the game: "game" has no floor.
        const std::string from = FolderOf(inc.file),
                          to = inc.target.starts_with("game/") ? "game" : FolderOf(inc.target);
        if (from == to) continue;
        const auto f = kFloors.find(from), t = kFloors.find(to);
        if (f == kFloors.end() || t == kFloors.end() || t->second >= f->second)
            upward.push_back(inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target);
    }
    EXPECT_TRUE(upward.empty()) << ::testing::PrintToString(upward);
}

// Component, GameObject and Transform are one header in three files: each includes the next at
// its end to complete the others' templates (a component reaches its object, an object searches
// its children), so whichever a file includes it gets all three. They count as one node here.
std::string Node(const std::string& header) {
    for (const char* part :
         {"engine/core/Component.h", "engine/core/GameObject.h", "engine/core/Transform.h"})
        if (header == part) return "engine/core/{Component,GameObject,Transform}.h";
    return header;
}

// Floors forbid circles between folders; this catches them between two headers of one folder.
TEST(LayeringTest, NoHeaderIncludesItselfThroughOthers) {
    std::map<std::string, std::vector<std::string>> graph;
    for (const Include& inc : EngineIncludes()) {
        const std::string from = Node(inc.file), to = Node(inc.target);
        if (inc.file.ends_with(".h") && from != to) graph[from].push_back(to);
    }

    std::vector<std::string> circles;
    std::map<std::string, int> state;  // 1: on the current path, 2: done
    std::vector<std::string> path;
    auto visit = [&](auto&& self, const std::string& header) -> void {
        state[header] = 1;
        path.push_back(header);
        for (const std::string& next : graph[header]) {
            if (state[next] == 1) {
                std::string circle;
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
                    circle += *it + " -> ";
                circles.push_back(circle + next);
            } else if (state[next] == 0) {
                self(self, next);
            }
        }
        path.pop_back();
        state[header] = 2;
    };
    for (const auto& [header, targets] : graph)
        if (state[header] == 0) visit(visit, header);
    EXPECT_TRUE(circles.empty()) << ::testing::PrintToString(circles);
}

}  // namespace
}  // namespace parapet
