/*
 * Works out what a search result row shows, which body the list has and how far it scrolls.
 * searchResultLook joins the small text rules into one value, in which an alias takes over the
 * title and pushes the name into the subtitle.
 */
#include "ui/controls/search_results.h"

#include "core/types/entity_kind.h"

#include <QColor>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace quellory {

QString resultInitial(const QString &title)
{
    // Only one "@" is cut: "@@ann" gives "@", while "@" alone gives "?".
    const QString text = title.startsWith(QLatin1Char('@')) ? title.mid(1) : title;
    if (text.isEmpty())
        return QStringLiteral("?");
    // Cutting at a grapheme boundary keeps a surrogate pair or a letter with its combining accent
    // whole.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = graphemes.toNextBoundary();
    return text.left(end > 0 ? end : text.size()).toUpper();
}

std::optional<QString> resultSubtitle(const QString &name, const std::optional<QString> &subtitle, bool hasAlias)
{
    if (!hasAlias)
        return subtitle;
    return subtitle ? name + QStringLiteral(" · ") + *subtitle : name;
}

SearchResultLook searchResultLook(const QString &kind, const QString &name, const std::optional<QString> &alias,
                                  const std::optional<QString> &subtitle)
{
    const QString title = alias.value_or(name);
    return {resultInitial(title), title, resultSubtitle(name, subtitle, alias.has_value()), resultKindLabel(kind),
            QColor::fromRgba(entityKindColor(kind).argb).name(QColor::HexArgb)};
}

QString searchResultBody(bool searching, int resultCount, bool hasTrailingAction)
{
    if (searching && !hasTrailingAction)
        return QStringLiteral("searching");
    if (resultCount > 0 || hasTrailingAction)
        return QStringLiteral("list");
    return QStringLiteral("empty");
}

std::optional<double> searchHighlightOffset(int highlighted, int itemCount, double viewportHeight,
                                            double maxScrollExtent)
{
    // With no items the last index is -1, so every index is turned away.
    if (highlighted < 0 || highlighted > itemCount - 1)
        return std::nullopt;
    // Row 10 in a viewport 400 high gives 560 + 28 - 200 = 388; a scroll extent of 300 then limits
    // it to 300.
    const double centred = highlighted * kSearchResultRowHeight + kSearchResultRowHeight / 2 - viewportHeight / 2;
    // The inner max keeps the upper bound at 0 or more, as std::clamp needs a range that is not
    // reversed.
    return std::clamp(centred, 0.0, std::max(0.0, maxScrollExtent));
}

} // namespace quellory
