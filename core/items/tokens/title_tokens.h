#pragma once

// Inline tokens (mentions, tags, wiki-links) in a plain-text title: where they stand, masking them before
// parsing, writing them as stored markup, cleaning a title after parsing, and markup back to plain text.
// Positions are UTF-16 code-unit indices, start inclusive, end exclusive.

#include "core/types/enums.h"
#include "core/items/tokens/text_range.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace quellory {

// The token's trigger: `at` for a mention, `hash` for a tag, `wikiLink` for a wiki-link.
using TokenTrigger = MentionTriggerType;

// One token of a visible title.
struct TitleTokenSpan {
    QString entityId;
    QString entityKind; // "tag", "person", "note", "task", ...
    QString label;
    qsizetype start = 0;
    qsizetype end = 0;
    TokenTrigger trigger = TokenTrigger::at;

    bool operator==(const TitleTokenSpan &other) const = default;
};

// The text a token occupies: "[[" label "]]", "#" label or "@" label.
QString mentionTriggerText(const QString &label, TokenTrigger trigger);
QString visibleText(const TitleTokenSpan &token);

// Whether the token's range is inside `text` and holds exactly its visible text.
bool tokenStandsAtPlace(const TitleTokenSpan &token, const QString &text);

// The token one Backspace at the caret `caret` (no selection) takes away whole: the first, in token
// order, that stands at its place with start < caret <= end; none where the caret is in no token.
std::optional<TitleTokenSpan> tokenBeforeCaret(const std::vector<TitleTokenSpan> &tokens, const QString &text,
                                               qsizetype caret);

// The tokens after [replacedStart, replacedEnd) of `oldText` was replaced so that the caret now
// stands at `newCaret`: tokens ending at or before the replaced start, and tokens that no longer
// read as themselves in `oldText`, stay as they are; tokens starting before the replaced end go;
// later tokens move by newCaret - replacedEnd.
std::vector<TitleTokenSpan> shiftTokenSpans(const std::vector<TitleTokenSpan> &tokens, const QString &oldText,
                                            qsizetype newCaret, qsizetype replacedEnd, qsizetype replacedStart);

// A text after a mention was put into it.
struct MentionInsertion {
    QString text;
    qsizetype caret = 0; // just after the mention
    std::vector<TitleTokenSpan> tokens; // sorted by start
};

// [start, end) of `text` (clamped to it) replaced by the visible text of `mention` (whose own start
// and end are ignored): the other tokens move with the edit, and the mention joins them in order.
MentionInsertion insertMentionToken(const QString &text, const std::vector<TitleTokenSpan> &tokens,
                                    qsizetype start, qsizetype end, TitleTokenSpan mention);

// The ranges of the tokens that stand at their place, in token order.
std::vector<TextRange> inlineTokenSpans(const QString &title, const std::vector<TitleTokenSpan> &tokens);

// U+FFFC, written over masked code units.
inline constexpr char16_t kMaskCharacter = u'\uFFFC';

// The title with every code unit inside a range replaced by U+FFFC; ranges are clamped to the title,
// so the length never changes.
QString maskInlineTokens(const QString &title, const std::vector<TextRange> &ranges);

// The stored markup of one token: "[#label](kind:id)", "[[[label]]](kind:id)", "[@label](kind:id)".
class TitleTokenCodec {
public:
    static QString encode(const TitleTokenSpan &token);
};

// `text` with each token's visible text replaced by its markup. A token no longer at its recorded place is
// looked for by its visible text from the previous token onwards; one not found stays plain text.
QString replaceInlineTokens(const QString &text, const std::vector<TitleTokenSpan> &tokens);

// A title after the parsed phrases were cut out.
struct CleanedTitle {
    QString text;
    QString source; // the text it was made from
    // One entry per code unit of `source`: its position in `text`, or -1 when it was dropped.
    std::vector<qsizetype> indexMap;

    bool operator==(const CleanedTitle &other) const = default;
};

// Cuts `remove` out of `title` (with connectors left dangling between two cut phrases), keeps `keep`
// verbatim, collapses blanks to one and trims. A title made only of phrases keeps its text.
CleanedTitle cleanTitleAfterParse(const QString &title, const std::vector<TextRange> &remove,
                                  const std::vector<TextRange> &keep = {});

// Where a range of `cleaned.source` sits in `cleaned.text`, when it stayed whole and unchanged.
std::optional<TextRange> remapTokenSpan(const CleanedTitle &cleaned, TextRange range);
// The token moved into the cleaned text, or none when it cannot be.
std::optional<TitleTokenSpan> remapTokenSpan(const CleanedTitle &cleaned, const TitleTokenSpan &token);

// One token of stored markup, with its range in the markup text.
struct MentionMarkupToken {
    TitleTokenSpan token; // start and end: the range of the markup
};

// The markup tokens of `markup` in order.
std::vector<MentionMarkupToken> mentionMarkupTokens(const QString &markup);

// The same tokens with their texts as views into the markup, which must outlive them.
struct MentionMarkupSpan {
    qsizetype start = 0; // the range of the markup
    qsizetype end = 0;
    TokenTrigger trigger = TokenTrigger::at;
    QStringView label;
    QStringView kind;
    QStringView id;
};
std::vector<MentionMarkupSpan> mentionMarkupSpans(QStringView markup);
// The same into `found`, whose room is kept: for callers that read many texts in a row.
void mentionMarkupSpans(QStringView markup, std::vector<MentionMarkupSpan> &found);

// The display form of markup: each token as the editor shows its trigger ("[[" label "]]",
// "#" label, "@" label); the text around tokens is kept as it is.
QString stripMentionMarkup(const QString &markup);
// The short form of lists, notifications and search: every token as "@" label, whatever its
// trigger; the text around tokens is kept as it is.
QString plainTextFromMentionMarkup(const QString &markup);

// Splits `markup` into tokens and plain runs, maps each through its callback and joins the results.
template <typename TokenFn, typename PlainFn>
QString replaceMentionMarkup(const QString &markup, TokenFn onToken, PlainFn onPlain)
{
    QString out;
    qsizetype cursor = 0;
    for (const MentionMarkupToken &found : mentionMarkupTokens(markup)) {
        if (found.token.start > cursor)
            out += onPlain(markup.mid(cursor, found.token.start - cursor));
        out += onToken(found.token);
        cursor = found.token.end;
    }
    if (cursor < markup.size())
        out += onPlain(markup.mid(cursor));
    return out;
}

// Markdown marks removed from a plain run: images and links (their texts stay), strong, struck, code and
// emphasis marks, heading and quote marks, hard-break backslashes, and list markers (their indentation
// stays as spaces). Emphasis does not cross lines. A backslash escape is the character it escapes
// ("\\*" is "*", and marks nothing).
QString stripMarkdown(const QString &text);
// Each two-character `mark` ("**", "__", "~~"), a run of at least one character on one line, and
// the next such mark: the marks go and the run stays. Pairs are taken from the left.
QString withoutPairedMarks(const QString &text, QStringView mark);

// The plain-text form of a mention: "@" followed by the label.
QString atLabel(const QString &label);

// Plain text for display and notifications: every token becomes "@" + label, plain runs lose Markdown.
QString mentionTokensToPlainText(const QString &markup);

} // namespace quellory
