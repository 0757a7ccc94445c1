#include "app/class_report.h"

#include "app/csv_reader.h"
#include "app/line_flow.h"
#include "app/results.h"
#include "app/set_summary.h"
#include "console/model/screen.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// ---- The figures of the class ------------------------------------------

// A student's rows added up.
struct student_entry {
    std::string name;
    long exercises = 0, actions = 0, right_first = 0;
    long evaluation_steps = 0, evaluation_right_first = 0;
    long answers_shown = 0, wrong_guesses = 0;
    double seconds = 0;
};

// The rows of one exercise, the same set, number and expression.
struct exercise_entry {
    std::string set, expression;
    long number = 0;
    long done = 0, all_right = 0, actions = 0, right_first = 0;
};

// A kind of action: how many the class met, and the fewest and the most of
// them that can have been missed, as the rows' figures allow.
struct kind_bounds {
    long actions = 0, least = 0, most = 0;
};

// One row of a results file, its figures read.
struct result_row {
    const char *student, *set, *expression;
    long exercise, actions, right_first, answers_shown, wrong_guesses;
    long evaluation_steps, evaluation_right_first;
    double seconds;
};

// What the report gathers from the files.
struct class_figures {
    std::vector<student_entry> students;
    std::map<std::string, size_t> student_at; // by name
    std::vector<exercise_entry> exercises;
    std::map<std::string, size_t> exercise_at; // by set, number and expression
    kind_bounds kinds[practice_kind_count];
    long files = 0, rows = 0;
    bool failed = false; // something was reported
};
class_figures figures;

csv_reader reader;
csv_record record_read;

// Reads a count: decimal digits, at most nine of them.
bool read_count(const char *s, long *v) {
    size_t n = strspn(s, "0123456789");
    if (n == 0 || n > 9 || s[n]) return false;
    *v = strtol(s, nullptr, 10);
    return true;
}

// Reads seconds: digits, a point and digits after it or not.
bool read_seconds(const char *s, double *v) {
    size_t whole = strspn(s, "0123456789");
    size_t fraction = s[whole] == '.' ? strspn(s + whole + 1, "0123456789") : 0;
    if (whole == 0 || whole > 9 || s[whole + (s[whole] == '.' ? 1 + fraction : 0)]) return false;
    *v = strtod(s, nullptr);
    return true;
}

// The actions of each kind in the exercise of the row being read.
int kinds_met[practice_kind_count];

// Counts an action of the conversion by its kind.
void count_kind(const action &a, int) { kinds_met[int(kind_of(a))]++; }

// Counts in kinds_met the actions of each kind that the expression takes,
// by taking it through the engine as practice did, and those of its
// evaluation; false when it is not converted, or not in `actions` actions.
bool conversion_kinds(const char *expression, long actions) {
    std::fill(std::begin(kinds_met), std::end(kinds_met), 0);
    static char line[exercise_expression_max];
    snprintf(line, sizeof line, "%s", expression);
    line_info info = {long(strlen(line)), false};
    const line_watch watch = {.after_action = count_kind, .trace_drawn = false};
    line_outcome o = take_line(line, info, watch);
    if (o.result != line_result::converted) return false;
    int total = 0;
    for (int n : kinds_met) total += n;
    if (total != actions) return false;
    // The evaluation pushes each operand and combines at each operator.
    kinds_met[int(practice_kind::value_push)] = kinds_met[int(practice_kind::to_tape)];
    kinds_met[int(practice_kind::value_combine)] =
        int(p2 - buf) - kinds_met[int(practice_kind::to_tape)];
    return true;
}

// The expression passes the check and is converted.
bool converts(const char *expression) {
    static char line[exercise_expression_max];
    snprintf(line, sizeof line, "%s", expression);
    line_info info = {long(strlen(line)), false};
    return take_line(line, info, {.trace_drawn = false}).result == line_result::converted;
}

