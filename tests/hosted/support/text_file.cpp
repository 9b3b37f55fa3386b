#include "hosted/support/text_file.h"

#include <fstream>
#include <sstream>

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
