#pragma once

// Semantic versions ("1.4.0", "2.0.0-beta.2+build.7") and their order: Semantic Versioning 2.0.0
// precedence, and among versions equal by it, one with build identifiers above one without, two
// build lists compared like pre-release lists.

#include <QString>
#include <QStringList>

#include <compare>

namespace quellory {

struct SemanticVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
    QStringList preRelease;
    QStringList build;

    // Throws std::invalid_argument "Could not parse \"<text>\"." for text that is not a version.
    static SemanticVersion parse(const QString &text);

    SemanticVersion withoutBuild() const;
    std::strong_ordering operator<=>(const SemanticVersion &other) const;
    bool operator==(const SemanticVersion &other) const { return (*this <=> other) == 0; }
};

} // namespace quellory
