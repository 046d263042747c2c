#pragma once

#include <string>
#include <string_view>

namespace parapet {

// Replaces every occurrence of `from` in `text` with `to`, scanning left to right; the inserted
// text is not scanned again. An empty `from` changes nothing.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

}  // namespace parapet
