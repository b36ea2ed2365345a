/*
 * Runs a query over each text-bearing block separately, so no match spans two blocks, and text
 * inside tables is not searched.
 */
#include "features/editor/document/document_find.h"

#include "features/editor/public/block_walk.h"

namespace quellory {

namespace {

// Stores before marking, so the callback gets the state's own list; the callback may be unset.
void setMatches(DocumentFindState &state, std::vector<DocumentFindMatch> matches)
{
    state.matches = std::move(matches);
    if (state.mark)
        state.mark(state.matches);
}

std::vector<DocumentFindMatch> matchesIn(const editor::Node &document, const QRegularExpression &pattern)
{
    std::vector<DocumentFindMatch> matches;
    for (const BlockAtDepth &entry : blocksWithDepth(document)) {
        if (!entry.block->hasDelta())
            continue;
        const QString text = entry.block->delta().plainText();
        for (auto it = pattern.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            // A pattern that can match nothing ("a*") marks only where it takes text.
            if (match.capturedLength() > 0)
                matches.push_back({entry.block->id(), int(match.capturedStart()), int(match.capturedLength()),
                                   match.capturedTexts()});
        }
    }
    return matches;
}

} // namespace

QString findInDocumentSearch(DocumentFindState &state, const editor::Node &document, const QString &query)
{
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!state.caseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    const QRegularExpression pattern(state.patternMode ? query : QRegularExpression::escape(query), options);
    // `pattern` and `query` keep their previous values here; only the matches are cleared.
    if (!pattern.isValid()) {
        setMatches(state, {});
        return QStringLiteral("Regex");
    }
    // Clears the old marks before the new query is recorded, so an empty query leaves none behind.
    setMatches(state, {});
    state.pattern = pattern;
    state.query = query;
    if (query.isEmpty())
        return QStringLiteral("Empty");
    setMatches(state, matchesIn(document, pattern));
    return QString();
}

QString expandReplacement(const QString &replacement, const DocumentFindMatch &match, bool patternMode)
{
    if (!patternMode)
        return replacement;
    QString expanded = replacement;
    // Groups are replaced in rising order on the growing text, so "\10" becomes group 1's text
    // followed by "0", and a "\2" brought in by group 1 is expanded in its turn.
    for (qsizetype group = 0; group < match.groups.size(); ++group)
        expanded.replace(u'\\' + QString::number(group), match.groups.at(group));
    return expanded;
}

} // namespace quellory
