/*
 * Turns a row title into Qt rich text with the find matches marked. One path takes plain text and
 * marks matches directly. The other takes markup with mention tokens: it replaces each token by
 * its visible text, searches that joined text, cuts it into text parts and mention chips, and can
 * then join the parts into one string. A chip's index and its link address are both the mention's
 * position in the markup, so a click has to be resolved against the same markup.
 */
#include "features/tasks/public/title_highlight.h"

#include "core/types/entity_kind.h"
#include "core/types/highlight_span.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/router/entity_routes.h"
#include "ui/theme/material_icons.h"

#include <QColor>

namespace quellory {
namespace {

// Takes raw text and escapes it here, so text that is already escaped would show its entities. The
// two-argument arg() fills both places in one pass, so a "%1" typed in a title stays as it is.
QString marked(const QString &text, const QString &color)
{
    return QStringLiteral("<b><font color=\"%1\">%2</font></b>").arg(color, text.toHtmlEscaped());
}

} // namespace

QString highlightedTitleMarkup(const QString &text, const QString &query, const QString &markColor)
{
    QString markup;
    int at = 0;
    // Needs spans in ascending order without overlap, because `at` only moves forward. For "call
    // Bob" with a span at 5 of length 3, "call " is escaped, "Bob" is marked and the tail is
    // empty.
    for (const HighlightSpan &mark : highlightSpans(text, query)) {
        markup += text.mid(at, mark.start - at).toHtmlEscaped();
        markup += marked(text.mid(mark.start, mark.length), markColor);
        at = mark.end();
    }
    return markup + text.mid(at).toHtmlEscaped();
}

std::vector<TitleTokenSpan> titleMentions(const QString &markup)
{
    std::vector<TitleTokenSpan> mentions;
    for (const MentionMarkupToken &found : mentionMarkupTokens(markup))
        mentions.push_back(found.token);
    return mentions;
}

std::vector<TitlePart> mentionTitleParts(const QString &markup, const QString &query,
                                         const QString &markColor)
{
    // The visible title, and where each mention stands in it.
    struct Placed {
        // Offsets into `visible`, not into the markup; `end` is exclusive.
        qsizetype start;
        qsizetype end;
        // Points into `mentions`, which must outlive `placed` and stay unchanged.
        const TitleTokenSpan *token;
    };
    const std::vector<TitleTokenSpan> mentions = titleMentions(markup);
    QString visible;
    std::vector<Placed> placed;
    qsizetype cursor = 0;
    // A token at 5 to 20 of the markup whose visible text has 4 characters is placed at 5 to 9,
    // and copying resumes at markup offset 20.
    for (const TitleTokenSpan &token : mentions) {
        visible += markup.mid(cursor, token.start - cursor);
        const qsizetype start = visible.size();
        visible += visibleText(token);
        placed.push_back({start, visible.size(), &token});
        cursor = token.end;
    }
    visible += markup.mid(cursor);
    // Without mentions there is one part even for an empty title; further down, empty text gives
    // no part.
    if (placed.empty()) {
        TitlePart whole;
        whole.markup = highlightedTitleMarkup(visible, query, markColor);
        return {whole};
    }

    // The search runs over the joined text, so a match may cross a mention's edge; `plain` then
    // marks just the piece outside the chip.
    const QList<HighlightSpan> marks = highlightSpans(visible, query);
    const auto isMarked = [&](qsizetype at) {
        for (const HighlightSpan &mark : marks)
            if (at >= mark.start && at < mark.end())
                return true;
        return false;
    };
    // Plain text between mentions, cut where a match begins or ends.
    const auto plain = [&](qsizetype from, qsizetype to) {
        QString out;
        while (from < to) {
            const bool inMark = isMarked(from);
            // Starting one past `from` makes each turn advance, so the loop ends.
            qsizetype next = from + 1;
            while (next < to && isMarked(next) == inMark)
                ++next;
            const QString run = visible.mid(from, next - from);
            out += inMark ? marked(run, markColor) : run.toHtmlEscaped();
            from = next;
        }
        return out;
    };

    std::vector<TitlePart> parts;
    const auto addText = [&](qsizetype from, qsizetype to) {
        if (from >= to)
            return;
        TitlePart text;
        text.markup = plain(from, to);
        parts.push_back(std::move(text));
    };
    qsizetype at = 0;
    for (std::size_t index = 0; index < placed.size(); ++index) {
        const Placed &mention = placed[index];
        addText(at, mention.start);
        TitlePart chip;
        chip.mention = true;
        chip.name = mention.token->label;
        chip.entityKind = mention.token->entityKind;
        chip.kindLabel = resultKindLabel(chip.entityKind);
        chip.kindGlyph = materialIconText(int(entityKindIcon(chip.entityKind).codePoint));
        chip.color = QColor::fromRgba(entityKindColor(chip.entityKind).argb).name();
        chip.index = int(index);
        chip.opens = entityRoutePath(chip.entityKind, mention.token->entityId).has_value();
        chip.markup = marked(visible.mid(mention.start, mention.end - mention.start), chip.color);
        // These offsets count the leading "@": a match on the first two letters of the name is {1,
        // 3}.
        for (const HighlightSpan &span : highlightSpans(QLatin1Char('@') + chip.name, query))
            chip.highlight.append({int(span.start), int(span.end())});
        parts.push_back(std::move(chip));
        at = mention.end;
    }
    addText(at, visible.size());
    return parts;
}

QString mentionTitleMarkup(const QString &markup, const QString &query, const QString &markColor)
{
    QString out;
    // The markup is filled in last, after the numeric index, so a "%" sequence in a title is not
    // taken for a placeholder.
    for (const TitlePart &part : mentionTitleParts(markup, query, markColor))
        out += part.mention && part.opens
                   ? QStringLiteral("<a href=\"%1\">%2</a>").arg(part.index).arg(part.markup)
                   : part.markup;
    return out;
}

} // namespace quellory
