#include "app/steps.h"

#include "app/handout_layout.h"
#include "app/handout_output.h"
#include "app/handout_text.h"
#include "app/line_flow.h"
#include "app/markup.h"
#include "console/input/line_input.h"
#include "console/model/screen.h"
#include "console/system/hooks.h"
#include "engine/buffers.h"
#include "engine/engine.h"
#include "engine/evaluate.h"
#include "engine/explain.h"
#include "engine/explain_evaluate.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <span>

namespace {

// The columns of the table of a conversion. The rules set the widths for a
// renderer that takes them from there, as the HTML has them: room to write
// the action and the tape.
const column conversion_columns[] = {
    {"step", "-----:"},
    {"read", ":----:"},
    {"action", ":-------------------------------"},
    {"stack", ":------------------"},
    {"tape", ":-----------------------------------"},
};

// The columns of the table of an evaluation: as wide as the conversion's
// first three, and the rest for the value stack.
const column evaluation_columns[] = {
    {"step", "-----:"},
    {"read", ":----:"},
    {"action", ":-------------------------------"},
    {"value stack", ":------------------------------------------------------"},
};

// One row of the table of a conversion: the step, the symbol read, what
// was done, the stack and the tape after it, each as it is shown.
struct conversion_row {
    char step[decimal_max];
    char read[8];
    char action[explain_max];
    char stack[81];
    char tape[81];
};

// One row of the table of an evaluation: the step, the symbol read, what
// was done and the value stack after it from its bottom.
struct evaluation_row {
    char step[decimal_max];
    char read[8];
    char action[2 * evaluation_explain_max];
    // Every entry's text has at most three characters for each symbol of
    // the tape it covers.
    char values[3 * sizeof buf + value_stack_max + 1];
};

// The conversion being written: the expression of its heading and its
// rows, and those of its evaluation, kept until the exercise is written,
// whose layout they give.
struct conversion {
    char expression[4 * 80 + 4]; // of the heading: "..." after a line cut short
    char marked[4 * 80 + 1];     // the line to mark the error under
    conversion_row row[most_actions];
    int rows;
    evaluation_row evaluation[sizeof buf];
    int evaluation_rows;
};
static_assert(most_actions <= layout_rows_max);

// The document being written, and how far it has come.
struct document {
    handout h; // what it is asked to be
    const markup *m = &markdown_markup;
    line_info line_read; // what the read said of the line being taken
    // Which bytes of that line, once squeezed, were NULs in the input.
    bool nul[80];
    int exercises = 0;      // numbered so far
    bool example = false;   // the line being taken is the worked example
    char continued[48];     // the heading of a long exercise's part on a later page; "" none
    conversion c;           // the conversion being written
    exercise_layout layout; // of the exercise being written
};
document doc;

// ---- The document's structure, the same in every format ----------------

// A paragraph of the pieces listed.
void paragraph(const char *role, std::initializer_list<piece> pieces) {
    doc.m->paragraph(role, pieces.begin(), int(pieces.size()));
}

bool worksheet() { return doc.h.kind == handout_kind::worksheet; }

// Whether a line of the set may have an error: those of a file may; of the
// exercises made here only those mixed in as faulty have one.
bool errors_possible() { return !doc.h.generated || doc.h.faulty > 0; }

// The title, the lines for name, class and date and the box of the score
// (the key says what it is in their place, so that both have the same
// layout), what to do, and how the
// exercises can be made again when they were made here.
void header() {
    char title[4 * handout_title_max + 1];
    const char *given = doc.h.title ? doc.h.title : handout_title_default;
    doc.m->begin(visible(given, strlen(given), title, sizeof title, true),
                 worksheet() ? "worksheet" : "answer key");
    if (worksheet()) {
        paragraph("who", {{piece_kind::text, "Name: "},
                          {piece_kind::blank, "name"},
                          {piece_kind::text, " Class: "},
                          {piece_kind::blank, "class"}});
        paragraph("when", {{piece_kind::text, "Date: "},
                           {piece_kind::blank, "date"},
                           {piece_kind::text, " Score: "},
                           {piece_kind::blank, "score"}});
    } else {
        paragraph("who", {{piece_kind::text, "Answer key"}});
        doc.m->paragraph("when", nullptr, 0);
    }
    // Only of what the set holds: errors where a line may have one.
    const char *task = "For each step write the symbol read, the action, and the stack and the "
                       "tape after it; then the expression in inverse Polish notation.";
    const char *errors = " Where the expression has an error, mark it under the expression and "
                         "say why.";
    const char *evaluation = " Then read the result back on a value stack: for each step the "
                             "action and the value stack after it, and the value where every "
                             "operand is a digit.";
    const char *example = " The example shows every answer filled in.";
    char what[1024];
    snprintf(what, sizeof what, "%s%s%s%s", task, errors_possible() ? errors : "",
             doc.h.evaluate ? evaluation : "", doc.h.example ? example : "");
    paragraph("about", {{piece_kind::text, what}});
    doc.m->header_end();
}

// On the key of exercises made here, at its end, where the worksheet has
// nothing: how to make them again. The worksheet leaves it out, as the
// same command makes the key.
void made_by() {
    char command[160], faulty[32] = "";
    if (doc.h.faulty >= 0) snprintf(faulty, sizeof faulty, " --faulty %d", doc.h.faulty);
    snprintf(command, sizeof command, "ipn --exercises %d%s --seed %llu --length %d-%d",
             doc.h.count, faulty, (unsigned long long)doc.h.seed, doc.h.lengths.min,
             doc.h.lengths.max);
    paragraph("about", {{piece_kind::text, "Made by "},
                        {piece_kind::code, command},
                        {piece_kind::text, ": the same command makes the same exercises."}});
}

// The table of priorities, which the action column refers to, and beside
// it what its numbers mean and what they do not decide: the panel's own
// words.
void priorities() {
    char table[priority_rows][priority_row_max];
    int n = priority_table(table);
    doc.m->section_begin("priorities");
    doc.m->heading("Priorities", nullptr);
    const char *lines[priority_rows];
    for (int i = 0; i < n; i++) lines[i] = table[i];
    doc.m->block(lines, n);
    char notes[priority_meaning_rows + priority_exception_rows][explain_max];
    int k = priority_meaning(notes);
    k += priority_exceptions(notes + k);
    piece pieces[2 * (priority_meaning_rows + priority_exception_rows)];
    int count = 0;
    for (int i = 0; i < k; i++) {
        if (i > 0) pieces[count++] = {piece_kind::text, " "};
        pieces[count++] = {piece_kind::text, notes[i]};
    }
    doc.m->paragraph("notes", pieces, count);
    doc.m->section_end();
}

// What an exercise is made of, for a line converted or refused alike: on
// the worksheet the two look the same, and the key has the layout of the
// worksheet.
struct exercise_parts {
    const line_outcome *refused; // the refused line's outcome; nullptr: converted
    int rows;                    // of the conversion's table
    int evaluation_rows;         // of the evaluation's table
    bool digits;                 // every operand a digit: the value has its line
};

// The heading of the next exercise: its number and the line as typed,
// squeezed, without the end marker. Role: what the section is besides an
// exercise or the example, as " narrow".
void exercise_heading(const char *role, const char *expression) {
    char number[32] = "Exercise ";
    if (doc.example)
        strcpy(number, "Example: ");
    else
        strcpy(decimal(unsigned(++doc.exercises), number + strlen(number)), ": ");
    char kind[32];
    snprintf(kind, sizeof kind, "%s%s", doc.example ? "example" : "exercise", role);
    doc.m->section_begin(kind);
    doc.m->heading(number, expression);
}

// What to do with the line: on the worksheet the same for every line, on
// the key whether the line has an error and which.
void exercise_task(const exercise_parts &e) {
    if (doc.example)
        paragraph("task", {{piece_kind::text, "Worked example: every answer filled in."}});
    else if (worksheet() && !errors_possible())
        paragraph("task", {{piece_kind::text, "Convert it."}});
    else if (worksheet())
        paragraph("task", {{piece_kind::text, "Convert it, or mark the error and say why."}});
    else if (e.refused)
        paragraph("task", {{piece_kind::text, "Refused: "},
                           {piece_kind::text, result_message(*e.refused)}});
    else
        paragraph("task", {{piece_kind::text, "No error: converted."}});
}

// The line to mark the error under: the expression with its end marker, as
// row 4 shows it, and under it a blank line, on the key of a refused line
// the caret line under the fault.
void exercise_marks(const exercise_parts &e) {
    const char *lines[] = {doc.c.marked, " "};
    char caret[4 * 80 + 1];
    if (!worksheet() && e.refused && e.refused->result == line_result::refused) {
        visible_caret(e.refused->fault, caret, sizeof caret);
        lines[1] = caret;
    }
    doc.m->block(lines, 2);
}

// A table of the exercise being written, which repeats its heading where it
// goes on over a page when it does not fit on one.
void table_begin(const column *columns, int n, bool fits) {
    doc.m->table_begin(columns, n, !fits && doc.continued[0] ? doc.continued : nullptr);
}

// A table of the columns given and of rows rows with only the step filled,
// each of the lines given: that of a line refused.
void blank_table(const column *columns, int n, int rows, const unsigned char *lines, bool fits) {
    table_begin(columns, n, fits);
    table_cell cells[table_columns_max] = {};
    char step[decimal_max];
    cells[0].s = step;
    for (int number = 1; number <= rows; number++) {
        decimal(unsigned(number), step);
        doc.m->table_row(cells, n, lines[number - 1]);
    }
    doc.m->table_end();
}

// The conversion's table and its result: on the key of a converted line
// every row filled, else only the step, as many rows as the line would
// take; with --hints read the worksheet fills the symbol read as well.
void exercise_conversion(const exercise_parts &e) {
    const conversion &c = doc.c;
    const piece label = {piece_kind::text, "Inverse Polish notation: "};
    const int n = int(std::size(conversion_columns));
    if (e.refused) {
        blank_table(conversion_columns, n, e.rows, doc.layout.lines, doc.layout.conversion_fits);
    } else {
        table_begin(conversion_columns, n, doc.layout.conversion_fits);
        bool blank = worksheet(), read = !worksheet() || doc.h.hints_read;
        for (int i = 0; i < c.rows; i++) {
            const conversion_row &r = c.row[i];
            const table_cell cells[] = {{false, r.step},
                                        {true, read ? r.read : nullptr},
                                        {false, blank ? nullptr : r.action},
                                        {true, blank ? nullptr : r.stack},
                                        {true, blank ? nullptr : r.tape}};
            doc.m->table_row(cells, n, doc.layout.lines[i]);
        }
        doc.m->table_end();
    }
    if (worksheet())
        paragraph("result", {label, {piece_kind::blank, "result"}});
    else if (e.refused)
        paragraph("result", {label, {piece_kind::text, "none"}});
    else
        paragraph("result", {label, {piece_kind::code, c.row[c.rows - 1].tape}});
}

// With --tree, the Polish notation after the inverse Polish one, and the
// tree: on the key of a line converted both filled in, read off the tree
// the evaluation builds; else the line blank ("none" for a line refused on
// the key) and a framed space to draw the tree in.
void exercise_tree(const exercise_parts &e) {
    const piece label = {piece_kind::text, "Polish notation: "};
    const piece heading = {piece_kind::text, "The expression tree:"};
    if (worksheet() || e.refused) {
        paragraph("result", {label, worksheet() ? piece{piece_kind::blank, "result"}
                                                : piece{piece_kind::text, "none"}});
        paragraph("tree", {heading});
        doc.m->tree(-1);
        return;
    }
    reset_evaluation();
    while (!evaluation_done()) evaluation_step();
    char polish[tree_nodes_max + 1];
    tree_polish(vstack[0].node, polish, sizeof polish);
    paragraph("result", {label, {piece_kind::code, polish}});
    paragraph("tree", {heading});
    doc.m->tree(vstack[0].node);
}

// The value the evaluation left, on the key: the value, or "undefined" and
// why, or "too large".
void value_line() {
    const entry &last = vstack[vdepth - 1];
    char value[evaluation_explain_max];
    explain_entry(last, value, sizeof value);
    // Past the text of the entry and " = "; an entry that is its own value,
    // such as 7, has no " = ".
    const char *shown = value + (strlen(value) > size_t(last.len) ? last.len + 3 : 0);
    piece_kind kind = has_value(last) ? piece_kind::code : piece_kind::text;
    paragraph("result", {{piece_kind::text, "Value: "}, {kind, shown}});
}

// The evaluation of the conversion, which left its result on the tape: a
// row per symbol read (the step, the symbol, what was done and the value
// stack after it from its bottom, a blank between the entries), kept until
// the exercise is written.
void evaluate_rows() {
    conversion &c = doc.c;
    c.evaluation_rows = 0;
    reset_evaluation();
    while (!evaluation_done() && c.evaluation_rows < int(std::size(c.evaluation))) {
        evaluation_action a = evaluation_step();
        evaluation_row &r = c.evaluation[c.evaluation_rows++];
        evaluation_sentences said;
        explain_evaluation_action(a, said, true);
        // An entry without a value says why, as the screens do: "8/0:
        // undefined: division by zero".
        snprintf(r.action, sizeof r.action, "%s", said.brief);
        if (is_undefined(a.pushed.fault)) {
            char entry_said[evaluation_explain_max];
            explain_entry(a.pushed, entry_said, sizeof entry_said);
            if (const char *why = strstr(entry_said, "undefined: "))
                snprintf(r.action, sizeof r.action, "%s: %s", said.brief,
                         why + strlen("undefined: "));
        }
        decimal(unsigned(c.evaluation_rows), r.step);
        visible(&a.read, 1, r.read, sizeof r.read);
        size_t len = 0;
        for (int i = 0; i < vdepth; i++) {
            size_t n = size_t(vstack[i].len);
            if (len + n + 2 > sizeof r.values) break; // never: the tape is not long enough
            if (i > 0) r.values[len++] = ' ';
            memcpy(r.values + len, vstack[i].text, n);
            len += n;
        }
        r.values[len] = 0;
    }
}

// The evaluation's table, its rows kept: on the key every row filled; on
// the worksheet and for a line refused only the step. Then, where every
// operand is a digit, the line of the value, whether or not it has one, so
// that the line tells nothing.
void exercise_evaluation(const exercise_parts &e) {
    paragraph("evaluation", {{piece_kind::text, "The result read back on a value stack:"}});
    const int n = int(std::size(evaluation_columns));
    const bool fits = doc.layout.evaluation_fits;
    if (e.refused) {
        blank_table(evaluation_columns, n, e.evaluation_rows, doc.layout.evaluation_lines, fits);
    } else {
        table_begin(evaluation_columns, n, fits);
        bool blank = worksheet();
        for (int i = 0; i < doc.c.evaluation_rows; i++) {
            const evaluation_row &r = doc.c.evaluation[i];
            const table_cell cells[] = {{false, r.step},
                                        {true, blank ? nullptr : r.read},
                                        {false, blank ? nullptr : r.action},
                                        {true, blank ? nullptr : r.values}};
            doc.m->table_row(cells, n, doc.layout.evaluation_lines[i]);
        }
        doc.m->table_end();
    }
    if (!worksheet() && !e.refused) {
        if (vdepth > 0 && vstack[vdepth - 1].digits) value_line();
    } else if (e.digits && worksheet()) {
        paragraph("result", {{piece_kind::text, "Value: "}, {piece_kind::blank, "result"}});
    } else if (e.digits) {
        paragraph("result", {{piece_kind::text, "Value: "}, {piece_kind::text, "none"}});
    }
}

// The error and why: blank on the worksheet, "none" on the key of a line
// converted.
void exercise_error(const exercise_parts &e) {
    const piece label = {piece_kind::text, "Error: "};
    if (worksheet()) {
        paragraph("why", {label, {piece_kind::blank, "why"}, {piece_kind::blank, "line"}});
    } else if (e.refused) {
        char shown[4 * explain_max];
        sentences why;
        explain_refusal(*e.refused, niz, why);
        visible(why.text, strlen(why.text), shown, sizeof shown, true);
        paragraph("why", {label, {piece_kind::text, shown}});
    } else {
        paragraph("why", {label, {piece_kind::text, "none."}});
    }
}

// The layout of the exercise e, from the lengths of the key's answers, the
// same for the key and the worksheet.
exercise_layout layout_of(const exercise_parts &e) {
    const conversion &c = doc.c;
    int stack[most_actions], tape[most_actions], action[sizeof buf], values[sizeof buf];
    for (int i = 0; i < c.rows; i++)
        stack[i] = int(strlen(c.row[i].stack)), tape[i] = int(strlen(c.row[i].tape));
    for (int i = 0; i < c.evaluation_rows; i++)
        action[i] = int(strlen(c.evaluation[i].action)),
        values[i] = int(strlen(c.evaluation[i].values));
    exercise_measures m;
    m.expression = int(strlen(c.expression));
    m.converted = !e.refused;
    m.errors = errors_possible();
    m.evaluation = doc.h.evaluate;
    m.value = e.digits;
    m.tree = doc.h.tree;
    m.rows = e.rows, m.evaluation_rows = e.refused ? e.evaluation_rows : c.evaluation_rows;
    m.stack = stack, m.tape = tape, m.action = action, m.values = values;
    return lay_out(m);
}

// An exercise whole: its heading, what to do, the line to mark, the
// conversion's table and result, with --evaluate the evaluation's, and the
// error, laid out as its size asks. An exercise longer than a page may be
// split where the page ends, rather than begin on a page of its own and be
// split all the same, between its tables where each fits on a page.
void exercise(const exercise_parts &e) {
    doc.layout = layout_of(e);
    bool long_one = !doc.layout.fits && !doc.example;
    exercise_heading(doc.layout.narrow ? " narrow" : long_one ? " long" : "", doc.c.expression);
    doc.continued[0] = 0;
    if (long_one) {
        strcpy(doc.continued, "Exercise ");
        strcpy(decimal(unsigned(doc.exercises), doc.continued + strlen(doc.continued)),
               ", continued");
    }
    exercise_task(e);
    // Without a line that may have an error, no room to mark one.
    if (errors_possible()) exercise_marks(e);
    exercise_conversion(e);
    if (doc.h.tree) exercise_tree(e);
    if (doc.h.evaluate) exercise_evaluation(e);
    if (errors_possible()) exercise_error(e);
    doc.m->section_end();
}

// The parts of the exercise of a refused line, the squeezed s[0 .. n):
// the rows its conversion would take were it well formed, one for each
// symbol and one more for each operator, pushed and popped; the evaluation
// one for each symbol but the parentheses.
exercise_parts refused_parts(const line_outcome &o, const char *s, size_t n) {
    exercise_parts e = {&o, 0, 0, false};
    bool letter = false;
    for (size_t i = 0; i < n; i++) {
        bool op = strchr("+-*/%^", s[i]) != nullptr, paren = s[i] == '(' || s[i] == ')';
        e.rows += op ? 2 : 1;
        e.evaluation_rows += !paren;
        e.digits = e.digits || (s[i] >= '0' && s[i] <= '9');
        letter = letter || (s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z');
    }
    e.digits = e.digits && !letter;
    if (e.rows > most_actions) e.rows = most_actions;
    return e;
}

// A line judged: a line refused is written whole; for one that passed the
// conversion's rows are kept until it ends.
void checked(const line_outcome &o) {
    conversion &c = doc.c;
    c.rows = c.evaluation_rows = 0;
    if (o.result == line_result::too_long) {
        // Too long to squeeze into the buffer: the heading shows the part
        // that was read, squeezed, and whether the line goes on.
        char part[80];
        size_t n = 0;
        for (const char *p = niz; *p; p++)
            if (!is_white(*p)) part[n++] = *p;
        visible(part, n, c.marked, sizeof c.marked, false, doc.nul);
        strcpy(c.expression, c.marked);
        if (doc.line_read.len > 79) strcat(c.expression, "...");
        exercise(refused_parts(o, part, n));
        return;
    }
    size_t n = strlen(niz);
    visible(niz, n, c.marked, sizeof c.marked, false, doc.nul);
    // Without the end marker that compress appended.
    visible(niz, n - 1, c.expression, sizeof c.expression, false, doc.nul);
    if (o.result == line_result::refused) exercise(refused_parts(o, niz, n - 1));
}

// An action of the conversion: its row, kept.
void action_row(const action &a, int number) {
    conversion &c = doc.c;
    if (c.rows == most_actions) return; // never: no conversion has more
    conversion_row &r = c.row[c.rows++];
    decimal(unsigned(number), r.step);
    visible(&a.read, 1, r.read, sizeof r.read);
    sentences said;
    explain_action(a, said, true);
    memcpy(r.action, said.brief, sizeof r.action);
    visible(stack, size_t(sp - stack + 1), r.stack, sizeof r.stack);
    visible(buf, size_t(p2 - buf), r.tape, sizeof r.tape);
}

// The end of a conversion: its exercise, whose evaluation reads the tape.
void converted() {
    if (doc.h.evaluate) evaluate_rows();
    bool digits = true;
    for (const char *p = buf; p < p2; p++)
        if (strchr("+-*/%^", *p) == nullptr && !(*p >= '0' && *p <= '9')) digits = false;
    exercise({nullptr, doc.c.rows, int(p2 - buf), digits});
}

// Notes which bytes of the line just read into niz will be NULs of the
// input once it is squeezed.
void note_nuls() {
    memset(doc.nul, 0, sizeof doc.nul);
    for (size_t i = 0, k = 0; niz[i] && k < sizeof doc.nul; i++)
        if (!is_white(niz[i])) doc.nul[k++] = kept_as_nul(int(i));
}

// Nothing shows the screen the engine draws on: the trace goes undrawn.
const line_watch table_watch = {
    .checked = checked, .after_action = action_row, .trace_drawn = false};

// The expression of the worked example: short, with a pop that a
// priority decides, and digits, so that with --evaluate it has a value.
const char example_line[] = "2+3*4";

// The worked example before the exercises, on the worksheet and the key
// alike: a short expression with every answer filled in, headed as the
// example and not numbered, so that the student sees what goes where.
void worked_example() {
    handout_kind kind = doc.h.kind;
    doc.h.kind = handout_kind::key;
    doc.example = true;
    strcpy(niz, example_line);
    memset(doc.nul, 0, sizeof doc.nul);
    if (take_line(niz, {long(strlen(example_line)), false}, table_watch).result ==
        line_result::converted)
        converted();
    doc.example = false;
    doc.h.kind = kind;
}

// Writes the handout h to the output, which has just been started, a
// document of its own however many were written before it.
int write_document(const handout &h) {
    doc.h = h;
    doc.exercises = 0;
    doc.m = h.format == handout_format::html ? &html_markup : &markdown_markup;
    // What is written goes out before a read that may wait, as lines are
    // typed or come slowly through a pipe.
    set_process_hooks({.before_blocking_read = flush_output});
    screen_init(); // the engine draws on the screen model, which nothing shows
    header();
    priorities();
    if (h.example) worked_example();
    while (!output_ended() && read_line(niz, sizeof niz, &doc.line_read)) {
        note_nuls();
        if (take_line(niz, doc.line_read, table_watch).result == line_result::converted)
            converted();
    }
    if (doc.exercises == 0) paragraph("none", {{piece_kind::text, "There are no exercises."}});
    if (doc.h.generated && !worksheet()) made_by();
    doc.m->end();
    flush_output();
    return output_failed() ? 1 : 0;
}

} // namespace

int write_steps(int fd, const handout &h) {
    output_to_fd(fd);
    // A reader that closes the pipe early has had all it wanted: the write
    // reports it, rather than the signal ending the program.
    signal(SIGPIPE, SIG_IGN);
    return write_document(h);
}

int write_steps_to(void (*sink)(const char *s, size_t n), const handout &h) {
    output_to(sink);
    return write_document(h);
}