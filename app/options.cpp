#include "app/options.h"

#include "console/system/io.h"
#include "app/results.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>

namespace {

// Why the argument that a take function refused cannot be used, to follow
// the message; nullptr: the message alone.
const char *why_refused = nullptr;

// Refuses an argument: false, with why.
bool refuse(const char *why) {
    why_refused = why;
    return false;
}

// Sets the flag; what an option that takes no argument does.
template <bool options::*flag> bool set_flag(options &o, const char *) {
    o.*flag = true;
    return true;
}

// Whether s is a decimal number as people write it: digits with a point
// between or either side of them, and nothing else (no sign, exponent,
// hexadecimal or blank, which strtod would take).
bool is_decimal(const char *s) {
    size_t whole = strspn(s, "0123456789");
    s += whole;
    size_t fraction = 0;
    if (*s == '.') fraction = strspn(++s, "0123456789"), s += fraction;
    return whole + fraction > 0 && !*s;
}

// Takes the seconds of --play: a decimal number from 0.1 to 60.
bool take_play(options &o, const char *argument) {
    const char *why = "a number of seconds from 0.1 to 60, such as 2.5";
    if (!is_decimal(argument)) return refuse(why);
    char *end = nullptr;
    errno = 0;
    double seconds = strtod(argument, &end);
    if (*end || errno) return refuse(why);
    if (seconds < 0.1 || seconds > 60) return refuse(why);
    o.play_ms = int(std::lround(seconds * 1000));
    return true;
}

// Reads the decimal digits at s, at least one, into value and moves s past
// them; false for a number above max.
bool read_number(const char *&s, uint64_t max, uint64_t *value) {
    if (*s < '0' || *s > '9') return false;
    uint64_t v = 0;
    for (; *s >= '0' && *s <= '9'; s++) {
        uint64_t digit = uint64_t(*s - '0');
        if (v > (max - digit) / 10) return false;
        v = v * 10 + digit;
    }
    *value = v;
    return true;
}

// Takes a number of exercises, 0 to exercise_count_max, into n.
bool take_count(const char *argument, int *n) {
    uint64_t v;
    if (read_number(argument, exercise_count_max, &v) && !*argument) {
        *n = int(v);
        return true;
    }
    bool digits = *argument && strspn(argument, "0123456789") == strlen(argument);
    return refuse(digits ? "at most 1000" : "a whole number from 0 to 1000");
}

// Takes the number of --exercises.
bool take_exercises(options &o, const char *argument) { return take_count(argument, &o.exercises); }

// Takes the number of --faulty.
bool take_faulty(options &o, const char *argument) { return take_count(argument, &o.faulty); }

// Takes the seed of --seed: any whole number that 64 bits hold.
bool take_seed(options &o, const char *argument) {
    if (!read_number(argument, UINT64_MAX, &o.seed) || *argument)
        return refuse("a whole number from 0 to 18446744073709551615");
    o.seed_given = true;
    return true;
}

// Takes MIN-MAX of --length: bounds that some exercise can meet.
bool take_length(options &o, const char *argument) {
    uint64_t min, max;
    const char *form = "MIN-MAX, two whole numbers such as 9-25";
    if (!read_number(argument, UINT64_MAX, &min) || *argument++ != '-') return refuse(form);
    if (!read_number(argument, UINT64_MAX, &max) || *argument) return refuse(form);
    if (min < uint64_t(exercise_length_min) || max > uint64_t(exercise_length_max))
        return refuse("the bounds are 5 to 77");
    if (min > max) return refuse("the bounds are reversed");
    exercise_lengths lengths = {int(min), int(max)};
    if (!exercise_lengths_possible(lengths))
        return refuse("no odd number lies between them, and every expression has an odd length");
    o.lengths = lengths;
    o.lengths_given = true;
    return true;
}

// Takes the name of --format: html or markdown.
bool take_format(options &o, const char *argument) {
    if (strcmp(argument, "html") == 0)
        o.format = handout_format::html;
    else if (strcmp(argument, "markdown") == 0)
        o.format = handout_format::markdown;
    else
        return refuse("html or markdown");
    o.format_given = true;
    return true;
}

// Takes the text of --title: anything but nothing, which would leave the
// handout without a title, or more than a title's line.
bool take_title(options &o, const char *argument) {
    if (!*argument) return refuse("a handout needs a title");
    if (strlen(argument) > handout_title_max) return refuse("at most 200 bytes");
    o.title = argument;
    return true;
}

// Takes what --hints fills in on the worksheet: read, the column of the
// symbol read.
bool take_hints(options &o, const char *argument) {
    if (strcmp(argument, "read") != 0) return refuse("read is the one hint");
    o.hints_read = true;
    return true;
}

// Takes the FILE of --results: any name but nothing.
bool take_results(options &o, const char *argument) {
    o.results = argument;
    return *argument != 0;
}

// Takes the NAME of --student: anything but nothing, at most a name's
// length.
bool take_student(options &o, const char *argument) {
    o.student = argument;
    static_assert(student_name_max == 200, "the message names the limit");
    if (strlen(argument) > student_name_max) return refuse("at most 200 bytes");
    return *argument != 0;
}

// The program's options, in the order the help lists them.
const option_rule program_rules[] = {
    {"help", 'h', nullptr, "show this help and end", set_flag<&options::help>},
    {"version", 'V', nullptr, "show the version and end", set_flag<&options::version>},
    {"no-panel", 0, nullptr, "the screen alone, without the panel that explains steps",
     set_flag<&options::no_panel>},
    {"explain", 0, nullptr, "explain each step from the start, on a small window too",
     set_flag<&options::explain>},
    {"no-hints", 0, nullptr, "no hint of the keys on the prompt's bottom row",
     set_flag<&options::no_hints>},
    {"practice", 0, nullptr, "predict each action: t tape, p push, o pop, d drop",
     set_flag<&options::practice>},
    {"evaluate", 0, nullptr, "read every result back on a value stack, as e does",
     set_flag<&options::evaluate>},
    {"tree", 0, nullptr, "the tree in handouts; Polish notation asked in practice",
     set_flag<&options::tree>},
    {"steps", 0, nullptr, "no screens: the answer key, every conversion as a table",
     set_flag<&options::steps>},
    {"worksheet", 0, nullptr, "no screens: the key's worksheet, its answers blank",
     set_flag<&options::worksheet>},
    {"format", 0, "FORMAT", "the handout as markdown (the default) or html", take_format},
    {"title", 0, "TEXT", "the handout's title", take_title},
    {"no-example", 0, nullptr, "no worked example at the top of the handout",
     set_flag<&options::no_example>},
    {"hints", 0, "WHAT", "on the worksheet fill in WHAT: read, each step's symbol", take_hints},
    {"play", 0, "SECONDS", "go on by itself after SECONDS (0.1 to 60) at key waits", take_play},
    {"exercises", 0, "N", "N (0 to 1000) random expressions; alone, written out", take_exercises},
    {"faulty", 0, "K", "K of the N with an error to find, errors 1 to 5 in turn", take_faulty},
    {"seed", 0, "S", "the same S, the same exercises (S a whole number)", take_seed},
    {"length", 0, "MIN-MAX", "exercises of MIN to MAX symbols, 5 to 77 (default 9-25)",
     take_length},
    {"results", 0, "FILE", "in practice, a CSV row in FILE as each exercise ends", take_results},
    {"student", 0, "NAME", "the name in the results (default: the login name)", take_student},
    {"class-report", 0, nullptr, "no screens: a summary of the class from results FILEs",
     set_flag<&options::class_report>},
};
constexpr int program_rule_count = int(sizeof program_rules / sizeof *program_rules);

constexpr int max_rules = 64;
static_assert(program_rule_count <= max_rules);

// The value getopt_long returns for rule i: its letter, or past every byte.
int rule_value(const option_rule &r, int i) { return r.letter ? r.letter : 256 + i; }

// Finds the rule whose value getopt_long returned; nullptr when none has it.
const option_rule *rule_of_value(const option_rule *rules, int count, int value) {
    for (int i = 0; i < count; i++)
        if (rule_value(rules[i], i) == value) return &rules[i];
    return nullptr;
}

// What a usage error ends with.
bool usage_error() {
    fputs("Try 'ipn --help'.\n", stderr);
    return false;
}

// A reader that closes the pipe early has had all it wanted: the write
// says so, rather than the signal ending the program.
void quiet_when_the_reader_goes() { signal(SIGPIPE, SIG_IGN); }

// Standard output flushed; 0, or 1 with a message when it could not be
// written. A reader gone ends quietly, with 0.
int output_status() {
    if (fflush(stdout) == 0 && !ferror(stdout)) return 0;
    if (errno == EPIPE) return 0;
    report_write_error(errno);
    return 1;
}

// What is wrong with the options of the results and the class report, or
// nullptr: the results are those of practice, and the class report is
// written from them alone.
const char *practice_option_misused(const options &o) {
    if (o.student && !o.results) return "option '--student' needs '--results'";
    if (o.results && !o.practice) return "option '--results' needs '--practice'";
    if (o.class_report && (o.practice || o.steps || o.worksheet || o.exercises >= 0))
        return "option '--class-report' goes with no screens, handouts or exercises";
    return nullptr;
}

} // namespace

