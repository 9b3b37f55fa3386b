// The decoder against Zydis over real code: every .text section of Wine's
// 32-bit Windows DLLs, swept instruction after instruction (by Zydis's
// lengths where it decodes, else by the decoder's, else byte by byte).
// Wherever the decoder gives a length and Zydis decodes the same bytes in
// 32-bit mode, the two lengths must be the same. Fails on a wrong length, and
// when there is no code to read.
//
// Bytes that Zydis refuses are counted apart: the decoder's table sorts
// opcodes by the operands they take, not by which ModRM forms or prefixes a
// processor accepts with them (FF /7, a lock prefix before a move, LEA with a
// register operand), so it gives a length to some bytes that are no
// instruction at all, and there is no length to compare.
//
// Usage: decoder_zydis_agreement [folder of DLLs]
#include <Zydis/Zydis.h>
#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "decoder32/text_sections.h"
#include "hook/decoder.h"

namespace {

struct Tally {
    size_t libraries = 0;
    size_t bytes = 0;
    size_t compared = 0;      // both decoded, same length
    size_t refused = 0;       // positions the decoder refused
    size_t wrongLengths = 0;  // both decoded, lengths differ
    size_t zydisRefused = 0;  // the decoder gave a length, Zydis none
};

std::vector<std::string> Libraries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0) names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

constexpr size_t ExamplesShown = 5;

void Report(const char* what, const std::string& library, size_t at, const uint8_t* code, int32_t ours,
            int theirs) {
    std::printf("%s: %s +0x%zx:", what, library.c_str(), at);
    for (uint32_t i = 0; i < LongestInstruction; ++i) std::printf(" %02X", code[i]);
    std::printf("  decoder %d, Zydis %d\n", ours, theirs);
}

void Compare(const ZydisDecoder& zydis, const std::string& library, const std::vector<uint8_t>& code,
             Tally& tally) {
    size_t end = code.size() - LongestInstruction;
    tally.bytes += end;
    for (size_t at = 0; at < end;) {
        const uint8_t* bytes = code.data() + at;
        ZydisDecodedInstruction instruction;
        bool known = ZYAN_SUCCESS(ZydisDecoderDecodeInstruction(&zydis, nullptr, bytes, code.size() - at, &instruction));
        InstructionInfo info;
        int32_t length = DecodeInstruction(bytes, &info);
        if (length == 0) {
            ++tally.refused;
        } else if (!known) {
            if (tally.zydisRefused++ < ExamplesShown) Report("Zydis refuses", library, at, bytes, length, 0);
        } else if (instruction.length == static_cast<uint32_t>(length)) {
            ++tally.compared;
        } else {
            ++tally.wrongLengths;
            Report("wrong length", library, at, bytes, length, instruction.length);
        }
        // Zydis knows where the next instruction begins, also where the
        // decoder refuses or errs.
        if (known) at += instruction.length;
        else at += length > 0 ? static_cast<size_t>(length) : 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : WineWindowsLibraries;
    ZydisDecoder zydis;
    if (ZYAN_FAILED(ZydisDecoderInit(&zydis, ZYDIS_MACHINE_MODE_LEGACY_32, ZYDIS_STACK_WIDTH_32)) ||
        ZYAN_FAILED(ZydisDecoderEnableMode(&zydis, ZYDIS_DECODER_MODE_MINIMAL, ZYAN_TRUE))) {
        std::printf("Zydis refused its set-up\n");
        return 1;
    }
    Tally tally;
    for (const std::string& name : Libraries(folder)) {
        std::vector<uint8_t> code = TextSection(folder + "/" + name);
        if (code.empty()) continue;
        ++tally.libraries;
        Compare(zydis, name, code, tally);
    }
    std::printf("%zu DLLs, %zu bytes of .text, %zu positions refused by the decoder\n", tally.libraries,
                tally.bytes, tally.refused);
    std::printf("%zu instructions of the same length, %zu wrong lengths\n", tally.compared, tally.wrongLengths);
    std::printf("apart: %zu decoded that Zydis refuses\n", tally.zydisRefused);
    if (tally.libraries == 0) {
        std::printf("no DLL with a .text section in %s\n", folder.c_str());
        return 1;
    }
    return tally.wrongLengths == 0 ? 0 : 1;
}
