#include "core/sync/realtime/sse_event_cutter.h"

#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <vector>

namespace quellory {
namespace {

QStringList pushAll(SseEventCutter &cutter, const std::vector<QString> &chunks)
{
    QStringList events;
    for (const auto &chunk : chunks)
        events += cutter.push(chunk);
    return events;
}

TEST(SseEventCutterTest, cutsEventsWhateverTheLineEndsAndChunkBoundaries)
{
    struct Case {
        const char *name;
        std::vector<QString> chunks;
        QStringList events;
        qsizetype pending;
    };
    const std::vector<Case> cases = {
        {"LF", {"data: 1\n\ndata: 2\n\n"}, {"data: 1", "data: 2"}, 0},
        {"CRLF", {"data: 1\r\n\r\ndata: 2\r\n\r\n"}, {"data: 1", "data: 2"}, 0},
        {"CR", {"data: 1\r\rdata: 2\r\r"}, {"data: 1", "data: 2"}, 0},
        {"mixed line ends in one event", {"id: 7\r\ndata: a\rdata: b\n\r\n"}, {"id: 7\ndata: a\ndata: b"}, 0},
        {"event split inside a line", {"da", "ta: 1", "\n", "\n"}, {"data: 1"}, 0},
        {"CRLF pair split across chunks",
         {"data: 1\r", "\n\r", "\ndata: 2\r\n\r\n"},
         {"data: 1", "data: 2"},
         0},
        {"CR at a chunk end then a new line", {"data: 1\r", "\r"}, {"data: 1"}, 0},
        {"leading blank lines give nothing", {"\n\n\r\n: ping\n\n"}, {": ping"}, 0},
        {"unfinished event waits", {"data: 1\n\ndata: 2\n"}, {"data: 1"}, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SseEventCutter cutter;
        EXPECT_EQ(pushAll(cutter, c.chunks), c.events);
        EXPECT_EQ(cutter.pendingSize(), c.pending);
    }
}

TEST(SseEventCutterTest, anEventPastTheLimitIsDroppedWholeAndTheStreamRecovers)
{
    struct Case {
        const char *name;
        std::vector<QString> oversized;
    };
    const std::vector<Case> cases = {
        {"one endless line", {QString(20, u'x'), QString(20, u'y'), QString(20, u'z')}},
        {"many short lines", {"data: 123456\n", "data: 123456\n", "data: 123456\n", "data: 123456\n"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        SseEventCutter cutter(32);
        for (const auto &chunk : c.oversized) {
            EXPECT_TRUE(cutter.push(chunk).isEmpty());
            EXPECT_LE(cutter.pendingSize(), 32);
        }
        EXPECT_TRUE(log.contains(QStringLiteral("[Realtime] event longer than 32 characters dropped")));
        // The rest of the dropped event, then a normal one.
        EXPECT_EQ(pushAll(cutter, {"tail\n\n", "data: ok\n\n"}), QStringList{"data: ok"});
    }
}

} // namespace
} // namespace quellory
