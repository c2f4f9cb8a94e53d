// The compiled macros by their text, in a table of open addressing.
#include "macro/program_cache.h"

#include <algorithm>
#include <utility>

namespace rt::macro {

// FNV-1a: the texts are mostly short names.
uint64_t ProgramCache::hash(std::string_view chars)
{
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : chars) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

Program* ProgramCache::find(std::string_view chars, uint64_t hash)
{
    // The row's size is a power of two, so masking with size−1 wraps the probe; add keeps the row
    // at most half full, so a free slot ends every search.
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask; slots_[i].entry != nullptr; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.hash == hash && slot.entry->chars == chars)
            return &slot.entry->program;
    }
    return nullptr;
}

Program& ProgramCache::add(std::string_view chars, uint64_t hash, Program program)
{
    // With 16 slots the eighth entry still fits (2·8 = 16); the ninth doubles the row to 32 before
    // it is placed.
    if (2 * (entries_.size() + 1) > slots_.size())
        grow();
    // The slot keeps a pointer into the deque, whose elements stay where they are when one is
    // added at the end.
    Entry& entry = entries_.emplace_back(Entry{std::string(chars), hash, std::move(program)});
    insert(entry);
    return entry.program;
}

void ProgramCache::clear()
{
    entries_.clear();
    // The row keeps the size it grew to; only its slots are freed.
    std::fill(slots_.begin(), slots_.end(), Slot{});
}

void ProgramCache::insert(Entry& entry)
{
    const size_t mask = slots_.size() - 1;
    size_t i = entry.hash & mask;
    while (slots_[i].entry != nullptr)
        i = (i + 1) & mask;
    slots_[i] = Slot{entry.hash, &entry};
}

void ProgramCache::grow()
{
    slots_.assign(slots_.size() * 2, Slot{});
    for (Entry& entry : entries_)
        insert(entry);
}

}  // namespace rt::macro
