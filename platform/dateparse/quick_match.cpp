#include "platform/dateparse/quick_match.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

namespace quellory {

namespace {

// The pattern compiled as QRegularExpression compiles it (UTF-16 with UTF checks, its options),
// with its JIT code; null when it does not compile, so that the pattern's own match answers.
struct Compiled {
    QString pattern; // held, so the text the entry is keyed by is never freed and reused
    QRegularExpression::PatternOptions options;
    pcre2_code *code = nullptr;
    bool jit = false; // matched through pcre2_jit_match, which skips the checks pcre2_match repeats

    Compiled(const QString &source, QRegularExpression::PatternOptions patternOptions)
        : pattern(source), options(patternOptions)
    {
        // The options QRegularExpression turns into its compile flags; any other keeps the slow way.
        static constexpr std::pair<QRegularExpression::PatternOption, uint32_t> kFlags[] = {
            {QRegularExpression::CaseInsensitiveOption, PCRE2_CASELESS},
            {QRegularExpression::DotMatchesEverythingOption, PCRE2_DOTALL},
            {QRegularExpression::MultilineOption, PCRE2_MULTILINE},
            {QRegularExpression::ExtendedPatternSyntaxOption, PCRE2_EXTENDED},
            {QRegularExpression::InvertedGreedinessOption, PCRE2_UNGREEDY},
            {QRegularExpression::DontCaptureOption, PCRE2_NO_AUTO_CAPTURE},
            {QRegularExpression::UseUnicodePropertiesOption, PCRE2_UCP},
        };
        uint32_t flags = PCRE2_UTF;
        QRegularExpression::PatternOptions left = options;
        for (const auto &[option, flag] : kFlags) {
            if (options & option)
                flags |= flag;
            left &= ~QRegularExpression::PatternOptions(option);
        }
        if (left)
            return;
        int error = 0;
        PCRE2_SIZE offset = 0;
        code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), PCRE2_SIZE(pattern.size()), flags,
                             &error, &offset, nullptr);
        if (code)
            jit = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
    }
    ~Compiled() { pcre2_code_free(code); }
    Compiled(const Compiled &) = delete;
    Compiled &operator=(const Compiled &) = delete;
};

struct PerThread {
    pcre2_match_data *data = pcre2_match_data_create(1, nullptr);
    // Keyed by the storage of the pattern's text, which the entry holds: while it is held no other
    // text can take its place, and a held text is never changed.
    std::unordered_map<const void *, std::unique_ptr<Compiled>> compiled;
    // The entries asked for lately, by their key's address: a title asks a few dozen patterns, and finding
    // one in the table cost more than its search over a short title.
    static constexpr std::size_t kRecent = 64;
    std::array<std::pair<const void *, Compiled *>, kRecent> recent{};

    ~PerThread() { pcre2_match_data_free(data); }

    Compiled &entryFor(const QString &source, QRegularExpression::PatternOptions options)
    {
        const void *key = source.constData();
        auto &slot = recent[(reinterpret_cast<std::uintptr_t>(key) >> 4) % kRecent];
        if (slot.first == key && slot.second->options == options)
            return *slot.second;
        // Patterns are made once and kept; one made afresh on every call would fill the table.
        constexpr std::size_t kMostKept = 512;
        if (compiled.size() >= kMostKept && !compiled.contains(key)) {
            compiled.clear();
            recent.fill({});
        }
        std::unique_ptr<Compiled> &entry = compiled[key];
        if (!entry || entry->options != options)
            entry = std::make_unique<Compiled>(source, options);
        slot = {key, entry.get()};
        return *entry;
    }
};

// 1 match, 0 none, -1 when the quick way cannot tell (the pattern's own match answers).
int quickAnswer(const QRegularExpression &pattern, QStringView text, qsizetype from,
                QRegularExpression::MatchOptions matchOptions = {})
{
    thread_local PerThread thread;
    if (from < 0 || from > text.size() ||
        (matchOptions & ~QRegularExpression::DontCheckSubjectStringMatchOption))
        return -1;
    const Compiled *entry = &thread.entryFor(pattern.pattern(), pattern.patternOptions());
    if (!entry->code)
        return -1;
    // A subject checked by the caller is not checked again, as the pattern's own match does. The JIT
    // path checks nothing, so an unchecked subject is checked here first.
    const bool checked = matchOptions & QRegularExpression::DontCheckSubjectStringMatchOption;
    const auto subject = reinterpret_cast<PCRE2_SPTR>(text.utf16());
    const int result = entry->jit && (checked || text.isValidUtf16())
                           ? pcre2_jit_match(entry->code, subject, PCRE2_SIZE(text.size()), PCRE2_SIZE(from),
                                             0, thread.data, nullptr)
                           : pcre2_match(entry->code, subject, PCRE2_SIZE(text.size()), PCRE2_SIZE(from),
                                         checked ? PCRE2_NO_UTF_CHECK : 0, thread.data, nullptr);
    if (result >= 0)
        return 1;
    return result == PCRE2_ERROR_NOMATCH ? 0 : -1;
}

QRegularExpressionMatch noMatch()
{
    thread_local const QRegularExpressionMatch none;
    return none;
}

} // namespace

bool quickMatches(const QRegularExpression &pattern, const QString &text, qsizetype from)
{
    return quickMatches(pattern, QStringView(text), from);
}

bool quickMatches(const QRegularExpression &pattern, QStringView text, qsizetype from)
{
    const int answer = quickAnswer(pattern, text, from);
    return answer < 0 ? pattern.match(text, from).hasMatch() : answer == 1;
}

QRegularExpressionMatch quickMatch(const QRegularExpression &pattern, const QString &text, qsizetype from,
                                   QRegularExpression::MatchOptions options)
{
    if (quickAnswer(pattern, text, from, options) == 0)
        return noMatch();
    return pattern.match(text, from, QRegularExpression::NormalMatch, options);
}

QRegularExpressionMatch quickMatch(const QRegularExpression &pattern, QStringView text, qsizetype from,
                                   QRegularExpression::MatchOptions options)
{
    if (quickAnswer(pattern, text, from, options) == 0)
        return noMatch();
    return pattern.match(text, from, QRegularExpression::NormalMatch, options);
}

} // namespace quellory
