// A folder of the test's own for the files it needs.
#pragma once

#include <string>

// A new folder under /tmp, removed with everything in it at the end.
struct scratch_folder {
    std::string path;

    scratch_folder();
    ~scratch_folder();
    scratch_folder(const scratch_folder &) = delete;
    scratch_folder &operator=(const scratch_folder &) = delete;

    // Writes the file name of the folder with the bytes given and returns
    // its path.
    std::string file(const std::string &name, const std::string &bytes) const;
    // The path of name in the folder, whether it is there or not.
    std::string operator/(const std::string &name) const { return path + "/" + name; }
};
