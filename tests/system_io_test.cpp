// The system module: whole writes to a descriptor that fills, and deadlines.
#include "console/system/io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// A pipe whose writing end never blocks, so that a write into it when full
// says EAGAIN, as a slow reader's does.
struct system_io_full_pipe : ::testing::Test {
    int fds[2] = {-1, -1};
    std::string bytes; // more than the pipe holds
    std::string read_back;
    int calls = 0; // of the wait for room
    void SetUp() override {
        ASSERT_EQ(pipe(fds), 0);
        fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
        int size = 4 * fcntl(fds[1], F_GETPIPE_SZ);
        for (int i = 0; i < size; i++) bytes += char('a' + i % 26);
    }
    void TearDown() override {
        if (fds[0] >= 0) close(fds[0]);
        if (fds[1] >= 0) close(fds[1]);
    }
    // Reads all that the pipe holds now; its reading end must not block.
    void drain() {
        char b[4096];
        for (ssize_t n; (n = read(fds[0], b, sizeof b)) > 0;) read_back.append(b, size_t(n));
    }
};

TEST_F(system_io_full_pipe, TheWaitForRoomIsCalledUntilAllIsWritten) {
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    auto reader = [](int, void *context) {
        system_io_full_pipe &p = *static_cast<system_io_full_pipe *>(context);
        p.calls++;
        p.drain();
        return true;
    };
    write_result r = write_all(fds[1], bytes.data(), bytes.size(), reader, this);
    EXPECT_EQ(r.end, write_end::all_written);
    EXPECT_GT(calls, 0) << "the pipe was full at times";
    drain();
    EXPECT_EQ(read_back, bytes) << "every byte once, in order";
}

TEST_F(system_io_full_pipe, AWaitThatGivesUpStopsTheWrite) {
    auto give_up = [](int, void *context) {
        static_cast<system_io_full_pipe *>(context)->calls++;
        return false;
    };
    write_result r = write_all(fds[1], bytes.data(), bytes.size(), give_up, this);
    EXPECT_EQ(r.end, write_end::stopped);
    EXPECT_EQ(calls, 1);
}

TEST_F(system_io_full_pipe, AReaderGoneFailsTheWriteWithItsError) {
    close(fds[0]), fds[0] = -1;
    sighandler_t was = signal(SIGPIPE, SIG_IGN);
    write_result r = write_all(fds[1], bytes.data(), bytes.size());
    signal(SIGPIPE, was);
    EXPECT_EQ(r.end, write_end::failed);
    EXPECT_EQ(r.error, EPIPE);
}

TEST(system_io_deadline, NeverAndPassed) {
    EXPECT_EQ(ms_until(after_ms(-1)), -1) << "no limit";
    EXPECT_EQ(ms_until(after_ms(0)), 0) << "passed at once";
    EXPECT_GT(ms_until(after_ms(60 * 60 * 1000)), 0) << "an hour from now has not passed";
}

} // namespace
