// The results file: CSV written as RFC 4180 has it and read back, the
// options that ask for it, a file that cannot be written, and rows that
// say where their lines came from.
#include "app/csv_reader.h"
#include "app/results.h"
#include "tests/support/program.h"
#include "tests/support/scratch.h"
#include "tests/support/text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string try_help = "Try 'ipn --help'.\n";

// A record as read: its line, its fields, whether a quote was out of place.
struct read_record {
    long line;
    std::vector<std::string> fields;
    bool bad_quote;
    bool operator==(const read_record &) const = default;
};

std::ostream &operator<<(std::ostream &os, const read_record &r) {
    os << "line " << r.line << (r.bad_quote ? " (bad quote)" : "") << ":";
    for (const auto &f : r.fields) os << " [" << f << "]";
    return os;
}

// Every record of the bytes given, read through a file.
std::vector<read_record> records_of(const std::string &bytes) {
    int fd = input_file(bytes);
    EXPECT_GE(fd, 0);
    auto reader = std::make_unique<csv_reader>();
    auto rec = std::make_unique<csv_record>();
    csv_start(*reader, fd);
    std::vector<read_record> out;
    while (csv_next(*reader, *rec)) {
        read_record r{rec->line, {}, rec->bad_quote};
        for (int i = 0; i < rec->count; i++) r.fields.push_back(rec->field[i]);
        out.push_back(r);
    }
    close(fd);
    return out;
}

// The field as csv_field writes it.
std::string field(const std::string &s) {
    char out[256];
    size_t n = csv_field(s.c_str(), out, 0, sizeof out);
    return n < sizeof out ? std::string(out, n) : "(did not fit)";
}

TEST(results_csv, FieldsAreQuotedWhereTheyMustBe) {
    const struct {
        const char *in, *out;
    } cases[] = {
        {"a+b*c", "a+b*c"},
        {"", ""},
        {"exercises=5 seed=3 length=9-25", "exercises=5 seed=3 length=9-25"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
        {"'single' and ; are plain", "'single' and ; are plain"},
    };
    for (const auto &c : cases) EXPECT_EQ(field(c.in), c.out) << c.in;
    char small[4];
    EXPECT_EQ(csv_field("a,b", small, 0, sizeof small), sizeof small) << "cut, it says so";
}

TEST(results_csv, RecordsAreReadAsWritten) {
    using r = read_record;
    const struct {
        const char *what;
        std::string bytes;
        std::vector<read_record> records;
    } cases[] = {
        {"CR LF and LF", "a,b\r\nc,d\n", {r{1, {"a", "b"}, false}, r{2, {"c", "d"}, false}}},
        {"quoted", "\"x,y\",\"q\"\"q\",\"\"\n", {r{1, {"x,y", "q\"q", ""}, false}}},
        {"a line break inside quotes",
         "\"line\nbreak\",z\nnext\n",
         {r{1, {"line\nbreak", "z"}, false}, r{3, {"next"}, false}}},
        {"empty lines are no records", "\n\r\na\n\n", {r{3, {"a"}, false}}},
        {"no line end at the end", "last,one", {r{1, {"last", "one"}, false}}},
        {"empty fields", ",,\n", {r{1, {"", "", ""}, false}}},
        {"a quote inside a field", "a\"b,c\n", {r{1, {"a\"b", "c"}, true}}},
        {"text after the closing quote", "\"ab\"c,d\n", {r{1, {"abc", "d"}, true}}},
        {"quotes never closed", "\"open,\nx\n", {r{1, {"open,\nx\n"}, true}}},
        {"a CR alone stays", "a\rb\n", {r{1, {"a\rb"}, false}}},
    };
    for (const auto &c : cases) EXPECT_EQ(records_of(c.bytes), c.records) << c.what;
}

// Whatever the fields hold, a row written field by field reads back as
// those fields.
TEST(results_csv, WrittenRowsReadBack) {
    const std::vector<std::vector<std::string>> rows = {
        {"Zoë \"Z\", 2nd", "/tmp/a,\"b\".txt", "1", "a+b", "4"},
        {"\r\n", "\n", ",", "\"\"", "x"},
        {"", "", "", "", ""},
    };
    std::string bytes;
    for (const auto &row : rows) {
        for (size_t i = 0; i < row.size(); i++) bytes += (i ? "," : "") + field(row[i]);
        bytes += "\r\n";
    }
    auto read = records_of(bytes);
    ASSERT_EQ(read.size(), rows.size());
    for (size_t i = 0; i < rows.size(); i++) EXPECT_EQ(read[i].fields, rows[i]) << i;
}

TEST(results_options, UsageErrors) {
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--results", "r.csv"}, "ipn: option '--results' needs '--practice'\n"},
        {{"--practice", "--student", "Ann"}, "ipn: option '--student' needs '--results'\n"},
        {{"--practice", "--results", ""}, "ipn: invalid argument '' for '--results'\n"},
        {{"--practice", "--results", "r.csv", "--student", ""},
         "ipn: invalid argument '' for '--student'\n"},
        {{"--practice", "--results", "r.csv", "--student", std::string(201, 'a')},
         "ipn: invalid argument '" + std::string(40, 'a') +
             "...' for '--student': at most 200 bytes\n"},
        {{"--class-report", "--practice"},
         "ipn: option '--class-report' goes with no screens, handouts or exercises\n"},
        {{"--class-report", "--steps"},
         "ipn: option '--class-report' goes with no screens, handouts or exercises\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(command_line(c.args));
        auto r = run_program("a\n", nullptr, c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.error + try_help);
    }
}

// A results file that cannot be opened or written ends the run before any
// exercise: nothing is shown.
TEST(results_options, AFileThatCannotBeWrittenEndsTheRunAtOnce) {
    scratch_folder dir;
    const struct {
        std::string path, error;
    } cases[] = {
        {dir.path, "Is a directory"},
        {dir / "none/r.csv", "No such file or directory"},
        {"/dev/full", "No space left on device"},
    };
    for (const auto &c : cases) {
        if (c.path == "/dev/full" && access("/dev/full", W_OK) != 0) continue;
        SCOPED_TRACE(c.path);
        auto r = run_program("a+b\n", nullptr, {"--practice", "--results", c.path});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "ipn: " + c.path + ": " + c.error + "\n");
    }
}

