/*
 * Recovers entries from an SQLite save that may be damaged. Read first scans the table through SQL
 * from both ends; if the upward scan fails, it fills the gap between them from the raw bytes of
 * the file and its write-ahead log. For that, PageMap cuts the bytes into pages, ReadIndexPage
 * walks the cells of each index page, CellPayload joins a cell with its overflow pages, and
 * DecodeRecord turns the result into a key and a value. Bytes that do not fit the expected form
 * are skipped, so one bad cell does not end the recovery.
 */
#include "engine/platform/SaveFileSalvage.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
#include <utility>

namespace parapet {

namespace {

using Value = MemoryKeyValueStore::Value;
using Bytes = std::string_view;

// A save holds a few kilobytes; a file far larger than that is not read whole.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
// Overflow chains longer than this are taken as damaged (a long text spans a few pages).
constexpr int kMaxOverflowPages = 1 << 16;

std::string ReadWhole(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A missing or oversized file reads as empty, which the page code takes as having no pages. A
    // save without a log needs no special case for that reason.
    if (error || size > kMaxFileBytes) return {};
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Big-endian unsigned of n bytes at `at`; false when the bytes run past the end.
bool ReadBig(Bytes bytes, std::size_t at, int n, uint64_t& value) {
    // The position is compared first because the subtraction is unsigned and would wrap if `at`
    // lay past the end.
    if (at > bytes.size() || bytes.size() - at < static_cast<std::size_t>(n)) return false;
    value = 0;
    for (int i = 0; i < n; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return true;
}

uint32_t Big32(Bytes bytes, std::size_t at) {
    uint64_t value = 0;
    // Bytes that run out read as 0. Callers rely on this: 0 is neither a valid page number nor a
    // log signature.
    return ReadBig(bytes, at, 4, value) ? static_cast<uint32_t>(value) : 0;
}

// The file format's variable-length integer: up to nine bytes, seven bits each, the ninth whole.
bool ReadVarint(Bytes bytes, std::size_t& at, uint64_t& value) {
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= bytes.size()) return false;
        const auto byte = static_cast<uint8_t>(bytes[at++]);
        if (i == 8) {
            value = (value << 8) | byte;
            return true;
        }
        // The high bit says that another byte follows: 0x81 0x00 gives (1 << 7) | 0 = 128. `at`
        // ends up just past the number.
        value = (value << 7) | (byte & 0x7f);
        if ((byte & 0x80) == 0) return true;
    }
    return true;
}

bool FitsInt(int64_t value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

bool FitsFloat(double value) {
    // Infinity passes because a float can hold it; a finite double beyond the float range would
    // have no defined conversion.
    return !std::isnan(value) &&
           (std::isinf(value) || std::fabs(value) <= std::numeric_limits<float>::max());
}

// The value of a (key, value) record, or nothing when it is not one the store could have written.
std::optional<std::pair<std::string, Value>> DecodeRecord(Bytes record) {
    std::size_t at = 0;
    uint64_t headerSize = 0;
    // The header size counts its own bytes. Bounding it by the record size keeps the later
    // subtraction from wrapping.
    if (!ReadVarint(record, at, headerSize) || headerSize > record.size()) return std::nullopt;
    uint64_t types[2] = {};
    int columns = 0;
    while (at < headerSize) {
        uint64_t type = 0;
        if (columns == 2 || !ReadVarint(record, at, type)) return std::nullopt;
        types[columns++] = type;
    }
    // `at` lands past the header when the last type number runs over its end, and such a record is
    // refused.
    if (columns != 2 || at != headerSize) return std::nullopt;

    std::size_t data = headerSize;
    const uint64_t keyType = types[0];
    // Odd type numbers from 13 up mean text of (type - 13) / 2 bytes, so type 23 is a key of five
    // bytes. Even ones from 12 up are blobs.
    if (keyType < 13 || keyType % 2 == 0) return std::nullopt;  // the key is always text
    const uint64_t keyLength = (keyType - 13) / 2;
    if (keyLength > record.size() - data) return std::nullopt;
    std::string key(record.substr(data, keyLength));
    data += keyLength;

    const uint64_t valueType = types[1];
    const Bytes rest = record.substr(data);
    // Indexed by type number: types 5 and 6 take six and eight bytes, not five and six.
    static constexpr int kIntBytes[] = {0, 1, 2, 3, 4, 6, 8};
    if (valueType >= 1 && valueType <= 6) {
        const int n = kIntBytes[valueType];
        uint64_t raw = 0;
        // The value must fill the rest of the record exactly; spare or lacking bytes mark it as
        // damaged.
        if (rest.size() != static_cast<std::size_t>(n) || !ReadBig(rest, 0, n, raw))
            return std::nullopt;
        // Copies the sign bit upwards: the single byte 0xFF becomes 64 one-bits, which is -1.
        // Eight-byte values are left out because they need no widening and a shift by 64 is
        // undefined.
        if (n < 8 && (raw >> (8 * n - 1)) != 0) raw |= ~uint64_t{0} << (8 * n);  // sign
        const auto value = static_cast<int64_t>(raw);
        if (!FitsInt(value)) return std::nullopt;
        return std::make_pair(std::move(key), Value(static_cast<int>(value)));
    }
    if (valueType == 7) {
        uint64_t raw = 0;
        if (rest.size() != 8 || !ReadBig(rest, 0, 8, raw)) return std::nullopt;
        double value = 0;
        // The bytes are already in number order, so copying the bits gives the double without a
        // pointer cast.
        std::memcpy(&value, &raw, sizeof value);
        if (!FitsFloat(value)) return std::nullopt;
        return std::make_pair(std::move(key), Value(static_cast<float>(value)));
    }
    // Types 8 and 9 stand for the integers 0 and 1 and carry no data bytes.
    if (valueType == 8 || valueType == 9) {
        if (!rest.empty()) return std::nullopt;
        return std::make_pair(std::move(key), Value(valueType == 8 ? 0 : 1));
    }
    if (valueType >= 13 && valueType % 2 == 1) {
        if (rest.size() != (valueType - 13) / 2) return std::nullopt;
        return std::make_pair(std::move(key), Value(std::string(rest)));
    }
    return std::nullopt;  // null or blob: never written by the store
}

// The pages of a database: the main file's, with the journal's committed frames over them.
class PageMap {
public:
    // The pages are views into `file` and `journal`, so both buffers must outlive the map.
    PageMap(Bytes file, Bytes journal) {
        pageSize = HeaderPageSize(file);
        const uint32_t journalPageSize = JournalPageSize(journal);
        // With a damaged file header the log's page size is used, and failing that 4096.
        if (pageSize == 0) pageSize = journalPageSize != 0 ? journalPageSize : 4096;
        uint64_t reserved = 0;
        // Byte 20 of the header counts the bytes reserved at the end of each page. Cell and
        // overflow arithmetic works on what remains.
        if (file.starts_with(std::string_view("SQLite format 3\0", 16)) &&
            ReadBig(file, 20, 1, reserved) && reserved < pageSize / 2)
            usable = pageSize - static_cast<uint32_t>(reserved);
        else
            usable = pageSize;
        // Page numbers start at 1. A partial page at the end of the file is left out.
        for (std::size_t at = 0, number = 1; at + pageSize <= file.size(); at += pageSize, ++number)
            pages[static_cast<uint32_t>(number)] = file.substr(at, pageSize);
        // With another page size the log's frames could not replace whole pages, so the log is
        // then ignored.
        if (journalPageSize == pageSize) LayJournal(journal);
    }

    uint32_t PageSize() const { return pageSize; }
    uint32_t Usable() const { return usable; }
    const std::map<uint32_t, Bytes>& All() const { return pages; }
    std::optional<Bytes> Find(uint32_t number) const {
        const auto it = pages.find(number);
        return it == pages.end() ? std::nullopt : std::optional<Bytes>(it->second);
    }

private:
    static bool ValidPageSize(uint64_t size) {
        // A power of two has a single bit set, so clearing the lowest one leaves 0: 4096 & 4095 is
        // 0, while 1000 & 999 is not.
        return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
    }

    static uint32_t HeaderPageSize(Bytes file) {
        uint64_t size = 0;
        if (!file.starts_with(std::string_view("SQLite format 3\0", 16)) ||
            !ReadBig(file, 16, 2, size))
            return 0;
        // The field has two bytes and cannot hold 65536, so the format writes 1 for it.
        if (size == 1) size = 65536;
        return ValidPageSize(size) ? static_cast<uint32_t>(size) : 0;
    }

    static uint32_t JournalPageSize(Bytes journal) {
        const uint32_t magic = Big32(journal, 0);
        if (journal.size() < 32 || (magic != 0x377f0682 && magic != 0x377f0683)) return 0;
        const uint32_t size = Big32(journal, 8);
        return ValidPageSize(size) ? size : 0;
    }

    // Frames of the current generation (same salts as the header) up to the last commit.
    void LayJournal(Bytes journal) {
        const uint32_t salt1 = Big32(journal, 16);
        const uint32_t salt2 = Big32(journal, 20);
        std::map<uint32_t, Bytes> open;
        // The log has a 32-byte header, then frames of 24 header bytes and one page. A frame cut
        // off at the end is not read.
        for (std::size_t at = 32; at + 24 + pageSize <= journal.size(); at += 24 + pageSize) {
            const uint32_t number = Big32(journal, at);
            if (number == 0 || Big32(journal, at + 8) != salt1 || Big32(journal, at + 12) != salt2)
                break;
            // Pages wait here until their commit frame arrives, and a later frame for the same
            // page replaces the earlier one. Whatever is still waiting when the loop ends was not
            // committed and is dropped.
            open[number] = journal.substr(at + 24, pageSize);
            if (Big32(journal, at + 4) != 0) {  // a commit frame
                for (const auto& [page, bytes] : open) pages[page] = bytes;
                open.clear();
            }
        }
    }

    uint32_t pageSize = 0;
    uint32_t usable = 0;
    std::map<uint32_t, Bytes> pages;
};

// The whole payload of a cell whose size field starts at `at`, following its overflow pages.
std::optional<std::string> CellPayload(const PageMap& map, Bytes page, std::size_t at) {
    uint64_t size = 0;
    if (!ReadVarint(page, at, size)) return std::nullopt;
    const uint64_t usable = map.Usable();
    // The size comes from possibly damaged bytes, so it is bounded before anything is built from
    // it. The lower bound on usable keeps the unsigned formulas below from wrapping.
    if (size > kMaxFileBytes || usable < 512) return std::nullopt;
    // How much of an index cell's payload stays on its page (the file format's rule).
    const uint64_t maxLocal = (usable - 12) * 64 / 255 - 23;
    const uint64_t minLocal = (usable - 12) * 32 / 255 - 23;
    uint64_t local = size;
    if (size > maxLocal) {
        // With 4096 usable bytes, maxLocal is 1002 and minLocal 489. A payload of 5000 gives k =
        // 489 + 4511 % 4092 = 908, so 908 bytes stay here and the other 4092 fill one overflow
        // page. A payload of 1500 gives k = 1500, which is too much, so 489 stay.
        const uint64_t k = minLocal + (size - minLocal) % (usable - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    if (at + local > usable) return std::nullopt;
    std::string payload(page.substr(at, local));
    if (local == size) return payload;

    // The four bytes after the local part name the first overflow page. Each overflow page in turn
    // begins with the number of the next one, 0 at the end.
    uint32_t next = Big32(page, at + local);
    for (int hops = 0; payload.size() < size; ++hops) {
        const std::optional<Bytes> overflow = map.Find(next);
        // The hop limit also ends a chain that loops back on itself.
        if (next == 0 || hops == kMaxOverflowPages || !overflow) return std::nullopt;
        const uint64_t take = std::min<uint64_t>(usable - 4, size - payload.size());
        payload.append(overflow->substr(4, take));
        next = Big32(*overflow, 0);
    }
    // The chain ends exactly where the payload does; anything else is a damaged page.
    if (next != 0) return std::nullopt;
    return payload;
}

void ReadIndexPage(const PageMap& map, uint32_t number, Bytes page, SaveFileSalvage::Entries& out) {
    // Page 1 begins with the 100-byte database header, and its own page header comes after that.
    const std::size_t header = number == 1 ? 100 : 0;
    if (page.size() <= header) return;
    const auto type = static_cast<uint8_t>(page[header]);
    // Interior cells of an index tree hold entries of their own, so reading leaves alone would
    // lose some.
    if (type != 2 && type != 10) return;  // interior and leaf pages of an index tree
    // An interior page header has four more bytes, for its rightmost child.
    const std::size_t headerSize = type == 2 ? 12 : 8;
    uint64_t cells = 0;
    if (!ReadBig(page, header + 3, 2, cells)) return;
    for (uint64_t i = 0; i < cells; ++i) {
        uint64_t cell = 0;
        // The cell pointers are two bytes each and follow the page header. Running off the page
        // ends the loop, while a pointer outside the cell area costs only that one cell.
        if (!ReadBig(page, header + headerSize + 2 * i, 2, cell)) return;
        if (cell < header + headerSize || cell >= map.Usable()) continue;
        const std::optional<std::string> payload =
            CellPayload(map, page, cell + (type == 2 ? 4 : 0));
        if (!payload) continue;
        if (auto entry = DecodeRecord(*payload)) out.emplace(std::move(*entry));
    }
}

Value ColumnValue(sqlite3_stmt* statement, bool& usable) {
    // When `usable` comes back false the returned zero is only a filler, and the caller must drop
    // it.
    usable = true;
    switch (sqlite3_column_type(statement, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 value = sqlite3_column_int64(statement, 1);
            usable = FitsInt(value);
            return static_cast<int>(usable ? value : 0);
        }
        case SQLITE_FLOAT: {
            const double value = sqlite3_column_double(statement, 1);
            usable = FitsFloat(value);
            return static_cast<float>(usable ? value : 0.0);
        }
        case SQLITE_TEXT: {
            // The text is fetched before its size, because fetching may convert it and the size
            // must describe the converted bytes.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            const int size = sqlite3_column_bytes(statement, 1);
            return std::string(text ? text : "", static_cast<std::size_t>(text ? size : 0));
        }
        default:
            usable = false;
            return 0;
    }
}

// Reads rows until the end (true) or the first error (false); `last` is the last key read.
bool Scan(sqlite3* db, const char* sql, SaveFileSalvage::Entries& out,
          std::optional<std::string>& last) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        // After a failed prepare the statement is null, and finalizing null does nothing.
        sqlite3_finalize(statement);
        return false;
    }
    int code = SQLITE_OK;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        if (sqlite3_column_type(statement, 0) == SQLITE_NULL) continue;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const int size = sqlite3_column_bytes(statement, 0);
        std::string key(text ? text : "", static_cast<std::size_t>(text ? size : 0));
        bool usable = false;
        Value value = ColumnValue(statement, usable);
        if (usable) out.emplace(key, std::move(value));
        // Recorded even when the value was unusable, so `last` marks how far the scan got, not the
        // last entry kept. The key is moved only here because emplace above still needs it.
        last = std::move(key);
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE;
}

}  // namespace

SaveFileSalvage::Entries SaveFileSalvage::ReadPages(std::string_view fileBytes,
                                                    std::string_view journalBytes) {
    Entries entries;
    const PageMap map(fileBytes, journalBytes);
    // Pages are visited by number, not through their parents, so a broken interior page does not
    // hide the leaves below it.
    for (const auto& [number, page] : map.All()) ReadIndexPage(map, number, page, entries);
    return entries;
}

SaveFileSalvage::Entries SaveFileSalvage::Read(sqlite3* db, const std::string& path) {
    Entries entries;
    std::optional<std::string> forwardLast;
    std::optional<std::string> backwardLast;
    // The table is kept in key order: the plain scan walks it up, the ordered one down.
    if (db && Scan(db, "SELECT key, value FROM kv", entries, forwardLast)) return entries;
    // Runs only after the upward scan has failed, to reach keys beyond the damage. Its result is
    // not checked, since `backwardLast` tells how far it came.
    if (db) Scan(db, "SELECT key, value FROM kv ORDER BY key DESC", entries, backwardLast);

    const std::string file = ReadWhole(path);
    const std::string journal = ReadWhole(path + "-wal");
    for (auto& [key, value] : ReadPages(file, journal)) {
        // Keys the scans reached were read through SQL, which knows which copy is current.
        if (forwardLast && key <= *forwardLast) continue;
        // If the scans stopped at "f" going up and at "q" going down, only keys strictly between
        // them are taken from the pages. A scan that read no key sets no bound, and without a
        // database everything comes from the pages. The comparison is by bytes, so it must agree
        // with the key order of the table.
        if (backwardLast && key >= *backwardLast) continue;
        entries.emplace(key, std::move(value));
    }
    return entries;
}

}  // namespace parapet
