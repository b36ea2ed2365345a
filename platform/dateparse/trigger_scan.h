#pragma once

// A pre-scan that lets a text skip the rules it cannot match. Most titles hold no date at all, and each
// rule's pattern costs a search over the whole text; one pass over the text notes which letter pairs and
// triples and whether a digit occur, and a rule whose pattern needs a word the text lacks is not run.
//
// Letters are read as the patterns read them case-insensitively: ASCII letters of either case, and the
// two other characters that fold to ASCII letters (U+017F long s as "s", U+212A Kelvin sign as "k").
// The scan may answer "may hold" for a word the text lacks (its table is a small filter), never the
// other way round, so skipping by it never changes a result.

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace quellory {

class TriggerScan;

// A word made of ASCII letters (at least two), prepared once for the scans: the bits of its letter
// pairs and triples.
class TriggerWord {
public:
    explicit TriggerWord(std::string_view letters);

private:
    friend class TriggerScan;
    friend class Triggers;
    static constexpr std::size_t kMostBits = 16;
    std::array<std::uint16_t, kMostBits> m_bits{}; // filter bits; a longer word keeps its first ones
    std::size_t m_count = 0;
    std::array<std::uint64_t, 8> m_mask{}; // the same bits as a filter, tested against a scan's at once
};

// What a rule needs in a text: a digit when `digit` is set, and one word of every group.
class Triggers {
public:
    // Needs nothing: the rule always runs.
    Triggers() = default;
    Triggers(std::initializer_list<std::initializer_list<std::string_view>> groups, bool digit = false);
    // A digit only.
    static Triggers digitOnly();

    bool mayMatch(const TriggerScan &scan) const;

private:
    struct Group {
        std::vector<TriggerWord> words;
        // The first filter bit of every word: a text with none of them holds no word of the group.
        std::array<std::uint64_t, 8> firstBits{};
    };
    std::vector<Group> m_groups;
    bool m_digit = false;
};

class TriggerScan {
public:
    explicit TriggerScan(QStringView text);

    // The scan of a text met recently on this thread (a parse asks about the same title several times),
    // else a new one.
    static TriggerScan of(const QString &text);

    bool hasDigit() const { return m_digit; }
    // Whether the text may hold the word's letters one after another.
    bool mayHold(const TriggerWord &word) const;
    // Whether five or more letters in a row may begin with one of `firsts` (lower-case ASCII letters).
    bool mayHoldFiveLettersFrom(std::string_view firsts) const;

private:
    friend class Triggers;
    std::array<std::uint64_t, 8> m_bits{};
    std::uint32_t m_fiveLetterStarts = 0; // bit n: five letters in a row begin with letter n (a = 1)
    bool m_digit = false;
};

// While one lives on a thread, every scan there answers "may hold" to everything, so every rule runs as
// it would without the pre-scan; tests compare the two ways.
class ScanEveryRule {
public:
    ScanEveryRule();
    ~ScanEveryRule();
    ScanEveryRule(const ScanEveryRule &) = delete;
    ScanEveryRule &operator=(const ScanEveryRule &) = delete;

private:
    bool m_before;
};

} // namespace quellory
