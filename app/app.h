// The front end: the screen frame and the main loop.
#pragma once

// Draws the frame on the whole screen in yellow on blue: the title, its rule
// line and the prompt, leaving the cursor right after the prompt.
void fenster();

// The main loop: reads one expression a line until input ends, sends each
// line that is not blank through the engine and shows the key prompt after
// each. Returns 0, the program's exit status, when input ends.
int ipn();
