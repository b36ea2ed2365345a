/*
 * Drives the folding connections section: it subscribes to the item's connection counts after a
 * short delay, or at once when the user opens it. Each loaded summary refreshes the header and may
 * open the section, but a choice the user has made wins. Folded, the section drops its
 * subscription and keeps the last counts for the header.
 */
#include "features/connections/item_connections_section_model.h"

#include "core/types/count_format.h"

namespace quellory {

QString connectionsHeaderText(const ConnectionsSummary &summary)
{
    // Summed in 64 bits, since two int counts together can exceed an int.
    const qint64 total = qint64(summary.establishedCount) + summary.possibleMatchCount;
    if (total == 0)
        return QStringLiteral("Connections");
    // A count of 1 with more to come reads "1+ connections".
    const bool single = total == 1 && !summary.hasMore;
    return formatThousands(total) + (summary.hasMore ? QStringLiteral("+") : QString()) +
           (single ? QStringLiteral(" connection") : QStringLiteral(" connections"));
}

ItemConnectionsSectionModel::ItemConnectionsSectionModel(ProviderContainer &providers, EntityReference item,
                                                         QObject *parent)
    : QObject(parent), m_providers(providers), m_item(std::move(item))
{
    m_start = providers.scheduler().singleShot(kStartDelay, [this] { subscribe(); });
}

ItemConnectionsSectionModel::~ItemConnectionsSectionModel() = default;

void ItemConnectionsSectionModel::setAutoExpand(bool on)
{
    if (on == m_autoExpand)
        return;
    m_autoExpand = on;
    emit changed();
}

void ItemConnectionsSectionModel::subscribe()
{
    // The start timer and toggle() both lead here; the first one subscribes.
    if (m_summarySub)
        return;
    m_summarySub.emplace(m_providers.listen(connectionsSummaryProvider(m_item),
                                            [this](const auto &, const ConnectionsSummary &next) { receive(next); }));
    receive(m_summarySub->read());
}

void ItemConnectionsSectionModel::receive(const ConnectionsSummary &summary)
{
    if (!summary.loaded)
        return;
    // A failed input keeps the last good counts.
    if (!(summary.hasError && m_summary.loaded))
        m_summary = summary;
    if (m_autoExpand && !m_userChoice &&
        (summary.establishedCount > 0 || (summary.possibleMatchesListed && summary.possibleMatchCount > 0)))
        m_autoExpanded = true;
    emit changed();
    // This can run inside the subscription's own callback, so the reset waits for a timer.
    if (!expanded()) {
        // Folded, the count read once stays: listening ends with this turn of the event loop.
        m_stopListening = m_providers.scheduler().singleShot(Duration::zero(), [this] {
            // The user may have opened the section since the timer was set.
            if (!expanded())
                m_summarySub.reset();
        });
    }
}

void ItemConnectionsSectionModel::toggle()
{
    m_userChoice = !expanded();
    if (*m_userChoice) {
        m_start.cancel();
        subscribe();
    } else {
        m_summarySub.reset();
    }
    emit changed();
}

} // namespace quellory