bool parse_command_line(int argc, char **argv, const option_rule *rules, int count, options *o) {
    if (count > max_rules) count = max_rules;
    option longs[max_rules + 1] = {};
    // A leading '-' has every operand returned in its place, whatever
    // POSIXLY_CORRECT says: options and files go in any order.
    char letters[2 * max_rules + 2] = {'-'};
    int n = 1;
    for (int i = 0; i < count; i++) {
        const option_rule &r = rules[i];
        longs[i] = {r.name, r.argument ? required_argument : no_argument, nullptr,
                    rule_value(r, i)};
        if (r.letter) {
            letters[n++] = r.letter;
            if (r.argument) letters[n++] = ':';
        }
    }
    // getopt_long names the program by argv[0] in its messages.
    static char program_name[] = "ipn";
    if (argc > 0) argv[0] = program_name;
    optind = 0; // start afresh, also on a second command line
    opterr = 1;
    int files = 1; // the operands so far, gathered in order from argv[1] on
    for (;;) {
        int c = getopt_long(argc, argv, letters, longs, nullptr);
        if (c == -1) break;
        if (c == 1) {
            // Over what has been read already.
            argv[files++] = optarg;
            continue;
        }
        const option_rule *r = rule_of_value(rules, count, c);
        if (!r) return usage_error(); // getopt_long has said what is wrong
        why_refused = nullptr;
        if (!r->take(*o, optarg)) {
            // An argument too long to read in a message is cut short, at
            // the start of a character.
            const char *a = optarg ? optarg : "";
            int shown = int(strlen(a)), cut = 40;
            if (shown > 60) {
                while (cut > 0 && (a[cut] & 0xc0) == 0x80) cut--;
                shown = cut;
            }
            fprintf(stderr, "ipn: invalid argument '%.*s%s' for '--%s'%s%s\n", shown, a,
                    a[shown] ? "..." : "", r->name, why_refused ? ": " : "",
                    why_refused ? why_refused : "");
            return usage_error();
        }
    }
    // After "--" every argument is an operand.
    for (int i = optind; i < argc; i++) argv[files++] = argv[i];
    o->files = argv + 1;
    o->file_count = argc > 0 ? files - 1 : 0;
    return true;
}

