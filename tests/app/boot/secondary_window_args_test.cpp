/*
 * Checks how a window learns what it is: the parsing of its JSON argument, the way back to JSON,
 * and the probe that asks the platform for the window's definition. Both work from tables in which
 * bad input gives an empty result instead of an exception. The probe also logs its failures, and
 * its last row feeds it the same kind of argument text that the parser accepts.
 */
#include "app/boot/secondary_window_args.h"

#include "platform/log/log.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

// The last two fields are compared only when parsed is true.
struct ParseCase {
    const char *name;
    QString text;
    bool parsed;
    bool alwaysOnTop;
    QVariantMap payload;
};

TEST(SecondaryWindowArgsTest, ParsesOnlyScratchPadObjects)
{
    const QVariantMap somePayload{{QStringLiteral("noteId"), QStringLiteral("n1")}};
    // A wrong kind rejects the whole text, while a wrong type in another field only gives that
    // field its default. So "alwaysOnTop":"true" and "alwaysOnTop":1 still parse, with the flag
    // false, and a payload of [1] becomes an empty map.
    const ParseCase cases[] = {
        {"empty", QString(), false, false, {}},
        {"not json", QStringLiteral("scratch_pad"), false, false, {}},
        {"array", QStringLiteral(R"([{"kind":"scratch_pad"}])"), false, false, {}},
        {"kind missing", QStringLiteral(R"({"alwaysOnTop":true})"), false, false, {}},
        {"kind not text", QStringLiteral(R"({"kind":1})"), false, false, {}},
        {"other kind", QStringLiteral(R"({"kind":"settings"})"), false, false, {}},
        {"bare kind", QStringLiteral(R"({"kind":"scratch_pad"})"), true, false, {}},
        {"on top", QStringLiteral(R"({"kind":"scratch_pad","alwaysOnTop":true})"), true, true, {}},
        {"on top as text", QStringLiteral(R"({"kind":"scratch_pad","alwaysOnTop":"true"})"), true, false, {}},
        {"on top as number", QStringLiteral(R"({"kind":"scratch_pad","alwaysOnTop":1})"), true, false, {}},
        {"payload array", QStringLiteral(R"({"kind":"scratch_pad","payload":[1]})"), true, false, {}},
        {"payload object", QStringLiteral(R"({"kind":"scratch_pad","payload":{"noteId":"n1"}})"), true, false,
         somePayload},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto args = SecondaryWindowArgs::parse(c.text);
        // Stops the test on a mismatch, so the fields below are never read from an empty result.
        ASSERT_EQ(args.has_value(), c.parsed);
        if (!args)
            continue;
        EXPECT_EQ(args->alwaysOnTop, c.alwaysOnTop);
        EXPECT_EQ(args->payload, c.payload);
    }
}

TEST(SecondaryWindowArgsTest, JsonFormParsesBack)
{
    SecondaryWindowArgs args;
    args.alwaysOnTop = true;
    args.payload = {{QStringLiteral("draft"), QStringLiteral("x")}};
    // Goes through compact text and not just the JSON object, because text is what parse takes.
    const auto again = SecondaryWindowArgs::parse(
        QString::fromUtf8(QJsonDocument(args.toJson()).toJson(QJsonDocument::Compact)));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->alwaysOnTop);
    EXPECT_EQ(again->payload, args.payload);
}

TEST(WindowProbeTest, FailuresGiveTheEmptyProbeAndAreLogged)
{
    struct Case {
        const char *name;
        ReadWindowDefinition read;
        bool failed;
        bool secondary;
    };
    const QString scratchPad = QStringLiteral(R"({"kind":"scratch_pad"})");
    // An empty function counts as a failure like one that throws, and so does a window id of 7,
    // which is not converted to text. The main window's row has no windowArgument, and that is not
    // a failure.
    const Case cases[] = {
        {"no facility", {}, true, false},
        {"facility throws", []() -> QVariantMap { throw std::runtime_error("no window"); }, true, false},
        {"id not text",
         [] {
             return QVariantMap{{QStringLiteral("windowId"), 7},
                                {QStringLiteral("windowArgument"), QString()}};
         },
         true, false},
        {"main window",
         [] {
             return QVariantMap{{QStringLiteral("windowId"), QStringLiteral("0")}};
         },
         false, false},
        {"scratch pad",
         [scratchPad] {
             return QVariantMap{{QStringLiteral("windowId"), QStringLiteral("2")},
                                {QStringLiteral("windowArgument"), scratchPad}};
         },
         false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const WindowProbe probe = probeWindowDefinition(c.read);
        // Matches the prefix alone, as the reason after it differs from row to row.
        EXPECT_EQ(log.contains(QStringLiteral("[SEC] probe failed: ")), c.failed);
        EXPECT_EQ(probe.isSecondaryWindow(), c.secondary);
        if (c.failed) {
            EXPECT_FALSE(probe.definition);
        }
    }
}

} // namespace
} // namespace quellory
