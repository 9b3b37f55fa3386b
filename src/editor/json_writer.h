#pragma once
// JSON text for the editor's answers. Strings are the file's 8-bit bytes:
// every byte outside printable ASCII is written as \u00XX, so the text is
// ASCII and a page reads it back as the Latin-1 string of those bytes.
// Floats are written with the fewest digits that read back as the same
// float, so the page and the native program print the same text.
#include <cstddef>
#include <cstdint>
#include <string>

class JsonWriter {
public:
    // A value in an array or after a key: the comma between values is the
    // writer's business.
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(const char* key);

    JsonWriter& String(const char* text);
    JsonWriter& Bytes(const char* bytes, size_t length);
    JsonWriter& Integer(int64_t value);
    JsonWriter& Float(float value);  // a number that is not finite is null
    JsonWriter& Bool(bool value);
    JsonWriter& Null();
    // A line of the settings file: its number, or null where there is none (0).
    JsonWriter& LineNumber(int32_t line);

    const std::string& Text() const { return text_; }

private:
    void Separate();
    std::string text_;
    bool needsComma_ = false;
};
