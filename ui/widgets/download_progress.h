#pragma once

// The label and bar that show how far an update download has come (the update banner and the
// "Update required" screen).

#include <QString>

#include <optional>

namespace quellory {

// The label and "…" while the progress is unknown; otherwise the label, "… " and the whole percent
// (halves away from zero) and "%": "Downloading update… 42%".
QString downloadProgressText(const QString &label, std::optional<double> progress);

// Between label and bar: 12 with the label above the bar, 8 with it below.
int downloadProgressGap(bool labelFirst);

} // namespace quellory
