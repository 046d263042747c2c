#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace parapet {

class AudioClip;
struct SynthRecipe;

// Rendered recipes kept on disk, so a start does not synthesize every sound again. An entry is
// keyed by the recipe's text (with the synthesizer's version and rate): a changed recipe renders
// again, and so does an entry that is missing, cut short or damaged (its samples carry a
// checksum). The folder is $PARAPET_CACHE_DIR, else the user's cache folder
// ($XDG_CACHE_HOME or ~/.cache, then Parapet/synth); without one, sounds are rendered each run.
// Never the content folder.
class SynthCache {
public:
    // The clip of a recipe parsed from `recipeText`: from the cache, or rendered and stored.
    static std::shared_ptr<AudioClip> Build(std::string_view name, std::string_view recipeText,
                                            const SynthRecipe& recipe);

    // Where entries go (empty when there is no such folder).
    static std::filesystem::path Folder();
    // The entry file of a clip name in `folder`.
    static std::filesystem::path EntryPath(const std::filesystem::path& folder,
                                           std::string_view name);

    // Counts for this run, for tests and the start-up figures.
    static int renders() { return renderCount; }
    static int hits() { return hitCount; }
    // Counts start again with each run.
    static void ResetRun() { renderCount = hitCount = 0; }

private:
    static inline int renderCount = 0;
    static inline int hitCount = 0;
};

}  // namespace parapet
