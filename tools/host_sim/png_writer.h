#pragma once
// PNG files of RGB images, compressed with the fixed Huffman codes of
// deflate: no library needed on the host.
#include <cstdint>
#include <vector>

bool WritePng(const char* path, const std::vector<uint8_t>& rgb, int width, int height);
