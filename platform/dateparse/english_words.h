#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Word tables of English date phrases, shared by the built-in parsers and by callers that add their own.
namespace quellory::english {

// Regular-expression pieces (non-capturing, case-insensitive use intended).
QString monthNamePattern();   // jan, january, sep, sept, september, ...
QString weekdayNamePattern(); // sun, sunday, tue, tues, thu, thur, thurs, ...
QString numberWordPattern();  // \d{1,3}, a, an, one ... twenty
QString timeUnitPattern();    // seconds, mins, hours, hrs, days, weeks, wks, months, years, yrs

// The text lower-cased as the case-insensitive patterns compare letters: besides what toLower() does,
// U+017F (long s) reads as "s". A word a pattern matched then reads as the ASCII word it matched.
QString foldedWord(QStringView text);

// Month 1-12 from any accepted month name; nullopt when not one.
std::optional<int> monthFromName(QStringView name);
// Weekday 0 (Sunday) to 6 (Saturday) from any accepted weekday name; nullopt when not one.
std::optional<int> weekdayFromName(QStringView name);
// "a"/"an" 1, digits, one..twenty; nullopt when unreadable.
std::optional<int> readNumberWord(QStringView word);

} // namespace quellory::english
