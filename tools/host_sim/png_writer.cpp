/*
 * Builds a complete PNG in memory from packed RGB bytes and writes it to disk in one go. WritePng
 * filters the rows, compresses the result, wraps it in a zlib header and checksum, and puts it
 * between the header and end chunks. The CRC table is shared state that has to be filled before
 * the first PutChunk. Two bit orders meet here: deflate fills each byte from its lowest bit, while
 * PNG and zlib store their integers with the highest byte first.
 */
#include "png_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "folders.h"

namespace {

uint32_t crcTable[256];

// Each entry is the CRC-32 effect of one byte value, worked out as eight single-bit steps, so that
// Crc can take a whole byte per lookup.
void MakeCrcTable() {
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        crcTable[n] = c;
    }
}

// Returns the running value without the final inversion, which PutChunk applies.
uint32_t Crc(const uint8_t* data, size_t size, uint32_t crc = 0xFFFFFFFFu) {
    for (size_t i = 0; i < size; ++i) crc = crcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

// Bits go out least significant first; Huffman codes are reversed into that order.
struct BitWriter {
    std::vector<uint8_t>& out;
    uint32_t buffer = 0;
    int count = 0;
    void Put(uint32_t bits, int n) {
        // Fewer than 8 bits are waiting on entry and the callers add at most 13, so 32 bits are
        // enough. The value must have no bits set above n, or they would spoil what is put next.
        // Put(1, 1) followed by Put(1, 2) leaves buffer at 3 and count at 3.
        buffer |= bits << count;
        count += n;
        while (count >= 8) {
            out.push_back(static_cast<uint8_t>(buffer));
            buffer >>= 8;
            count -= 8;
        }
    }
    void PutCode(uint32_t code, int n) {
        uint32_t reversed = 0;
        // The 7-bit code 0000001 becomes 1000000, so its leading bit is the first one out.
        for (int i = 0; i < n; ++i) reversed |= ((code >> i) & 1) << (n - 1 - i);
        Put(reversed, n);
    }
    void Finish() {
        // The last partial byte is filled up with zero bits; nothing is added when the output
        // already ends on a byte.
        if (count > 0) out.push_back(static_cast<uint8_t>(buffer));
        buffer = 0;
        count = 0;
    }
};

const int LengthBase[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27,
                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const int LengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const int DistanceBase[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129,
                               193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const int DistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The fixed code has four ranges with lengths of 8, 9, 7 and 8 bits. Symbol 200 gives 0x190 + 56 =
// 0x1C8 in 9 bits.
void PutLiteral(BitWriter& bits, int symbol) {
    if (symbol < 144) bits.PutCode(0x30 + symbol, 8);
    else if (symbol < 256) bits.PutCode(0x190 + symbol - 144, 9);
    else if (symbol < 280) bits.PutCode(symbol - 256, 7);
    else bits.PutCode(0xC0 + symbol - 280, 8);
}

// Needs a length of 3 to 258 and a distance of 1 to 32768, or the searches leave the tables.
// Length 20 and distance 100 pick base 19 (symbol 269, two extra bits holding 1) and base 97 (code
// 13, five extra bits holding 3).
void PutMatch(BitWriter& bits, int length, int distance) {
    int l = 28;
    while (LengthBase[l] > length) --l;
    PutLiteral(bits, 257 + l);
    bits.Put(length - LengthBase[l], LengthExtra[l]);
    int d = 29;
    while (DistanceBase[d] > distance) --d;
    bits.PutCode(d, 5);
    bits.Put(distance - DistanceBase[d], DistanceExtra[d]);
}

// One fixed-code block over the whole input, with matches found through
// hash chains over a 32 KiB window.
void Deflate(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    const int Window = 32768, HashSize = 1 << 15, MaxChain = 48;
    // head holds the newest position for each hash and previous links each position to the one
    // before it with the same hash; -1 ends a chain.
    std::vector<int> head(HashSize, -1), previous(in.size(), -1);
    BitWriter bits{out};
    bits.Put(1, 1);  // the last block
    bits.Put(1, 2);  // fixed Huffman codes
    const size_t n = in.size();
    // Different triples can share a hash, so a candidate is only a hint and its bytes are compared
    // below.
    auto hashAt = [&](size_t i) { return ((in[i] << 10) ^ (in[i + 1] << 5) ^ in[i + 2]) & (HashSize - 1); };
    auto insert = [&](size_t i) {
        if (i + 2 >= n) return;
        int h = hashAt(i);
        previous[i] = head[h];
        head[h] = static_cast<int>(i);
    };
    size_t i = 0;
    while (i < n) {
        int bestLength = 0, bestDistance = 0;
        if (i + 2 < n) {
            int candidate = head[hashAt(i)];
            for (int chain = 0; candidate >= 0 && chain < MaxChain; ++chain) {
                int distance = static_cast<int>(i) - candidate;
                // Positions along a chain only get older, so the rest would be too far away as
                // well.
                if (distance > Window) break;
                int length = 0;
                while (length < 258 && i + length < n && in[candidate + length] == in[i + length]) ++length;
                // Strictly longer, so among equal lengths the nearest candidate wins, and near
                // distances need fewer extra bits.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                    if (length == 258) break;
                }
                candidate = previous[candidate];
            }
        }
        if (bestLength >= 3) {
            PutMatch(bits, bestLength, bestDistance);
            // The positions inside the match are entered too, so that later matches can start in
            // its middle.
            for (int k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            PutLiteral(bits, in[i]);
            insert(i);
            ++i;
        }
    }
    // Symbol 256 ends the block.
    PutLiteral(bits, 256);
    bits.Finish();
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data) {
    PutBigEndian(file, static_cast<uint32_t>(data.size()));
    size_t start = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    // The CRC covers the four type letters and the data but not the length, so even the empty IEND
    // chunk has bytes to sum.
    PutBigEndian(file, Crc(&file[start], file.size() - start) ^ 0xFFFFFFFFu);
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. For 10, 20 and 12 the
// estimate is 18, the differences are 8, 2 and 6, and the result is 20.
uint8_t Paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Each row takes the filter whose output has the smallest sum of magnitudes.
void FilterRows(const std::vector<uint8_t>& rgb, int width, int height, std::vector<uint8_t>& out) {
    const size_t stride = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> candidate[5];
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &rgb[y * stride];
        const uint8_t* up = y > 0 ? &rgb[(y - 1) * stride] : nullptr;
        long bestScore = -1;
        int best = 0;
        for (int f = 0; f < 5; ++f) {
            candidate[f].resize(stride);
            long score = 0;
            for (size_t x = 0; x < stride; ++x) {
                // Left, above and above left, one pixel being three bytes; neighbours outside the
                // image count as 0.
                int a = x >= 3 ? row[x - 3] : 0, b = up ? up[x] : 0, c = (up && x >= 3) ? up[x - 3] : 0;
                int predicted = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : Paeth(a, b, c);
                // The difference wraps modulo 256 and the decoder's addition wraps back. 5 - 10 is
                // stored as 251 and scores 5.
                uint8_t v = static_cast<uint8_t>(row[x] - predicted);
                candidate[f][x] = v;
                score += v < 128 ? v : 256 - v;
            }
            if (bestScore < 0 || score < bestScore) bestScore = score, best = f;
        }
        // The filter number leads its row, which is why WritePng reserves one extra byte per row.
        out.push_back(static_cast<uint8_t>(best));
        out.insert(out.end(), candidate[best].begin(), candidate[best].end());
    }
}

}  // namespace

bool WritePng(const char* path, const std::vector<uint8_t>& rgb, int width, int height) {
    if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3) return false;
    MakeCrcTable();
    std::vector<uint8_t> filtered;
    filtered.reserve(static_cast<size_t>(width) * height * 3 + height);
    FilterRows(rgb, width, height, filtered);

    std::vector<uint8_t> zlib = {0x78, 0x01};
    Deflate(filtered, zlib);
    uint32_t a = 1, b = 0;
    // Adler-32 is taken over the filtered bytes before compression, as that is what a decoder has
    // after inflating.
    for (uint8_t byte : filtered) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(zlib, (b << 16) | a);

    std::vector<uint8_t> header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", zlib);
    PutChunk(file, "IEND", {});
    if (!MakeFoldersFor(path)) return false;
    FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // The file is closed even after a failed write, and a failing close counts too, since buffered
    // data may only reach the disk there.
    return std::fclose(out) == 0 && ok;
}
