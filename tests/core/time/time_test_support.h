/*
 * GoogleTest finds PrintTo by argument-dependent lookup, so each overload stands in its argument
 * type's namespace: global for QString, quellory for the time types.
 */
#pragma once

#include "core/time/date_time.h"

#include <QString>

#include <ostream>

// Readable values in test failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace quellory {

inline void PrintTo(const DateTime &value, std::ostream *os)
{
    *os << value.toString().toStdString();
}

// Numbers aren't padded: 5 ms and 6 µs print as .5/6.
inline void PrintTo(const DateFields &f, std::ostream *os)
{
    *os << f.year << '-' << f.month << '-' << f.day << ' ' << f.hour << ':' << f.minute << ':' << f.second
        << '.' << f.millisecond << '/' << f.microsecond;
}

} // namespace quellory
