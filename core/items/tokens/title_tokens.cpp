#include "core/items/tokens/title_tokens.h"

#include <QRegularExpression>
#include <QStringView>

#include <algorithm>

namespace quellory {

namespace {

TextRange clampedTo(TextRange range, qsizetype length)
{
    const qsizetype start = std::clamp<qsizetype>(range.start, 0, length);
    return {start, std::clamp<qsizetype>(range.end, start, length)};
}

// Clamped, sorted and joined: a range that starts at or before the previous end joins it.
std::vector<TextRange> mergedRanges(std::vector<TextRange> ranges, qsizetype length)
{
    for (TextRange &range : ranges)
        range = clampedTo(range, length);
    std::erase_if(ranges, [](const TextRange &range) { return range.start == range.end; });
    std::sort(ranges.begin(), ranges.end(),
              [](const TextRange &a, const TextRange &b) { return a.start < b.start; });
    std::vector<TextRange> merged;
    for (const TextRange &range : ranges) {
        if (!merged.empty() && range.start <= merged.back().end)
            merged.back().end = std::max(merged.back().end, range.end);
        else
            merged.push_back(range);
    }
    return merged;
}

// A set of ASCII characters, one bit each.
class AsciiSet {
public:
    constexpr AsciiSet() = default;
    explicit AsciiSet(QStringView characters)
    {
        for (const QChar c : characters)
            add(c.unicode());
    }
    static AsciiSet heldBy(QStringView text)
    {
        AsciiSet set;
        for (const QChar c : text)
            set.add(c.unicode());
        return set;
    }
    bool has(QChar c) const
    {
        return c.unicode() < 128 && (m_bits[c.unicode() / 64] >> (c.unicode() % 64)) & 1;
    }
    bool meets(const AsciiSet &other) const
    {
        return (m_bits[0] & other.m_bits[0]) != 0 || (m_bits[1] & other.m_bits[1]) != 0;
    }

private:
    void add(char16_t unit)
    {
        if (unit < 128)
            m_bits[unit / 64] |= quint64(1) << (unit % 64);
    }

    quint64 m_bits[2] = {0, 0};
};

// Blanks and commas around at most one connector word, left over between two cut phrases.
bool isDanglingConnector(QStringView gap)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[\s,]*(?:at|@|on|-)?[\s,]*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(gap).hasMatch();
}

CleanedTitle trimmedTitle(const QString &title)
{
    CleanedTitle cleaned{title.trimmed(), title, std::vector<qsizetype>(title.size(), -1)};
    qsizetype lead = 0;
    while (lead < title.size() && title.at(lead).isSpace())
        ++lead;
    for (qsizetype i = 0; i < cleaned.text.size(); ++i)
        cleaned.indexMap[lead + i] = i;
    return cleaned;
}

void markRanges(std::vector<bool> &marks, const std::vector<TextRange> &ranges)
{
    for (const TextRange &range : ranges)
        std::fill(marks.begin() + range.start, marks.begin() + range.end, true);
}

} // namespace

QString mentionTriggerText(const QString &label, TokenTrigger trigger)
{
    switch (trigger) {
    case TokenTrigger::wikiLink:
        return QStringLiteral("[[") + label + QStringLiteral("]]");
    case TokenTrigger::hash:
        return QLatin1Char('#') + label;
    case TokenTrigger::at:
        break;
    }
    return QLatin1Char('@') + label;
}

QString visibleText(const TitleTokenSpan &token)
{
    return mentionTriggerText(token.label, token.trigger);
}

std::vector<TitleTokenSpan> shiftTokenSpans(const std::vector<TitleTokenSpan> &tokens, const QString &oldText,
                                            qsizetype newCaret, qsizetype replacedEnd, qsizetype replacedStart)
{
    const qsizetype delta = newCaret - replacedEnd;
    std::vector<TitleTokenSpan> shifted;
    shifted.reserve(tokens.size());
    for (const TitleTokenSpan &token : tokens) {
        if (token.end <= replacedStart || !tokenStandsAtPlace(token, oldText)) {
            shifted.push_back(token);
        } else if (token.start >= replacedEnd) {
            TitleTokenSpan moved = token;
            moved.start += delta;
            moved.end += delta;
            shifted.push_back(std::move(moved));
        }
    }
    return shifted;
}

