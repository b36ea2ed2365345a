/*
 * Builds the rows of the two customize pages and turns their controls into changes of stored
 * preferences. The models write through the providers' notifiers and never edit their own rows: a
 * control starts a detached task, the provider changes, the subscription calls rebuild(), and
 * changed() makes the view read the new lists. Row selection and drop arithmetic are free
 * functions of their arguments, so they work without a container or a view. The shared base class
 * handles the confirmed reset and the way back.
 */
#include "features/settings/customize/customize_pages.h"

#include "core/types/enum_table.h"
#include "features/preferences/public/bool_preference.h"
#include "features/preferences/public/quick_add_attributes.h"
#include "platform/async/detach.h"
#include "platform/providers/providers.h"
#include "ui/theme/material_icons.h"

#include <QPointer>
#include <QVariantMap>

#include <algorithm>
#include <array>
#include <cmath>

namespace quellory {

namespace {

struct DestinationText {
    NavDestinationId id;
    const char *label;
    const char *description;
    // Some code points lie above 0xFFFF, such as 0xF051F, and need two UTF-16 units, so the number
    // is kept whole here and turned into text only in rowMap().
    int icon; // design code point
};

// The order here is the order in which the page lists its available rows. The array size is fixed
// at 20, so adding a destination means raising it too.
constexpr std::array<DestinationText, 20> kDestinations = {{
    {NavDestinationId::today, "Today", "Tasks due today", 0xF4BC},
    {NavDestinationId::inbox, "Inbox", "Unorganized tasks", 0xF126},
    {NavDestinationId::tomorrow, "Tomorrow", "Tasks due tomorrow", 0xEE8D},
    {NavDestinationId::next7Days, "Next 7 Days", "Tasks due in the next 7 days", 0xEFA5},
    {NavDestinationId::someday, "Someday", "Tasks without due dates", 0xF134},
    {NavDestinationId::completed, "Completed", "Completed tasks", 0xE15A},
    {NavDestinationId::calendar, "Calendar", "Calendar view", 0xF051F},
    {NavDestinationId::goals, "Goals", "Track your goals", 0xF07B},
    {NavDestinationId::habits, "Habits", "Build daily habits", 0xEEDD},
    {NavDestinationId::notes, "Notes", "Notes & documents", 0xEE93},
    {NavDestinationId::people, "People", "Contacts & mentions", 0xE488},
    {NavDestinationId::organizations, "Organizations", "Companies & groups", 0xEF0B},
    {NavDestinationId::graph, "Connections", "Relationship visualization", 0xF0664},
    {NavDestinationId::scratchPad, "Scratch Pad", "Quick notes to file later", 0xF3E8},
    {NavDestinationId::aiChat, "AI Chat", "AI assistant", 0xEEA9},
    {NavDestinationId::statistics, "Statistics", "Analytics, growth & achievements", 0xF132},
    {NavDestinationId::memories, "Looking Back", "Notes & moments from this day in past years", 0xF102},
    {NavDestinationId::settings, "Settings", "App preferences", 0xF36E},
    {NavDestinationId::journal, "Journal", "Every daily note, newest first", 0xEEAF},
    {NavDestinationId::meetingNotes, "Meeting Notes", "Notes written for a meeting", 0xF0DB},
}};

// The search result is dereferenced without a check, so a NavDestinationId passed here must have
// an entry in kDestinations.
const DestinationText &textOf(NavDestinationId id)
{
    return *std::find_if(kDestinations.begin(), kDestinations.end(),
                         [id](const DestinationText &entry) { return entry.id == id; });
}

bool holds(const std::vector<NavDestinationId> &list, NavDestinationId id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

BottomBarRow rowOf(NavDestinationId id, QString description, bool active, bool enabled, QString tooltip)
{
    return {id, QString::fromUtf8(textOf(id).label), std::move(description), active, enabled, std::move(tooltip)};
}

// The same stored word serves as "destination", which the view hands back to toggle(), and as the
// tail of "key", so two different destinations never share a key.
QVariantMap rowMap(const BottomBarRow &row)
{
    const QString word = enumJsonWord(row.destination);
    return {{QStringLiteral("key"), QStringLiteral("enabled-") + word},
            {QStringLiteral("destination"), word},
            {QStringLiteral("label"), row.label},
            {QStringLiteral("description"), row.description},
            {QStringLiteral("icon"), materialIconText(textOf(row.destination).icon)},
            {QStringLiteral("active"), row.active},
            {QStringLiteral("enabled"), row.enabled},
            {QStringLiteral("tooltip"), row.tooltip}};
}

QVariantList rowMaps(const std::vector<BottomBarRow> &rows)
{
    QVariantList maps;
    for (const BottomBarRow &row : rows)
        maps.append(rowMap(row));
    return maps;
}

// Erases the value type so that subscriptions to different providers fit in one vector. The shared
// pointer still remembers the real type and destroys the subscription properly when the last owner
// lets go.
template <class V> std::shared_ptr<void> hold(ProviderSubscription<V> subscription)
{
    return std::make_shared<ProviderSubscription<V>>(std::move(subscription));
}

// The composer buttons' icons, glyphs of the installed Material Icons font.
char32_t attributeGlyph(QuickAddAttribute attribute)
{
    switch (attribute) {
    case QuickAddAttribute::schedule:
        return 0xE878; // event
    case QuickAddAttribute::deadline:
        return 0xE153; // flag
    case QuickAddAttribute::priority:
        return 0xE645; // priority_high
    case QuickAddAttribute::goal:
        return 0xE8E1; // track_changes
    case QuickAddAttribute::tags:
        return 0xE54C; // local_offer
    case QuickAddAttribute::attachments:
        return 0xE226; // attach_file
    case QuickAddAttribute::location:
        break;
    }
    // Location ends up here, and so would a value outside the enum. The switch has no default,
    // which lets a compiler warn when a new attribute lacks a case.
    return 0xE2C7; // folder
}

// This and the next four tasks take the container, not the model, so a write already started does
// not touch a page that has closed meanwhile. The container itself must outlive the task.
QCoro::Task<> toggleDestination(ProviderContainer *container, NavDestinationId destination)
{
    co_await container->notifier(bottomBarConfigProvider).toggle(destination);
}

// Both indexes pass through unchanged: dropIndex is still counted with the dragged row in its old
// place.
QCoro::Task<> reorderBar(ProviderContainer *container, int oldIndex, int dropIndex)
{
    co_await container->notifier(bottomBarConfigProvider).reorder(oldIndex, dropIndex);
}

QCoro::Task<> resetBar(ProviderContainer *container)
{
    co_await container->notifier(bottomBarConfigProvider).reset();
}

QCoro::Task<> toggleAttribute(ProviderContainer *container, QuickAddAttribute attribute)
{
    co_await container->notifier(hiddenQuickAddAttributesProvider).toggle(attribute);
}

// The stored set holds the hidden buttons, so saving an empty one shows them all.
QCoro::Task<> showEveryButton(ProviderContainer *container)
{
    co_await container->notifier(hiddenQuickAddAttributesProvider).save({});
}

} // namespace

std::vector<NavDestinationId> unavailableNavDestinations(bool dailyNoteEnabled)
{
    return dailyNoteEnabled ? std::vector<NavDestinationId>{} : std::vector{NavDestinationId::journal};
}

// Puts each destination of the table in at most one place: the pinned and padded lists are taken
// as given, and the available rows are what neither of them holds and what can be opened now.
BottomBarPageRows bottomBarPageRows(const BottomBarOrder &order, const std::vector<NavDestinationId> &unavailable,
                                    const BottomBarOrder &padded)
{
    // Counts the configured tabs, including ones that are unavailable at the moment, but not the
    // padded ones. With today and journal pinned and the daily note off, the count is 2 although
    // journal is shown as inactive.
    const int count = int(order.size());
    const bool atMinimum = count <= kBottomBarMinSlots;
    const bool atMaximum = count >= kBottomBarMaxSlots;
    BottomBarPageRows rows;
    rows.pinnedText = QString::number(count) + QStringLiteral(" / ") + QString::number(kBottomBarMaxSlots) +
                      QStringLiteral(" pinned");
    // Pinned rows follow the user's order. An unavailable tab stays listed, so its place is kept
    // and it can still be removed. The button depends only on the minimum: at or below it no row
    // can be removed, available or not.
    for (const NavDestinationId id : order) {
        const bool off = holds(unavailable, id);
        rows.pinned.push_back(rowOf(id,
                                    off ? QStringLiteral("Not available right now, so the bar skips it.")
                                        : QString::fromUtf8(textOf(id).description),
                                    !off, !atMinimum,
                                    atMinimum ? QStringLiteral("Keep at least 2 pinned tabs")
                                              : QStringLiteral("Remove from bar")));
    }
    // Padded tabs appear in the bar without being configured. They are inactive here, and their
    // button pins them for good unless the bar is already full.
    for (const NavDestinationId id : padded)
        rows.padded.push_back(rowOf(id, QStringLiteral("Filled in so the bar keeps 2 tabs."), false, !atMaximum,
                                    atMaximum ? QStringLiteral("Unpin a tab first") : QStringLiteral("Pin to bar")));
    for (const DestinationText &entry : kDestinations) {
        // Skipping the unavailable ones means that an unpinned journal is not offered at all while
        // the daily note is off.
        if (holds(order, entry.id) || holds(unavailable, entry.id) || holds(padded, entry.id))
            continue;
        // At the maximum the row stays visible but is both inactive and disabled.
        rows.available.push_back(rowOf(entry.id, QString::fromUtf8(entry.description), !atMaximum, !atMaximum, {}));
    }
    return rows;
}

int reorderDropIndex(int oldIndex, double draggedCentre, double rowHeight, int count)
{
    // Guards the division below and the clamp, whose upper bound would be -1 for an empty list.
    if (count <= 0 || rowHeight <= 0)
        return oldIndex;
    // The slot is the row span that contains the centre; dragging past either end lands in the
    // first or last slot. With height 50 and 5 rows, a centre of 170 gives slot 3, one of -20
    // gives 0 and one of 400 gives 4.
    const int slot = std::clamp(int(std::floor(draggedCentre / rowHeight)), 0, count - 1);
    // Moving down adds one because the row still occupies its old place: from 1 to slot 3 returns
    // 4. Moving up to slot 0 returns 0, and staying in slot 1 returns 1. The result can therefore
    // equal count, meaning after the last row.
    return slot > oldIndex ? slot + 1 : slot;
}

CustomizePageModel::CustomizePageModel(ProviderContainer &container, CustomizePageSeams seams, QString resetTitle,
                                       QString resetMessage, Reset reset, QObject *parent)
    : QObject(parent), m_container(container), m_seams(std::move(seams)), m_resetTitle(std::move(resetTitle)),
      m_resetMessage(std::move(resetMessage)), m_reset(reset)
{
}

CustomizePageModel::~CustomizePageModel()
{
    // Members are destroyed in reverse order, so without this the reset texts declared after
    // m_watches would go before the subscriptions do.
    m_watches.clear();
}

void CustomizePageModel::requestReset()
{
    detach(resetAfterConfirming(), QStringLiteral("CustomizePage"));
}

QCoro::Task<> CustomizePageModel::resetAfterConfirming()
{
    // The page may be closed while the confirmation is open. Everything needed after the wait is
    // copied into the coroutine first, and the copied seams also keep the awaited function object
    // alive.
    const QPointer<CustomizePageModel> self(this);
    const CustomizePageSeams seams = m_seams;
    ProviderContainer *container = &m_container;
    const Reset reset = m_reset;
    bool confirmed = false;
    // Without a confirmation function the answer stays false, so nothing is ever reset unasked.
    if (seams.confirmReset)
        confirmed = co_await seams.confirmReset(m_resetTitle, m_resetMessage);
    // The guarded pointer turns null when the model is destroyed, so a confirmation that arrives
    // after the page has gone resets nothing.
    if (!confirmed || !self)
        co_return;
    if (seams.haptic)
        seams.haptic();
    // Not awaited: the page does not wait for the store.
    detach(reset(container), QStringLiteral("CustomizePage"));
}

void CustomizePageModel::back()
{
    if (m_seams.go)
        m_seams.go(QStringLiteral("/settings"));
}

BottomBarSettingsModel::BottomBarSettingsModel(ProviderContainer &container, CustomizePageSeams seams,
                                               QObject *parent)
    : CustomizePageModel(container, std::move(seams), QStringLiteral("Reset the bottom bar?"),
                         QStringLiteral("The bar goes back to its default tabs. What you added, removed or "
                                        "reordered is forgotten, and there is no undo."),
                         resetBar, parent)
{
    // The new values are ignored: rebuild() reads both providers again, since the rows depend on
    // the two together.
    const auto changed = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(hold(container.listen(bottomBarConfigProvider, changed)));
    m_watches.push_back(hold(container.listen(dailyNoteEnabledProvider, changed)));
    // Fills the rows for the first display, without waiting for a preference to change.
    rebuild();
}

void BottomBarSettingsModel::rebuild()
{
    const BottomBarOrder order = m_container.read(bottomBarConfigProvider);
    const auto unavailable = unavailableNavDestinations(m_container.read(dailyNoteEnabledProvider));
    // Padding depends on the order and on what is unavailable, so switching the daily note off can
    // add a padded row although the configured order is the same.
    m_rows = bottomBarPageRows(order, unavailable, bottomBarSlots(order, unavailable).padding);
    m_pinned = rowMaps(m_rows.pinned);
    m_padded = rowMaps(m_rows.padded);
    m_available = rowMaps(m_rows.available);
    // All properties share this one signal, so it comes last, when the count text and the three
    // lists agree with each other.
    emit changed();
}

void BottomBarSettingsModel::toggle(const QString &destination)
{
    // A word that names no destination is dropped before the haptic feedback, so the user feels a
    // response only when a change is started.
    const auto id = enumFromJsonWord<NavDestinationId>(destination);
    if (!id)
        return;
    if (m_seams.haptic)
        m_seams.haptic();
    // The rows are not touched here; they follow when the provider reports the new order.
    detach(toggleDestination(&m_container, *id), QStringLiteral("BottomBarSettingsPage"));
}

void BottomBarSettingsModel::reorder(int oldIndex, int dropIndex)
{
    detach(reorderBar(&m_container, oldIndex, dropIndex), QStringLiteral("BottomBarSettingsPage"));
}

void BottomBarSettingsModel::drop(int oldIndex, double draggedCentre, double rowHeight)
{
    // Uses the pinned rows as last built for the count, so the drop is measured against the list
    // the view was given.
    reorder(oldIndex, reorderDropIndex(oldIndex, draggedCentre, rowHeight, int(m_rows.pinned.size())));
}

QuickAddSettingsModel::QuickAddSettingsModel(ProviderContainer &container, CustomizePageSeams seams, QObject *parent)
    : CustomizePageModel(container, std::move(seams), QStringLiteral("Show every button again?"),
                         QStringLiteral("Every button you hid comes back to the composer. There is no undo."),
                         showEveryButton, parent)
{
    m_watches.push_back(hold(container.listen(hiddenQuickAddAttributesProvider,
                                              [this](const auto &, const auto &) { rebuild(); })));
    rebuild();
}

void QuickAddSettingsModel::rebuild()
{
    const HiddenQuickAddAttributes hidden = m_container.read(hiddenQuickAddAttributesProvider);
    // The list is built anew each time, so the old rows must go first or they would appear twice.
    m_rows.clear();
    for (const QuickAddAttributeInfo &info : quickAddAttributeInfos()) {
        // A named variable is needed because fromUcs4() takes an address; the length 1 is passed
        // because no terminator follows.
        const char32_t glyph = attributeGlyph(info.attribute);
        m_rows.append(QVariantMap{{QStringLiteral("attribute"), enumJsonWord(info.attribute)},
                                  {QStringLiteral("title"), info.title},
                                  {QStringLiteral("description"), info.description},
                                  {QStringLiteral("icon"), QString::fromUcs4(&glyph, 1)},
                                  {QStringLiteral("shown"), !hidden.contains(info.attribute)}});
    }
    emit changed();
}

void QuickAddSettingsModel::toggle(const QString &attribute)
{
    // An unknown word is ignored without feedback, as on the bottom-bar page.
    const auto value = enumFromJsonWord<QuickAddAttribute>(attribute);
    if (!value)
        return;
    if (m_seams.haptic)
        m_seams.haptic();
    detach(toggleAttribute(&m_container, *value), QStringLiteral("QuickAddSettingsPage"));
}

} // namespace quellory
