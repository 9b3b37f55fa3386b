#include "config/line_writer.h"

#include <cstring>

#include "config/config_text.h"
#include "config/float_text.h"
#include "config/reader_state.h"
#include "config/settings.h"
#include "config/value_parser.h"
#include "platform/result.h"

int32_t ApplyDefaults(ParamEntry* table) {
    if (table == nullptr) return E_FAIL;
    int32_t result = 0;
    for (ParamEntry* row = table; row->kind != ParamKind::END; ++row)
        if (row->name[0] != '\0' && row->value[0] != '\0' && Failed(ApplyValue(row, row))) result = E_FAIL;
    return result;
}

namespace {

// Appends to the line buffer; a text that would not fit is not written at
// all and spoils the line.
struct LineBuilder {
    char* buffer;
    size_t length;
    bool fits;

    void Append(const char* text) {
        size_t count = std::strlen(text);
        if (!fits || length + count >= LineSize) {
            fits = false;
            return;
        }
        std::memcpy(buffer + length, text, count + 1);
        length += count;
    }
};

}  // namespace

bool FormatSettingText(const ParamEntry& row, char* text, size_t size) {
    if (row.setting == nullptr) {
        CopyText(text, size, row.value);
        return true;
    }
    switch (row.kind) {
        case ParamKind::BOOLEAN: {
            int32_t value = *static_cast<const int32_t*>(row.setting);
            if (value != 0 && value != 1) return false;
            CopyText(text, size, value == 1 ? "true" : "false");
            return true;
        }
        case ParamKind::DWORD:
            std::snprintf(text, size, "0x%08X", static_cast<unsigned>(*static_cast<const uint32_t*>(row.setting)));
            return true;
        case ParamKind::FLOAT:
            FormatFloatValue(*static_cast<const float*>(row.setting), row.value, text, size);
            return true;
        case ParamKind::INTEGER:
            std::snprintf(text, size, "%d", static_cast<int>(*static_cast<const int32_t*>(row.setting)));
            return true;
        case ParamKind::STRING:
            CopyText(text, size, static_cast<const char*>(row.setting));
            return true;
        default:
            CopyText(text, size, row.value);
            return true;
    }
}

namespace {

// The setting's value in the writer's text form, into the row's value text;
// false for a BOOLEAN that holds neither 0 nor 1. Rows that are bound to no
// setting keep their text.
bool RefreshValue(ParamEntry* row) {
    if (row->setting == nullptr) return true;
    char text[FieldSize];
    if (!FormatSettingText(*row, text, sizeof text)) return false;
    CopyText(row->value, sizeof row->value, text);
    return true;
}

// A line kept as it was read: its bytes, with the setting's current value in
// place of the value it was read with when it is bound to one.
bool WriteWholeLine(FILE* file, ParamEntry* row) {
    const char* bytes = row->wholeLine;
    size_t length = row->wholeLength;
    bool replace = row->setting != nullptr && row->valueStart >= 0 && row->valueLength > 0;
    if (!replace) return std::fwrite(bytes, 1, length, file) == length && std::fputc('\n', file) != EOF;
    if (!RefreshValue(row)) return false;
    size_t start = static_cast<size_t>(row->valueStart);
    size_t end = start + row->valueLength;
    size_t value = std::strlen(row->value);
    return std::fwrite(bytes, 1, start, file) == start && std::fwrite(row->value, 1, value, file) == value &&
           std::fwrite(bytes + end, 1, length - end, file) == length - end && std::fputc('\n', file) != EOF;
}

}  // namespace

int32_t FormatParamLine(char (&buffer)[LineSize], ParamEntry* row) {
    // Arguments.
    if (row == nullptr) return E_FAIL;
    size_t length = strnlen(buffer, LineSize);
    if (length >= LineSize) return E_FAIL;
    LineBuilder line = {buffer, length, true};

    // Indent.
    line.Append(row->indent);
    if (row->kind == ParamKind::SECTION) {
        // A header.
        CopyText(readerState.CurrentSection, sizeof readerState.CurrentSection, row->section);
        line.Append("[");
        line.Append(row->section);
        line.Append("]");
    } else {
        // Name, delimiter and the value of the setting; an empty value
        // stays empty.
        line.Append(row->name);
        line.Append(row->delimiter);
        if (row->value[0] != '\0') {
            if (!RefreshValue(row)) {
                buffer[length] = '\0';
                return E_FAIL;
            }
            line.Append(row->value);
        }
    }

    // Comment and line feed.
    line.Append(row->comment);
    line.Append("\n");
    if (!line.fits) {
        buffer[length] = '\0';
        return E_FAIL;
    }
    return 0;
}

ConfigResult WriteConfigLines(FILE* file, ParamEntry* rows) {
    // Arguments.
    if (file == nullptr || rows == nullptr) return ConfigResult::NoArgument;
    if (std::fseek(file, 0, SEEK_SET) != 0) return ConfigResult::WriteFailed;

    // One line per row.
    for (ParamEntry* row = rows; row->kind != ParamKind::END; ++row) {
        if (row->wholeLine != nullptr) {
            // A line the record could not hold goes back as it was read.
            if (row->kind == ParamKind::SECTION) CopyText(readerState.CurrentSection, sizeof readerState.CurrentSection, row->section);
            if (!WriteWholeLine(file, row)) return ConfigResult::WriteFailed;
            continue;
        }
        char line[LineSize];
        line[0] = '\0';
        if (Failed(FormatParamLine(line, row))) return ConfigResult::WriteFailed;
        if (std::fputs(line, file) < 0) return ConfigResult::WriteFailed;
    }

    // The stream's state.
    return std::ferror(file) ? ConfigResult::WriteFailed : ConfigResult::Ok;
}