std::optional<TitleTokenSpan> tokenBeforeCaret(const std::vector<TitleTokenSpan> &tokens, const QString &text,
                                               qsizetype caret)
{
    if (caret <= 0)
        return std::nullopt;
    for (const TitleTokenSpan &token : tokens) {
        if (token.start < caret && caret <= token.end && tokenStandsAtPlace(token, text))
            return token;
    }
    return std::nullopt;
}

bool tokenStandsAtPlace(const TitleTokenSpan &token, const QString &text)
{
    if (token.start < 0 || token.start >= token.end || token.end > text.size())
        return false;
    // Compared in place: painters ask this for every token at every keystroke.
    const QStringView open = token.trigger == TokenTrigger::wikiLink ? u"[[" : token.trigger == TokenTrigger::hash ? u"#" : u"@";
    const QStringView close = token.trigger == TokenTrigger::wikiLink ? u"]]" : u"";
    const QStringView held = QStringView(text).sliced(token.start, token.end - token.start);
    return held.size() == open.size() + token.label.size() + close.size() && held.startsWith(open) &&
           held.endsWith(close) && held.sliced(open.size(), token.label.size()) == token.label;
}

MentionInsertion insertMentionToken(const QString &text, const std::vector<TitleTokenSpan> &tokens,
                                    qsizetype start, qsizetype end, TitleTokenSpan mention)
{
    start = std::clamp<qsizetype>(start, 0, text.size());
    end = std::clamp<qsizetype>(end, start, text.size());
    const QString inserted = visibleText(mention);
    MentionInsertion next;
    next.text = text.left(start) + inserted + text.mid(end);
    next.caret = start + inserted.size();
    next.tokens = shiftTokenSpans(tokens, text, next.caret, end, start);
    mention.start = start;
    mention.end = next.caret;
    next.tokens.push_back(std::move(mention));
    std::stable_sort(next.tokens.begin(), next.tokens.end(),
                     [](const TitleTokenSpan &a, const TitleTokenSpan &b) { return a.start < b.start; });
    return next;
}

std::vector<TextRange> inlineTokenSpans(const QString &title, const std::vector<TitleTokenSpan> &tokens)
{
    std::vector<TextRange> ranges;
    for (const TitleTokenSpan &token : tokens) {
        if (tokenStandsAtPlace(token, title))
            ranges.push_back({token.start, token.end});
    }
    return ranges;
}

QString maskInlineTokens(const QString &title, const std::vector<TextRange> &ranges)
{
    QString masked = title;
    for (const TextRange &range : ranges) {
        const TextRange clamped = clampedTo(range, title.size());
        for (qsizetype i = clamped.start; i < clamped.end; ++i)
            masked[i] = QChar(kMaskCharacter);
    }
    return masked;
}

QString TitleTokenCodec::encode(const TitleTokenSpan &token)
{
    const QString target = QLatin1String("](") + token.entityKind + QLatin1Char(':') + token.entityId +
                           QLatin1Char(')');
    switch (token.trigger) {
    case TokenTrigger::wikiLink:
        return QStringLiteral("[[[") + token.label + QStringLiteral("]]") + target;
    case TokenTrigger::hash:
        return QStringLiteral("[#") + token.label + target;
    case TokenTrigger::at:
        break;
    }
    return QStringLiteral("[@") + token.label + target;
}

