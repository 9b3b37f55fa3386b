#include "config/line_reader.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "config/config_messages.h"
#include "config/config_results.h"
#include "config/config_text.h"
#include "config/line_input.h"
#include "config/line_writer.h"
#include "config/reader_state.h"
#include "config/value_parser.h"
#include "platform/log.h"
#include "platform/result.h"

// Kept here, as reading is what counts lines and boxes; the writer and the
// menu's settings share it.
ReaderState readerState = {};

void ResetReaderState() { readerState = {}; }

void BeginReadingPass() { readerState.problemsShown = 0; }

namespace {

// A piece of the line being split: a start and a length, since the pieces
// are not zero-terminated inside the line.
struct Piece {
    const char* start;
    size_t length;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t BlanksAt(Piece text) {
    size_t count = 0;
    while (count < text.length && IsBlank(text.start[count])) ++count;
    return count;
}

const char* Find(Piece text, char c) { return static_cast<const char*>(std::memchr(text.start, c, text.length)); }

// Copies the piece into the field when it fits; a piece too long for its
// field leaves the field empty (the line is then kept whole).
void Store(char* field, size_t size, Piece piece) {
    if (piece.length >= size) return;
    std::memcpy(field, piece.start, piece.length);
    field[piece.length] = '\0';
}

// The comment begins at the first ';' with the blanks before it; without a
// ';' the trailing blanks are the comment. Returns where it begins.
size_t CommentStart(Piece text) {
    const char* semicolon = Find(text, ';');
    size_t start = semicolon != nullptr ? static_cast<size_t>(semicolon - text.start) : text.length;
    while (start > 0 && IsBlank(text.start[start - 1])) --start;
    return start;
}

// A header holds a '[' and after it a ']' with only blanks, tabs or ';'
// behind it; the name between them has two characters or more and begins
// within the first 127 characters. Text before the '[' is not examined.
bool FindHeaderName(Piece text, Piece* name) {
    const char* open = Find(text, '[');
    if (open == nullptr) return false;
    size_t nameStart = static_cast<size_t>(open - text.start) + 1;
    if (nameStart >= FieldSize - 1) return false;
    const char* close = Find({text.start + nameStart, text.length - nameStart}, ']');
    if (close == nullptr) return false;
    for (const char* c = close + 1; c < text.start + text.length; ++c)
        if (!IsBlank(*c) && *c != ';') return false;
    *name = {open + 1, static_cast<size_t>(close - open - 1)};
    return name->length >= 2;
}

// Whether the pieces, written as the writer writes an unbound row, give the
// line back exactly.
bool Takes(const char*& cursor, const char* end, const char* piece) {
    size_t length = std::strlen(piece);
    if (static_cast<size_t>(end - cursor) < length || std::memcmp(cursor, piece, length) != 0) return false;
    cursor += length;
    return true;
}

bool GivesBack(const ParamEntry& row, Piece line) {
    const char* cursor = line.start;
    const char* end = line.start + line.length;
    bool same = Takes(cursor, end, row.indent);
    if (row.kind == ParamKind::SECTION)
        same = same && Takes(cursor, end, "[") && Takes(cursor, end, row.section) && Takes(cursor, end, "]");
    else
        same = same && Takes(cursor, end, row.name) && Takes(cursor, end, row.delimiter) &&
               Takes(cursor, end, row.value);
    return same && Takes(cursor, end, row.comment) && cursor == end;
}

// The file's header tells players that blanks and tabs are ignored but in
// values, and the table pads its names to twenty characters: a name is
// compared without the blanks and tabs around it, though with its case and
// the blanks inside it.
Piece WithoutBlanksAround(const char* text) {
    Piece piece = {text, std::strlen(text)};
    size_t leading = BlanksAt(piece);
    piece = {piece.start + leading, piece.length - leading};
    while (piece.length > 0 && IsBlank(piece.start[piece.length - 1])) --piece.length;
    return piece;
}

bool SamePiece(Piece a, Piece b) { return a.length == b.length && std::memcmp(a.start, b.start, a.length) == 0; }

void ShowNamed(const char* format, const char* name) {
    char trimmed[FieldSize];
    TrimBlanks(trimmed, sizeof trimmed, name);
    ShowConfigError(format, trimmed);
}

// The parameter part of a line: its name, delimiter and value.
void SeparateParameter(Piece work, ParamEntry* row, LineShape* shape) {
    // Name: the text before the first '='.
    const char* equals = Find(work, '=');
    size_t nameLength = equals != nullptr ? static_cast<size_t>(equals - work.start) : work.length;
    if (equals == nullptr || nameLength >= FieldSize) {
        ShowConfigError("Parameter Name is not found.");
    } else if (nameLength == 0) {
        work = {work.start + 1, work.length - 1};
    } else {
        Store(row->name, sizeof row->name, {work.start, nameLength});
        work = {equals, work.length - nameLength};
    }

    // Delimiter: the first '=' with the blanks after it.
    equals = Find(work, '=');
    if (equals == nullptr) {
        ShowNamed("Delimiter of \"%s\" is not found.", row->name);
    } else {
        Piece after = {equals + 1, static_cast<size_t>(work.start + work.length - equals - 1)};
        Piece delimiter = {equals, 1 + BlanksAt(after)};
        if (delimiter.length >= FieldSize) ShowNamed("Delimiter of \"%s\" is not found.", row->name);
        Store(row->delimiter, sizeof row->delimiter, delimiter);
        work = {equals + delimiter.length, static_cast<size_t>(work.start + work.length - equals) - delimiter.length};
    }

    // Value: the rest, with no blanks before it.
    size_t blanks = BlanksAt(work);
    work = {work.start + blanks, work.length - blanks};
    if (work.length == 0 || blanks >= FieldSize) {
        ShowNamed("Value of \"%s\" is not found.", row->name);
        return;
    }
    if (work.length >= FieldSize) shape->valueTooLong = true;
    Store(row->value, sizeof row->value, work);
    shape->value = work.start;
    shape->valueLength = work.length;
}

}  // namespace

int32_t Separate(const char* line, ParamEntry* row, LineShape* shape) {
    LineShape unused;
    if (shape == nullptr) shape = &unused;
    *shape = {false, false, false, nullptr, 0};

    // Arguments.
    if (line == nullptr || row == nullptr) return E_FAIL;
    size_t length = strnlen(line, LineSize);
    if (length >= LineSize) return E_FAIL;

    // The end of the file reads as no characters at all.
    if (length == 0) {
        row->kind = ParamKind::END;
        return 0;
    }
    Piece text = {line, length};
    if (const char* feed = Find(text, '\n')) text.length = static_cast<size_t>(feed - line);

    // The section of the header above.
    if (readerState.CurrentSection[0] != '\0')
        CopyText(row->section, sizeof row->section, readerState.CurrentSection);

    // Indent.
    size_t indent = BlanksAt(text);
    Store(row->indent, sizeof row->indent, {text.start, indent});
    Piece work = {text.start + indent, text.length - indent};

    // Comment.
    size_t comment = CommentStart(work);
    Store(row->comment, sizeof row->comment, {work.start + comment, work.length - comment});
    work.length = comment;

    // Nothing else: a comment line.
    Piece name;
    if (work.length == 0) {
        row->kind = ParamKind::COMMENT;
    } else if (FindHeaderName(work, &name)) {
        // A header; a name too long for the field still opens a section,
        // one that no parameter belongs to.
        size_t kept = name.length < FieldSize ? name.length : FieldSize - 1;
        std::memcpy(row->section, name.start, kept);
        row->section[kept] = '\0';
        CopyText(readerState.CurrentSection, sizeof readerState.CurrentSection, row->section);
        row->kind = ParamKind::SECTION;
    } else {
        // A parameter line; it stays COMMENT until it is matched.
        shape->parameter = true;
        SeparateParameter(work, row, shape);
    }
    shape->keptWhole = !GivesBack(*row, text);
    return 0;
}

int32_t FindParam(ParamEntry* line, const ParamEntry* table) {
    if (line == nullptr || table == nullptr) return -1;
    // A line of no section or no name matches nothing.
    if (line->name[0] == '\0' || line->section[0] == '\0') return -1;
    // The first row of the same section and name.
    const Piece name = WithoutBlanksAround(line->name);
    for (int32_t i = 0; table[i].kind != ParamKind::END; ++i) {
        const ParamEntry& row = table[i];
        if (row.kind != ParamKind::COMMENT && std::strcmp(row.section, line->section) == 0 &&
            SamePiece(WithoutBlanksAround(row.name), name)) {
            line->kind = row.kind;
            return i;
        }
    }
    // No row matches.
    return -1;
}

namespace {

// Matches a line read to its parameter and applies its value.
void ApplyLine(ParamEntry& row, const LineShape& shape, ParamEntry* table) {
    int32_t match = FindParam(&row, table);
    if (match < 0) {
        if (shape.parameter) ShowNamed("Parameter \"%s\" is not found.", row.name);
        return;
    }
    ParamEntry& entry = table[match];
    int32_t applied;
    if (shape.valueTooLong) {
        // The value could not be held, so nothing of it is applied.
        row.setting = entry.setting;
        applied = E_FAIL;
    } else {
        applied = ApplyValue(&entry, &row);
    }
    if (Failed(applied)) {
        // The message names the value the setting keeps, as a save would
        // write it: the derived scale, or the menu's last change, rather
        // than the table's default text.
        char name[FieldSize];
        char value[FieldSize];
        TrimBlanks(name, sizeof name, row.name);
        if (!FormatSettingText(entry, value, sizeof value)) TrimBlanks(value, sizeof value, entry.value);
        ShowConfigError("Value of \"%s\" can not be applied.\nDefault value ( %s ) will be used.", name, value);
    }
}

}  // namespace

namespace {

// A copy of the line's bytes for a row that keeps it whole, with where its
// value stands when the writer can put the setting's value there: not when
// the value runs to the end of the first 1023 bytes of a longer line, whose
// rest Separate never saw.
bool KeepWhole(ParamEntry& row, const LineInput& input, const char* text, const LineShape& shape) {
    auto* bytes = static_cast<char*>(std::malloc(input.length + 1));
    if (bytes == nullptr) return false;
    std::memcpy(bytes, input.line, input.length);
    bytes[input.length] = '\0';
    row.wholeLine = bytes;
    row.wholeLength = static_cast<uint32_t>(input.length);
    row.valueStart = -1;
    row.valueLength = 0;
    if (shape.value == nullptr) return true;
    size_t start = static_cast<size_t>(shape.value - text);
    size_t end = start + shape.valueLength;
    if (end >= LineSize - 1 && input.length > end) return true;
    row.valueStart = static_cast<int32_t>(start);
    row.valueLength = static_cast<uint32_t>(shape.valueLength);
    return true;
}

ConfigResult ReadLines(LineInput& input, ParamEntry* table) {
    ParamEntry* rows = lineStore.rows;
    for (int32_t k = 0;; ++k) {
        readerState.line = k + 1;
        LineRead read = ReadLine(input);
        if (read == LineRead::Error) {
            ShowReadFailure("Error occured at fgets function.");
            std::clearerr(input.file);
            return ConfigResult::ReadFailed;
        }
        if (read == LineRead::NoMemory) return ConfigResult::NoMemory;
        // More lines than were counted: the file grew since.
        if (k >= lineStore.capacity - 1 && read != LineRead::End) return ConfigResult::NoStore;

        ParamEntry& row = rows[k];
        ClearRow(row);
        // Separate sees the line's first 1023 bytes, with the line feed when
        // it fits, as a read of 1023 characters gives them. A line that
        // begins with a NUL byte reads as a blank line, not as the end of
        // the file.
        char buffer[LineSize] = {};
        size_t seen = input.length < LineSize - 1 ? input.length : LineSize - 1;
        std::memcpy(buffer, input.line, seen);
        if (read != LineRead::End && seen < LineSize - 1) buffer[seen] = '\n';
        const char* text = read != LineRead::End && buffer[0] == '\0' ? "\n" : buffer;
        LineShape shape;
        if (Failed(Separate(text, &row, &shape))) {
            ShowReadFailure("Error occured at Separate function.");
            return ConfigResult::ReadFailed;
        }
        if (row.kind == ParamKind::END) break;
        bool whole = input.length >= LineSize - 1 || input.hasNul || shape.keptWhole;
        if (whole && !KeepWhole(row, input, text, shape)) return ConfigResult::NoMemory;

        ApplyLine(row, shape, table);

        // The read that met the end of the file was the last.
        if (read == LineRead::LastLine) {
            ClearRow(rows[k + 1]);
            rows[k + 1].kind = ParamKind::END;
            break;
        }
    }
    return ConfigResult::Ok;
}

}  // namespace

ConfigResult ReadConfigLines(FILE* file, ParamEntry* table) {
    // Arguments, and a store of its own: a table serving as the store is
    // never parsed into.
    if (file == nullptr || table == nullptr) return ConfigResult::NoArgument;
    if (lineStore.rows == nullptr || lineStore.capacity == 0 || lineStore.rows == table) return ConfigResult::NoStore;
    if (std::fseek(file, 0, SEEK_SET) != 0) return ConfigResult::ReadFailed;
    // Lines before the first header belong to no section, on every load
    // alike.
    readerState.CurrentSection[0] = '\0';
    BeginReadingPass();

    // One line into each row.
    LineInput input = OpenLineInput(file);
    ConfigResult result = ReadLines(input, table);
    CloseLineInput(input);
    readerState.line = 0;
    if (Failed(result)) return result;

    // The stream's state.
    return std::ferror(file) ? ConfigResult::ReadFailed : ConfigResult::Ok;
}

namespace {

// A file too large to hold fails to load like a damaged one; the log tells
// the two apart.
void LogStoreRefused(int64_t lines) {
    const unsigned counted = lines > UINT32_MAX ? UINT32_MAX : static_cast<unsigned>(lines);
    if (lines > MostStoredLines) {
        LogLine("The settings file has %u lines, more than the %u it can hold: it is not loaded.", counted,
                static_cast<unsigned>(MostStoredLines));
    } else {
        LogLine("The settings file has %u lines, and there is no memory to hold them: it is not loaded.", counted);
    }
}

}  // namespace

ConfigResult MakeLineStoreForFile(const char* path, LineStore* store, ReadErrors readErrors) {
    *store = {nullptr, 0};
    errno = 0;
    FILE* file = std::fopen(path, "rb");
    // Only a missing file may be created afresh; one that exists but cannot
    // be opened must not be replaced by the template.
    if (file == nullptr) return errno == ENOENT ? ConfigResult::FileMissing : ConfigResult::OpenFailed;

    int64_t count = 0;
    LineInput input = OpenLineInput(file);
    for (;;) {
        LineRead read = ReadLine(input, false);
        if (read == LineRead::End) break;
        if (read == LineRead::Error || read == LineRead::NoMemory) {
            if (read == LineRead::Error && readErrors == ReadErrors::Shown)
                ShowReadFailure("Error occured at fgets function.");
            CloseLineInput(input);
            std::clearerr(file);
            std::fclose(file);
            return read == LineRead::Error ? ConfigResult::ReadFailed : ConfigResult::NoMemory;
        }
        ++count;
        if (read == LineRead::LastLine) break;
    }
    CloseLineInput(input);

    LineStore made = MakeLineStore(count);
    const bool closed = std::fclose(file) == 0;
    if (!closed || made.rows == nullptr) {
        // Told once: at start-up the load after the silent count meets it again.
        if (made.rows == nullptr && readErrors == ReadErrors::Shown) LogStoreRefused(count);
        FreeLineStore(made);
        return closed ? ConfigResult::StoreRefused : ConfigResult::CloseFailed;
    }
    *store = made;
    return ConfigResult::Ok;
}

ConfigResult PrepareLineStore(const char* path, ParamEntry* table) {
    if (path == nullptr || path[0] == '\0' || table == nullptr) return ConfigResult::NoArgument;
    // Count the lines and make the store; the reading pass that follows
    // reports a read error itself.
    LineStore store;
    const ConfigResult result = MakeLineStoreForFile(path, &store, ReadErrors::Silent);
    if (result == ConfigResult::FileMissing) {
        ReplaceLineStore({table, 0});
        return result;
    }
    if (Failed(result)) {
        ReplaceLineStore({nullptr, 0});
        return result;
    }
    ReplaceLineStore(store);
    return ConfigResult::Ok;
}
