/*
 * Turns the arguments of one run into a request, parses each title with it and prints each result
 * as one line of JSON. The arguments are checked in full first, so a bad option ends the run with
 * a usage message before any title is read. The command then sets the process time zone, rebuilds
 * the reference instant in that zone and sends each title through the parser, the cleaner and the
 * JSON writer. Absent single values are written as null, so a result has the same keys for every
 * title.
 */
#include "tools/quellory-tool/parse_title_command.h"

#include "features/tasks/parsing/title_cleaning.h"
#include "features/tasks/parsing/title_parser.h"
#include "core/items/tokens/title_tokens.h"

#include <QTimeZone>

#include <cstdlib>
#include <ctime>

namespace quellory {

namespace {

// Serves both to read --now and to print date-times. It carries no offset, so the text is wall
// time in the zone of the process.
const QString kLocalFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

const QString kUsage =
    QStringLiteral("Usage: quellory-tool parse-title --now YYYY-MM-DDTHH:MM:SS [--zone IANA] [--day-first]\n"
                   "                                 [--week-ends-on 1..7] [TITLE ...]\n"
                   "Without TITLE, reads one title per line from standard input.\n");

Json localDateTime(const std::optional<QDateTime> &value)
{
    return value ? Json(value->toString(kLocalFormat).toStdString()) : Json(nullptr);
}

// A calendar day prints as its midnight, like every other local date-time of the output.
Json localDateTime(const std::optional<QDate> &value)
{
    return value ? localDateTime(std::optional<QDateTime>(QDateTime(*value, QTime(0, 0)))) : Json(nullptr);
}

template <typename T> Json optionalNumber(const std::optional<T> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

Json recurrenceJson(const RecurrenceHint &rule)
{
    Json json = Json::object();
    json["frequency"] = toString(rule.frequency).toStdString();
    json["interval"] = rule.interval;
    json["weekdays"] = rule.weekdays ? Json(*rule.weekdays) : Json(nullptr);
    json["dayOfMonth"] = optionalNumber(rule.dayOfMonth);
    json["weekOrdinal"] = optionalNumber(rule.weekOrdinal);
    // A constant, not read from the rule, so it is the same for every recurrence.
    json["schedule"] = "fixed";
    json["until"] = localDateTime(rule.until);
    json["anchor"] = localDateTime(rule.anchor);
    json["timeOfDay"] = rule.timeOfDay ? Json(rule.timeOfDay->toString(QStringLiteral("HH:mm")).toStdString())
                                       : Json(nullptr);
    json["sourceText"] = rule.sourceText ? Json(rule.sourceText->toStdString()) : Json(nullptr);
    return json;
}

Json spanJson(const NaturalLanguageToken &span)
{
    Json json = Json::object();
    json["start"] = span.start;
    json["end"] = span.end;
    json["kind"] = toString(span.kind).toStdString();
    json["value"] = localDateTime(span.value);
    json["hasTime"] = span.hasTime;
    return json;
}

// The parser reads and builds local wall times, so a zone is applied to the whole process.
void useTimeZone(const QString &zone)
{
    qputenv("TZ", zone.toUtf8());
    tzset();
}

// Accepts whole numbers from 1 to 7: "7" gives 7, while "0", "8" and "x" give nothing. toInt
// returns 0 for text it cannot read, so ok tells a failure from a number.
std::optional<int> readWeekEnd(const QString &text)
{
    bool ok = false;
    const int day = text.toInt(&ok);
    if (!ok || day < 1 || day > 7)
        return std::nullopt;
    return day;
}

} // namespace

// Walks the arguments once and stops at the first bad one. When an option is repeated, the last
// value wins.
std::optional<ParseTitleRequest> readParseTitleArguments(const QStringList &args, QString &error)
{
    ParseTitleRequest request;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // One dash does not make an option, so "-5" is a title. After a lone "--" even "--now" is
        // a title.
        if (optionsEnded || !arg.startsWith(QStringLiteral("--"))) {
            request.titles << arg;
            continue;
        }
        if (arg == QStringLiteral("--")) {
            optionsEnded = true;
            continue;
        }
        if (arg == QStringLiteral("--day-first")) {
            request.options.dayFirst = true;
            continue;
        }
        const bool takesValue = arg == QStringLiteral("--now") || arg == QStringLiteral("--zone") ||
                                arg == QStringLiteral("--week-ends-on");
        if (!takesValue) {
            error = QStringLiteral("unknown option '%1'").arg(arg);
            return std::nullopt;
        }
        // Must come before the index moves on, because at() must not be called past the end of the
        // list.
        if (i + 1 >= args.size()) {
            error = QStringLiteral("%1 needs a value").arg(arg);
            return std::nullopt;
        }
        // Stepping the index here keeps the loop from reading the value again as a title. The
        // value is taken as it stands, even if it starts with "--".
        const QString value = args.at(++i);
        if (arg == QStringLiteral("--now")) {
            request.now = QDateTime::fromString(value, kLocalFormat);
            if (!request.now.isValid()) {
                error = QStringLiteral("--now must be YYYY-MM-DDTHH:MM:SS, not '%1'").arg(value);
                return std::nullopt;
            }
        } else if (arg == QStringLiteral("--zone")) {
            if (!QTimeZone(value.toUtf8()).isValid()) {
                error = QStringLiteral("unknown time zone '%1'").arg(value);
                return std::nullopt;
            }
            // Only recorded here; the process zone changes once all the arguments have been
            // accepted.
            request.zone = value;
        } else if (const auto weekEnd = readWeekEnd(value)) {
            request.options.weekEndsOn = *weekEnd;
        } else {
            error = QStringLiteral("--week-ends-on must be 1 to 7, not '%1'").arg(value);
            return std::nullopt;
        }
    }
    // A malformed --now has already returned above, so an invalid value here means the option was
    // not given.
    if (!request.now.isValid()) {
        error = QStringLiteral("--now is required");
        return std::nullopt;
    }
    return request;
}

// Lists print as [] when they are empty, unlike single values, which print as null when absent.
Json titleParseResultJson(const TitleParseResult &result, const QString &cleanedTitle)
{
    Json json = Json::object();
    json["title"] = result.title.toStdString();
    Json ranges = Json::array();
    for (const TextRange &range : result.tokenRanges)
        ranges.push_back(Json{{"start", range.start}, {"end", range.end}});
    json["tokenRanges"] = ranges;
    json["date"] = localDateTime(result.date);
    json["hasDate"] = result.hasDate;
    json["hasTime"] = result.hasTime;
    json["deadline"] = localDateTime(result.deadline);
    Json dates = Json::array();
    for (const QDateTime &date : result.dates)
        dates.push_back(localDateTime(date));
    json["dates"] = dates;
    json["recurrence"] = result.recurrence ? recurrenceJson(*result.recurrence) : Json(nullptr);
    json["priority"] = result.priority ? Json(toString(*result.priority).toStdString()) : Json(nullptr);
    Json spans = Json::array();
    for (const NaturalLanguageToken &span : result.spans)
        spans.push_back(spanJson(span));
    json["spans"] = spans;
    Json warnings = Json::array();
    for (const NaturalLanguageWarning warning : result.warnings)
        warnings.push_back(toString(warning).toStdString());
    json["warnings"] = warnings;
    json["cleanedTitle"] = cleanedTitle.toStdString();
    return json;
}

QString cleanedTitleOf(const TitleParseResult &result)
{
    return cleanTitleKeepingKinds(result).text;
}

// The reader is moved into the closure, so the command owns it and can run after this function has
// returned.
ToolCommand parseTitleCommand(LineReader readLine)
{
    ToolCommand command;
    command.name = QStringLiteral("parse-title");
    command.args =
        QStringLiteral("--now YYYY-MM-DDTHH:MM:SS [--zone IANA] [--day-first] [--week-ends-on 1..7] "
                       "[TITLE ...]");
    command.summary =
        QStringLiteral("Print what the title parser reads in each title, one JSON line per title");
    command.run = [readLine = std::move(readLine)](const QStringList &args, QTextStream &out,
                                                   QTextStream &err) {
        QString error;
        const std::optional<ParseTitleRequest> request = readParseTitleArguments(args, error);
        if (!request) {
            err << "quellory-tool parse-title: " << error << '\n' << kUsage;
            return tool_exit::usage;
        }
        // Must come before the local date-times below are built, because their offset is taken
        // from the process zone.
        if (request->zone)
            useTimeZone(*request->zone);
        // The request's value was built while the arguments were read, before the zone changed.
        // Rebuilding it from its date and time keeps the wall clock reading: 09:00 stays 09:00,
        // now in the chosen zone.
        const QDateTime now(request->now.date(), request->now.time());
        const auto printOne = [&](const QString &title) {
            const TitleParseResult result = parseTitle(title, request->options, now);
            out << dumpJsonString(titleParseResultJson(result, cleanedTitleOf(result))) << '\n';
        };
        if (!request->titles.isEmpty()) {
            for (const QString &title : request->titles)
                printOne(title);
        } else {
            // The loop ends only when the reader returns nothing, so an empty line is still parsed
            // and printed as a title.
            while (const std::optional<QString> line = readLine())
                printOne(*line);
        }
        out.flush();
        return tool_exit::ok;
    };
    return command;
}

} // namespace quellory