QString replaceInlineTokens(const QString &text, const std::vector<TitleTokenSpan> &tokens)
{
    std::vector<TitleTokenSpan> sorted = tokens;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TitleTokenSpan &a, const TitleTokenSpan &b) { return a.start < b.start; });
    QString out;
    qsizetype cursor = 0;
    for (const TitleTokenSpan &token : sorted) {
        const QString visible = visibleText(token);
        const qsizetype place = token.start >= cursor && tokenStandsAtPlace(token, text)
                                    ? token.start
                                    : text.indexOf(visible, cursor);
        if (place < 0)
            continue;
        out += QStringView(text).sliced(cursor, place - cursor);
        out += TitleTokenCodec::encode(token);
        cursor = place + visible.size();
    }
    out += QStringView(text).sliced(cursor);
    return out;
}

CleanedTitle cleanTitleAfterParse(const QString &title, const std::vector<TextRange> &remove,
                                  const std::vector<TextRange> &keep)
{
    const std::vector<TextRange> removed = mergedRanges(remove, title.size());
    if (removed.empty())
        return trimmedTitle(title);

    std::vector<bool> isRemoved(title.size(), false);
    markRanges(isRemoved, removed);
    for (size_t i = 1; i < removed.size(); ++i) {
        const TextRange gap{removed[i - 1].end, removed[i].start};
        if (isDanglingConnector(QStringView(title).sliced(gap.start, gap.end - gap.start)))
            markRanges(isRemoved, {gap});
    }
    std::vector<bool> isKept(title.size(), false);
    markRanges(isKept, mergedRanges(keep, title.size()));

    CleanedTitle cleaned{QString(), title, std::vector<qsizetype>(title.size(), -1)};
    bool passedBlank = false;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (isRemoved[i])
            continue;
        const QChar unit = title.at(i);
        if (!isKept[i] && unit.isSpace()) {
            passedBlank = true;
            continue;
        }
        if (passedBlank && !cleaned.text.isEmpty())
            cleaned.text += QLatin1Char(' ');
        passedBlank = false;
        cleaned.indexMap[i] = cleaned.text.size();
        cleaned.text += unit;
    }
    if (cleaned.text.isEmpty())
        return trimmedTitle(title);
    return cleaned;
}

std::optional<TextRange> remapTokenSpan(const CleanedTitle &cleaned, TextRange range)
{
    const qsizetype length = range.end - range.start;
    if (range.start < 0 || length <= 0 || range.end > cleaned.source.size())
        return std::nullopt;
    const qsizetype mapped = cleaned.indexMap[range.start];
    if (mapped < 0 || cleaned.indexMap[range.end - 1] + 1 != mapped + length)
        return std::nullopt;
    if (QStringView(cleaned.text).mid(mapped, length) != QStringView(cleaned.source).sliced(range.start, length))
        return std::nullopt;
    return TextRange{mapped, mapped + length};
}

std::optional<TitleTokenSpan> remapTokenSpan(const CleanedTitle &cleaned, const TitleTokenSpan &token)
{
    const std::optional<TextRange> moved = remapTokenSpan(cleaned, TextRange{token.start, token.end});
    if (!moved)
        return std::nullopt;
    TitleTokenSpan copy = token;
    copy.start = moved->start;
    copy.end = moved->end;
    return copy;
}

namespace {

// Whether the text is well-formed UTF-16. Nearly every text holds no surrogate at all, which one
// pass that the compiler turns into vector steps tells; only the others are read pair by pair.
bool isWellFormedUtf16(QStringView text)
{
    bool surrogate = false;
    for (const QChar c : text)
        surrogate |= (c.unicode() & 0xF800) == 0xD800;
    return !surrogate || text.isValidUtf16();
}

// Whether the text could hold a list item's marker: one of "-*+" (or, when `numbered`, digits then
// ".") with a blank or the text's start before it and a blank after it. A marker the list patterns
// take stands first on a line after blanks, so it always has this shape, whatever ends the line
// before; most texts holding a hyphen or a full stop have none, and skip the patterns.
bool mayHoldListMarker(QStringView text, bool numbered)
{
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size; ++at) {
        if (at > 0 && !text[at - 1].isSpace())
            continue;
        qsizetype end = at;
        if (numbered) {
            while (end < size && text[end].isDigit())
                ++end;
            if (end == at || end >= size || text[end] != u'.')
                continue;
        } else if (text[at] != u'-' && text[at] != u'*' && text[at] != u'+') {
            continue;
        }
        if (end + 1 < size && text[end + 1].isSpace())
            return true;
    }
    return false;
}

} // namespace

