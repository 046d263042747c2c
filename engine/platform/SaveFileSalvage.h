#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/platform/MemoryKeyValueStore.h"

struct sqlite3;

namespace parapet {

// Reads what can still be read of a damaged save file, so that a few bad pages cost only the
// entries they held. Nothing is written to the damaged file.
class SaveFileSalvage {
public:
    using Entries = std::map<std::string, MemoryKeyValueStore::Value, std::less<>>;

    // First through SQL (a scan from each end of the table stops only at the first bad page it
    // meets); then, for the keys between the two places the scans stopped, from the table's pages
    // in the file and its journal, decoded directly. db may be null (the file did not open).
    static Entries Read(sqlite3* db, const std::string& path);

    // The page-by-page half on its own: every entry found in the index pages of the file's
    // bytes, with the committed frames of the journal's bytes (may be empty) laid over them.
    static Entries ReadPages(std::string_view fileBytes, std::string_view journalBytes);
};

}  // namespace parapet
