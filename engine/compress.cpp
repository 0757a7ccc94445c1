/*
 * Squeezes niz in place: ptr never passes ptr1, so no unread character is overwritten.
 */
#include "console/model/conio.h"
#include "engine/engine.h"

void compress() {
    for (; *ptr1; ptr1++) {
        if (is_white(*ptr1)) continue;
        if (ptr != ptr1) *ptr = *ptr1;
        ptr++;
    }
    *ptr = '#';
    *(ptr + 1) = 0;
    gotoxy(1, 4);
    cprintf(" Compressed string:%s", niz);
}
