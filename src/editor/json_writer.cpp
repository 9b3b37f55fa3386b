/*
 * Builds one JSON text by appending to a single string. The flag needsComma_ is all that is
 * remembered between calls: a finished value or a closing bracket sets it, and the next value or
 * key writes the comma and clears it. Nesting is up to the callers, who pair each Begin with its
 * End and put a Key before each value of an object.
 */
#include "editor/json_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

void JsonWriter::Separate() {
    if (needsComma_) text_ += ',';
    needsComma_ = false;
}

// Separate leaves the flag clear, so the first member gets no comma: 1 and 2 in an array give
// "[1,2]".
JsonWriter& JsonWriter::BeginObject() {
    Separate();
    text_ += '{';
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    text_ += '}';
    needsComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    Separate();
    text_ += '[';
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    text_ += ']';
    needsComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::LineNumber(int32_t line) { return line > 0 ? Integer(line) : Null(); }

JsonWriter& JsonWriter::Key(const char* key) {
    String(key);
    text_ += ':';
    // String has just set the flag; without this the value would come out as "a":,1.
    needsComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::String(const char* text) { return Bytes(text, std::char_traits<char>::length(text)); }

JsonWriter& JsonWriter::Bytes(const char* bytes, size_t length) {
    Separate();
    text_ += '"';
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '"' || c == '\\') {
            text_ += '\\';
            text_ += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            text_ += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            text_ += escape;
        }
    }
    text_ += '"';
    needsComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::Integer(int64_t value) {
    Separate();
    text_ += std::to_string(value);
    needsComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::Float(float value) {
    // JSON has no NaN or infinity. Null writes its own comma, so this comes before Separate.
    if (!std::isfinite(value)) return Null();
    Separate();
    // The shortest of 6 to 9 significant digits that gives the float back.
    char number[32];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(number, sizeof number, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(number, nullptr) == value) break;
    }
    text_ += number;
    needsComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    Separate();
    text_ += value ? "true" : "false";
    needsComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::Null() {
    Separate();
    text_ += "null";
    needsComma_ = true;
    return *this;
}
