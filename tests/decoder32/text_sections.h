#pragma once
// Real 32-bit code to decode: the .text section of a PE image (a DLL that Wine
// installs), read from the file as it stands.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "hook/decoder.h"

// Wine's own 32-bit Windows DLLs, PE images built for i686.
inline const char* const WineWindowsLibraries = "/usr/lib/i386-linux-gnu/wine/i386-windows";

namespace text_sections_detail {

inline uint32_t Word(const std::vector<uint8_t>& file, size_t at) {
    if (at + 4 > file.size()) return 0;
    uint32_t value;
    std::memcpy(&value, file.data() + at, 4);
    return value;
}

inline uint16_t Half(const std::vector<uint8_t>& file, size_t at) {
    if (at + 2 > file.size()) return 0;
    uint16_t value;
    std::memcpy(&value, file.data() + at, 2);
    return value;
}

}  // namespace text_sections_detail

// The raw bytes of the file's .text section, followed by LongestInstruction
// bytes of 0x90 so that the last instruction can be decoded in place; empty
// when the file is missing, is not a PE image or has no .text section.
inline std::vector<uint8_t> TextSection(const std::string& path) {
    using text_sections_detail::Half;
    using text_sections_detail::Word;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::vector<uint8_t> file(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size()))) return {};
    if (file.size() < 0x40 || file[0] != 'M' || file[1] != 'Z') return {};
    size_t pe = Word(file, 0x3C);
    if (Word(file, pe) != 0x00004550) return {};  // "PE\0\0"
    size_t sections = Half(file, pe + 6);
    size_t optionalSize = Half(file, pe + 20);
    size_t table = pe + 24 + optionalSize;
    for (size_t i = 0; i < sections; ++i) {
        size_t header = table + i * 40;
        if (header + 40 > file.size()) return {};
        if (std::memcmp(file.data() + header, ".text\0\0\0", 8) != 0) continue;
        size_t rawSize = Word(file, header + 16);
        size_t rawOffset = Word(file, header + 20);
        if (rawOffset + rawSize > file.size()) return {};
        std::vector<uint8_t> text(file.begin() + rawOffset, file.begin() + rawOffset + rawSize);
        text.resize(text.size() + LongestInstruction, 0x90);
        return text;
    }
    return {};
}
