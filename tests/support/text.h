// Text helpers the tests share: blanks trimmed, text cut into lines, a file
// read whole.
#pragma once

#include <string>
#include <vector>

// The text without the blanks at its end.
std::string without_trailing_blanks(std::string s);

// The text without the blanks at either end.
std::string trimmed(std::string s);

// The lines of a text, without their line ends; a last line without one
// counts too.
std::vector<std::string> lines_of(const std::string &text);

// The lines joined, each with its line end.
std::string joined_lines(const std::vector<std::string> &lines);

// Every byte of the file at path; "" when it cannot be read.
std::string file_text(const std::string &path);