// Each line of a file is a row named by the file, quoted where its name
// needs it; a line refused is a row of 0 actions; a second run appends to
// the rows of the first, under the one header.
TEST(results_file, RowsNameTheirFileAndAppend) {
    scratch_folder dir;
    const std::string lines = dir.file("set 1, \"the hard one\".txt", "a+b\n\n a + \n");
    const std::string results = dir / "r.csv";
    for (int run = 0; run < 2; run++) {
        auto r = run_program("", nullptr,
                             {"--practice", "--results", results, "--student", "Zoë, 2nd", lines});
        EXPECT_EQ(r.status, 0) << r.err;
    }
    auto records = records_of(file_text(results));
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].fields.size(), 11u);
    EXPECT_EQ(records[0].fields[0] + "," + records[0].fields[10], "student,evaluation_right_first");
    // The plain display asks for every answer.
    const std::vector<std::string> converted = {"Zoë, 2nd", lines, "1", "a+b", "4", "0", "4", "0"};
    const std::vector<std::string> refused = {"Zoë, 2nd", lines, "2", "a+", "0", "0", "0", "0"};
    for (size_t i : {1u, 3u}) {
        auto f = records[i].fields;
        ASSERT_EQ(f.size(), 11u);
        EXPECT_EQ(std::vector<std::string>(f.begin(), f.begin() + 8), converted);
        EXPECT_EQ(f[9] + "," + f[10], "0,0");
        auto g = records[i + 1].fields;
        ASSERT_EQ(g.size(), 11u);
        EXPECT_EQ(std::vector<std::string>(g.begin(), g.begin() + 8), refused);
    }
    // The name as written: quoted, its quotes doubled.
    EXPECT_NE(file_text(results).find(",\"" + dir.path + "/set 1, \"\"the hard one\"\".txt\",1,"),
              std::string::npos);
}

// A generated set names itself by what makes it again; with --evaluate the
// evaluation's steps are in the row.
TEST(results_file, AGeneratedSetNamesHowToMakeIt) {
    scratch_folder dir;
    const std::string results = dir / "r.csv";
    auto r = run_program("", nullptr,
                         {"--practice", "--evaluate", "--exercises", "2", "--seed", "3", "--length",
                          "5-9", "--results", results, "--student", "Ann"});
    EXPECT_EQ(r.status, 0) << r.err;
    auto records = records_of(file_text(results));
    ASSERT_EQ(records.size(), 3u);
    for (size_t i = 1; i < 3; i++) {
        const auto &f = records[i].fields;
        ASSERT_EQ(f.size(), 11u);
        EXPECT_EQ(f[1], "exercises=2 seed=3 length=5-9");
        EXPECT_EQ(f[2], std::to_string(i));
        // Every step of the evaluation, one a symbol of the tape, answered.
        EXPECT_NE(f[9], "0");
        EXPECT_EQ(f[10], "0");
        EXPECT_EQ(std::stoi(f[6]), std::stoi(f[4]) + std::stoi(f[9])) << "answers shown";
    }
}

// A front end without files gets from its sink the bytes a file gets: the
// header, then each row whole as its exercise ends.
std::string sunk;
void sink(const char *s, size_t n) { sunk.append(s, n); }

TEST(results_file, ASinkGetsWhatTheFileGets) {
    scratch_folder dir;
    exercise_result e;
    e.number = 3, e.set = "lines typed", e.converted = true, e.actions = 7, e.right_first = 5;
    e.answers_shown = 1, e.wrong_guesses = 2, e.seconds = 12.34;
    snprintf(e.expression, sizeof e.expression, "%s", "(a+b)*c");
    const std::string path = dir / "r.csv";
    ASSERT_TRUE(open_results(path.c_str(), "Zoë, 2nd", nullptr));
    append_result_row(e);
    results_to_sink("Zoë, 2nd", sink);
    EXPECT_EQ(sunk, std::string(results_header) + "\r\n") << "the header at once";
    append_result_row(e);
    EXPECT_EQ(sunk, file_text(path));
    EXPECT_EQ(records_of(sunk)[1].fields,
              (std::vector<std::string>{"Zoë, 2nd", "lines typed", "3", "(a+b)*c", "7", "5", "1",
                                        "2", "12.3", "0", "0"}));
}

} // namespace
