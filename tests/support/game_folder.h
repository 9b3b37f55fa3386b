#pragma once
// A game folder of its own for a test that lets the plugin read and write its
// files: a fresh temporary folder holding an empty Plugins folder, made the
// current directory, as the host's folder is the game's.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class GameFolder {
public:
    // False when the folder cannot be made or entered.
    bool Enter() {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvel-game-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return false;
        path_ = pattern;
        if (getcwd(previous_, sizeof previous_) != previous_) return false;
        return chdir(path_.c_str()) == 0 && mkdir("Plugins", 0755) == 0;
    }

    // Back to the directory of before, the folder removed with all in it.
    // False when the way back fails.
    bool Leave() {
        bool back = previous_[0] == '\0' || chdir(previous_) == 0;
        if (!path_.empty()) std::filesystem::remove_all(path_);
        path_.clear();
        previous_[0] = '\0';
        return back;
    }

private:
    std::string path_;
    char previous_[4096] = {};
};
