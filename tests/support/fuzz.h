// The loop of the readers' fuzz tests: kMutations damaged copies of a good
// input, the same ones every run for the same seed, each handed to the
// test's check with its number in the failure messages. Most readers are
// held to one rule, ExpectReadOrRefused: every copy is read (and what was
// read is fit to use) or refused with a clear message naming where it came
// from, never a crash. A reader of files writes each copy with WriteFile
// (files.h) and reads it back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/support/files.h"
#include "tests/support/mutations.h"

namespace testing_support {

// Hands `check(i, damaged)` the kMutations mutations of `good` that `seed` makes.
template <class Check>
void ForEachMutation(const std::string& good, std::uint32_t seed, Check&& check) {
    Mutator mutator(seed);
    for (int i = 0; i < kMutations; ++i) {
        SCOPED_TRACE(i);
        check(i, mutator.Mutate(good));
    }
}

// The same over a list of good inputs taken in turn: mutation i damages goods[i % size].
template <class List, class Check>
void ForEachMutationOf(const List& goods, std::uint32_t seed, Check&& check) {
    Mutator mutator(seed);
    for (int i = 0; i < kMutations; ++i) {
        SCOPED_TRACE(i);
        check(i, mutator.Mutate(std::string(goods[static_cast<std::size_t>(i) % std::size(goods)])));
    }
}

// How a reader refuses what it cannot use: one line for the whole input, or one line for each bad value.
enum class Refusal { OneLine, LineByLine };

// Every mutation of `good` is read or refused. `read(damaged, error)` reads one and returns whether it was
// read, checking then that what it read is fit to use; a refusal is one clear line (or, LineByLine, one or
// more) that names `origin`.
template <class Read>
void ExpectReadOrRefused(const std::string& good, std::uint32_t seed, std::string_view origin, Read&& read,
                         Refusal refusal = Refusal::OneLine) {
    ForEachMutation(good, seed, [&](int i, const std::string& damaged) {
        std::string error;
        if (read(damaged, error)) return;
        if (refusal == Refusal::OneLine) {
            EXPECT_TRUE(IsClearError(error, origin)) << i << ": " << error;
            return;
        }
        std::istringstream lines(error);
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count)
            EXPECT_TRUE(IsClearError(line, origin)) << i << ": " << line;
        EXPECT_GT(count, 0) << i;
    });
}

}  // namespace testing_support
