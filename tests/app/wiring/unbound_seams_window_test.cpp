// No silent seams: the main window, booted as the shell boots it, leaves at their default exactly
// the seams that app/unbound_seams.txt lists, each with the subsystem the list names.
#include "tests/app/wiring/stand_in_window.h"

#include "platform/providers/seams.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace quellory {
namespace {

using namespace testing;

// name -> subsystem, from the list's non-comment lines.
std::map<QString, QString> listedSeams(const QString &path, QStringList *problems)
{
    std::map<QString, QString> listed;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // An unreadable file gives an empty list plus this problem, so a comparison made
        // afterwards also asks to add the seams left at their default.
        problems->append(QStringLiteral("cannot read ") + path);
        return listed;
    }
    // Blank and comment lines are counted too, so the number in a message matches the line in an
    // editor.
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        // Trimming also removes the line's end, which would otherwise split off as an empty third
        // field.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        // The size is tested first, so fields[1] is read only when it exists. emplace refuses a
        // name already listed: for "a s1" followed by "a s2" the first stays and the second line
        // is reported.
        if (fields.size() != 2 || !listed.emplace(fields[0], fields[1]).second)
            problems->append(QStringLiteral("line %1 is not one new \"name subsystem\" pair: %2").arg(number).arg(line));
    }
    return listed;
}

// What differs between the booted window and the list, as instructions for the list.
QStringList compare(const std::vector<SeamEntry> &unbound, const std::map<QString, QString> &listed)
{
    QStringList problems;
    // Keyed by name, so the problems come out in name order whatever order the seams arrive in.
    std::map<QString, QString> atDefault;
    for (const SeamEntry &seam : unbound)
        atDefault.emplace(seam.name, seam.subsystem);
    // This pass finds what the list lacks or has under another subsystem; the next one finds what
    // it has too much of. Additions and changes therefore come before removals in the result.
    for (const auto &[name, subsystem] : atDefault) {
        const auto it = listed.find(name);
        if (it == listed.end())
            problems.append(QStringLiteral("add: %1 %2 (left at its default)").arg(name, subsystem));
        else if (it->second != subsystem)
            problems.append(QStringLiteral("change: %1 %2 -> %3 (its registration names %3)")
                                .arg(name, it->second, subsystem));
    }
    for (const auto &[name, subsystem] : listed) {
        if (!atDefault.contains(name)) {
            // A listed name that is not at its default has either been bound by the window or is
            // registered nowhere, and the message says which.
            const bool registered = std::ranges::any_of(registeredSeams(), [&](const auto &s) { return s.name == name; });
            problems.append(registered ? QStringLiteral("remove: %1 (the window binds it)").arg(name)
                                       : QStringLiteral("remove: %1 (no such seam is registered)").arg(name));
        }
    }
    return problems;
}

TEST(UnboundSeamsWindowTest, TheListNamesExactlyTheSeamsTheMainWindowLeavesAtTheirDefault)
{
    // The window is given this registry's address, so it is declared first and destroyed after the
    // window.
    MethodChannelRegistry shellChannels;
    StandInWindow window;
    window.shellChannels = &shellChannels;
    ASSERT_TRUE(window.boot());
    // With an empty registry, the removals below would blame names that are merely not registered,
    // so the test stops here instead.
    ASSERT_FALSE(registeredSeams().empty());

    // Parsing errors and differences are gathered in one list, so a failing run prints them
    // together.
    QStringList problems;
    const auto listed = listedSeams(QStringLiteral(QUELLORY_SOURCE_DIR "/app/unbound_seams.txt"), &problems);
    problems += compare(unboundSeams(window.context->providers()), listed);
    EXPECT_TRUE(problems.isEmpty()) << "app/unbound_seams.txt:\n  " << problems.join(QStringLiteral("\n  ")).toStdString();

    // Signing in rebuilds nothing the seams are read from: the list holds for the signed-in window too.
    ASSERT_TRUE(window.signIn());
    // The context is asked again for its providers after sign-in, rather than reusing a reference
    // from before it.
    EXPECT_EQ(compare(unboundSeams(window.context->providers()), listed), QStringList());
}

// Made-up names take compare through three outcomes: aProvider is not listed, bProvider is listed
// under s5 but registered under s4, and zProvider is listed but not at its default. The last
// message also relies on no real seam having that name, since compare looks in the actual
// registry.
TEST(UnboundSeamsWindowTest, AComparisonNamesWhatToAddChangeAndRemove)
{
    const std::vector<SeamEntry> unbound = {{QStringLiteral("aProvider"), QStringLiteral("s3"), {}},
                                            {QStringLiteral("bProvider"), QStringLiteral("s4"), {}}};
    const std::map<QString, QString> listed = {{QStringLiteral("bProvider"), QStringLiteral("s5")},
                                               {QStringLiteral("zProvider"), QStringLiteral("s9")}};
    EXPECT_EQ(compare(unbound, listed),
              (QStringList{QStringLiteral("add: aProvider s3 (left at its default)"),
                           QStringLiteral("change: bProvider s5 -> s4 (its registration names s4)"),
                           QStringLiteral("remove: zProvider (no such seam is registered)")}));
}

} // namespace
} // namespace quellory
