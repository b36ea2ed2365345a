#include "platform/dateparse/trigger_scan.h"

#include <algorithm>
#include <cassert>

namespace quellory {

namespace {

thread_local bool t_scanEveryRule = false;

constexpr unsigned kLetters = 27; // 0 for "no letter", then a to z

// 1 to 26 for a character the case-insensitive patterns read as an ASCII letter, 0 for any other.
unsigned letterCode(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return unsigned(c - u'a') + 1;
    if (c >= u'A' && c <= u'Z')
        return unsigned(c - u'A') + 1;
    if (c == 0x017F) // long s
        return unsigned('s' - 'a') + 1;
    if (c == 0x212A) // Kelvin sign
        return unsigned('k' - 'a') + 1;
    return 0;
}

// The filter bit of a letter pair (third 0) or triple.
unsigned bitOf(unsigned first, unsigned second, unsigned third)
{
    const unsigned key = (first * kLetters + second) * kLetters + third;
    return (key * 0x9E3779B1u) >> (32 - 9);
}

void setBit(std::array<std::uint64_t, 8> &bits, unsigned bit)
{
    bits[bit / 64] |= std::uint64_t(1) << (bit % 64);
}

} // namespace

TriggerWord::TriggerWord(std::string_view letters)
{
    assert(letters.size() >= 2);
    const auto add = [this](unsigned bit) {
        if (m_count < kMostBits &&
            std::find(m_bits.begin(), m_bits.begin() + m_count, bit) == m_bits.begin() + m_count)
            m_bits[m_count++] = std::uint16_t(bit);
    };
    for (std::size_t i = 0; i + 1 < letters.size(); ++i) {
        assert(letters[i] >= 'a' && letters[i] <= 'z' && letters[i + 1] >= 'a' && letters[i + 1] <= 'z');
        const unsigned first = letterCode(char16_t(letters[i]));
        const unsigned second = letterCode(char16_t(letters[i + 1]));
        add(bitOf(first, second, 0));
        if (i + 2 < letters.size())
            add(bitOf(first, second, letterCode(char16_t(letters[i + 2]))));
    }
    for (std::size_t i = 0; i < m_count; ++i)
        setBit(m_mask, m_bits[i]);
}

Triggers::Triggers(std::initializer_list<std::initializer_list<std::string_view>> groups, bool digit)
    : m_digit(digit)
{
    for (const auto &words : groups) {
        Group group;
        for (const std::string_view word : words) {
            group.words.emplace_back(word);
            setBit(group.firstBits, group.words.back().m_bits[0]);
        }
        m_groups.push_back(std::move(group));
    }
}

Triggers Triggers::digitOnly()
{
    return Triggers({}, true);
}

bool Triggers::mayMatch(const TriggerScan &scan) const
{
    if (m_digit && !scan.hasDigit())
        return false;
    for (const Group &group : m_groups) {
        // All eight words at once, without a branch on each: most groups fail here.
        std::uint64_t firsts = 0;
        for (std::size_t i = 0; i < group.firstBits.size(); ++i)
            firsts |= scan.m_bits[i] & group.firstBits[i];
        if (firsts == 0)
            return false;
        bool held = false;
        for (const TriggerWord &word : group.words) {
            if (scan.mayHold(word)) {
                held = true;
                break;
            }
        }
        if (!held)
            return false;
    }
    return true;
}

TriggerScan::TriggerScan(QStringView text)
{
    if (t_scanEveryRule) {
        m_bits.fill(~std::uint64_t(0));
        m_fiveLetterStarts = ~std::uint32_t(0);
        m_digit = true;
        return;
    }
    // The last four letters, newest last, while they run on without a break.
    std::array<unsigned, 4> recent{};
    int run = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        const unsigned code = letterCode(unit);
        if (code == 0) {
            m_digit = m_digit || (unit >= u'0' && unit <= u'9');
            run = 0;
            continue;
        }
        if (run >= 1)
            setBit(m_bits, bitOf(recent[3], code, 0));
        if (run >= 2)
            setBit(m_bits, bitOf(recent[2], recent[3], code));
        if (run >= 4)
            m_fiveLetterStarts |= std::uint32_t(1) << recent[0];
        recent = {recent[1], recent[2], recent[3], code};
        ++run;
    }
}

TriggerScan TriggerScan::of(const QString &text)
{
    struct Kept {
        QString text;
        bool everything = false;
        TriggerScan scan{QStringView()};
    };
    thread_local std::array<Kept, 4> kept;
    thread_local std::size_t next = 0;
    for (const Kept &entry : kept) {
        // The same string is mostly asked about again: its storage answers before its characters do.
        if (entry.everything == t_scanEveryRule && entry.text.size() == text.size() && !entry.text.isNull() &&
            (entry.text.constData() == text.constData() || entry.text == text))
            return entry.scan;
    }
    Kept &entry = kept[next];
    next = (next + 1) % kept.size();
    entry = {text, t_scanEveryRule, TriggerScan(text)};
    return entry.scan;
}

bool TriggerScan::mayHold(const TriggerWord &word) const
{
    // Every bit of the word's filter set in the scan's, all eight words at once without a branch each.
    std::uint64_t missing = 0;
    for (std::size_t i = 0; i < m_bits.size(); ++i)
        missing |= word.m_mask[i] & ~m_bits[i];
    return missing == 0;
}

bool TriggerScan::mayHoldFiveLettersFrom(std::string_view firsts) const
{
    return std::any_of(firsts.begin(), firsts.end(), [this](char first) {
        return (m_fiveLetterStarts >> letterCode(char16_t(first))) & 1u;
    });
}

ScanEveryRule::ScanEveryRule() : m_before(t_scanEveryRule)
{
    t_scanEveryRule = true;
}

ScanEveryRule::~ScanEveryRule()
{
    t_scanEveryRule = m_before;
}

} // namespace quellory
