/*
 * Makes a uniquely named folder and removes its whole tree in the destructor; if mkdtemp fails,
 * path stays empty and nothing is removed.
 */
#include "tests/support/scratch.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

scratch_folder::scratch_folder() {
    char name[] = "/tmp/ipn-test-XXXXXX";
    if (mkdtemp(name)) path = name;
}

scratch_folder::~scratch_folder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

std::string scratch_folder::file(const std::string &name, const std::string &bytes) const {
    std::string file_path = *this / name;
    std::ofstream(file_path, std::ios::binary) << bytes;
    return file_path;
}
