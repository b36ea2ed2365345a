#include "ui/mentions/mention_spans.h"

#include "core/types/entity_kind.h"
#include "ui/theme/color_text.h"

#include <algorithm>
#include <utility>

namespace quellory {
namespace {

constexpr double kChipOpacity = 0.12;

struct Stretch {
    qsizetype start;
    qsizetype end;
    SpanPieceStyle style;
    QColor foreground;
    QColor background;
};

} // namespace

QString withLoneSurrogatesReplaced(const QString &text)
{
    // Scanned on the raw code units; the copy detaches only when something is replaced.
    const auto *units = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    QString out = text;
    char16_t *written = nullptr;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = units[i];
        if (c < 0xD800 || c > 0xDFFF)
            continue;
        if (c <= 0xDBFF && i + 1 < size && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        if (!written)
            written = reinterpret_cast<char16_t *>(out.data());
        written[i] = char16_t(QChar::ReplacementCharacter);
    }
    return out;
}

QColor mentionChipBackground(const QString &entityKind)
{
    return withOpacity(QColor::fromRgba(entityKindColor(entityKind).argb), kChipOpacity);
}

PaintedText paintMentionSpans(const QString &text, const std::vector<TitleTokenSpan> &tokens,
                              const std::vector<HighlightRange> &ranges, const QColor &ink)
{
    PaintedText painted;
    painted.text = withLoneSurrogatesReplaced(text);
    const qsizetype length = painted.text.size();
    painted.plain = tokens.empty() && ranges.empty();

    // In precedence order: mentions (in order of start) before highlights, the first added first.
    std::vector<Stretch> stretches;
    if (!painted.plain) {
        std::vector<const TitleTokenSpan *> valid;
        for (const TitleTokenSpan &token : tokens) {
            if (tokenStandsAtPlace(token, painted.text))
                valid.push_back(&token);
        }
        std::stable_sort(valid.begin(), valid.end(),
                         [](const TitleTokenSpan *a, const TitleTokenSpan *b) { return a->start < b->start; });
        // Few kinds in a text: each kind's chip colour is worked out once.
        std::vector<std::pair<QStringView, QColor>> chipColors;
        const auto chipOf = [&chipColors](const QString &kind) {
            for (const auto &[known, color] : chipColors) {
                if (known == kind)
                    return color;
            }
            chipColors.emplace_back(kind, mentionChipBackground(kind));
            return chipColors.back().second;
        };
        stretches.reserve(valid.size() + ranges.size());
        for (const TitleTokenSpan *token : valid)
            stretches.push_back({token->start, token->end, SpanPieceStyle::mention, ink, chipOf(token->entityKind)});
        for (const HighlightRange &range : ranges) {
            const qsizetype start = std::clamp<qsizetype>(range.start, 0, length);
            const qsizetype end = std::clamp<qsizetype>(range.end, start, length);
            if (start < end)
                stretches.push_back({start, end, SpanPieceStyle::highlight, range.color, QColor()});
        }
    }
    if (stretches.empty()) {
        painted.pieces.push_back({0, length, SpanPieceStyle::base, QColor(), QColor()});
        return painted;
    }

    // Sweep the cut points once: at each one the stretches starting there join the active set and
    // those ending there leave it; the piece up to the next cut takes the first active stretch.
    struct Edge {
        qsizetype at;
        std::size_t stretch;
        bool opens;
    };
    std::vector<Edge> edges;
    edges.reserve(stretches.size() * 2);
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        edges.push_back({stretches[i].start, i, true});
        edges.push_back({stretches[i].end, i, false});
    }
    std::sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) { return a.at < b.at; });

    // Stretches rarely overlap, so the active set stays tiny; the lowest index wins.
    std::vector<std::size_t> active;
    painted.pieces.reserve(edges.size() + 1);
    qsizetype cut = 0;
    std::size_t next = 0;
    while (cut < length) {
        for (; next < edges.size() && edges[next].at <= cut; ++next) {
            if (edges[next].opens)
                active.push_back(edges[next].stretch);
            else
                std::erase(active, edges[next].stretch);
        }
        const qsizetype until = next < edges.size() ? std::min(edges[next].at, length) : length;
        if (active.empty()) {
            painted.pieces.push_back({cut, until, SpanPieceStyle::base, QColor(), QColor()});
        } else {
            const Stretch &winner = stretches[*std::min_element(active.begin(), active.end())];
            painted.pieces.push_back({cut, until, winner.style, winner.foreground, winner.background});
        }
        cut = until;
    }
    return painted;
}

} // namespace quellory
