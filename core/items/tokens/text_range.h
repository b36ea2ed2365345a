#pragma once

#include <QtGlobal>

namespace quellory {

// A range of UTF-16 code units in a text: start inclusive, end exclusive.
struct TextRange {
    qsizetype start = 0;
    qsizetype end = 0;

    bool operator==(const TextRange &other) const = default;
};

} // namespace quellory
