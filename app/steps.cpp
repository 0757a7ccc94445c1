#include "app/steps.h"

#include "app/line_flow.h"
#include "console/input/line_input.h"
#include "console/model/screen.h"
#include "console/system/io.h"
#include "engine/buffers.h"
#include "engine/engine.h"
#include "engine/explain.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// The document being written, and how far it has come.
struct document {
    int fd = 1;            // where it goes
    char pending[1 << 16]; // written, not yet sent
    size_t pending_size = 0;
    bool write_failed = false;       // the output could not be written; nothing more is sent
    bool reader_gone = false;        // the reader closed the pipe
    bool priorities_written = false; // they come before the first line that is not blank
    line_info line_read;             // what the read said of the line being taken
};
document doc;

// Sends what is pending; a reader gone or an output that fails ends the
// sending for good, the failure reported once.
void flush_output() {
    if (doc.pending_size > 0 && !doc.write_failed && !doc.reader_gone) {
        write_result r = write_all(doc.fd, doc.pending, doc.pending_size);
        if (r.end == write_end::failed && r.error == EPIPE) {
            doc.reader_gone = true;
        } else if (r.end == write_end::failed) {
            report_write_error(r.error);
            doc.write_failed = true;
        }
    }
    doc.pending_size = 0;
}

// Appends formatted text to the output; no piece is longer than a line of
// the document.
__attribute__((format(printf, 1, 2))) void out(const char *format, ...) {
    if (sizeof doc.pending - doc.pending_size < 1024) flush_output();
    va_list ap;
    va_start(ap, format);
    int n = vsnprintf(doc.pending + doc.pending_size, sizeof doc.pending - doc.pending_size, format,
                      ap);
    va_end(ap);
    if (n > 0)
        doc.pending_size += size_t(n) < sizeof doc.pending - doc.pending_size ? size_t(n) : 0;
}

// The bytes s[0 .. n) as the screen shows them, into to (n + 1 bytes).
void shown(const char *s, int n, char *to) {
    for (int i = 0; i < n; i++) to[i] = glyph((unsigned char)s[i]);
    to[n] = 0;
}

// The longest run of backticks in s, to choose a fence that no run closes.
int longest_backtick_run(const char *s) {
    int longest = 0, run = 0;
    for (; *s; s++) {
        run = *s == '`' ? run + 1 : 0;
        if (run > longest) longest = run;
    }
    return longest;
}

// A fence of n backticks, of any length, into to (n + 1 bytes).
const char *backticks(int n, char *to) {
    memset(to, '`', size_t(n));
    to[n] = 0;
    return to;
}

// The heading of one line: its text as a code span, which Markdown shows
// as it is.
void heading(const char *text) {
    int fence = longest_backtick_run(text) + 1;
    // A span that begins or ends with a backtick needs a blank inside its fence.
    size_t n = strlen(text);
    const char *pad = n > 0 && (text[0] == '`' || text[n - 1] == '`') ? " " : "";
    char f[96];
    backticks(fence, f);
    out("## %s%s%s%s%s\n\n", f, pad, text, pad, f);
}

// Text of a sentence made safe for a Markdown paragraph: every character
// that could start emphasis, a link, a code span or raw markup is escaped,
// and so is the first when it could start a heading, a list or a quote.
void paragraph(const char *text) {
    char safe[2 * explain_max];
    size_t k = 0;
    for (const char *p = text; *p && k + 3 < sizeof safe; p++) {
        bool special = strchr("\\`*_[]<>|", *p) != nullptr ||
                       (p == text && strchr("#+-=>~0123456789", *p) != nullptr);
        if (special) safe[k++] = '\\';
        safe[k++] = *p;
    }
    safe[k] = 0;
    out("%s\n\n", safe);
}

// A line refused: the message of row 5 and, when there is an expression,
// the expression with the caret line under the fault, and why.
void refused(const line_outcome &o, const char *expression) {
    paragraph(result_message(o));
    if (o.result == line_result::refused) {
        int fence = longest_backtick_run(expression) + 1;
        if (fence < 3) fence = 3;
        char caret[80];
        caret_line(o.fault, caret, sizeof caret);
        char f[96];
        backticks(fence, f);
        out("%s\n%s\n%s\n%s\n\n", f, expression, caret, f);
    }
    char why[explain_max];
    explain_refusal(o, niz, why, sizeof why);
    paragraph(why);
}

// The table of priorities, which the action column refers to, before the
// first expression.
void priorities() {
    char table[priority_rows][priority_row_max];
    int n = priority_table(table);
    out("## Priorities\n\n```\n");
    for (int i = 0; i < n; i++) out("%s\n", table[i]);
    out("```\n\n");
}

// A line judged: its heading, then why it is refused, or the head of the
// table of its conversion.
void checked(const line_outcome &o) {
    if (!doc.priorities_written) priorities(), doc.priorities_written = true;
    if (o.result == line_result::too_long) {
        // Too long to squeeze into the buffer: the heading shows the part
        // that was read, squeezed, and whether the line goes on.
        char part[80];
        int n = 0;
        for (const char *p = niz; *p; p++)
            if (!is_white(*p)) part[n++] = glyph((unsigned char)*p);
        part[n] = 0;
        char text[96];
        snprintf(text, sizeof text, "%s%s", part, doc.line_read.len > 79 ? "..." : "");
        heading(text);
        refused(o, "");
        return;
    }
    char expression[80];
    shown(niz, int(strlen(niz)), expression);
    heading(expression);
    if (o.result == line_result::refused)
        refused(o, expression);
    else
        out("| step | read | action | stack | tape |\n|---:|:---:|---|---|---|\n");
}

// A row of the table: the symbol read, what was done, the stack and the
// tape after the action.
void action_row(const action &a, int number) {
    char brief[explain_max], stack_text[80], tape[80];
    explain_action_briefly(a, brief, sizeof brief);
    shown(stack, int(sp - stack + 1), stack_text);
    shown(buf, int(p2 - buf), tape);
    out("| %d | `%c` | %s | `%s` | %s%s%s |\n", number, glyph((unsigned char)a.read), brief,
        stack_text, *tape ? "`" : "", tape, *tape ? "`" : "");
}

// The end of a conversion: the result.
void converted() {
    char tape[80];
    shown(buf, int(p2 - buf), tape);
    out("\nInverse Polish notation: `%s`\n\n", tape);
}

const line_watch table_watch = {.checked = checked, .after_action = action_row};

} // namespace

int write_steps(int fd) {
    doc.fd = fd;
    // A reader that closes the pipe early has had all it wanted: the write
    // reports it, rather than the signal ending the program.
    signal(SIGPIPE, SIG_IGN);
    // What is written goes out before a read that may wait, as lines are
    // typed or come slowly through a pipe.
    before_blocking_read = flush_output;
    screen_init(); // the engine draws on the screen model, which nothing shows
    while (!doc.reader_gone && !doc.write_failed && read_line(niz, sizeof niz, &doc.line_read))
        if (take_line(niz, doc.line_read, table_watch).result == line_result::converted)
            converted();
    flush_output();
    return doc.write_failed ? 1 : 0;
}
