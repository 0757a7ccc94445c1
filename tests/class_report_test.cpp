// The class report over the results files of several students, one of
// them with malformed rows and one that is no results file: what is wrong
// is reported with its file and line and left out, the rest summarised.
#include "tests/support/program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string header = "student,set,exercise,expression,actions,right_first,answers_shown,"
                           "wrong_guesses,seconds,evaluation_steps,evaluation_right_first";

// Three students' files and one that is not a results file.
struct class_files {
    scratch_folder dir;
    std::string ann = dir.file("ann.csv", header + "\r\n" +
                                              "ann,set1,1,a+b,4,4,0,0,10.0,0,0\r\n"
                                              "ann,set1,2,(a),3,1,1,2,20.5,1,1\r\n");
    // LF line ends, a name in quotes, and three rows that are not right:
    // more right than actions, more actions than a+b takes, 10 fields.
    std::string bo = dir.file("bo.csv", header + "\n" +
                                            "\"Bo, B\",set1,1,a+b,4,2,1,1,5,3,3\n"
                                            "\"Bo, B\",set1,2,(a),3,4,0,0,1.0,0,0\n"
                                            "\"Bo, B\",set1,1,a+b,5,2,1,1,5.0,0,0\n"
                                            "\"Bo, B\",set1,1,a+b,4,2,1,1,5.0,0\n");
    std::string cy = dir.file("cy.csv", header + "\r\n" + "cy,set1,1,a+b,4,0,4,0,3.0,0,0\r\n");
    std::string other = dir.file("notes.csv", "name,mark\r\nann,5\r\n");
};

TEST(class_report, SummarisesTheGoodRowsAndReportsTheRest) {
    class_files f;
    auto r = run_program("", nullptr, {"--class-report", f.ann, f.bo, f.other, f.cy});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ipn: " + f.bo + ":3: a malformed row: more right than there were actions\n" +
                         "ipn: " + f.bo + ":4: a malformed row: actions that its expression " +
                         "does not take\n" + "ipn: " + f.bo +
                         ":5: a malformed row: not 11 fields\n" + "ipn: " + f.other +
                         ":1: not a results file: its first row is not " + "the header\n");
    const std::string students =
        "| Student | Exercises | Right the first time | Evaluation | Wrong guesses | Answers shown "
        "| Time |\n"
        "|:--|--:|--:|--:|--:|--:|--:|\n"
        "| Bo, B | 1 | 2 of 4 (50%) | 3 of 3 (100%) | 1 | 1 | 5.0 seconds |\n"
        "| ann | 2 | 5 of 7 (71%) | 1 of 1 (100%) | 2 | 1 | 30.5 seconds |\n"
        "| cy | 1 | 0 of 4 (0%) | - | 0 | 4 | 3.0 seconds |\n";
    const std::string exercises = "| Set | No. | Expression | Done | All right | Right the first "
                                  "time |\n"
                                  "|:--|--:|:--|--:|--:|--:|\n"
                                  "| set1 | 1 | a+b | 3 | 1 | 6 of 12 (50%) |\n"
                                  "| set1 | 2 | (a) | 1 | 0 | 1 of 3 (33%) |\n";
    // What was missed of a+b is known only where all or none of it was
    // (ann's first, cy's); of Bo's 2 of 4, and ann's 2 of 3 of (a), only
    // bounds.
    const std::string kinds = "| Kind of action | Actions | Missed at least | Missed at most |\n"
                              "|:--|--:|--:|--:|\n"
                              "| operands to the tape | 7 | 2 | 5 |\n"
                              "| pushes over a lower priority | 3 | 1 | 2 |\n"
                              "| pops at the end | 3 | 1 | 2 |\n"
                              "| pushes of a ( | 1 | 0 | 1 |\n"
                              "| a ) dropping its ( | 1 | 0 | 1 |\n"
                              "| operands pushed on the value stack | 3 | 0 | 0 |\n"
                              "| operators combining the top two | 1 | 0 | 0 |\n";
    for (const std::string &part :
         {std::string("---\ntitle: 'Results of the class'\n---\n\n"),
          std::string("From 3 results files: 4 exercises done by 3 students.\n"), students,
          exercises, kinds})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\nin\n" << r.out;
}

// The same report as HTML, print-ready, its title given; standard input
// read as a file of results.
TEST(class_report, HtmlAndStandardInput) {
    class_files f;
    auto r =
        run_program(header + "\r\n" + "dee,set1,1,a+b,4,4,0,0,1.0,0,0\r\n", nullptr,
                    {"--class-report", "--format", "html", "--title", "Class 3 <b>", f.ann, "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("<!DOCTYPE html>\n", 0), 0u);
    for (const char *part :
         {"<title>Class 3 &lt;b&gt;</title>", "<h1>Class 3 &lt;b&gt;</h1>", "@page",
          "<td>dee</td><td class=\"n\">1</td>",
          "<td>set1</td><td class=\"n\">1</td><td>a+b</td><td class=\"n\">2</td>",
          "</table>\n</body>\n</html>\n"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
    size_t open = 0, close = 0;
    for (size_t at = 0; (at = r.out.find("<tr>", at)) != std::string::npos; at++) open++;
    for (size_t at = 0; (at = r.out.find("</tr>", at)) != std::string::npos; at++) close++;
    EXPECT_EQ(open, close);
    EXPECT_EQ(open, 3u + 2 + 2 + 6) << "headings, students, exercises, kinds";
}

// A file that cannot be read is reported and the others summarised; an
// empty one is not a results file.
TEST(class_report, FilesThatCannotBeReadOrAreEmpty) {
    class_files f;
    const std::string empty = f.dir.file("empty.csv", "");
    auto r = run_program("", nullptr, {"--class-report", f.dir / "none.csv", empty, f.cy});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ipn: " + (f.dir / "none.csv") + ": No such file or directory\n" +
                         "ipn: " + empty + ":1: not a results file: it is empty\n");
    EXPECT_NE(r.out.find("| cy | 1 | 0 of 4 (0%) |"), std::string::npos) << r.out;
}

} // namespace

namespace {

// A row of no actions is a line refused: one for a line that converts is
// malformed; a title's control bytes cannot end the Markdown's metadata
// block.
TEST(class_report, NoActionsAndATitleWithALineEnd) {
    scratch_folder dir;
    const std::string file = dir.file("dee.csv", header + "\r\n" +
                                                     "dee,set1,1,a+b,0,0,0,0,1.0,0,0\r\n"
                                                     "dee,set1,2,a),0,0,0,0,1.0,0,0\r\n");
    auto r = run_program("", nullptr, {"--class-report", "--title", "x\ny: 1\n---", file});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ipn: " + file + ":2: a malformed row: no actions for a line that converts\n");
    EXPECT_EQ(r.out.rfind("---\ntitle: 'x\\x0Ay: 1\\x0A---'\n---\n\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("1 exercise done by 1 student"), std::string::npos) << r.out;
}

} // namespace
