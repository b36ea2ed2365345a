/*
 * Numbers preference changes so that a refused one can tell which keys were set again since, and
 * offers a retry through a toast.
 */
#include "features/preferences/public/change_rollback.h"

#include "platform/providers/provider_container.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

// All keys of one change share its number. If change 1 sets a and b and change 2 sets b, change 1
// is still the latest for a only, and keysSetAfter(1) gives b.
std::uint64_t PreferenceChanges::begin(const QStringList &keys)
{
    const std::uint64_t change = ++m_last;
    for (const QString &key : keys)
        m_lastChangeOf[key] = change;
    return change;
}

bool PreferenceChanges::isLatest(std::uint64_t change, const QString &key) const
{
    const auto found = m_lastChangeOf.find(key);
    return found != m_lastChangeOf.end() && found->second == change;
}

QStringList PreferenceChanges::keysSetAfter(std::uint64_t change) const
{
    QStringList keys;
    for (const auto &[key, last] : m_lastChangeOf) {
        if (last > change)
            keys.append(key);
    }
    return keys;
}

void offerRetryOfRefusedChange(Ref &ref, const ProviderAliveToken &notifierAlive, std::function<void()> retry)
{
    showSaveFailedToast(ref.container().notifier(toastControllerProvider),
                        [notifierAlive, retry = std::move(retry)] {
                            // The toast can outlast the notifier that retry works on.
                            if (notifierAlive.isAlive())
                                retry();
                        });
}

} // namespace quellory
