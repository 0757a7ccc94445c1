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

// The per-line reset before compress: ptr1 to ptr, the start of niz; an
// empty output tape; the stack holding only the end marker.
void reset();

// The classes of a character; letters and digits are plain ASCII only.
enum { opd, opr, opening, closing, marker, blank, other };

// The class of c; every byte from 128 to 255 is of class other.
int kind(char c);

inline bool operand(char c) { return kind(c) == opd; }
inline bool oper(char c) { return kind(c) == opr; }
inline bool white(char c) { return kind(c) == blank; }
