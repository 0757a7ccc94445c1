#include "app/moments.h"

#include "app/line_flow.h"

#include <cstring>

line_record record;

namespace {

// The conversion moment the screen shows, and the screen's row versions
// when it was drawn: drawing anything else gives a row a new one.
struct shown_moment {
    int k = -1; // -1: none
    std::uint64_t versions[rows];
};
shown_moment shown;

// The screen still shows conversion moment k.
bool still_shown(int k) {
    return shown.k == k && memcmp(shown.versions, scr.row_version, sizeof shown.versions) == 0;
}

// Keeps the buffers as they stand as conversion moment k.
void keep_buffers(int k) {
    conversion_moment &m = record.conversion[k];
    m.ptr_at = short(ptr - niz);
    m.tape_len = short(p2 - buf);
    int depth = int(sp - stack);
    if (depth >= deepest_stack) depth = deepest_stack - 1; // never: the check keeps it lower
    m.depth = short(depth);
    memcpy(m.stack_kept, stack, size_t(depth + 1));
    m.guess = {};
}

// Puts the buffers back as conversion moment k left them. The tape only
// ever grows, so buf already holds its first tape_len symbols.
void restore_buffers(int k) {
    const conversion_moment &m = record.conversion[k];
    ptr = niz + m.ptr_at;
    p2 = buf + m.tape_len;
    memcpy(stack, m.stack_kept, size_t(m.depth + 1));
    sp = stack + m.depth;
}

void before_action(int number) {
    if (number != 1) return;
    record.first = scr;
    keep_buffers(0);
}

void after_action(const action &a, int number) {
    record.actions = number;
    record.conversion[number].a = a;
    keep_buffers(number);
}

// The trace lines are not drawn: showing a moment draws them.
const line_watch recording = {
    .before_action = before_action, .after_action = after_action, .trace_drawn = false};

// Copies the summary window's rows, 24 and 25, of from into to, with the
// versions they were given when drawn (the same content), and the window,
// colours and cursor.
void copy_summary_rows(const screen &from, screen &to) {
    for (int y = rows - 2; y < rows; y++) {
        memcpy(to.c[y], from.c[y], sizeof to.c[y]);
        to.row_version[y] = from.row_version[y];
    }
    to.left = from.left, to.top = from.top, to.right = from.right, to.bottom = from.bottom;
    to.fg = from.fg, to.bg = from.bg, to.x = from.x, to.y = from.y;
}

// Draws trace line k on the screen as the conversion drew it.
void draw_trace_line(int k) {
    restore_buffers(k);
    p1 = buf;
    trace();
}

} // namespace

line_outcome record_line(const char *line, const line_info &info) {
    record.actions = record.steps = 0;
    record.outcome = take_line(line, info, recording);
    shown = {};
    if (record.outcome.result != line_result::converted) return record.outcome;
    // With no trace line drawn, the screen is the first moment's but for
    // the summary, which is kept and taken off again.
    copy_summary_rows(scr, record.summary);
    copy_summary_rows(record.first, scr);
    restore_buffers(0);
    shown.k = 0;
    memcpy(shown.versions, scr.row_version, sizeof shown.versions);
    return record.outcome;
}

void show_conversion_moment(int k) {
    if (still_shown(k)) {
        restore_buffers(k);
        return;
    }
    if (k == 0 || !still_shown(k - 1)) {
        scr = record.first;
        for (int i = 1; i < k; i++) draw_trace_line(i);
    }
    if (k > 0)
        draw_trace_line(k);
    else
        restore_buffers(0);
    shown.k = k;
    memcpy(shown.versions, scr.row_version, sizeof shown.versions);
}

void show_summary() {
    show_conversion_moment(record.actions);
    copy_summary_rows(record.summary, scr);
    p1 = p2;
    shown = {};
}

void record_evaluation() {
    if (record.steps > 0) return;
    reset_evaluation();
    record.evaluation[0] = {};
    unsigned char pushed_by[value_stack_max];
    int depth = 0;
    for (int k = 1; !evaluation_done(); k++) {
        evaluation_moment &m = record.evaluation[k];
        m.a = evaluation_step();
        // A combination takes the top two entries' place.
        if (m.a.kind == evaluation_kind::combine && depth >= 2) depth -= 2;
        if (depth < value_stack_max) pushed_by[depth++] = (unsigned char)k;
        m.depth = (unsigned char)depth;
        memcpy(m.pushed_by, pushed_by, size_t(depth));
        m.guess = {};
        record.steps = k;
    }
}

void restore_evaluation_moment(int k) {
    const evaluation_moment &m = record.evaluation[k];
    vdepth = m.depth;
    for (int i = 0; i < vdepth; i++) vstack[i] = record.evaluation[m.pushed_by[i]].a.pushed;
    p3 = k == 0 ? buf : buf + m.a.read_at + 1;
}