// Why the fields of a record are not a row of a results file, or nullptr
// when they are; the row's figures in r.
const char *read_row(const csv_record &rec, result_row &r) {
    if (rec.too_many || rec.count != results_columns) return "not 11 fields";
    if (rec.bad_quote) return "a quote out of place";
    if (rec.too_long) return "a field too long";
    const char(*f)[csv_field_max] = rec.field;
    r.student = f[0], r.set = f[1], r.expression = f[3];
    if (!*r.student) return "no student";
    long *counts[] = {&r.exercise, &r.actions, &r.right_first, &r.answers_shown, &r.wrong_guesses};
    const int count_fields[] = {2, 4, 5, 6, 7};
    for (int i = 0; i < 5; i++)
        if (!read_count(f[count_fields[i]], counts[i])) return "a count that is not a number";
    if (!read_count(f[9], &r.evaluation_steps) || !read_count(f[10], &r.evaluation_right_first))
        return "a count that is not a number";
    if (!read_seconds(f[8], &r.seconds)) return "seconds that are not a number";
    if (r.exercise < 1) return "exercise 0";
    if (strlen(r.expression) >= exercise_expression_max) return "an expression too long";
    if (r.right_first > r.actions || r.evaluation_right_first > r.evaluation_steps)
        return "more right than there were actions";
    if (r.answers_shown > r.actions + r.evaluation_steps) return "more answers than actions";
    // No action is a line refused, which a line that converts is not.
    if (r.actions == 0 && r.evaluation_steps) return "an evaluation of a line refused";
    if (r.actions == 0)
        return converts(r.expression) ? "no actions for a line that converts" : nullptr;
    if (!conversion_kinds(r.expression, r.actions))
        return "actions that its expression does not take";
    if (r.evaluation_steps && r.evaluation_steps != int(p2 - buf))
        return "evaluation steps that its expression does not take";
    return nullptr;
}

// Adds the bounds of the kinds first to last of an exercise whose `total`
// actions had `missed` missed: a kind of n of them had at least what the
// other kinds cannot hold missed, and at most n or all missed.
void add_bounds(int first, int last, long total, long missed) {
    for (int k = first; k <= last; k++) {
        long n = kinds_met[k];
        kind_bounds &b = figures.kinds[k];
        b.actions += n;
        b.least += std::max(0L, missed - (total - n));
        b.most += std::min(n, missed);
    }
}

// Adds a row to its student's entry, its exercise's and the kinds'.
void add_row(const result_row &r) {
    figures.rows++;
    auto s = figures.student_at.find(r.student);
    if (s == figures.student_at.end()) {
        s = figures.student_at.emplace(r.student, figures.students.size()).first;
        figures.students.push_back({});
        figures.students.back().name = r.student;
    }
    student_entry &st = figures.students[s->second];
    st.exercises++;
    st.actions += r.actions, st.right_first += r.right_first;
    st.evaluation_steps += r.evaluation_steps,
        st.evaluation_right_first += r.evaluation_right_first;
    st.answers_shown += r.answers_shown, st.wrong_guesses += r.wrong_guesses;
    st.seconds += r.seconds;

    std::string key = std::string(r.set) + '\0' + std::to_string(r.exercise) + '\0' + r.expression;
    auto e = figures.exercise_at.find(key);
    if (e == figures.exercise_at.end()) {
        e = figures.exercise_at.emplace(key, figures.exercises.size()).first;
        figures.exercises.push_back({r.set, r.expression, r.exercise});
    }
    exercise_entry &ex = figures.exercises[e->second];
    ex.done++;
    ex.actions += r.actions, ex.right_first += r.right_first;
    bool all = r.actions > 0 && r.right_first == r.actions &&
               r.evaluation_right_first == r.evaluation_steps;
    ex.all_right += all;
    if (r.actions == 0) return;
    add_bounds(0, int(practice_kind::pop_at_end), r.actions, r.actions - r.right_first);
    if (r.evaluation_steps)
        add_bounds(int(practice_kind::value_push), int(practice_kind::value_combine),
                   r.evaluation_steps, r.evaluation_steps - r.evaluation_right_first);
}

