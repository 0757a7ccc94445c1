// Runs the built program (IPN_PATH) as a child process and reads what it
// writes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// In a forked child: becomes the program with the arguments given, or ends
// with status 127.
[[noreturn]] void exec_program(const std::vector<std::string> &args = {});

// "ipn" and the arguments, as a shell would show the command: for the
// messages of a test.
std::string command_line(const std::vector<std::string> &args);

// The exit status of an ended child from its wait status, or 128 + the
// signal that ended it.
int status_of(int wait_status);

struct outcome {
    std::string out, err;
    int status; // the exit status, or 128 + the signal that ended it
};

// Runs the program with the arguments args and the descriptor in as
// standard input (-1: closed), with no controlling terminal, and waits for
// it. Standard output is captured, or with outpath it is that file opened
// for writing ("" closes it instead). in_child, when given, runs in the
// child just before it becomes the program, its standard descriptors in
// place: limits, descriptors taken, an output replaced.
outcome run_with_input(int in, const char *outpath = nullptr,
                       const std::vector<std::string> &args = {}, void (*in_child)() = nullptr);

// Runs the program with the arguments args, standard input empty and
// standard output a pipe whose reader has already gone, and waits for it;
// out is empty.
outcome run_reader_gone(const std::vector<std::string> &args);

// A descriptor open on a file that holds input, at its start, the file
// without a name; -1 when it could not be written whole.
int input_file(const std::string &input);

// Runs the program as run_with_input does, with standard input a file that
// holds input.
outcome run_program(const std::string &input, const char *outpath = nullptr,
                    const std::vector<std::string> &args = {}, void (*in_child)() = nullptr);

// What a streamed run leaves: the output's last 64 KiB, its size, and the
// peak resident size of the program in KiB.
struct streamed {
    std::string tail;
    size_t out_size = 0;
    long max_resident = 0;
    int status = -1;
};

// Streams size bytes of fill, then rest, into the program's standard input
// while reading its output, and waits for it.
streamed run_streamed(size_t size, char fill, const std::string &rest);

// The screens of plain output (each ends in a line that holds a form feed
// alone), each as its rows.
std::vector<std::vector<std::string>> screens_of(const std::string &out);

// Every screen the plain display writes for the input, each as its 25 rows.
std::vector<std::vector<std::string>> plain_screens(const std::string &input);
