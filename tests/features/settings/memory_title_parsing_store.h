#pragma once

// The title parser's choices kept in memory, keyed as the real store keys them.

#include "features/tasks/parsing/title_parsing_settings.h"

#include <map>

namespace quellory::testing {

class MemoryTitleParsingStore final : public TitleParsingPreferenceStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key, QString) override
    {
        const auto found = values.find(key);
        co_return found == values.end() ? std::nullopt : std::optional(found->second);
    }
    QCoro::Task<> write(QString key, QString value, QString) override
    {
        values[key] = value;
        co_return;
    }
    std::map<QString, QString> values;
};

} // namespace quellory::testing
