// Feeds bytes to the key reader as the terminal display does: each piece of
// input arrives in reads of at most the room there is, the keys are taken
// after every read, and a pause longer than the escape wait lets a started
// sequence be taken as it stands.
#pragma once

#include "console/model/display.h"
#include "console/term/key_reader.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// One key press: its code and the bytes it was made of.
struct press {
    int code;
    std::string bytes;
    bool operator==(const press &o) const { return code == o.code && bytes == o.bytes; }
};

// A piece of input and what follows it: more bytes within the escape wait
// (short), or a pause longer than it.
struct piece {
    std::string bytes;
    bool long_pause;
};

class key_feed {
    std::unique_ptr<key_bytes> keys{new key_bytes}; // on the heap, where overruns show
    std::vector<press> presses;
    std::string begun; // the bytes taken for the key press not yet made

    // Takes the next key, if any, and records it with its bytes. The reader
    // takes the bytes of a sequence as they come, so a press is made of
    // every byte taken since the last one; when the byte that ends a press
    // also begins the next sequence (the ESC after a string), it is the
    // next press's. A string that turns out typed gives its bytes back, all
    // but its ESC and introducer, to be read again.
    bool take(bool pause_over) {
        size_t from = keys->pos;
        int k = keys->next(pause_over);
        if (keys->pos >= from)
            begun.append(reinterpret_cast<char *>(keys->b) + from, keys->pos - from);
        else
            begun.resize(begun.size() - (from - keys->pos));
        if (k < 0) return false;
        std::string next;
        if (keys->in_sequence() && !begun.empty()) next = begun.back(), begun.pop_back();
        presses.push_back({k, begun});
        begun = next;
        return true;
    }

  public:
    // Bytes arrive; the keys they complete are taken.
    void arrive(const std::string &s) {
        for (size_t at = 0; at < s.size();) {
            size_t room;
            unsigned char *to = keys->room(&room);
            size_t n = s.size() - at < room ? s.size() - at : room;
            memcpy(to, s.data() + at, n);
            keys->added(n);
            at += n;
            while (take(false)) {}
        }
    }

    // No byte comes within the escape wait: a started sequence is taken as
    // it stands; the bytes a typed string gave back are taken, and a
    // sequence they leave started waits out a pause of its own.
    void pause() {
        while (take(false)) {}
        while (keys->in_sequence() && take(true))
            while (take(false)) {}
    }

    // The key presses of the pieces fed one after the other, input ending
    // after the last.
    static std::vector<press> of(const std::vector<piece> &pieces) {
        key_feed f;
        for (const piece &p : pieces) {
            f.arrive(p.bytes);
            if (p.long_pause) f.pause();
        }
        f.pause();
        return f.presses;
    }
};
