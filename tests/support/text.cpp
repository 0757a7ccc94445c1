/*
 * Cuts text at blanks and newlines; joined_lines restores what lines_of cut, adding a final
 * newline where there was none.
 */
#include "tests/support/text.h"

#include <fstream>
#include <sstream>

// In an all-blank text the search gives npos, and npos + 1 wraps to 0, erasing everything.
std::string without_trailing_blanks(std::string s) { return s.erase(s.find_last_not_of(' ') + 1); }

std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    return without_trailing_blanks(s);
}

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        lines.push_back(text.substr(at, nl - at));
        // "a\n" ends here with at = 2, so no empty last line follows.
        at = nl + 1;
    }
    return lines;
}

std::string joined_lines(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines) text += line + "\n";
    return text;
}

std::string file_text(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
