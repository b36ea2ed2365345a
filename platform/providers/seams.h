#pragma once

// Seams: providers whose default does nothing (answers none, "dismissed", or only logs) until the
// window that runs them binds them with an override. Each registers beside its definition, with the
// subsystem that is to bind it, so that a window can be checked for the seams it leaves unbound:
//
//   const SeamRegistration eventActionsSeam(createMeetingNoteFromEventProvider, "s28");

#include "platform/providers/provider_container.h"

#include <QString>

#include <functional>
#include <vector>

namespace quellory {

struct SeamEntry {
    QString name;
    QString subsystem; // who binds it: "s28", or "platform"
    std::function<bool(const ProviderContainer &)> isBound;
};

// Every registered seam, in registration order (which follows the static initialisation order).
const std::vector<SeamEntry> &registeredSeams();

// The registered seams that `container` leaves at their default.
std::vector<SeamEntry> unboundSeams(const ProviderContainer &container);

class SeamRegistration {
public:
    // A provider bound by overriding it in the window's container.
    template <class P>
    SeamRegistration(const P &provider, const char *subsystem)
        : SeamRegistration(provider.name(), QString::fromLatin1(subsystem),
                           [provider](const ProviderContainer &container) { return container.isOverridden(provider); })
    {
    }
    SeamRegistration(QString name, QString subsystem, std::function<bool(const ProviderContainer &)> isBound);
};

} // namespace quellory
