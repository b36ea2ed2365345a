#pragma once

#include <QTime>

namespace quellory {

// The user's title-parsing choices that the parser consumes. Defaults apply when nothing is stored.
struct NaturalLanguageOptions {
    bool dayFirst = false;
    QTime morning{9, 0};
    QTime afternoon{14, 0};
    QTime evening{18, 0};
    QTime night{21, 0};
    QTime endOfDay{17, 0};
    // Monday-first weekday on which a week ends: 7 Sunday, 6 Saturday, 5 Friday.
    int weekEndsOn = 7;

    bool operator==(const NaturalLanguageOptions &other) const = default;
};

} // namespace quellory
