// The compiled macros by their text: a macro seen before costs a hash of its
// characters and, almost always, one comparison of them.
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
    std::vector<Slot> slots_ = std::vector<Slot>(16);
};

}  // namespace rt::macro