bool parse_options(int argc, char **argv, options *o) {
    if (!parse_command_line(argc, argv, program_rules, program_rule_count, o)) return false;
    // The settings of the exercises mean nothing without them, and the
    // exercises are the lines: there is no file to read as well.
    const char *alone = o->seed_given      ? "seed"
                        : o->lengths_given ? "length"
                        : o->faulty >= 0   ? "faulty"
                                           : nullptr;
    if (alone && o->exercises < 0) {
        fprintf(stderr, "ipn: option '--%s' needs '--exercises'\n", alone);
        return usage_error();
    }
    // The handout's settings mean nothing without one, and it is one or the
    // other.
    const char *for_handout = o->format_given ? "format"
                              : o->title      ? "title"
                              : o->no_example ? "no-example"
                                              : nullptr;
    if (for_handout && !o->steps && !o->worksheet && !o->class_report) {
        fprintf(stderr, "ipn: option '--%s' needs '--steps' or '--worksheet'\n", for_handout);
        return usage_error();
    }
    if (o->faulty >= 0 && !o->steps && !o->worksheet) {
        fputs("ipn: option '--faulty' needs '--steps' or '--worksheet'\n", stderr);
        return usage_error();
    }
    if (o->faulty > o->exercises && o->exercises >= 0) {
        fprintf(stderr, "ipn: '--faulty %d' is more than the %d exercises of '--exercises'\n",
                o->faulty, o->exercises);
        return usage_error();
    }
    if (o->hints_read && !o->worksheet) {
        fputs("ipn: option '--hints' needs '--worksheet'\n", stderr);
        return usage_error();
    }
    // What only the screens do.
    const char *for_screens = o->practice       ? "practice"
                              : o->play_ms >= 0 ? "play"
                              : o->explain      ? "explain"
                              : o->no_panel     ? "no-panel"
                              : o->no_hints     ? "no-hints"
                                                : nullptr;
    if (const char *bad = practice_option_misused(*o)) {
        fprintf(stderr, "ipn: %s\n", bad);
        return usage_error();
    }
    if (for_screens && (o->steps || o->worksheet)) {
        fprintf(stderr, "ipn: option '--%s' does nothing with '--%s'\n", for_screens,
                o->steps ? "steps" : "worksheet");
        return usage_error();
    }
    if (o->steps && o->worksheet) {
        fputs("ipn: options '--steps' and '--worksheet' do not go together\n", stderr);
        return usage_error();
    }
    if (o->exercises >= 0 && o->file_count > 0) {
        fprintf(stderr, "ipn: option '--exercises' reads no FILE, but '%s' was given\n",
                o->files[0]);
        return usage_error();
    }
    return true;
}

