#include "engine/audio/SynthCache.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/RunState.h"

namespace parapet {

namespace {

const bool countsEachRun = RunState::OnReset(&SynthCache::ResetRun);

// Bump when the synthesizer's output changes for the same recipe: every entry renders again.
constexpr uint64_t kSynthVersion = 1;
// The entry layout and its checksum: a new one never reads an old one.
constexpr char kMagic[8] = {'P', 'R', 'P', 'T', 'S', 'Y', 'N', '2'};

struct Header {
    char magic[8];
    uint64_t key;
    uint32_t channels;
    uint32_t frames;
    uint64_t checksum;
};

// FNV-1a, 64 bits, taken eight bytes at a time (a start reads megabytes of samples): stable
// across runs and builds, unlike std::hash.
uint64_t Fnv(const void* data, size_t size, uint64_t h = 14695981039346656037ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        h = (h ^ word) * 1099511628211ull;
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

uint64_t KeyOf(std::string_view recipeText) {
    const uint64_t prefix[2] = {kSynthVersion, static_cast<uint64_t>(AudioClip::kFrequency)};
    return Fnv(recipeText.data(), recipeText.size(), Fnv(prefix, sizeof prefix));
}

// The entry's samples, or nothing when it is missing, of another recipe or damaged.
bool Read(const std::filesystem::path& path, uint64_t key, std::vector<int16_t>& samples) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != key || h.channels != 1 ||
        h.frames == 0 ||
        h.frames > static_cast<uint32_t>(Synthesizer::kMaxSeconds * AudioClip::kFrequency) + 1)
        return false;
    samples.resize(h.frames);
    if (!in.read(reinterpret_cast<char*>(samples.data()),
                 static_cast<std::streamsize>(samples.size() * sizeof(int16_t))))
        return false;
    if (in.peek() != std::char_traits<char>::eof()) return false;  // longer than it says
    return Fnv(samples.data(), samples.size() * sizeof(int16_t)) == h.checksum;
}

// Written beside the entry and renamed over it, so a reader never sees half an entry.
void Write(const std::filesystem::path& path, uint64_t key, const std::vector<int16_t>& samples) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return;
    std::filesystem::path temp = path;
    temp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return;
        Header h{};
        std::memcpy(h.magic, kMagic, sizeof kMagic);
        h.key = key;
        h.channels = 1;
        h.frames = static_cast<uint32_t>(samples.size());
        h.checksum = Fnv(samples.data(), samples.size() * sizeof(int16_t));
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(samples.data()),
                  static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
}

}  // namespace

std::filesystem::path SynthCache::Folder() {
    if (const char* own = std::getenv("PARAPET_CACHE_DIR"); own && *own)
        return std::filesystem::path(own) / "synth";
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "Parapet" / "synth";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "Parapet" / "synth";
    return {};
}

std::filesystem::path SynthCache::EntryPath(const std::filesystem::path& folder,
                                            std::string_view name) {
    // Clip names may have folders ("enemies/orc_hit"): one flat file per name.
    std::string file;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        file += plain ? c : '~';
    }
    return folder / (file + ".pcm");
}

std::shared_ptr<AudioClip> SynthCache::Build(std::string_view name, std::string_view recipeText,
                                             const SynthRecipe& recipe) {
    const std::filesystem::path folder = Folder();
    const uint64_t key = KeyOf(recipeText);
    const std::filesystem::path path = folder.empty() ? folder : EntryPath(folder, name);
    if (std::vector<int16_t> samples; !path.empty() && Read(path, key, samples)) {
        ++hitCount;
        return std::make_shared<AudioClip>(name, 1, std::move(samples));
    }
    ++renderCount;
    std::vector<int16_t> samples = Synthesizer::Render(recipe);
    if (samples.empty()) return Synthesizer::Build(name, recipe);  // logs what is wrong
    if (!path.empty()) Write(path, key, samples);
    return std::make_shared<AudioClip>(name, 1, std::move(samples));
}

}  // namespace parapet
