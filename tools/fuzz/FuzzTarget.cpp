// One libFuzzer target: built once per entry of tests/fuzz/FuzzEntries.h, with
// PARAPET_FUZZ_ENTRY naming the entry (see the fuzz part of CMakeLists.txt).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parapet::fuzz::PARAPET_FUZZ_ENTRY(parapet::fuzz::Bytes(data, size));
    return 0;
}
