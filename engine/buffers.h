// The work buffers shared by the main loop and every stage of the engine,
// and the character classes by which all of them look at a character.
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

// The per-line reset before compress: ptr1 to ptr, the start of niz; an
// empty output tape; the stack holding only the end marker.
void reset_buffers();

// The classes of a character; letters and digits are plain ASCII only.
enum class char_class : unsigned char {
    operand,     // A-Z, a-z, 0-9: one character each
    binary_op,   // + - * / % ^
    open_paren,  // (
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
