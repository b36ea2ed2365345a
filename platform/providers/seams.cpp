/*
 * Keeps one process-wide list of seams, which SeamRegistration constructors fill and unboundSeams
 * filters by asking each entry's isBound about the given container.
 */
#include "platform/providers/seams.h"

namespace quellory {

namespace {

std::vector<SeamEntry> &seamTable()
{
    // Built on first use, so a registration that runs during another source file's static
    // initialisation still finds a constructed table.
    static std::vector<SeamEntry> table;
    return table;
}

} // namespace

const std::vector<SeamEntry> &registeredSeams()
{
    return seamTable();
}

std::vector<SeamEntry> unboundSeams(const ProviderContainer &container)
{
    std::vector<SeamEntry> unbound;
    for (const SeamEntry &seam : seamTable()) {
        if (!seam.isBound(container))
            unbound.push_back(seam);
    }
    return unbound;
}

SeamRegistration::SeamRegistration(QString name, QString subsystem,
                                   std::function<bool(const ProviderContainer &)> isBound)
{
    seamTable().push_back(SeamEntry{std::move(name), std::move(subsystem), std::move(isBound)});
}

} // namespace quellory
