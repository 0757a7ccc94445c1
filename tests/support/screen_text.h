// Reading the screen model as text, and random console operations on it.
#pragma once

#include "console/model/screen.h"

#include <random>
#include <string>

// Row y (1-based) of a screen as text, trailing blanks removed.
std::string text(const screen &s, int y);

// Columns from..to (1-based) of row y, as text with trailing blanks removed.
std::string text(const screen &s, int y, int from, int to);

// Performs one console operation chosen at random: windows (some of full
// width, whose rows move whole when they scroll), colours, clearing, cursor
// moves, line deletion, line feeds and runs of text of any bytes.
void random_operation(std::mt19937 &rng);
