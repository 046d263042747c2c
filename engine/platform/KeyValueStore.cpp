// The store interface has no code of its own; MemoryKeyValueStore and SqliteKeyValueStore
// implement it.
#include "engine/platform/KeyValueStore.h"
