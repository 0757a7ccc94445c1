/*
 * Holds the buffers that the stages share and classifies characters by one lookup in a 256-entry
 * table built at compile time.
 */
#include "engine/buffers.h"

char niz[80];
char *ptr;
char *ptr1;
char buf[80];
char *p1;
char *p2;
char stack[80];
char *sp;
char *sp1;

namespace {

struct class_table {
    char_class of[256];
    constexpr class_table() : of() {
        for (auto &c : of) c = char_class::other;
        for (int c = 'A'; c <= 'Z'; c++) of[c] = char_class::operand;
        for (int c = 'a'; c <= 'z'; c++) of[c] = char_class::operand;
        for (int c = '0'; c <= '9'; c++) of[c] = char_class::operand;
        for (const char *p = "+-*/%^"; *p; p++) of[(unsigned char)*p] = char_class::binary_op;
        of[int('(')] = char_class::open_paren;
        of[int(')')] = char_class::close_paren;
        of[int('#')] = char_class::end_marker;
        for (const char *p = " \t\n\v\f\r"; *p; p++) of[(unsigned char)*p] = char_class::white;
    }
};

constexpr class_table classes;

} // namespace

void reset_buffers() {
    ptr = ptr1 = niz;
    // Only stack[0] is written: niz keeps its line, and old bytes in buf and stack lie outside p2
    // and sp.
    p1 = p2 = buf;
    sp = stack;
    *sp = '#';
}

// A signed char from 128 up would index below the table without the cast.
char_class class_of(char c) { return classes.of[(unsigned char)c]; }
