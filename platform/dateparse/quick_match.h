#pragma once

// Matching a pattern over a title where most patterns find nothing. QRegularExpression makes its
// match objects, match data and match context on every call, matching or not, which costs several
// times the search itself over a short title. These ask the same compiled pattern first through a
// thread's reusable match data, and build a QRegularExpressionMatch only when there is a match.

#include <QRegularExpression>
#include <QString>

namespace quellory {

// Whether `pattern` matches `text` at or after `from`, as pattern.match(text, from) would answer.
bool quickMatches(const QRegularExpression &pattern, const QString &text, qsizetype from = 0);
bool quickMatches(const QRegularExpression &pattern, QStringView text, qsizetype from = 0);

// pattern.match(text, from, NormalMatch, options), with no match objects made when there is none.
QRegularExpressionMatch quickMatch(const QRegularExpression &pattern, const QString &text, qsizetype from = 0,
                                   QRegularExpression::MatchOptions options = {});
QRegularExpressionMatch quickMatch(const QRegularExpression &pattern, QStringView text, qsizetype from = 0,
                                   QRegularExpression::MatchOptions options = {});

} // namespace quellory
