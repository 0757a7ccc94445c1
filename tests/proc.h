// Runs the built program as a child process with the given standard input.
#pragma once

#include "child.h"

#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

struct outcome {
    std::string out, err;
    int status; // the exit status, or 128 + the signal that ended it
};

// Runs the program with the arguments args and the descriptor in as
// standard input (-1: closed).
// Standard output is captured, or with outpath it is that file opened for
// writing ("" closes it instead).
inline outcome runfd(int in, const char *outpath = nullptr,
                     const std::vector<std::string> &args = {}) {
    int po[2], pe[2];
    if (pipe(po) != 0 || pipe(pe) != 0) return {"", "pipe", -1};
    pid_t pid = fork();
    if (pid == 0) {
        if (in >= 0)
            dup2(in, 0);
        else
            close(0);
        if (!outpath)
            dup2(po[1], 1);
        else if (*outpath)
            dup2(open(outpath, O_WRONLY), 1);
        else
            close(1);
        dup2(pe[1], 2);
        close(po[0]), close(pe[0]), close(po[1]), close(pe[1]);
        if (in > 2) close(in);
        setsid(); // no controlling terminal: the plain display in every case
        execipn(args);
    }
    close(po[1]), close(pe[1]);
    outcome r;
    char b[65536];
    ssize_t n;
    while ((n = read(po[0], b, sizeof b)) > 0) r.out.append(b, size_t(n));
    while ((n = read(pe[0], b, sizeof b)) > 0) r.err.append(b, size_t(n));
    close(po[0]), close(pe[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = statusof(st);
    return r;
}

// Writes input to a file and runs the program with it as standard input and
// the arguments args.
inline outcome runprog(const std::string &input, const char *outpath = nullptr,
                       const std::vector<std::string> &args = {}) {
    char in[] = "/tmp/ipn-in-XXXXXX";
    int fd = mkstemp(in);
    for (size_t off = 0; off < input.size();) {
        ssize_t w = write(fd, input.data() + off, input.size() - off);
        if (w <= 0) break;
        off += size_t(w);
    }
    lseek(fd, 0, SEEK_SET);
    unlink(in);
    outcome r = runfd(fd, outpath, args);
    close(fd);
    return r;
}

// Streams `size` bytes of `fill`, then `rest`, into the program's standard
// input while reading its output. Keeps the output's last 64 KiB, its size,
// and the peak resident size of the program in KiB.
struct streamed {
    std::string tail;
    size_t outsize = 0;
    long maxrss = 0;
    int status = -1;
};

inline streamed runstream(size_t size, char fill, const std::string &rest) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0), dup2(out[1], 1);
        close(in[0]), close(in[1]), close(out[0]), close(out[1]);
        setsid();
        execipn();
    }
    close(in[0]), close(out[1]);
    std::thread writer([&] {
        std::string chunk(1 << 16, fill);
        for (size_t left = size; left > 0;) {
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
        r.outsize += size_t(n);
        r.tail.append(b, size_t(n));
        if (r.tail.size() > (1 << 16)) r.tail.erase(0, r.tail.size() - (1 << 16));
    }
    close(out[0]);
    writer.join();
    int st = 0;
    rusage ru{};
    wait4(pid, &st, 0, &ru);
#ifdef __APPLE__
    r.maxrss = ru.ru_maxrss / 1024; // bytes there, KiB elsewhere
#else
    r.maxrss = ru.ru_maxrss;
#endif
    r.status = statusof(st);
    return r;
}
