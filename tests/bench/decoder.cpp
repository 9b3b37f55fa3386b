// Decoder throughput over real 32-bit code: the .text section of a Windows DLL
// that Wine installs, decoded instruction after instruction as a linear sweep
// (a byte that does not decode is stepped over).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "hook/decoder.h"

namespace {

const char* const CodeLibrary = "/usr/lib/i386-linux-gnu/wine/i386-windows/d3d9.dll";

uint32_t Word(const std::vector<uint8_t>& file, size_t at) {
    if (at + 4 > file.size()) return 0;
    uint32_t value;
    std::memcpy(&value, file.data() + at, 4);
    return value;
}

uint16_t Half(const std::vector<uint8_t>& file, size_t at) {
    if (at + 2 > file.size()) return 0;
    uint16_t value;
    std::memcpy(&value, file.data() + at, 2);
    return value;
}

// The raw bytes of the .text section, followed by padding so that the last
// instruction can be decoded in place; empty when the file is missing or not
// a PE image.
std::vector<uint8_t> TextSection(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

const std::vector<uint8_t>& Code() {
    static const std::vector<uint8_t> code = TextSection(CodeLibrary);
    return code;
}

void DecodeTextSection(benchmark::State& state) {
    const std::vector<uint8_t>& code = Code();
    if (code.empty()) {
        state.SkipWithError("no 32-bit DLL to read code from");
        return;
    }
    size_t end = code.size() - LongestInstruction;
    int64_t instructions = 0;
    for (auto _ : state) {
        InstructionInfo info;
        for (size_t at = 0; at < end;) {
            int32_t length = DecodeInstruction(code.data() + at, &info);
            at += length > 0 ? static_cast<size_t>(length) : 1;
            ++instructions;
        }
        benchmark::DoNotOptimize(info);
    }
    state.SetItemsProcessed(instructions);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * end));
}
BENCHMARK(DecodeTextSection)->Unit(benchmark::kMillisecond);

// The window measure as Detour asks it, at every offset of the section.
void CoverAtEveryOffset(benchmark::State& state) {
    const std::vector<uint8_t>& code = Code();
    if (code.empty()) {
        state.SkipWithError("no 32-bit DLL to read code from");
        return;
    }
    std::vector<uint8_t> padded(code);
    padded.resize(padded.size() + CoveredLengthLimit, 0x90);
    size_t end = code.size() - LongestInstruction;
    for (auto _ : state) {
        int64_t total = 0;
        for (size_t at = 0; at < end; ++at) total += CoveredLength(padded.data() + at, 5);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * end));
}
BENCHMARK(CoverAtEveryOffset)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
