// What the web display needs of the page around it. In the browser these are
// the page's own functions (web_page.cpp); a native program that links the
// web display provides its own.
#pragma once

#include "console/model/panel.h"
#include "console/model/screen.h"

#include <cstddef>

// What the program waits for: a key, or a key of a line being typed.
enum page_wait_kind { page_wait_key = 0, page_wait_line = 1 };

// The key codes the page gives a key that sends no byte of its own: the
// arrows by name, any other alike.
constexpr int page_key_without_byte = -1;
constexpr int page_key_up = -2;
constexpr int page_key_down = -3;
constexpr int page_key_right = -4;
constexpr int page_key_left = -5;

// The bytes of the exercise file whose lines the program reads, or nullptr
// when lines are typed. The bytes stay for as long as the program runs.
const unsigned char *page_lines(size_t *size);

// The program begins to read a line.
void page_line_begins();

// The program has read a line typed on the page: s[0 .. n), the bytes a
// file would hold for the line to be read the same, without its line end.
void page_line_read(const char *s, size_t n);

// Row y (0-based) has changed: its cells and its text as displays show it,
// 80 of each.
void page_row(int y, const cell *cells, const char *text);

// The teaching panel has a new version since it was last handed over: its
// text as displays show it, printable ASCII only.
void page_panel(const panel_text &p);

// The cursor, 1-based screen coordinates.
void page_cursor(int x, int y);

// The keys the program may take at once, without waiting: those the page
// types again for a line begun anew, or else those typed ahead (a paste).
// Copies at most max of them into keys, up to and including the first that
// can end a line (Enter, a line feed, Ctrl-D), so that when a line begins
// every key taken has been used; returns how many, 0 when the program must
// wait.
int page_keys_ready(int *keys, int max);

// Waits for a key typed on the page and returns its byte, or one of the
// page_key codes above.
int page_key(page_wait_kind kind);

// One or more typed bytes did not fit the line since the last wait.
void page_bell();

// Input has ended: the screen is final.
void page_end();
