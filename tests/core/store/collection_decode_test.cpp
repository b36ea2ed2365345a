/*
 * Checks that one bad row does not spoil the decoding of a whole collection. The decoder signals
 * failure by throwing; the helpers turn that into a skipped row and a log line holding the given
 * label and the exception's text.
 */
#include "core/store/collection_decode.h"

#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace quellory {
namespace {

std::string decodeTitle(const Json &row)
{
    return row.at("title").get<std::string>(); // throws on a missing or non-text title
}

TEST(CollectionDecode, SkipsEachUndecodableRowWithOneLogLine)
{
    // The second row has no title and the fourth has a number there, so two of four rows survive,
    // in their input order.
    const std::vector<Json> rows = {
        {{"title", "first"}},
        {{"name", "no title"}},
        {{"title", "second"}},
        {{"title", 3}},
    };
    LogCapture log;
    const auto titles = decodeRowsOrSkip(decodeTitle, rows, QStringLiteral("NoteRepository.notes"));
    EXPECT_EQ(titles, (std::vector<std::string>{"first", "second"}));
    const QStringList skips =
        log.lines().filter(QStringLiteral("[NoteRepository.notes] Skipping undecodable row: "));
    EXPECT_EQ(skips.size(), 2);

    log.clear();
    decodeRowsOrSkip(decodeTitle, rows, QStringLiteral("NoteRepository.notes"));
    EXPECT_EQ(log.lines().filter(QStringLiteral("Skipping undecodable row")).size(), 2)
        << "logged again per decode";
}

TEST(CollectionDecode, LogsTheDecodersMessage)
{
    LogCapture log;
    // The return type is spelled out because a body that only throws would be deduced as void.
    const auto failing = [](const Json &) -> int { throw std::runtime_error("bad due date"); };
    EXPECT_FALSE(decodeRowOrSkip(failing, Json::object(), QStringLiteral("TaskRepository.activeTasks")));
    EXPECT_TRUE(
        log.contains(QStringLiteral("[TaskRepository.activeTasks] Skipping undecodable row: bad due date")));
}

} // namespace
} // namespace quellory
