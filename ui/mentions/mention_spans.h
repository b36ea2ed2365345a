#pragma once

// How a text field paints its mention chips and recognised phrases: the field's plain text cut into
// pieces, each in the field's own style, a mention's chip style or a phrase's colour. A mention
// always wins over an overlapping phrase; ranges beyond the text are cut to it.

#include "core/items/tokens/title_tokens.h"

#include <QColor>
#include <QString>

#include <functional>
#include <vector>

namespace quellory {

// A phrase to colour (the quick-add title marks what its parser understood). The tap action is the
// field's business; painting ignores it.
struct HighlightRange {
    qsizetype start = 0;
    qsizetype end = 0;
    QColor color;
    std::function<void()> onTap;
};

enum class SpanPieceStyle { base, mention, highlight };

// One piece of the painted text: [start, end) in UTF-16 code units. `base` pieces keep the field's
// style; the others carry weight 500 and their colours.
struct SpanPiece {
    qsizetype start = 0;
    qsizetype end = 0;
    SpanPieceStyle style = SpanPieceStyle::base;
    QColor foreground; // invalid for base pieces
    QColor background; // valid for mention pieces only

    bool operator==(const SpanPiece &other) const = default;
};

struct PaintedText {
    // The text as drawn: every unpaired surrogate replaced by U+FFFD, same length.
    QString text;
    // Whether the field draws its own default painting (no tokens, no highlight ranges); `pieces`
    // then holds one base piece over the whole text.
    bool plain = true;
    std::vector<SpanPiece> pieces;
};

// `text` with each unpaired UTF-16 surrogate replaced by U+FFFD; the length is kept.
QString withLoneSurrogatesReplaced(const QString &text);

// The chip colour of a mention: its kind's colour at 12 % opacity.
QColor mentionChipBackground(const QString &entityKind);

// Paints `text`: valid tokens (at their place, holding their trigger text) as chips in `ink`,
// highlight ranges (clamped to the text) in their colour; invalid tokens and empty ranges are
// skipped. `ink` is the palette's primary ink.
PaintedText paintMentionSpans(const QString &text, const std::vector<TitleTokenSpan> &tokens,
                              const std::vector<HighlightRange> &ranges, const QColor &ink);

} // namespace quellory
