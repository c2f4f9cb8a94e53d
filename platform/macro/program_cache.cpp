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

namespace {

// The texts are short: compared in line, they cost less than a library call.
bool same_chars(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

}  // namespace

Program* ProgramCache::find(std::string_view chars, uint64_t hash)
{
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask; slots_[i].entry != nullptr; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.hash == hash && same_chars(slot.entry->chars, chars)) {
            last_ = slot.entry;
            return &slot.entry->program;
        }
    }
    return nullptr;
}

Program* ProgramCache::find_following(std::string_view chars)
{
    Entry* next = last_ != nullptr ? last_->following : nullptr;
    if (next == nullptr || !same_chars(next->chars, chars))
        return nullptr;
    last_ = next;
    return &next->program;
}

Program& ProgramCache::add(std::string_view chars, uint64_t hash, Program program)
{
    if (2 * (entries_.size() + 1) > slots_.size())
        grow();
    Entry* previous = entries_.empty() ? nullptr : &entries_.back();
    Entry& entry = entries_.emplace_back(Entry{std::string(chars), hash, std::move(program)});
    if (previous != nullptr)
        previous->following = &entry;
    insert(entry);
    last_ = &entry;
    return entry.program;
}

void ProgramCache::clear()
{
    entries_.clear();
    std::fill(slots_.begin(), slots_.end(), Slot{});
    last_ = nullptr;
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
