#include "app/steps.h"

#include "app/handout_output.h"
#include "app/handout_text.h"
#include "app/line_flow.h"
#include "app/markup.h"
#include "console/input/line_input.h"
#include "console/model/screen.h"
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

// The most actions a conversion takes: the expressions that fit niz take
// at most one per operand and two per operator, 39 + 2 * 38 of them.
constexpr int conversion_rows_max = 128;

// The conversion being written: the expression of its heading and its
// rows, kept until the conversion ends.
struct conversion {
    char expression[4 * 80 + 1];
    conversion_row row[conversion_rows_max];
    int rows;
};

// The most rows an exercise has that is kept whole on one page: as many as
// the smaller of A4 and Letter holds, by the style's row height, beside the
// heading and the result.
constexpr int rows_kept_whole = 36;

// The document being written, and how far it has come.
struct document {
    handout h; // what it is asked to be
    const markup *m = &markdown_markup;
    line_info line_read; // what the read said of the line being taken
    int exercises = 0;   // numbered so far
    conversion c;        // the conversion being written
};
document doc;

// ---- The document's structure, the same in every format ----------------

// A paragraph of the pieces listed.
void paragraph(const char *role, std::initializer_list<piece> pieces) {
    doc.m->paragraph(role, pieces.begin(), int(pieces.size()));
}

bool worksheet() { return doc.h.kind == handout_kind::worksheet; }

