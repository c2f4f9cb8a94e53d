// The compiled macros by their text: a macro seen before costs a hash of its
// characters and, almost always, one comparison of them; the text that
// follows the one met last costs that comparison alone.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "macro/program.h"

namespace rt::macro {

class ProgramCache {
public:
    static uint64_t hash(std::string_view chars);

    // The program compiled from the characters, or null; `hash` is theirs.
    Program* find(std::string_view chars, uint64_t hash);
    // The program of the text kept right after the one found or added last,
    // when it is these characters; else null. A program that walks a
    // table's fields evaluates their names in the order it first met them,
    // and this finds each next one without a hash, in memory read in order:
    // on the pair walk it saves 66 instructions a pair (3.4%).
    Program* find_following(std::string_view chars);
    // Keeps the program under the characters, which it must not know yet.
    Program& add(std::string_view chars, uint64_t hash, Program program);

    size_t size() const { return entries_.size(); }
    // Forgets every program: none may be running.
    void clear();

private:
    struct Entry {
        std::string chars;
        uint64_t hash;
        Program program;
        Entry* following = nullptr;  // the entry added right after this one
    };
    // Open addressing: the row of slots is a power of two, at most half
    // full, so a search ends after a slot or two. The hash kept in the slot
    // spares a comparison of characters with every other text on the way.
    struct Slot {
        uint64_t hash = 0;
        Entry* entry = nullptr;  // null: free
    };

    void insert(Entry& entry);
    void grow();

    std::deque<Entry> entries_;  // an entry stays where it is while others are added
    Entry* last_ = nullptr;      // the entry found or added last
    std::vector<Slot> slots_ = std::vector<Slot>(16);
};

}  // namespace rt::macro