int write_help() {
    quiet_when_the_reader_goes();
    fputs("Usage: ipn [OPTION]... [FILE]...\n"
          "Converts arithmetic expressions from infix into inverse Polish notation with\n"
          "the operator-precedence method, one action per key press, on an 80 x 25 screen.\n"
          "Reads one expression a line from each FILE in turn, or from standard input\n"
          "when there is none; - is standard input. When standard output is not a\n"
          "terminal, every screen is written as text instead.\n"
          "\n"
          "Options:\n",
          stdout);
    // The options' names in one column, their help in the next.
    char names[max_rules][64];
    int width = 0;
    for (int i = 0; i < program_rule_count; i++) {
        const option_rule &r = program_rules[i];
        char letter[8] = "    ";
        if (r.letter) snprintf(letter, sizeof letter, "-%c, ", r.letter);
        int w = snprintf(names[i], sizeof names[i], "%s--%s%s%s", letter, r.name,
                         r.argument ? "=" : "", r.argument ? r.argument : "");
        if (w > width) width = w;
    }
    for (int i = 0; i < program_rule_count; i++)
        printf("  %-*s  %s\n", width, names[i], program_rules[i].help);
    fputs("\n"
          "Keys: any key advances; at the prompt Backspace, Ctrl-U (clear the line),\n"
          "Enter, and Ctrl-D (end of input). Ctrl-C ends the program, Ctrl-Z suspends it.\n"
          "During a trace Left goes one action back, and ? shows or hides the\n"
          "explanation of each step: beside the screen from 120 columns, below it from\n"
          "26 rows, and on a window of 80 x 24 or 80 x 25 on the summary's two rows.\n"
          "At the summary e evaluates the result: the postfix read back on a value\n"
          "stack, one action a key (in practice p push, c combine); --evaluate does so\n"
          "after every conversion. After its last step the expression tree it built is\n"
          "shown (r at the summary shows it too), top-down or sideways (Up and Down\n"
          "scroll a tall one), with the expression in three notations: infix fully\n"
          "parenthesised, Polish (each operator before its operands: root, left, right)\n"
          "and inverse Polish. With --tree practice asks for the Polish notation, and\n"
          "the handouts draw the tree and give a Polish notation line.\n",
          stdout);
    return output_status();
}

int write_version() {
    quiet_when_the_reader_goes();
    printf("ipn %s\n", IPN_VERSION);
    return output_status();
}
