#pragma once

#include "platform/dateparse/parser.h"

#include <memory>
#include <vector>

// The built-in English parsers. Each is usable on its own; casualParsers() is the standard list.
namespace quellory::english {

// now, today, tonight, tomorrow, tmrw, tmr, tom, yesterday, last night.
std::shared_ptr<const Parser> casualDateParser();
// morning, afternoon, evening, night, noon, midnight, optionally after "this" (today) or "at".
std::shared_ptr<const Parser> casualTimeParser();
// 3pm, 3:30 pm, 15:00, 9h, 9h30, at 5, 5 o'clock, 3-5pm, from 3 to 5, 3pm - 5pm, 10:00 UTC+2.
std::shared_ptr<const Parser> timeExpressionParser();
// friday, fri, this/next/last/past/coming friday.
std::shared_ptr<const Parser> weekdayParser();
// mar 3, March 3rd, mar 3, 2025, mar 3-5.
std::shared_ptr<const Parser> monthNameMiddleEndianParser();
// 3 march, 3rd of March, the 3rd of march 2025, 3-5 march.
std::shared_ptr<const Parser> monthNameLittleEndianParser();
// March 2025, in march, of may.
std::shared_ptr<const Parser> monthYearParser();
// 5/3, 5.3, 5/3/2024, 5.3.24; the first number is the day when dayFirst, else the month.
std::shared_ptr<const Parser> numericDateParser(bool dayFirst);
// 2024-03-05, 2024/3/5, 2024-03-05T10:30:00+02:00.
std::shared_ptr<const Parser> isoDateParser();
// in 2 weeks, within three days, 2 hours ago, 3 days from now, 5 minutes later.
std::shared_ptr<const Parser> relativeUnitParser();
// this/next/last/past/coming week, month, year.
std::shared_ptr<const Parser> relativePeriodParser();
// end of week, end of the month, end of next month, end of year (weeks end on Sunday).
std::shared_ptr<const Parser> endOfPeriodParser();

std::vector<std::shared_ptr<const Parser>> casualParsers(bool dayFirst);

} // namespace quellory::english