// Reports a fault of the file at a line.
void report(const char *name, long line, const char *what) {
    fprintf(stderr, "ipn: %s:%ld: %s\n", name, line, what);
    figures.failed = true;
}

// Whether the record is the header row of a results file.
bool is_header(const csv_record &rec) {
    char joined[sizeof results_header + 64] = "";
    if (rec.count != results_columns || rec.too_many) return false;
    for (int i = 0; i < rec.count; i++) {
        if (i) strcat(joined, ",");
        if (strlen(joined) + strlen(rec.field[i]) + 2 > sizeof joined) return false;
        strcat(joined, rec.field[i]);
    }
    return strcmp(joined, results_header) == 0;
}

// Reads one results file, its name given, open on fd.
void read_file(const char *name, int fd) {
    csv_start(reader, fd);
    bool first = true;
    while (csv_next(reader, record_read)) {
        const csv_record &rec = record_read;
        if (first && !is_header(rec)) {
            report(name, rec.line, "not a results file: its first row is not the header");
            return;
        }
        first = false;
        // Files joined one after another keep their headers.
        if (is_header(rec)) continue;
        result_row r;
        if (const char *why = read_row(rec, r)) {
            char what[120];
            snprintf(what, sizeof what, "a malformed row: %s", why);
            report(name, rec.line, what);
            continue;
        }
        add_row(r);
    }
    if (reader.error) {
        fprintf(stderr, "ipn: %s: %s\n", name, strerror(reader.error));
        figures.failed = true;
    } else if (first) {
        report(name, 1, "not a results file: it is empty");
    }
    figures.files++;
}

// ---- The document -------------------------------------------------------

// Where the report goes, and how it went.
struct report_output {
    FILE *out = nullptr;
    bool markdown = true;
};
report_output doc;

void put(const char *s) { fputs(s, doc.out); }

// Text as the format shows it: Markdown with a backslash before each mark
// that a renderer could take for markup (emphasis, code, links, HTML, a
// table's bar, pandoc's super- and subscripts and mathematics), HTML with
// its special characters as references; a byte that is not printable shows
// as \xHH.
void text(const char *s) {
    for (const unsigned char *p = (const unsigned char *)s; *p; p++) {
        char hex[8];
        if (*p < 0x20 || *p == 0x7f) {
            snprintf(hex, sizeof hex, doc.markdown ? "\\\\x%02X" : "\\x%02X", *p);
            put(hex);
        } else if (!doc.markdown) {
            switch (*p) {
            case '&': put("&amp;"); break;
            case '<': put("&lt;"); break;
            case '>': put("&gt;"); break;
            case '"': put("&quot;"); break;
            default: fputc(*p, doc.out);
            }
        } else {
            if (strchr("\\`*_[]<>|^~&$", *p)) fputc('\\', doc.out);
            fputc(*p, doc.out);
        }
    }
}

