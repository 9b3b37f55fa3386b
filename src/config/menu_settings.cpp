#include "config/menu_settings.h"

#include <cstdlib>
#include <cstring>

#include "config/settings.h"
#include "platform/result.h"

namespace {

// In the table's order, so that settings added to one section stand in it
// as the template has them.
const void* const kMenuSettings[] = {
    &settings.PluginEnable, &settings.VisibleInRaces, &settings.VisibleInReplays,
    &settings.MorvelScale,  &settings.MorvelLayoutX,  &settings.MorvelLayoutY,
};

int32_t EndOf(const LineStore& store) { return store.capacity - 1; }

bool IsBound(const LineStore& store, const void* setting) {
    for (int32_t i = 0; i < EndOf(store); ++i)
        if (store.rows[i].setting == setting) return true;
    return false;
}

const ParamEntry* TableRow(const ParamEntry* table, const void* setting) {
    for (const ParamEntry* row = table; row->kind != ParamKind::END; ++row)
        if (row->setting == setting) return row;
    return nullptr;
}

const ParamEntry* TableHeader(const ParamEntry* table, const char* section) {
    for (const ParamEntry* row = table; row->kind != ParamKind::END; ++row)
        if (row->kind == ParamKind::SECTION && std::strcmp(row->section, section) == 0) return row;
    return nullptr;
}

// The row after the section's last line of content (its header, or a
// parameter line, well formed or not), so that the blank and comment lines
// that lead to the next header stay with it; -1 when the store has no line
// of the section.
int32_t AfterSection(const LineStore& store, const char* section) {
    int32_t after = -1;
    for (int32_t i = 0; i < EndOf(store); ++i) {
        const ParamEntry& row = store.rows[i];
        bool placed = row.kind == ParamKind::SECTION || row.name[0] != '\0' || row.delimiter[0] != '\0' ||
                      row.value[0] != '\0' || row.wholeLine != nullptr;
        if (placed && std::strcmp(row.section, section) == 0) after = i + 1;
    }
    return after;
}

// Inserts a copy of the row at the index, which may be the END row's, into
// rows that have room for one more.
void InsertRow(LineStore& store, int32_t at, const ParamEntry& row) {
    ParamEntry* rows = store.rows;
    std::memmove(rows + at + 1, rows + at, static_cast<size_t>(store.capacity - at) * sizeof(ParamEntry));
    rows[at] = row;
    rows[at].wholeLine = nullptr;
    store.capacity += 1;
}

}  // namespace

int32_t AddMissingMenuSettings(LineStore& store, const ParamEntry* table) {
    if (store.rows == nullptr || store.capacity == 0 || table == nullptr) return 0;

    // Room for each missing setting and its header, made once: a store can
    // hold a large file's lines.
    size_t missing = 0;
    for (const void* setting : kMenuSettings)
        if (!IsBound(store, setting) && TableRow(table, setting) != nullptr) ++missing;
    if (missing == 0) return 0;
    size_t room = static_cast<size_t>(store.capacity) + 2 * missing;
    auto* rows = static_cast<ParamEntry*>(std::realloc(store.rows, room * sizeof(ParamEntry)));
    if (rows == nullptr) return E_FAIL;
    store.rows = rows;

    for (const void* setting : kMenuSettings) {
        if (IsBound(store, setting)) continue;
        const ParamEntry* row = TableRow(table, setting);
        if (row == nullptr) continue;
        int32_t at = AfterSection(store, row->section);
        if (at < 0) {
            const ParamEntry* header = TableHeader(table, row->section);
            at = EndOf(store);
            if (header != nullptr) InsertRow(store, at++, *header);
        }
        InsertRow(store, at, *row);
    }
    return 0;
}

int32_t AddSettingLine(LineStore& store, const ParamEntry* table, const void* setting) {
    if (store.rows == nullptr || store.capacity == 0 || table == nullptr || IsBound(store, setting)) return 0;
    const ParamEntry* row = TableRow(table, setting);
    if (row == nullptr) return 0;
    // Room for the line and its header.
    auto* rows = static_cast<ParamEntry*>(std::realloc(store.rows, (static_cast<size_t>(store.capacity) + 2) * sizeof(ParamEntry)));
    if (rows == nullptr) return E_FAIL;
    store.rows = rows;
    int32_t at = AfterSection(store, row->section);
    if (at < 0) {
        const ParamEntry* header = TableHeader(table, row->section);
        at = EndOf(store);
        if (header != nullptr) InsertRow(store, at++, *header);
    }
    InsertRow(store, at, *row);
    return 0;
}
