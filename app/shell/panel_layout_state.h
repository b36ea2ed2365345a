#pragma once

// The window's side-panel state: the wanted states and widths of the detail panel and the docked
// assistant panel, the sidebar's collapsed switch, the computed PanelLayout, and dock eviction (the
// assistant gives way to a detail panel that would not fit beside it, and comes back once it fits).
// One per window, on the window's event loop; QML binds to its properties.

#include "app/shell/panel_layout.h"
#include "platform/async/scheduler.h"

#include <QObject>
#include <QString>

#include <memory>

namespace quellory {

class ShellPreferences;

// What the detail panel shows: today's daily note unless a task or a note was put in.
struct DetailPanelContent {
    enum class Kind { dailyNote, task, note };
    Kind kind = Kind::dailyNote;
    QString id; // empty for the daily note

    bool operator==(const DetailPanelContent &) const = default;
};

inline constexpr auto kPanelWidthWriteDelay = std::chrono::milliseconds(300);

class PanelLayoutState : public QObject {
    Q_OBJECT
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool sidebarCollapsed READ sidebarCollapsed NOTIFY layoutChanged)
    Q_PROPERTY(bool aiAvailable READ aiAvailable WRITE setAiAvailable NOTIFY layoutChanged)
    Q_PROPERTY(bool canShowAi READ canShowAi NOTIFY layoutChanged)
    Q_PROPERTY(bool aiOpen READ aiOpen NOTIFY layoutChanged)
    Q_PROPERTY(bool aiDocked READ aiDocked NOTIFY layoutChanged)
    Q_PROPERTY(double aiWidth READ aiWidth NOTIFY layoutChanged)
    Q_PROPERTY(double minAiWidth READ minAiWidth CONSTANT)
    Q_PROPERTY(double maxAiWidth READ maxAiWidth NOTIFY layoutChanged)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool canDockDetail READ canDockDetail NOTIFY layoutChanged)
    Q_PROPERTY(bool detailVisible READ detailVisible NOTIFY layoutChanged)
    Q_PROPERTY(bool detailDocked READ detailDocked NOTIFY layoutChanged)
    Q_PROPERTY(double detailWidth READ detailWidth NOTIFY layoutChanged)
    Q_PROPERTY(double minDetailWidth READ minDetailWidth CONSTANT)
    Q_PROPERTY(double maxDetailWidth READ maxDetailWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool aiEvicted READ aiEvicted NOTIFY layoutChanged)
    // Whether the frame has a view for each panel; a panel without one takes no width and the
    // detail panel is never docked (items then open as full pages).
    Q_PROPERTY(bool detailPanelBuilt READ detailPanelBuilt WRITE setDetailPanelBuilt NOTIFY layoutChanged)
    Q_PROPERTY(bool aiPanelBuilt READ aiPanelBuilt WRITE setAiPanelBuilt NOTIFY layoutChanged)
    // The widths the frame reserves at the right of the page: 0 unless the panel is docked and built.
    Q_PROPERTY(double detailSlotWidth READ detailSlotWidth NOTIFY layoutChanged)
    Q_PROPERTY(double aiSlotWidth READ aiSlotWidth NOTIFY layoutChanged)
    // Focus mode leaves the page alone: no detail panel and no toggle (items open as pages).
    Q_PROPERTY(bool focusMode READ focusMode NOTIFY layoutChanged)
    Q_PROPERTY(int detailContentKind READ detailContentKind NOTIFY detailContentChanged)
    Q_PROPERTY(QString detailContentId READ detailContentId NOTIFY detailContentChanged)

