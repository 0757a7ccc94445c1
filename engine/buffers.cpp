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

struct classes {
    unsigned char of[256];
    constexpr classes() : of() {
        for (int c = 0; c < 256; c++) of[c] = other;
        for (int c = 'A'; c <= 'Z'; c++) of[c] = opd;
        for (int c = 'a'; c <= 'z'; c++) of[c] = opd;
        for (int c = '0'; c <= '9'; c++) of[c] = opd;
        for (const char *p = "+-*/%^"; *p; p++) of[(unsigned char)*p] = opr;
        of[int('(')] = opening;
        of[int(')')] = closing;
        of[int('#')] = marker;
        for (const char *p = " \t\n\v\f\r"; *p; p++) of[(unsigned char)*p] = blank;
    }
};

constexpr classes table;

} // namespace

void reset() {
    ptr1 = ptr;
    p1 = p2 = buf;
    sp = stack;
    *sp = '#';
}

int kind(char c) { return table.of[(unsigned char)c]; }
