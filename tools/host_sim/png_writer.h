#pragma once
// PNG files of RGB images, compressed with the fixed Huffman codes of
// deflate: no library needed on the host.
#include <cstdint>
#include <vector>

// Makes the file's folder when it is missing.
bool WritePng(const char* path, const std::vector<uint8_t>& rgb, int width, int height);