// The style of the printed page: the handouts' fonts, margins and ruled
// tables.
const char report_style[] = R"(@page { margin: 14mm 15mm; }
html { color: #000; background: #fff; font: 11pt/1.4 sans-serif; }
body { max-width: 50em; margin: 1.5em auto; padding: 0 1em; }
@media print { body { max-width: none; margin: 0; padding: 0; } }
h1 { font-size: 17pt; margin: 0 0 4pt; }
h2 { font-size: 12pt; margin: 12pt 0 4pt; break-after: avoid; page-break-after: avoid; }
p { margin: 0 0 5pt; }
code { font-family: monospace, monospace; font-size: 10pt; overflow-wrap: anywhere; }
table { width: 100%; border-collapse: collapse; margin: 0 0 5pt; font-size: 10pt; }
th, td { border: 0.75pt solid #000; padding: 0 4pt; height: 6mm; text-align: left; vertical-align: middle; overflow-wrap: anywhere; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
td.n { text-align: right; }
)";

// The document's head and its title.
void begin(const char *title) {
    if (doc.markdown) {
        put("---\ntitle: '");
        // In single quotes a quote is doubled; a control byte is written as
        // \xHH, so that no line end can end the block.
        for (const char *p = title; *p; p++) {
            unsigned char c = (unsigned char)*p;
            if (c == '\'')
                put("''");
            else if (c < 0x20 || c == 0x7f)
                fprintf(doc.out, "\\x%02X", c);
            else
                fputc(c, doc.out);
        }
        put("'\n---\n\n");
        return;
    }
    put("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>");
    text(title);
    put("</title>\n<style>\n");
    put(report_style);
    put("</style>\n</head>\n<body>\n<h1>");
    text(title);
    put("</h1>\n");
}

// The end of the document.
void end() {
    if (!doc.markdown) put("</body>\n</html>\n");
}

// A section's heading.
void heading(const char *s) {
    put(doc.markdown ? "## " : "<h2>");
    text(s);
    put(doc.markdown ? "\n\n" : "</h2>\n");
}

// A paragraph of text.
void paragraph(const char *s) {
    put(doc.markdown ? "" : "<p>");
    text(s);
    put(doc.markdown ? "\n\n" : "</p>\n");
}

// A column: its heading, and whether it holds numbers, right aligned.
struct report_column {
    const char *name;
    bool number;
};

// A table of the columns c[0 .. n): its heading row.
void table_begin(const report_column *c, int n) {
    if (doc.markdown) {
        for (int i = 0; i < n; i++) put("| "), put(c[i].name), put(" ");
        put("|\n");
        for (int i = 0; i < n; i++) put(c[i].number ? "|--:" : "|:--");
        put("|\n");
        return;
    }
    put("<table>\n<thead><tr>");
    for (int i = 0; i < n; i++) put("<th>"), put(c[i].name), put("</th>");
    put("</tr></thead>\n<tbody>\n");
}

// A row of the table, a cell for each column.
void table_row(const report_column *c, const char *const *cells, int n) {
    put(doc.markdown ? "|" : "<tr>");
    for (int i = 0; i < n; i++) {
        put(doc.markdown ? " " : c[i].number ? "<td class=\"n\">" : "<td>");
        text(cells[i]);
        put(doc.markdown ? " |" : "</td>");
    }
    put(doc.markdown ? "\n" : "</tr>\n");
}

// A row of the table from its cells as strings.
template <int n> void string_row(const report_column *c, const std::string (&cells)[n]) {
    const char *row[n];
    for (int i = 0; i < n; i++) row[i] = cells[i].c_str();
    table_row(c, row, n);
}

// The end of the table.
void table_end() { put(doc.markdown ? "\n" : "</tbody>\n</table>\n"); }

// "7 of 9 (78%)", or "-" for none of none.
std::string share(long right, long total) {
    if (total == 0) return "-";
    char s[64];
    snprintf(s, sizeof s, "%ld of %ld (%ld%%)", right, total, (right * 100 + total / 2) / total);
    return s;
}

// A row a student, by name.
void students_table() {
    heading("Students");
    const report_column c[] = {
        {"Student", false},   {"Exercises", true},     {"Right the first time", true},
        {"Evaluation", true}, {"Wrong guesses", true}, {"Answers shown", true},
        {"Time", true}};
    constexpr int n = int(std::size(c));
    table_begin(c, n);
    std::vector<const student_entry *> order;
    for (const student_entry &s : figures.students) order.push_back(&s);
    std::sort(order.begin(), order.end(),
              [](const student_entry *a, const student_entry *b) { return a->name < b->name; });
    for (const student_entry *s : order) {
        char time[40];
        time_words(s->seconds, time, sizeof time);
        std::string cells[n] = {s->name,
                                std::to_string(s->exercises),
                                share(s->right_first, s->actions),
                                share(s->evaluation_right_first, s->evaluation_steps),
                                std::to_string(s->wrong_guesses),
                                std::to_string(s->answers_shown),
                                time};
        string_row(c, cells);
    }
    table_end();
}

// A row an exercise, by set and number.
void exercises_table() {
    heading("Exercises");
    const report_column c[] = {{"Set", false}, {"No.", true},       {"Expression", false},
                               {"Done", true}, {"All right", true}, {"Right the first time", true}};
    constexpr int n = int(std::size(c));
    table_begin(c, n);
    std::vector<const exercise_entry *> order;
    for (const exercise_entry &e : figures.exercises) order.push_back(&e);
    std::stable_sort(order.begin(), order.end(),
                     [](const exercise_entry *a, const exercise_entry *b) {
                         return a->set != b->set ? a->set < b->set : a->number < b->number;
                     });
    for (const exercise_entry *e : order) {
        std::string cells[n] = {e->set,
                                std::to_string(e->number),
                                e->expression,
                                std::to_string(e->done),
                                e->actions ? std::to_string(e->all_right) : "refused",
                                share(e->right_first, e->actions)};
        string_row(c, cells);
    }
    table_end();
}

// The kinds of action met, those missed most first, and why they are
// given as bounds.
void kinds_table() {
    heading("Kinds of action missed most");
    paragraph("A results file says how many of an exercise's actions were missed, not which. "
              "Each expression is converted again to count its kinds of action, and each kind "
              "is given the fewest and the most of its actions that can have been missed; the "
              "two are the same where an exercise was all right or all missed.");
    const report_column c[] = {{"Kind of action", false},
                               {"Actions", true},
                               {"Missed at least", true},
                               {"Missed at most", true}};
    constexpr int n = int(std::size(c));
    int order[practice_kind_count];
    for (int k = 0; k < practice_kind_count; k++) order[k] = k;
    const kind_bounds *b = figures.kinds;
    std::stable_sort(std::begin(order), std::end(order), [b](int x, int y) {
        return b[x].least != b[y].least ? b[x].least > b[y].least : b[x].most > b[y].most;
    });
    table_begin(c, n);
    for (int k : order) {
        if (b[k].actions == 0) continue;
        std::string cells[n] = {kind_words(practice_kind(k)), std::to_string(b[k].actions),
                                std::to_string(b[k].least), std::to_string(b[k].most)};
        string_row(c, cells);
    }
    table_end();
}

// The whole report, from the figures gathered.
void write_report(const char *title) {
    begin(title ? title : "Results of the class");
    char said[200];
    snprintf(said, sizeof said, "From %ld results file%s: %ld exercise%s done by %zu student%s.",
             figures.files, figures.files == 1 ? "" : "s", figures.rows,
             figures.rows == 1 ? "" : "s", figures.students.size(),
             figures.students.size() == 1 ? "" : "s");
    paragraph(said);
    students_table();
    exercises_table();
    kinds_table();
    end();
}

} // namespace