public:
    // Reads the stored switches and widths at once. `windowWidth` is the view's logical width, 0
    // while unknown; the assistant starts open only when it was stored open, is available and fits.
    PanelLayoutState(std::shared_ptr<ShellPreferences> preferences, Scheduler &scheduler, double windowWidth,
                     bool aiAvailable, QObject *parent = nullptr);
    ~PanelLayoutState() override;

    const PanelLayout &layout() const { return m_layout; }

    double windowWidth() const { return m_windowWidth; }
    // From the shell's width reporter; an unchanged width changes nothing.
    void setWindowWidth(double width);
    bool sidebarCollapsed() const { return m_sidebarCollapsed; }
    Q_INVOKABLE void toggleSidebarCollapsed();
    bool aiAvailable() const { return m_aiAvailable; }
    void setAiAvailable(bool available);

    bool canShowAi() const { return m_layout.canShowAi; }
    bool aiOpen() const { return m_layout.aiOpen; }
    bool aiDocked() const { return m_layout.aiDocked; }
    double aiWidth() const { return m_layout.aiWidth; }
    static double minAiWidth() { return kMinAiWidth; }
    double maxAiWidth() const { return m_layout.maxAiWidth; }
    double contentWidth() const { return m_layout.contentWidth; }
    bool canDockDetail() const { return m_layout.canDockDetail; }
    bool detailVisible() const { return m_layout.detailVisible; }
    bool detailDocked() const { return m_layout.detailDocked; }
    double detailWidth() const { return m_layout.detailWidth; }
    static double minDetailWidth() { return kMinDetailWidth; }
    double maxDetailWidth() const { return m_layout.maxDetailWidth; }
    // The assistant was closed to make room for the detail panel (kept in memory only).
    bool aiEvicted() const { return m_evictionMemory; }

    bool detailPanelBuilt() const { return m_detailPanelBuilt; }
    void setDetailPanelBuilt(bool built);
    bool aiPanelBuilt() const { return m_aiPanelBuilt; }
    void setAiPanelBuilt(bool built);
    double detailSlotWidth() const;
    double aiSlotWidth() const;
    // An item may go into the docked detail panel (else it opens as a page).
    bool canShowDetailInPanel() const { return m_detailPanelBuilt && !m_focusMode && m_layout.canDockDetail; }
    bool focusMode() const { return m_focusMode; }
    void setFocusMode(bool on);

    // Reads the switches and widths again from `preferences` (the session's, once loaded) and keeps
    // them there from now on; the window width stays.
    void adoptPreferences(std::shared_ptr<ShellPreferences> preferences);

    // Before the detail panel is shown: closes a docked assistant when that alone makes room for
    // the detail panel (remembering it), then marks the detail panel visible (stored).
    Q_INVOKABLE void prepareForDetail();
    // Hides the detail panel (stored only when asked: the toggle shortcut stores, the panel's own
    // close does not), then gives back an assistant panel it had evicted.
    Q_INVOKABLE void closeDetailPanel(bool store);
    // An explicit open forgets the eviction; an explicit close leaves it alone.
    Q_INVOKABLE void openAiPanel();
    Q_INVOKABLE void closeAiPanel();
    Q_INVOKABLE void toggleAiPanel();

    // Persisted switches: `DetailPanel.setVisible` and `AiPanel.setOpen`.
    void setDetailVisible(bool visible, bool store = true);
    void setAiOpen(bool open);

    // From the resize handles: clamped to the layout's range, taken at once, stored 300 ms after the
    // last change.
    Q_INVOKABLE void resizeDetailPanel(double width);
    Q_INVOKABLE void resizeAiPanel(double width);

    const DetailPanelContent &detailContent() const { return m_detailContent; }
    int detailContentKind() const { return static_cast<int>(m_detailContent.kind); }
    QString detailContentId() const { return m_detailContent.id; }
    // The task the panel shows while it stands in the window; empty while it is hidden (also in
    // focus mode or too narrow a window) or shows a note or the daily note. Its row is drawn active.
    // Follows both signals.
    QString activeDetailTaskId() const;
    Q_INVOKABLE void resetPanelToDailyNote();
    Q_INVOKABLE void showTaskInPanel(const QString &taskId);
    Q_INVOKABLE void showNoteInPanel(const QString &noteId);
    // Makes room for the panel, then shows today's daily note in it.
    Q_INVOKABLE void showDailyNoteInPanel();

signals:
    void layoutChanged();
    void detailContentChanged();

private:
    void readStoredState(double windowWidth);
    void recompute();
    void scheduleRestore();
    void restoreEvictedAiPanel();
    void setDetailContent(DetailPanelContent content);
    void resizePanel(double requested, double lo, double hi, double &width, Timer &writeTimer,
                     const char *key);

    std::shared_ptr<ShellPreferences> m_preferences;
    Scheduler &m_scheduler;
    double m_windowWidth = 0;
    bool m_sidebarCollapsed = false;
    bool m_aiAvailable = false;
    bool m_aiPanelOpen = false;
    bool m_detailVisible = true;
    bool m_evictionMemory = false;
    bool m_detailPanelBuilt = false;
    bool m_aiPanelBuilt = false;
    bool m_focusMode = false;
    double m_aiWidth = kDefaultAiWidth;
    double m_detailWidth = kDefaultDetailWidth;
    PanelLayout m_layout;
    DetailPanelContent m_detailContent;
    Timer m_detailWidthWrite;
    Timer m_aiWidthWrite;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quellory
