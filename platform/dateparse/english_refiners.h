#pragma once

#include "platform/dateparse/parser.h"

#include <memory>
#include <vector>

// The built-in refiners. casualRefiners() is the standard list, in this order.
namespace quellory::english {

// Drops results that lie inside a URL or an e-mail address.
std::shared_ptr<const Refiner> linkFilterRefiner();
// Of overlapping results keeps the longer; on equal length the one that comes first.
std::shared_ptr<const Refiner> overlapRemovalRefiner();
// "friday, march 3": a weekday directly before a date joins it.
std::shared_ptr<const Refiner> mergeWeekdayRefiner();
// "tomorrow at 3pm", "3pm on friday", "mar 3 3-5pm": a date next to a time becomes one date-time.
std::shared_ptr<const Refiner> mergeDateTimeRefiner();
// "mar 3 - mar 5", "mon to fri": two dates joined by a range word become one range.
std::shared_ptr<const Refiner> mergeDateRangeRefiner();
// With ParsingOptions::forwardDate: a past date without a stated year moves to the next year, a past
// weekday to the next week and a past time of today to tomorrow.
std::shared_ptr<const Refiner> forwardDateRefiner();

std::vector<std::shared_ptr<const Refiner>> casualRefiners();

} // namespace quellory::english