int write_class_report(int fd, const char *const *files, int count, handout_format format,
                       const char *title) {
    static const char *const standard_input[] = {"-"};
    if (count == 0) files = standard_input, count = 1;
    figures = {};
    screen_init(); // the engine draws on the screen model, which nothing shows
    for (int i = 0; i < count; i++) {
        bool standard = strcmp(files[i], "-") == 0;
        int in = standard ? 0 : open(files[i], O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (in < 0) {
            fprintf(stderr, "ipn: %s: %s\n", files[i], strerror(errno));
            figures.failed = true;
            continue;
        }
        read_file(standard ? "standard input" : files[i], in);
        if (!standard) close(in);
    }
    // A reader that closes the pipe early has had all it wanted.
    signal(SIGPIPE, SIG_IGN);
    doc.out = fdopen(dup(fd), "w");
    doc.markdown = format == handout_format::markdown;
    if (!doc.out) {
        fprintf(stderr, "ipn: cannot write the output: %s\n", strerror(errno));
        return 1;
    }
    write_report(title);
    bool written = fflush(doc.out) == 0 && !ferror(doc.out);
    int error = errno;
    fclose(doc.out);
    if (!written && error != EPIPE) {
        fprintf(stderr, "ipn: cannot write the output: %s\n", strerror(error));
        return 1;
    }
    return figures.failed ? 1 : 0;
}