void mentionMarkupSpans(QStringView text, std::vector<MentionMarkupSpan> &found)
{
    found.clear();
    // A token reads "[" then "[[" label "]]", "#" label or "@" label, then "](" kind ":" id ")".
    // The label is the shortest text on one line up to a "](" that a well-formed target follows
    // (wiki-links: "]]]("), so labels may hold brackets. The kind is a run without parentheses,
    // colons or blanks; the id a run without parentheses or blanks. Scanned by hand: a pattern
    // matcher cost more than the rest of a list's find texts together.
    const qsizetype size = text.size();
    const auto isBlank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    // The end of the token whose label ends at `at` (just past its ")"), or -1.
    const auto targetEnd = [&](qsizetype at, QStringView close, MentionMarkupSpan &token) -> qsizetype {
        if (!text.mid(at).startsWith(close))
            return -1;
        const qsizetype kindStart = at + close.size();
        qsizetype cursor = kindStart;
        while (cursor < size) {
            const char16_t c = text[cursor].unicode();
            if (c == u'(' || c == u')' || c == u':' || isBlank(c))
                break;
            ++cursor;
        }
        if (cursor == kindStart || cursor >= size || text[cursor] != u':')
            return -1;
        const qsizetype kindEnd = cursor;
        const qsizetype idStart = ++cursor;
        while (cursor < size) {
            const char16_t c = text[cursor].unicode();
            if (c == u'(' || c == u')' || isBlank(c))
                break;
            ++cursor;
        }
        if (cursor == idStart || cursor >= size || text[cursor] != u')')
            return -1;
        token.kind = text.mid(kindStart, kindEnd - kindStart);
        token.id = text.mid(idStart, cursor - idStart);
        return cursor + 1;
    };
    for (qsizetype open = text.indexOf(u'['); open >= 0 && open + 1 < size;
         open = text.indexOf(u'[', open + 1)) {
        MentionMarkupSpan token;
        qsizetype labelStart = open + 2;
        QStringView close = u"](";
        const char16_t next = text[open + 1].unicode();
        if (next == u'[' && open + 2 < size && text[open + 2] == u'[') {
            token.trigger = TokenTrigger::wikiLink;
            labelStart = open + 3;
            close = u"]]](";
        } else if (next == u'#') {
            token.trigger = TokenTrigger::hash;
        } else if (next == u'@') {
            token.trigger = TokenTrigger::at;
        } else {
            continue;
        }
        // Each "]" on the label's line may close it; the first with a well-formed target does.
        for (qsizetype at = labelStart; at < size; ++at) {
            const char16_t c = text[at].unicode();
            if (c == u'\n')
                break;
            if (c != u']')
                continue;
            const qsizetype end = targetEnd(at, close, token);
            if (end < 0)
                continue;
            // Text with a lone half of a surrogate pair is not read for tokens at all.
            if (found.empty() && !isWellFormedUtf16(text))
                return;
            token.label = text.mid(labelStart, at - labelStart);
            token.start = open;
            token.end = end;
            found.push_back(token);
            open = end - 1;
            break;
        }
    }
}

std::vector<MentionMarkupSpan> mentionMarkupSpans(QStringView text)
{
    std::vector<MentionMarkupSpan> found;
    mentionMarkupSpans(text, found);
    return found;
}

std::vector<MentionMarkupToken> mentionMarkupTokens(const QString &markup)
{
    std::vector<MentionMarkupToken> found;
    for (const MentionMarkupSpan &span : mentionMarkupSpans(markup)) {
        found.push_back({TitleTokenSpan{span.id.toString(), span.kind.toString(), span.label.toString(),
                                        span.start, span.end, span.trigger}});
    }
    return found;
}

QString stripMentionMarkup(const QString &markup)
{
    return replaceMentionMarkup(
        markup, [](const TitleTokenSpan &token) { return visibleText(token); }, [](const QString &plain) { return plain; });
}

