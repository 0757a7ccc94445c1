/*
 * Starts the program by fork and execv with its standard descriptors replaced by pipes or files,
 * and gathers its output and exit status. run_program puts the input in a file and hands it to
 * run_with_input, which drains both output pipes before it waits for the child; run_streamed feeds
 * a pipe from a second thread instead. The parent closes its copies of the write ends before it
 * reads, since the end of the output arrives only when the last copy is gone.
 */
#include "tests/support/program.h"

#include "tests/support/text.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

void exec_program(const std::vector<std::string> &args) {
    // The pointers lead into the strings of args, which must stay alive until execv replaces the
    // process. The list has to end with a null pointer.
    std::vector<char *> argv = {const_cast<char *>("ipn")};
    for (const auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(IPN_PATH, argv.data());
    // Unlike exit, this skips the exit handlers and stdio buffers copied from the parent by fork,
    // so pending test output is not written twice.
    _exit(127);
}

std::string command_line(const std::vector<std::string> &args) {
    std::string line = "ipn";
    for (const auto &a : args) line += " " + a;
    return line;
}

int status_of(int wait_status) {
    // An exit with 3 gives 3; a child ended by SIGKILL, signal 9, gives 137.
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

outcome run_with_input(int in, const char *outpath, const std::vector<std::string> &args,
                       void (*in_child)()) {
    int po[2], pe[2];
    if (pipe(po) != 0) return {"", "pipe", -1};
    if (pipe(pe) != 0) {
        close(po[0]), close(po[1]);
        return {"", "pipe", -1};
    }
    pid_t pid = fork();
    if (pid < 0) {
        close(po[0]), close(po[1]), close(pe[0]), close(pe[1]);
        return {"", "fork", -1};
    }
    if (pid == 0) {
        if (in >= 0)
            dup2(in, 0);
        else
            close(0);
        if (!outpath)
            dup2(po[1], 1);
        else if (*outpath) {
            int fd = open(outpath, O_WRONLY);
            dup2(fd, 1);
            if (fd > 2) close(fd);
        } else
            close(1);
        dup2(pe[1], 2);
        close(po[0]), close(pe[0]), close(po[1]), close(pe[1]);
        // A number from 0 to 2 is itself a standard descriptor, and closing it would take it from
        // the program.
        if (in > 2) close(in);
        setsid(); // no controlling terminal: the plain display in every case
        if (in_child) in_child();
        exec_program(args);
    }
    close(po[1]), close(pe[1]);
    // Both pipes are read as they fill: a child with more to say on one
    // than a pipe holds must not wait on a reader busy with the other.
    outcome r;
    char b[65536];
    pollfd fds[2] = {{po[0], POLLIN, 0}, {pe[0], POLLIN, 0}};
    std::string *into[2] = {&r.out, &r.err};
    for (int open_pipes = 2; open_pipes > 0;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; i++) {
            // Any event counts, not just POLLIN: a hang-up must also lead to the read, which
            // returns 0 and so closes the pipe.
            if (fds[i].fd < 0 || !fds[i].revents) continue;
            ssize_t n = read(fds[i].fd, b, sizeof b);
            if (n > 0) {
                into[i]->append(b, size_t(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                // poll passes over a negative descriptor, so a finished pipe no longer wakes the
                // loop while the other is still being read.
                fds[i].fd = -1;
                open_pipes--;
            }
        }
    }
    for (const pollfd &f : fds)
        if (f.fd >= 0) close(f.fd);
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = status_of(st);
    return r;
}

outcome run_reader_gone(const std::vector<std::string> &args) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {"", "no pipe", -1};
    // Closed before the fork, so neither process holds a read end and the program's first write to
    // standard output already finds no reader.
    close(out[0]);
    pid_t pid = fork();
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        dup2(in, 0), dup2(out[1], 1), dup2(err[1], 2);
        close(in), close(out[1]), close(err[0]), close(err[1]);
        exec_program(args);
    }
    close(out[1]), close(err[1]);
    outcome r;
    char b[4096];
    for (ssize_t n; (n = read(err[0], b, sizeof b)) > 0;) r.err.append(b, size_t(n));
    close(err[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = status_of(st);
    return r;
}

int input_file(const std::string &input) {
    char in[] = "/tmp/ipn-in-XXXXXX";
    int fd = mkstemp(in);
    if (fd < 0) return -1;
    // The file lives on through the open descriptor and goes away with the last one, so nobody has
    // to delete it later.
    unlink(in);
    for (size_t off = 0; off < input.size();) {
        ssize_t w = write(fd, input.data() + off, input.size() - off);
        if (w <= 0) {
            close(fd);
            return -1;
        }
        off += size_t(w);
    }
    // The child shares this file offset. Without the rewind it would start at the end of the input
    // and read nothing.
    lseek(fd, 0, SEEK_SET);
    return fd;
}

outcome run_program(const std::string &input, const char *outpath,
                    const std::vector<std::string> &args, void (*in_child)()) {
    int fd = input_file(input);
    if (fd < 0) return {"", "the input could not be written", -1};
    outcome r = run_with_input(fd, outpath, args, in_child);
    close(fd);
    return r;
}

streamed run_streamed(size_t size, char fill, const std::string &rest) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0), dup2(out[1], 1);
        // The child must drop in[1] too: while it held a write end of its own standard input, it
        // would never see the end of that input.
        close(in[0]), close(in[1]), close(out[0]), close(out[1]);
        setsid();
        exec_program();
    }
    close(in[0]), close(out[1]);
    // Writing needs its own thread. If one thread did both, the program could block on a full
    // output pipe, stop reading, and leave the writer blocked as well.
    std::thread writer([&] {
        std::string chunk(1 << 16, fill);
        for (size_t left = size; left > 0;) {
            // A size of 100000 is sent as one chunk of 65536 bytes and one of 34464.
            size_t n = left < chunk.size() ? left : chunk.size();
            if (write(in[1], chunk.data(), n) != ssize_t(n)) break;
            left -= n;
        }
        if (write(in[1], rest.data(), rest.size()) < 0) {}
        close(in[1]);
    });
    streamed r;
    char b[65536];
    ssize_t n;
    while ((n = read(out[0], b, sizeof b)) > 0) {
        r.out_size += size_t(n);
        r.tail.append(b, size_t(n));
        // Only the tail is bounded; out_size counts everything. A tail of 65536 bytes that takes
        // 1000 more loses its first 1000.
        if (r.tail.size() > (1 << 16)) r.tail.erase(0, r.tail.size() - (1 << 16));
    }
    close(out[0]);
    writer.join();
    int st = 0;
    rusage ru{};
    // wait4 reports the usage of this child alone, where getrusage would combine all children
    // waited for.
    wait4(pid, &st, 0, &ru);
#ifdef __APPLE__
    r.max_resident = ru.ru_maxrss / 1024; // bytes there, KiB elsewhere
#else
    r.max_resident = ru.ru_maxrss;
#endif
    r.status = status_of(st);
    return r;
}

std::vector<std::vector<std::string>> screens_of(const std::string &out) {
    // Starts with one empty screen, and each form feed opens another: the lines a, form feed, b,
    // form feed give {a}, {b} and an empty one. Output without a form feed yields no screens.
    std::vector<std::vector<std::string>> all(1);
    for (const std::string &line : lines_of(out)) {
        if (line == "\f")
            all.emplace_back();
        else
            all.back().push_back(line);
    }
    all.pop_back(); // what follows the last form feed
    return all;
}

std::vector<std::vector<std::string>> plain_screens(const std::string &input) {
    return screens_of(run_program(input).out);
}
