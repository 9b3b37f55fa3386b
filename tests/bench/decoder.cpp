// Decoder throughput over real 32-bit code, built as 32-bit code (the m32
// build): the .text section of a Windows DLL that Wine installs, decoded
// instruction after instruction as a linear sweep (a byte that does not decode
// is stepped over). Zydis sweeps the same bytes beside it, in its minimal mode
// (length, prefixes and operand sizes, no operands) and in its default mode.
#include <Zydis/Zydis.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "decoder32/text_sections.h"
#include "hook/decoder.h"

namespace {

const std::vector<uint8_t>& Code() {
    static const std::vector<uint8_t> code = TextSection(std::string(WineWindowsLibraries) + "/d3d9.dll");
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

void ZydisTextSection(benchmark::State& state, bool minimal) {
    const std::vector<uint8_t>& code = Code();
    if (code.empty()) {
        state.SkipWithError("no 32-bit DLL to read code from");
        return;
    }
    ZydisDecoder decoder;
    if (ZYAN_FAILED(ZydisDecoderInit(&decoder, ZYDIS_MACHINE_MODE_LEGACY_32, ZYDIS_STACK_WIDTH_32)) ||
        ZYAN_FAILED(ZydisDecoderEnableMode(&decoder, ZYDIS_DECODER_MODE_MINIMAL, minimal ? ZYAN_TRUE : ZYAN_FALSE))) {
        state.SkipWithError("Zydis refused its set-up");
        return;
    }
    size_t end = code.size() - LongestInstruction;
    int64_t instructions = 0;
    for (auto _ : state) {
        ZydisDecodedInstruction instruction;
        for (size_t at = 0; at < end;) {
            bool decoded = ZYAN_SUCCESS(
                ZydisDecoderDecodeInstruction(&decoder, nullptr, code.data() + at, code.size() - at, &instruction));
            at += decoded ? instruction.length : 1;
            ++instructions;
        }
        benchmark::DoNotOptimize(instruction);
    }
    state.SetItemsProcessed(instructions);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * end));
}
BENCHMARK_CAPTURE(ZydisTextSection, minimal, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ZydisTextSection, default, false)->Unit(benchmark::kMillisecond);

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