// The title, the lines for name and date (the key says what it is in
// their place, so that both have the same layout), what to do, and how the
// exercises can be made again when they were made here.
void header() {
    char title[4 * handout_title_max + 1];
    const char *given = doc.h.title ? doc.h.title : handout_title_default;
    doc.m->begin(visible(given, strlen(given), title, sizeof title, true),
                 worksheet() ? "worksheet" : "answer key");
    if (worksheet())
        paragraph("who", {{piece_kind::text, "Name: "},
                          {piece_kind::blank, "name"},
                          {piece_kind::text, " Date: "},
                          {piece_kind::blank, "date"}});
    else
        paragraph("who", {{piece_kind::text, "Answer key"}});
    const char *task = "For each step write the action, and the stack and the tape after it; "
                       "then the expression in inverse Polish notation. Where the expression "
                       "has an error, mark it under the expression and say why.";
    const char *evaluation = " Then read the result back on a value stack: for each step the "
                             "action and the value stack after it, and the value where every "
                             "operand is a digit.";
    char what[512];
    snprintf(what, sizeof what, "%s%s", task, doc.h.evaluate ? evaluation : "");
    task = what;
    if (doc.h.generated && !worksheet()) {
        char command[128];
        snprintf(command, sizeof command, "ipn --exercises %d --seed %llu --length %d-%d",
                 doc.h.count, (unsigned long long)doc.h.seed, doc.h.lengths.min, doc.h.lengths.max);
        paragraph("about", {{piece_kind::text, task},
                            {piece_kind::text, " Made by "},
                            {piece_kind::code, command},
                            {piece_kind::text, ": the same command makes the same exercises."}});
    } else {
        paragraph("about", {{piece_kind::text, task}});
    }
    doc.m->header_end();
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

// The heading of the next exercise: its number and the line as typed,
// squeezed, without the end marker. Role: the section's.
void exercise_heading(const char *role, const char *expression) {
    char number[32] = "Exercise ";
    strcpy(decimal(unsigned(++doc.exercises), number + strlen(number)), ": ");
    doc.m->section_begin(role);
    doc.m->heading(number, expression);
}

// A line refused: on the key the message of row 5, the squeezed expression
// with its end marker, as row 4 shows it, and the caret line under the fault,
// and why; on the worksheet the same places left blank.
void refused(const line_outcome &o) {
    if (worksheet())
        paragraph("task", {{piece_kind::text, "Find the error: mark it and say why."}});
    else
        paragraph("task",
                  {{piece_kind::text, "Find the error: "}, {piece_kind::text, result_message(o)}});
    if (o.result == line_result::refused) {
        char expression[4 * 80 + 1], caret[4 * 80 + 1];
        visible(niz, strlen(niz), expression, sizeof expression);
        visible_caret(o.fault, caret, sizeof caret);
        const char *lines[] = {expression, worksheet() ? " " : caret};
        doc.m->block(lines, 2);
    }
    if (worksheet()) {
        paragraph(
            "why",
            {{piece_kind::text, "Why: "}, {piece_kind::blank, "why"}, {piece_kind::blank, "line"}});
    } else {
        char why[explain_max], shown[4 * explain_max];
        explain_refusal(o, niz, why, sizeof why);
        visible(why, strlen(why), shown, sizeof shown, true);
        paragraph("why", {{piece_kind::text, "Why: "}, {piece_kind::text, shown}});
    }
    doc.m->section_end();
}

// A line judged: a line refused is written whole; for one that passed the
// conversion's rows are kept until it ends.
void checked(const line_outcome &o) {
    if (o.result == line_result::too_long) {
        // Too long to squeeze into the buffer: the heading shows the part
        // that was read, squeezed, and whether the line goes on.
        char part[80];
        size_t n = 0;
        for (const char *p = niz; *p; p++)
            if (!is_white(*p)) part[n++] = *p;
        char text[4 * 80 + 4];
        visible(part, n, text, sizeof text - 3);
        if (doc.line_read.len > 79) strcat(text, "...");
        exercise_heading("exercise", text);
        refused(o);
        return;
    }
    conversion &c = doc.c;
    // Without the end marker that compress appended.
    visible(niz, strlen(niz) - 1, c.expression, sizeof c.expression);
    c.rows = 0;
    if (o.result == line_result::refused) {
        exercise_heading("exercise", c.expression);
        refused(o);
    }
}

// An action of the conversion: its row, kept.
void action_row(const action &a, int number) {
    conversion &c = doc.c;
    if (c.rows == conversion_rows_max) return; // never: no conversion has more
    conversion_row &r = c.row[c.rows++];
    decimal(unsigned(number), r.step);
    visible(&a.read, 1, r.read, sizeof r.read);
    sentences said;
    explain_action(a, said);
    memcpy(r.action, said.brief, sizeof r.action);
    visible(stack, size_t(sp - stack + 1), r.stack, sizeof r.stack);
    visible(buf, size_t(p2 - buf), r.tape, sizeof r.tape);
}

// The evaluation of the conversion just written, which left its result on
// the tape: a row per symbol read (the step, the symbol, what was done and
// the value stack after it from its bottom, a blank between the entries),
// on the worksheet with only the step and the symbol read; then the value,
// where the expression has one, or on the worksheet its blank.
void evaluated() {
    paragraph("evaluation", {{piece_kind::text, "The result read back on a value stack:"}});
    doc.m->table_begin(evaluation_columns, int(std::size(evaluation_columns)));
    reset_evaluation();
    for (int number = 1; !evaluation_done(); number++) {
        evaluation_action a = evaluation_step();
        char step[decimal_max], read[8];
        evaluation_sentences said;
        const char *action = said.brief;
        // Every entry's text has at most three characters for each symbol
        // of the tape it covers.
        char values[3 * sizeof buf + value_stack_max + 1];
        decimal(unsigned(number), step);
        visible(&a.read, 1, read, sizeof read);
        bool blank = worksheet();
        said.brief[0] = 0;
        if (!blank) explain_evaluation_action(a, said);
        size_t len = 0;
        for (int i = 0; i < vdepth; i++) {
            size_t n = size_t(vstack[i].len);
            if (len + n + 2 > sizeof values) break; // never: the tape is not long enough
            if (i > 0) values[len++] = ' ';
            memcpy(values + len, vstack[i].text, n);
            len += n;
        }
        values[len] = 0;
        const table_cell cells[] = {{false, step},
                                    {true, blank ? nullptr : read},
                                    {false, blank ? nullptr : action},
                                    {true, blank ? nullptr : values}};
        doc.m->table_row(cells, int(std::size(cells)));
    }
    doc.m->table_end();
    // Where every operand is a digit the student writes the value, or that
    // there is none and why: the line is there whether or not it has one.
    if (vdepth == 0 || !vstack[vdepth - 1].digits) return;
    if (worksheet()) {
        paragraph("result", {{piece_kind::text, "Value: "}, {piece_kind::blank, "result"}});
    } else {
        const entry &last = vstack[vdepth - 1];
        char value[evaluation_explain_max];
        explain_entry(last, value, sizeof value);
        // Past the text of the entry and " = ": the value, or "undefined"
        // and why, or "too large"; an entry that is its own value, such as
        // 7, has no " = ".
        const char *shown = value + (strlen(value) > size_t(last.len) ? last.len + 3 : 0);
        piece_kind kind = has_value(last) ? piece_kind::code : piece_kind::text;
        paragraph("result", {{piece_kind::text, "Value: "}, {kind, shown}});
    }
}

// The end of a conversion: its heading, the table of its rows, on the
// worksheet with only the step and the symbol read, and the result, or on
// the worksheet its blank. A table longer than a page may be split where
// the page ends, rather than begin on a page of its own and be split all
// the same.
void converted() {
    const conversion &c = doc.c;
    // With its evaluation, a row for each symbol of the tape and a line
    // before them.
    int rows = c.rows + (doc.h.evaluate ? int(p2 - buf) + 2 : 0);
    exercise_heading(rows > rows_kept_whole ? "exercise long" : "exercise", c.expression);
    doc.m->table_begin(conversion_columns, int(std::size(conversion_columns)));
    bool blank = worksheet();
    bool read_blank = blank && !doc.h.hints_read;
    for (const conversion_row &r : std::span(c.row, size_t(c.rows))) {
        const table_cell cells[] = {{false, r.step},
                                    {true, read_blank ? nullptr : r.read},
                                    {false, blank ? nullptr : r.action},
                                    {true, blank ? nullptr : r.stack},
                                    {true, blank ? nullptr : r.tape}};
        doc.m->table_row(cells, int(std::size(cells)));
    }
    doc.m->table_end();
    if (worksheet())
        paragraph("result",
                  {{piece_kind::text, "Inverse Polish notation: "}, {piece_kind::blank, "result"}});
    else
        paragraph("result", {{piece_kind::text, "Inverse Polish notation: "},
                             {piece_kind::code, c.row[c.rows - 1].tape}});
    if (doc.h.evaluate) evaluated();
    doc.m->section_end();
}

// Nothing shows the screen the engine draws on: the trace goes undrawn.
const line_watch table_watch = {
    .checked = checked, .after_action = action_row, .trace_drawn = false};

// Writes the handout h to the output, which has just been started, a
// document of its own however many were written before it.
int write_document(const handout &h) {
    doc.h = h;
    doc.exercises = 0;
    doc.m = h.format == handout_format::html ? &html_markup : &markdown_markup;
    // What is written goes out before a read that may wait, as lines are
    // typed or come slowly through a pipe.
    before_blocking_read = flush_output;
    screen_init(); // the engine draws on the screen model, which nothing shows
    header();
    priorities();
    while (!output_ended() && read_line(niz, sizeof niz, &doc.line_read))
        if (take_line(niz, doc.line_read, table_watch).result == line_result::converted)
            converted();
    if (doc.exercises == 0) paragraph("none", {{piece_kind::text, "There are no exercises."}});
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