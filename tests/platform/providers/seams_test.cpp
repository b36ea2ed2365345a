/*
 * Registers two providers as seams and checks which of them a container reports as unbound. A seam
 * counts as bound when the container was made with an override for it, and a reset does not change
 * that.
 */
#include "platform/providers/providers.h"
#include "platform/providers/seams.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quellory;

namespace {

const Provider<std::function<void()>> pickerSeamProvider(QStringLiteral("pickerSeamProvider"),
                                                         [](Ref &) { return std::function<void()>([] {}); });
const Provider<int> countSeamProvider(QStringLiteral("countSeamProvider"), [](Ref &) { return 0; });
// Must follow the providers: objects in one source file are constructed in order, and the
// registration takes the provider as its argument.
const SeamRegistration pickerSeam(pickerSeamProvider, "s8");
const SeamRegistration countSeam(countSeamProvider, "s9");

QStringList namesOf(const std::vector<SeamEntry> &seams)
{
    QStringList names;
    for (const SeamEntry &seam : seams)
        names.append(seam.name + QLatin1Char('@') + seam.subsystem);
    return names;
}

} // namespace

TEST(Seams, ASeamIsBoundOnlyInAContainerMadeWithItsOverride)
{
    VirtualScheduler scheduler;
    ProviderContainer plain(scheduler);
    ProviderContainer binding(scheduler, {countSeamProvider.overrideWithValue(3)});
    // Reading does not bind: only the container's own overrides do.
    EXPECT_EQ(plain.read(countSeamProvider), 0);

    // With nothing overridden both seams are listed, in the order they were registered above.
    EXPECT_EQ(namesOf(unboundSeams(plain)), (QStringList{"pickerSeamProvider@s8", "countSeamProvider@s9"}));
    EXPECT_EQ(namesOf(unboundSeams(binding)), QStringList{"pickerSeamProvider@s8"});
    // The override survives the scope's rebuild (sign-out).
    binding.reset();
    EXPECT_EQ(namesOf(unboundSeams(binding)), QStringList{"pickerSeamProvider@s8"});
}
