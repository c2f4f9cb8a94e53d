// The table of compiled macros: every text finds its own program through
// the table's growth, a text is never taken for another that shares its
// start, and a cleared table knows nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro/program_cache.h"

namespace {

using rt::macro::Program;
using rt::macro::ProgramCache;

// A program that says which text it was made for: its one name.
Program program_for(const std::string& chars)
{
    Program p;
    p.names.push_back({chars});
    return p;
}

const Program* find(ProgramCache& cache, const std::string& chars)
{
    return cache.find(chars, ProgramCache::hash(chars));
}

TEST(ProgramCache, EveryTextFindsItsOwnProgramAsTheTableGrows)
{
    ProgramCache cache;
    std::vector<std::string> texts;
    for (int i = 1; i <= 3000; ++i)
        texts.push_back("C" + std::to_string(i));
    for (size_t n = 0; n < texts.size(); ++n) {
        cache.add(texts[n], ProgramCache::hash(texts[n]), program_for(texts[n]));
        ASSERT_EQ(cache.size(), n + 1);
        // The earliest texts survive every growth so far.
        for (size_t k : {size_t(0), n / 2, n}) {
            const Program* p = find(cache, texts[k]);
            ASSERT_NE(p, nullptr) << texts[k];
            EXPECT_EQ(p->names[0].spelling, texts[k]);
        }
    }
}

TEST(ProgramCache, AProgramStaysWhereItIsWhileOthersAreAdded)
{
    ProgramCache cache;
    Program& first = cache.add("f1", ProgramCache::hash("f1"), program_for("f1"));
    for (int i = 0; i < 1000; ++i) {
        const std::string chars = "x" + std::to_string(i);
        cache.add(chars, ProgramCache::hash(chars), program_for(chars));
    }
    EXPECT_EQ(find(cache, "f1"), &first);
    EXPECT_EQ(first.names[0].spelling, "f1");
}

TEST(ProgramCache, TextsThatShareAStartOrAHashAreNotConfused)
{
    ProgramCache cache;
    for (const std::string chars : {"C1", "C10", "C100", "c1", "C1 "})
        cache.add(chars, ProgramCache::hash(chars), program_for(chars));
    for (const std::string chars : {"C1", "C10", "C100", "c1", "C1 "})
        EXPECT_EQ(find(cache, chars)->names[0].spelling, chars);
    for (const std::string chars : {"C", "C2", "C1000", "", " C1"})
        EXPECT_EQ(find(cache, chars), nullptr) << '"' << chars << '"';
    // A text looked up under another's hash, as two texts whose hashes agree
    // would be, is still told apart by its characters.
    EXPECT_EQ(cache.find("C2", ProgramCache::hash("C1")), nullptr);
    const std::string same_hash = "C10";
    cache.add("D10", ProgramCache::hash(same_hash), program_for("D10"));
    EXPECT_EQ(cache.find("D10", ProgramCache::hash(same_hash))->names[0].spelling, "D10");
    EXPECT_EQ(find(cache, "C10")->names[0].spelling, "C10");
}

TEST(ProgramCache, AClearedTableKnowsNoTextAndFillsAgain)
{
    ProgramCache cache;
    for (int i = 0; i < 100; ++i) {
        const std::string chars = "v" + std::to_string(i);
        cache.add(chars, ProgramCache::hash(chars), program_for(chars));
    }
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(find(cache, "v" + std::to_string(i)), nullptr);
    cache.add("v7", ProgramCache::hash("v7"), program_for("again"));
    EXPECT_EQ(find(cache, "v7")->names[0].spelling, "again");
}

}  // namespace