QString plainTextFromMentionMarkup(const QString &markup)
{
    // Lists and find ask this of every title: the text is spelled once, with no copy per token.
    const std::vector<MentionMarkupSpan> spans = mentionMarkupSpans(markup);
    if (spans.empty())
        return markup;
    QString out;
    out.reserve(markup.size());
    qsizetype cursor = 0;
    for (const MentionMarkupSpan &span : spans) {
        out.append(QStringView(markup).mid(cursor, span.start - cursor))
            .append(QLatin1Char('@'))
            .append(span.label);
        cursor = span.end;
    }
    return out.append(QStringView(markup).mid(cursor));
}

QString withoutPairedMarks(const QString &text, QStringView mark)
{
    const qsizetype size = text.size();
    // What is kept is copied straight into a string of the text's length, cut to size at the end.
    QString out;
    QChar *write = nullptr;
    const auto keep = [&](qsizetype from, qsizetype count) {
        write = std::copy_n(text.constData() + from, count, write);
    };
    qsizetype copied = 0;
    for (qsizetype open = text.indexOf(mark[0]); open >= 0 && open + 1 < size;
         open = text.indexOf(mark[0], open + 1)) {
        if (text[open + 1] != mark[1])
            continue;
        // The shortest run of at least one character up to the next mark, on the same line.
        const qsizetype from = open + 2;
        qsizetype close = -1;
        for (qsizetype at = from + 1; at + 1 < size && text[at - 1] != u'\n'; ++at) {
            if (text[at] == mark[0] && text[at + 1] == mark[1]) {
                close = at;
                break;
            }
        }
        if (close < 0)
            continue;
        // Text with a lone half of a surrogate pair is left as it is.
        if (copied == 0) {
            if (!isWellFormedUtf16(text))
                return text;
            out = QString(size, Qt::Uninitialized);
            write = out.data();
        }
        keep(copied, open - copied);
        keep(from, close - from);
        copied = close + 2;
        open = close + 1;
    }
    if (copied == 0)
        return text;
    keep(copied, size - copied);
    out.truncate(write - out.constData());
    return out;
}

namespace {

// Backslash escapes ("\*", "\[") held aside while the marks go: each becomes a private-use character
// of its own, put back afterwards as the character it escapes. A text that already holds such
// characters keeps its escapes as written.
bool isAsciiPunctuation(QChar c)
{
    static const QString punctuation = QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
    return c.unicode() < 128 && punctuation.contains(c);
}

class HeldEscapes {
public:
    static constexpr char16_t kFirst = 0xE000;
    static constexpr char16_t kLast = 0xF8FF;

    QString hold(const QString &text)
    {
        if (!text.contains(u'\\') ||
            std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= kFirst && c.unicode() <= kLast; }))
            return text;
        QString out;
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
            if (text[i] == u'\\' && isAsciiPunctuation(next) && m_held.size() <= kLast - kFirst) {
                out += QChar(char16_t(kFirst + m_held.size()));
                m_held += next;
                ++i;
            } else {
                out += text[i];
            }
        }
        return out;
    }

    QString putBack(QString text) const
    {
        if (m_held.isEmpty())
            return text;
        for (QChar &c : text) {
            if (c.unicode() >= kFirst && c.unicode() < kFirst + m_held.size())
                c = m_held[c.unicode() - kFirst];
        }
        return text;
    }

private:
    QString m_held;
};

} // namespace

