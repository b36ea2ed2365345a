#pragma once

#include "features/tasks/parsing/natural_language_options.h"
#include "features/tasks/parsing/title_parse_result.h"
#include "platform/json/json.h"
#include "tools/quellory-tool/command_dispatcher.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quellory {

// What one run of `parse-title` was asked to do.
struct ParseTitleRequest {
    QDateTime now; // local wall time of the reference instant
    std::optional<QString> zone;
    NaturalLanguageOptions options;
    QStringList titles; // empty: read them from standard input
};

// Reads the arguments after the command name. On bad arguments returns nothing and sets `error`.
std::optional<ParseTitleRequest> readParseTitleArguments(const QStringList &args, QString &error);

// One result as the tool prints it: the result's fields in their declared order, then the cleaned title.
Json titleParseResultJson(const TitleParseResult &result, const QString &cleanedTitle);

// The title a result saves as, with its phrases cut out.
QString cleanedTitleOf(const TitleParseResult &result);

// Next line of input, or nothing at its end.
using LineReader = std::function<std::optional<QString>()>;

// `parse-title`: one JSON line per title. Titles come from the arguments, else one per line from `readLine`.
ToolCommand parseTitleCommand(LineReader readLine);

} // namespace quellory
