// The front end: the screen frame, the main loop and the choice of display.
#pragma once

// Draws the frame on the whole screen in yellow on blue: the title, its rule
// line and the prompt, leaving the cursor right after the prompt.
void fenster();

// What a run of the main loop is to do, as the command line or the page
// asks for it.
struct run_settings {
    // The learner predicts each action before it is shown: t to the tape,
    // p push, o pop, d drop both parentheses, Space or Enter for the answer.
    bool practice = false;
    // Every conversion is evaluated at once, without the key e.
    bool evaluate = false;
    // Each key wait of a trace and the key prompt go on by themselves after
    // this many milliseconds (--play); -1 waits for a key. Left pauses it
    // for the rest of the line.
    int play_ms = -1;
    // In practice: the set the lines make, for its summary and the results
    // file (set_summary.h, results.h); nullptr names each line's file.
    const char *set = nullptr;
    // In practice: the set's summary waits for a key when input ends.
    bool summary_at_end = false;
    // In practice, the learner types the Polish notation after the
    // evaluation (--tree), before the tree shows it.
    bool tree = false;
    // In practice: the number of the first line's exercise in its set.
    int first_exercise = 1;
};

// The main loop: draws the frame, reads one expression a line until input
// ends, takes each line through the engine once (moments.h) and walks its
// moments with a key wait after every action of a conversion, Left one
// action back, and shows the key prompt after each line; the teaching
// panel, once opened, says what each wait shows. In practice the key wait
// comes before each action instead, and waits for the learner to predict
// it; each line ended is an exercise of the set's summary and a row of the
// results file, and with summary_at_end the summary is shown when input
// ends. Returns 0, the program's exit status, when input ends.
//
// After a conversion the key e at the summary, or with evaluate every
// conversion at once, reads the postfix back on a value stack, one action a
// key (in practice predicted: p push, c combine); a key after its last
// action shows the expression tree it built, as the key r at the summary
// does, and a key there goes on to the next line.
int ipn(const run_settings &settings = {});

// Tells the line input the engine's white space and what a NUL byte inside
// a line becomes: a byte of class other, so that the line stays terminated
// and the syntax check refuses it.
void use_expression_line_rules();

// Makes sure descriptors 0, 1 and 2 are open (on /dev/null when closed), and
// ends the program with status 1 when standard output cannot be written.
void prepare_standard_descriptors();

// Sets up the screen model and the line input, and picks the display for
// this process: the terminal display when standard output is a terminal that
// can place the cursor (TERM is not dumb) and there is a keyboard, the plain
// display otherwise; built for a web page, the web display. Makes sure
// descriptors 0, 1 and 2 are open first, and ends the program with status 1
// when standard output cannot be written. Arranges for the display to be
// closed on exit, and sets the process's hooks (console/system/hooks.h)
// for the display, after_give_back among them: called each time the
// terminal display has given the terminal back, also on the way out
// through a signal, so that what was held back from the terminal can go
// now. It must be async-signal-safe.
void open_display(void (*after_give_back)() = nullptr);
