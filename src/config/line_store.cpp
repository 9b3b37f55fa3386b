/*
 * Makes, empties and swaps the heap rows behind the shared lineStore, where capacity 0 marks rows
 * that belong to the parameter table and must not be freed here.
 */
#include "config/line_store.h"

#include <cstdlib>
#include <cstring>

LineStore lineStore = {nullptr, 0};

LineStore MakeLineStore(int64_t lineCount) {
    if (lineCount < 0 || lineCount > MostStoredLines) return {nullptr, 0};
    int32_t capacity = static_cast<int32_t>(lineCount) + 1;
    // calloc checks the size's product and leaves every record empty: kind
    // COMMENT, no setting, empty texts.
    auto* rows = static_cast<ParamEntry*>(std::calloc(static_cast<size_t>(capacity), sizeof(ParamEntry)));
    if (rows == nullptr) return {nullptr, 0};
    rows[capacity - 1].kind = ParamKind::END;
    return {rows, capacity};
}

void ClearRow(ParamEntry& row) {
    // The pointer must be freed before the wipe below loses it.
    std::free(row.wholeLine);
    std::memset(&row, 0, sizeof row);
}

void FreeLineStore(LineStore& store) {
    if (store.rows != nullptr && store.capacity > 0) {
        for (int32_t i = 0; i < store.capacity; ++i) std::free(store.rows[i].wholeLine);
        std::free(store.rows);
    }
    store = {nullptr, 0};
}

void ReplaceLineStore(LineStore store) {
    // The store may be handed its own rows again; freeing them first would leave it pointing at
    // freed memory.
    if (store.rows == lineStore.rows) {
        lineStore = store;
        return;
    }
    FreeLineStore(lineStore);
    lineStore = store;
}