QString stripMarkdown(const QString &text)
{
    using Option = QRegularExpression::PatternOption;
    struct Rule {
        QRegularExpression pattern;
        QString replacement;
        QString needs; // no match is possible without it
    };
    static const std::vector<Rule> rules = {
        {QRegularExpression(QStringLiteral(R"(!\[([^\]]*)\]\([^)]+\))")), QStringLiteral("\\1"),
         QStringLiteral("](")},
        {QRegularExpression(QStringLiteral(R"(\[([^\]]+)\]\([^)]+\))")), QStringLiteral("\\1"),
         QStringLiteral("](")},
        {{}, {}, QStringLiteral("**")}, // pairs of marks, scanned by hand (withoutPairedMarks)
        {{}, {}, QStringLiteral("__")},
        {{}, {}, QStringLiteral("~~")},
        {QRegularExpression(QStringLiteral("`([^`]+)`")), QStringLiteral("\\1"), QStringLiteral("`")},
        {QRegularExpression(QStringLiteral(R"((?<!\*)\*(?!\*)(.+?)(?<!\*)\*(?!\*))")), QStringLiteral("\\1"),
         QStringLiteral("*")},
        {QRegularExpression(QStringLiteral(R"((?<!_)_(?!_)(.+?)(?<!_)_(?!_))")), QStringLiteral("\\1"),
         QStringLiteral("_")},
        {QRegularExpression(QStringLiteral(R"(^#{1,6}\s+)"), Option::MultilineOption), QString(),
         QStringLiteral("#")},
        {QRegularExpression(QStringLiteral(R"(^>\s?)"), Option::MultilineOption), QString(),
         QStringLiteral(">")},
        {QRegularExpression(QStringLiteral(R"((?<!\\)\\(?=\n))")), QString(), QStringLiteral("\\\n")},
    };
    // List markers keep the item's indentation as spaces; each needs one of its characters.
    struct Marker {
        QRegularExpression pattern;
        AsciiSet anyOf;
        bool numbered = false;
    };
    static const std::vector<Marker> markers = {
        {QRegularExpression(QStringLiteral(R"(^[\s]*[-*+]\s+)"), Option::MultilineOption), AsciiSet(u"-*+")},
        {QRegularExpression(QStringLiteral(R"(^[\s]*\d+\.\s+)"), Option::MultilineOption), AsciiSet(u"."),
         true},
    };
    // Every rule needs one of these characters; most titles hold none and skip the passes.
    static const AsciiSet marks(u"[#>-*+_~`\\.");
    const AsciiSet held = AsciiSet::heldBy(text);
    if (!held.meets(marks))
        return text;
    HeldEscapes escapes;
    QString out = escapes.hold(text);
    // A pass only takes characters away (or puts blanks in), so a character the text lacks is
    // never in what a pass leaves.
    for (const Rule &rule : rules) {
        if (!held.has(rule.needs.front()))
            continue;
        if (rule.needs.size() == 1 ? !out.contains(rule.needs.front()) : !out.contains(rule.needs))
            continue;
        if (rule.pattern.pattern().isEmpty())
            out = withoutPairedMarks(out, rule.needs);
        else
            out.replace(rule.pattern, rule.replacement);
    }
    const AsciiSet left = AsciiSet::heldBy(out);
    for (const Marker &marker : markers) {
        if (!left.meets(marker.anyOf) || !mayHoldListMarker(out, marker.numbered))
            continue;
        QString replaced;
        qsizetype cursor = 0;
        for (auto it = marker.pattern.globalMatch(out); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString found = match.captured();
            const qsizetype indent = std::find_if(found.cbegin(), found.cend(), [](QChar c) { return !c.isSpace(); }) - found.cbegin();
            replaced += QStringView(out).mid(cursor, match.capturedStart() - cursor);
            replaced += QString(indent, u' ');
            cursor = match.capturedEnd();
        }
        replaced += QStringView(out).mid(cursor);
        out = replaced;
    }
    return escapes.putBack(std::move(out));
}

QString atLabel(const QString &label)
{
    return QLatin1Char('@') + label;
}

QString mentionTokensToPlainText(const QString &markup)
{
    // Every token opens with "[": most descriptions hold none and go straight to the Markdown pass.
    if (markup.isEmpty())
        return QString();
    if (!markup.contains(u'['))
        return stripMarkdown(markup);
    return replaceMentionMarkup(
        markup, [](const TitleTokenSpan &token) { return atLabel(token.label); },
        [](const QString &plain) { return stripMarkdown(plain); });
}

} // namespace quellory
