// The work buffers shared by the main loop and every stage of the engine,
// and the character classes by which all of them look at a character.
//
// The engine's short names:
//   niz        the input buffer: the line as read, then squeezed, with '#'
//   ptr, ptr1  cursors into niz: ptr writes (compress) and scans (syntax,
//              opz); ptr1 reads (the blank-line test, compress)
//   buf        the output tape: the expression in inverse Polish notation
//   p1, p2     cursors into buf: p1 prints the tape, p2 is its next free place
//   stack      the operator stack, the end marker '#' at its bottom
//   sp, sp1    cursors into stack: sp is the top itself, sp1 prints the stack
//   compress   squeezes the white space out of niz (engine.h)
//   syntax     the syntax check; tab, its table of allowed pairs; bracket,
//              its count of open parentheses (engine.h)
//   prior      the priority of a symbol: nmr 1 as read, 2 on the stack
//   opz        the conversion into inverse Polish notation, with its trace
//   ipn        inverse Polish notation, and the main loop that shows it
#pragma once

extern char niz[80];   // the input line, then the squeezed expression, '#' and NUL
extern char *ptr;      // result of the line read; write cursor of compress; scan cursor
extern char *ptr1;     // scan cursor of the blank-line test; read cursor of compress
extern char buf[80];   // the output tape, never terminated: buf up to p2
extern char *p1;       // display cursor of the output tape
extern char *p2;       // next free position of the output tape
extern char stack[80]; // the operator stack, stack[0] up to and including *sp
extern char *sp;       // the top element itself
extern char *sp1;      // display cursor of the stack

// A line of len bytes, kept of them not white space, does not fit niz: it
// must leave room for the NUL when read (79 bytes at most), and for the end
// marker and the NUL once squeezed (78 characters at most).
inline bool too_long_for_niz(long len, int kept) { return len > 79 || kept > 78; }

// The per-line reset before compress, for the line now in niz: ptr and ptr1
// at the start of niz, an empty output tape (p1 and p2 at the start of buf),
// the stack holding only the end marker (sp at stack[0], which holds '#').
// All that compress, syntax and opz expect of the buffers.
void reset_buffers();

// The classes of a character; letters and digits are plain ASCII only. The
// first five are, in this order, the columns of the syntax check's table of
// allowed pairs, and the first four its rows.
enum class char_class : unsigned char {
    open_paren,  // (
    operand,     // A-Z, a-z, 0-9: one character each
    binary_op,   // + - * / % ^
    close_paren, // )
    end_marker,  // #
    white,       // space, tab, line feed, vertical tab, form feed, carriage return
    other,       // everything else, every byte from 128 to 255 among them
};

// The class of c.
char_class class_of(char c);

inline bool is_operand(char c) { return class_of(c) == char_class::operand; }
inline bool is_operator(char c) { return class_of(c) == char_class::binary_op; }
inline bool is_white(char c) { return class_of(c) == char_class::white; }
