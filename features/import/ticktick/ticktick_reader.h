#pragma once

// The reader of the TickTick source: asks for one CSV file, reads it as UTF-8 and hands the import
// page a ChosenSource whose readPlan parses the rows and maps them into a plan.

#include "features/import/core/import_source.h"

namespace quellory {

class Override;

class TickTickReader final : public ImportSourceReader {
public:
    // Throws ImportFileSystemError when the picked file cannot be opened or is not UTF-8.
    QCoro::Task<std::optional<ChosenSource>> choose(ChooseContext context) const override;
    // "That file couldn't be read as a TickTick export." and the message of a TickTickFormatError.
    std::optional<QString> errorText(const std::exception_ptr &error) const override;
};

// The export text read into a plan; throws TickTickFormatError for a file that is not an export.
ImportPlan readTickTickPlan(const QString &text);

// Registers the TickTick reader for its source in a window.
Override tickTickReaderOverride();

} // namespace quellory
