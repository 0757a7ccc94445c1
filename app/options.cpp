#include "app/options.h"

#include "app/results.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>

namespace {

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
    if (!is_decimal(argument)) return false;
    char *end = nullptr;
    errno = 0;
    double seconds = strtod(argument, &end);
    if (*end || errno) return false;
    if (seconds < 0.1 || seconds > 60) return false;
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

// Takes the number of --exercises: 0 to exercise_count_max.
bool take_exercises(options &o, const char *argument) {
    uint64_t n;
    if (!read_number(argument, exercise_count_max, &n) || *argument) return false;
    o.exercises = int(n);
    return true;
}

// Takes the seed of --seed: any whole number that 64 bits hold.
bool take_seed(options &o, const char *argument) {
    if (!read_number(argument, UINT64_MAX, &o.seed) || *argument) return false;
    o.seed_given = true;
    return true;
}

// Takes MIN-MAX of --length: bounds that some exercise can meet.
bool take_length(options &o, const char *argument) {
    uint64_t min, max;
    if (!read_number(argument, exercise_length_max, &min) || *argument++ != '-') return false;
    if (!read_number(argument, exercise_length_max, &max) || *argument) return false;
    exercise_lengths lengths = {int(min), int(max)};
    if (!exercise_lengths_possible(lengths)) return false;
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
        return false;
    o.format_given = true;
    return true;
}

// Takes the text of --title: anything but nothing, which would leave the
// handout without a title, or more than a title's line.
bool take_title(options &o, const char *argument) {
    if (!*argument || strlen(argument) > handout_title_max) return false;
    o.title = argument;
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
    return *argument && strlen(argument) <= student_name_max;
}

// The program's options, in the order the help lists them.
const option_rule program_rules[] = {
    {"help", 'h', nullptr, "show this help and end", set_flag<&options::help>},
    {"version", 'V', nullptr, "show the version and end", set_flag<&options::version>},
    {"no-panel", 0, nullptr, "the screen alone, without the panel that explains steps",
     set_flag<&options::no_panel>},
    {"explain", 0, nullptr, "explain each step from the start, on a small window too",
     set_flag<&options::explain>},
    {"practice", 0, nullptr, "predict each action: t tape, p push, o pop, d drop",
     set_flag<&options::practice>},
    {"evaluate", 0, nullptr, "read every result back on a value stack, as e does",
     set_flag<&options::evaluate>},
    {"steps", 0, nullptr, "no screens: the answer key, every conversion as a table",
     set_flag<&options::steps>},
    {"worksheet", 0, nullptr, "no screens: the key's worksheet, its answers blank",
     set_flag<&options::worksheet>},
    {"format", 0, "FORMAT", "the handout as markdown (the default) or html", take_format},
    {"title", 0, "TEXT", "the handout's title", take_title},
    {"play", 0, "SECONDS", "go on by itself after SECONDS (0.1 to 60) at key waits", take_play},
    {"exercises", 0, "N", "N (0 to 1000) random expressions; alone, written out", take_exercises},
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
    fprintf(stderr, "ipn: cannot write the output: %s\n", strerror(errno));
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
    char letters[2 * max_rules + 1] = {};
    int n = 0;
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
    for (;;) {
        int c = getopt_long(argc, argv, letters, longs, nullptr);
        if (c == -1) break;
        const option_rule *r = rule_of_value(rules, count, c);
        if (!r) return usage_error(); // getopt_long has said what is wrong
        if (!r->take(*o, optarg)) {
            fprintf(stderr, "ipn: invalid argument '%s' for '--%s'\n", optarg ? optarg : "",
                    r->name);
            return usage_error();
        }
    }
    o->files = argv + (optind < argc ? optind : argc);
    o->file_count = optind < argc ? argc - optind : 0;
    return true;
}

bool parse_options(int argc, char **argv, options *o) {
    if (!parse_command_line(argc, argv, program_rules, program_rule_count, o)) return false;
    // The settings of the exercises mean nothing without them, and the
    // exercises are the lines: there is no file to read as well.
    const char *alone = o->seed_given ? "seed" : o->lengths_given ? "length" : nullptr;
    if (alone && o->exercises < 0) {
        fprintf(stderr, "ipn: option '--%s' needs '--exercises'\n", alone);
        return usage_error();
    }
    // The handout's settings mean nothing without one, and it is one or the
    // other.
    const char *for_handout = o->format_given ? "format" : o->title ? "title" : nullptr;
    if (for_handout && !o->steps && !o->worksheet && !o->class_report) {
        fprintf(stderr, "ipn: option '--%s' needs '--steps' or '--worksheet'\n", for_handout);
        return usage_error();
    }
    if (const char *bad = practice_option_misused(*o)) {
        fprintf(stderr, "ipn: %s\n", bad);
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
          "after every conversion.\n",
          stdout);
    return output_status();
}

int write_version() {
    quiet_when_the_reader_goes();
    printf("ipn %s\n", IPN_VERSION);
    return output_status();
}
