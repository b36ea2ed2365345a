/*
 * Holds the wanted panel states and widths and derives the drawn layout from them. Changes to
 * those inputs go through recompute, which replaces m_layout, emits layoutChanged if it differs,
 * and may queue the return of an evicted assistant. Switches are written to the preferences at
 * once, widths after a delay, and a failed read or write is logged without stopping the change.
 * Eviction begins in prepareForDetail and ends when the assistant is reopened, whether by
 * closeDetailPanel, a queued restore or an explicit open.
 */
#include "app/shell/panel_layout_state.h"

#include "app/shell/shell_preferences.h"
#include "platform/log/log.h"

#include <algorithm>
#include <exception>

namespace quellory {

namespace {

// Call only from inside a catch block, where std::current_exception holds the error.
QString failure()
{
    return exceptionMessage(std::current_exception());
}

// A stored switch, or `fallback` when missing, unreadable or not a switch (a failed read is logged).
bool readSwitch(const ShellPreferences &preferences, const char *key, bool fallback, const QString &failLine)
{
    try {
        const auto stored = preferences.value(QString::fromLatin1(key));
        // A value of another type, such as the number 1, is not converted; the fallback is used.
        if (stored && stored->typeId() == QMetaType::Bool)
            return stored->toBool();
    } catch (...) {
        logLine(failLine + failure());
    }
    return fallback;
}

std::optional<double> readWidth(const ShellPreferences &preferences, const char *key)
{
    try {
        const auto stored = preferences.value(QString::fromLatin1(key));
        // Stays false when nothing is stored, so a missing width gives nullopt and not 0.
        bool ok = false;
        const double width = stored ? stored->toDouble(&ok) : 0;
        if (ok)
            return width;
    } catch (...) {
        logLine(QStringLiteral("[PanelLayout] Width read failed: ") + failure());
    }
    return std::nullopt;
}

void write(ShellPreferences &preferences, const char *key, const QVariant &value, const QString &failLine)
{
    // Callers set their member first, so a failed write loses only the stored copy and the window
    // keeps the new state.
    try {
        preferences.setValue(QString::fromLatin1(key), value);
    } catch (...) {
        logLine(failLine + failure());
    }
}

} // namespace

PanelLayoutState::PanelLayoutState(std::shared_ptr<ShellPreferences> preferences, Scheduler &scheduler,
                                   double windowWidth, bool aiAvailable, QObject *parent)
    : QObject(parent), m_preferences(std::move(preferences)), m_scheduler(scheduler),
      m_aiAvailable(aiAvailable)
{
    readStoredState(windowWidth);
    recompute();
}

// Clears the shared flag, so queued restores and width writes that still run find it false and
// leave this object alone.
PanelLayoutState::~PanelLayoutState()
{
    *m_alive = false;
}

void PanelLayoutState::readStoredState(double windowWidth)
{
    m_windowWidth = windowWidth;
    // Read before the assistant's switch, whose fit test below needs the sidebar state.
    m_sidebarCollapsed = readSwitch(*m_preferences, kSidebarCollapsedKey, false,
                                    QStringLiteral("[Sidebar] Collapsed-state read failed: "));
    m_detailVisible = readSwitch(*m_preferences, kDetailPanelVisibleKey, true,
                                 QStringLiteral("[DetailPanel] Visibility read failed: "));
    const bool storedAiOpen = readSwitch(*m_preferences, kAiDockOpenKey, false,
                                         QStringLiteral("[AiPanel] Open-state read failed: "));
    // A stored open assistant that does not fit starts closed, and the stored switch is left as it
    // was. At width 900 with the sidebar shown it stays closed, since 900 is below the 961 needed.
    m_aiPanelOpen =
        storedAiOpen && m_aiAvailable && windowWidth > 0 && canShowAiPanel(windowWidth, m_sidebarCollapsed);
    // A missing or unreadable width keeps the current one: the default at construction, the width
    // in use after adoptPreferences.
    if (const auto width = readWidth(*m_preferences, kDetailPanelWidthKey))
        m_detailWidth = clampStoredDetailWidth(*width);
    if (const auto width = readWidth(*m_preferences, kAiChatWidthKey))
        m_aiWidth = clampStoredAiWidth(*width);
}

void PanelLayoutState::recompute()
{
    const PanelLayout next = computePanelLayout({.windowWidth = m_windowWidth,
                                                 .sidebarCollapsed = m_sidebarCollapsed,
                                                 .aiPanelOpen = m_aiPanelOpen,
                                                 .aiAvailable = m_aiAvailable,
                                                 .detailVisible = m_detailVisible,
                                                 .aiWidth = m_aiWidth,
                                                 .detailWidth = m_detailWidth});
    // m_layout is replaced before the signal goes out, so slots that read the properties get the
    // new values.
    const bool changed = next != m_layout;
    m_layout = next;
    if (changed)
        emit layoutChanged();
    // Runs even when the layout is unchanged, because the eviction memory is not part of the
    // record compared above.
    scheduleRestore();
}

void PanelLayoutState::scheduleRestore()
{
    if (m_layout.aiOpen || !m_evictionMemory || !canRestoreAiPanel(m_layout))
        return;
    // Runs after the change that made room has settled, and checks everything again.
    m_scheduler.microtask([this, alive = std::weak_ptr<bool>(m_alive)] {
        // The weak pointer is tested before any member is touched, as the microtask can outlive
        // the object.
        if (const auto flag = alive.lock(); flag && *flag)
            restoreEvictedAiPanel();
    });
}

void PanelLayoutState::restoreEvictedAiPanel()
{
    // The state may have changed since queueing. prepareForDetail can queue a restore while the
    // detail panel is still hidden, then show the panel in the same turn, and this test stops the
    // assistant from coming straight back. Several queued restores are also harmless, as the first
    // clears the memory.
    if (!m_aiAvailable || !m_evictionMemory || m_layout.aiOpen || !canRestoreAiPanel(m_layout))
        return;
    // Cleared before setAiOpen, so slots run by its layoutChanged already see aiEvicted as false.
    m_evictionMemory = false;
    setAiOpen(true);
}

void PanelLayoutState::setWindowWidth(double width)
{
    if (width == m_windowWidth)
        return;
    m_windowWidth = width;
    recompute();
}

void PanelLayoutState::toggleSidebarCollapsed()
{
    m_sidebarCollapsed = !m_sidebarCollapsed;
    write(*m_preferences, kSidebarCollapsedKey, m_sidebarCollapsed,
          QStringLiteral("[Sidebar] Collapsed-state write failed: "));
    recompute();
}

void PanelLayoutState::adoptPreferences(std::shared_ptr<ShellPreferences> preferences)
{
    if (!preferences)
        return;
    // Swapped before reading, so the values come from the new store. A width write still pending
    // also goes there, since it looks up m_preferences when it fires.
    m_preferences = std::move(preferences);
    readStoredState(m_windowWidth);
    recompute();
}

void PanelLayoutState::setDetailPanelBuilt(bool built)
{
    if (built == m_detailPanelBuilt)
        return;
    m_detailPanelBuilt = built;
    // The built flags and focus mode are not inputs of PanelLayout, so recompute would see no
    // difference; the signal is sent directly because slot widths depend on them.
    emit layoutChanged();
}

void PanelLayoutState::setAiPanelBuilt(bool built)
{
    if (built == m_aiPanelBuilt)
        return;
    m_aiPanelBuilt = built;
    emit layoutChanged();
}

void PanelLayoutState::setFocusMode(bool on)
{
    if (on == m_focusMode)
        return;
    m_focusMode = on;
    emit layoutChanged();
}

double PanelLayoutState::detailSlotWidth() const
{
    return m_detailPanelBuilt && !m_focusMode && m_layout.detailDocked ? m_layout.detailWidth : 0;
}

double PanelLayoutState::aiSlotWidth() const
{
    // Unlike the detail slot, this one does not depend on focus mode.
    return m_aiPanelBuilt && m_layout.aiDocked ? m_layout.aiWidth : 0;
}

void PanelLayoutState::setAiAvailable(bool available)
{
    if (available == m_aiAvailable)
        return;
    m_aiAvailable = available;
    recompute();
}

void PanelLayoutState::setDetailVisible(bool visible, bool store)
{
    m_detailVisible = visible;
    if (store)
        write(*m_preferences, kDetailPanelVisibleKey, visible,
              QStringLiteral("[DetailPanel] Visibility write failed: "));
    // Recomputes synchronously, so callers can read the updated m_layout as soon as this returns.
    recompute();
}

void PanelLayoutState::setAiOpen(bool open)
{
    m_aiPanelOpen = open;
    write(*m_preferences, kAiDockOpenKey, open, QStringLiteral("[AiPanel] Open-state write failed: "));
    recompute();
}

void PanelLayoutState::prepareForDetail()
{
    // With a 1500 window, the sidebar shown and a 420 assistant, the content is 819 and cannot
    // dock the panel, but 1239 without the assistant can, so it is evicted. It may return beside
    // the panel from a width of 1781, where 1781 - 261 - 420 = 1100.
    if (!m_layout.canDockDetail && closingAiWouldMakeRoom(m_layout)) {
        m_evictionMemory = true;
        setAiOpen(false);
    }
    setDetailVisible(true);
}

void PanelLayoutState::closeDetailPanel(bool store)
{
    setDetailVisible(false, store);
    // If the window is too narrow for the assistant, the memory stays set and a later recompute
    // can queue the restore once there is room.
    if (m_aiAvailable && m_evictionMemory && m_layout.canShowAi) {
        m_evictionMemory = false;
        setAiOpen(true);
    }
}

void PanelLayoutState::openAiPanel()
{
    m_evictionMemory = false;
    setAiOpen(true);
}

void PanelLayoutState::closeAiPanel()
{
    setAiOpen(false);
}

void PanelLayoutState::toggleAiPanel()
{
    // Tests open, not docked, so an open assistant that does not fit is closed by the toggle.
    if (m_layout.aiOpen)
        closeAiPanel();
    else
        openAiPanel();
}

// `width` must refer to a member of this object, because the delayed write keeps a pointer to it.
void PanelLayoutState::resizePanel(double requested, double lo, double hi, double &width, Timer &writeTimer,
                                   const char *key)
{
    if (hi < lo) // the panel cannot show at this window width
        return;
    const double clamped = std::min(std::max(requested, lo), hi);
    // Dragging on past a limit gives the same clamped width, so it neither recomputes nor restarts
    // the pending write.
    if (clamped == width)
        return;
    width = clamped;
    recompute();
    // One pending write per panel: every further change restarts it.
    writeTimer = m_scheduler.singleShot(
        kPanelWidthWriteDelay, [this, key, latest = &width, alive = std::weak_ptr<bool>(m_alive)] {
            // Must come before reading `latest`, which points into this object.
            if (const auto flag = alive.lock(); !flag || !*flag)
                return;
            write(*m_preferences, key, *latest, QStringLiteral("[PanelLayout] Width write failed: "));
        });
}

void PanelLayoutState::resizeDetailPanel(double width)
{
    resizePanel(width, kMinDetailWidth, m_layout.maxDetailWidth, m_detailWidth, m_detailWidthWrite,
                kDetailPanelWidthKey);
}

void PanelLayoutState::resizeAiPanel(double width)
{
    resizePanel(width, kMinAiWidth, m_layout.maxAiWidth, m_aiWidth, m_aiWidthWrite, kAiChatWidthKey);
}

void PanelLayoutState::setDetailContent(DetailPanelContent content)
{
    if (content == m_detailContent)
        return;
    // The content does not affect the layout, so only detailContentChanged is emitted and nothing
    // is recomputed.
    m_detailContent = std::move(content);
    emit detailContentChanged();
}

QString PanelLayoutState::activeDetailTaskId() const
{
    // A positive slot width already means the panel is built, docked and not hidden by focus mode.
    const bool shown = detailSlotWidth() > 0;
    return shown && m_detailContent.kind == DetailPanelContent::Kind::task ? m_detailContent.id : QString();
}

void PanelLayoutState::resetPanelToDailyNote()
{
    // A default DetailPanelContent is the daily note with an empty id; if that is already shown,
    // no signal is sent.
    setDetailContent({});
}

void PanelLayoutState::showTaskInPanel(const QString &taskId)
{
    // Only swaps the content; it neither makes room nor makes a hidden panel visible.
    setDetailContent({DetailPanelContent::Kind::task, taskId});
}

void PanelLayoutState::showNoteInPanel(const QString &noteId)
{
    setDetailContent({DetailPanelContent::Kind::note, noteId});
}

void PanelLayoutState::showDailyNoteInPanel()
{
    prepareForDetail();
    resetPanelToDailyNote();
}

} // namespace quellory
