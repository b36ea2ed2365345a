#pragma once

// The page of "/areas/<id>": follows the area tree, the task and note lists and the page's choices
// (tab, sort, priority filter, "Show completed", find), publishes the header, the body state and one
// keyed list of items (headings, project rows, task rows with their controllers, note rows, muted
// lines, the completed footer), and runs what the page offers: the tab switch and its reorder, the
// find bar, the list options, the area menu and opening projects and notes.

#include "core/types/enums.h"
#include "features/organisation/pages/area_page.h"
#include "core/items/lists/find_in_list.h"
#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"
#include "platform/ui/keyed_list_model.h"
#include "ui/errors/error_state_view_model.h"
#include "ui/widgets/skeleton_loader.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantList>

#include <functional>
#include <memory>

namespace quellory {

class CountSegmentedSwitchModel;
class MultiSelectScaffold;
class TaskRowHost;
class TaskRowController;
class InScreenFind;
struct AppPalette;

struct AreaScreenSeams {
    // The window's area menu for the area, anchored at a rectangle in window coordinates; the window
    // leaves for "/tasks/today" once a deletion is decided. Unset: the page offers no menu.
    std::function<void(const QString &areaId, QRectF anchor)> openAreaMenu;
    // "Back" on compact windows: pops the page, or goes to "/tasks/today".
    std::function<void()> back;
};

class AreaScreenModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString areaId READ areaId CONSTANT)
    Q_PROPERTY(QString scopeKey READ scopeKey CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool headerShown READ headerShown NOTIFY changed)
    // "loading", "error", "notFound", "empty" or "content".
    Q_PROPERTY(QString bodyState READ bodyState NOTIFY changed)
    Q_PROPERTY(QString loadingTitle READ loadingTitle NOTIFY changed)
    // The header tile: the area's icon glyph and its colour ("" when the colour is missing or unreadable).
    Q_PROPERTY(QString iconText READ iconText NOTIFY changed)
    Q_PROPERTY(QString iconFont READ iconFont NOTIFY changed)
    Q_PROPERTY(QString color READ color NOTIFY changed)
    // The area's tags under the title; the row reads "Add tags" while there are none.
    Q_PROPERTY(QVariantList tagChips READ tagChips NOTIFY changed)
    // "tasks" or "notes".
    Q_PROPERTY(QString tab READ tab NOTIFY changed)
    Q_PROPERTY(QObject *contentSwitch READ contentSwitchObject CONSTANT)
    Q_PROPERTY(QObject *itemModel READ itemModel CONSTANT)
    Q_PROPERTY(quellory::ErrorStateViewModel *errorState READ errorState CONSTANT)
    Q_PROPERTY(quellory::SkeletonLoader *loadingSkeleton READ loadingSkeleton NOTIFY loadingSkeletonChanged)
    Q_PROPERTY(quellory::MultiSelectScaffold *selection READ selection CONSTANT)
    Q_MOC_INCLUDE("features/tasks/public/multi_select.h")
    Q_PROPERTY(bool narrowWindow READ narrowWindow WRITE setNarrowWindow NOTIFY changed)
    Q_PROPERTY(int rowHeight READ rowHeight NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(bool footerLoading READ footerLoading NOTIFY changed)
    Q_PROPERTY(bool menuOffered READ menuOffered CONSTANT)
    // The find bar.
    Q_PROPERTY(bool findOpen READ findOpen NOTIFY findChanged)
    Q_PROPERTY(QString findQuery READ findQuery NOTIFY findChanged)
    Q_PROPERTY(int findCount READ findCount NOTIFY findChanged)
    Q_PROPERTY(int findIndex READ findIndex NOTIFY findChanged)
    Q_PROPERTY(QString currentMatchId READ currentMatchId NOTIFY changed)
    // The view options: sorting, the priority filter and "Show completed" belong to the Tasks content.
    Q_PROPERTY(QVariantList sortChoices READ sortChoices CONSTANT)
    Q_PROPERTY(QVariantList priorityFilterChoices READ priorityFilterChoices CONSTANT)
    Q_PROPERTY(QString sortName READ sortName NOTIFY changed)
    Q_PROPERTY(QString priorityFilterName READ priorityFilterName NOTIFY changed)
    Q_PROPERTY(bool showCompleted READ showCompleted NOTIFY changed)
    // The completed tasks of the area beside "Show completed" while the Tasks content shows; -1 otherwise.
    Q_PROPERTY(int completedCount READ completedCount NOTIFY changed)
    Q_PROPERTY(bool optionsActive READ optionsActive NOTIFY changed)

public:
    enum Role {
        // "heading", "project", "gap", "row", "note", "line", "footer", "spacer".
        KindRole = KeyedListModel::KeyRole + 1,
        TitleRole,
        CountRole,
        LabelRole,
        ColorRole,   // a project dot's colour, "" for the secondary text colour
        IdRole,      // the project, task or note
        RowRole,     // the task's TaskRowController
        FindMarkRole, // "current", "match" or "none"
    };

    AreaScreenModel(ProviderContainer &container, QString areaId, AreaScreenSeams seams, QObject *parent = nullptr);
    ~AreaScreenModel() override;

    void setPaletteSource(std::function<const AppPalette *()> source);

    const AreaPageView &view() const { return m_view; }
    QString areaId() const { return m_areaId; }
    QString scopeKey() const { return m_scopeKey; }
    QString title() const { return m_view.title; }
    bool headerShown() const { return m_view.headerShown; }
    QString bodyState() const;
    QString loadingTitle() const { return m_view.loadingTitle; }
    QString iconText() const { return m_iconText; }
    QString iconFont() const { return m_iconFont; }
    QString color() const { return m_color; }
    QVariantList tagChips() const { return m_tagChips; }
    QString tab() const { return enumName(m_inputs.tab); }
    CountSegmentedSwitchModel *contentSwitch() const { return m_switch; }
    QObject *contentSwitchObject() const;
    KeyedListModel *items() { return &m_items; }
    QObject *itemModel() { return &m_items; }
    ErrorStateViewModel *errorState() { return &m_errorState; }
    SkeletonLoader *loadingSkeleton() const { return m_loadingSkeleton.get(); }
    MultiSelectScaffold *selection() const { return m_selection; }
    bool narrowWindow() const { return m_narrow; }
    void setNarrowWindow(bool narrow);
    int rowHeight() const { return m_narrow ? 44 : 28; }
    bool refreshing() const { return m_refreshing; }
    bool footerLoading() const { return m_footerLoading; }
    bool menuOffered() const { return bool(m_seams.openAreaMenu); }
    bool findOpen() const;
    QString findQuery() const;
    int findCount() const;
    int findIndex() const;
    QString currentMatchId() const { return m_currentMatch; }
    // Whether the idle slices have worked out the find texts of every listed task.
    bool findTextsPrepared() const { return !m_findPreparation.isActive(); }
    static QVariantList sortChoices();
    static QVariantList priorityFilterChoices();
    QString sortName() const { return enumName(m_inputs.sort); }
    QString priorityFilterName() const { return enumName(m_inputs.priorityFilter); }
    bool showCompleted() const { return m_inputs.showCompleted; }
    int completedCount() const;
    bool optionsActive() const;
    // The controller of the row showing the task; nullptr when it is not shown.
    TaskRowController *rowFor(const QString &taskId) const;

    // The segment the user picked; the one shown already changes nothing.
    Q_INVOKABLE void chooseTab(const QString &tab);
    // The segments were reordered and `first` ("tasks" or "notes") now leads: the shown content stays
    // and the area's default tab becomes `first`.
    Q_INVOKABLE void reorderTabs(const QString &first);
    // Ctrl+F: opens the bar (an open one keeps its query); the view then focuses the field.
    Q_INVOKABLE void openFind();
    Q_INVOKABLE void setFindQuery(const QString &query);
    Q_INVOKABLE void findNext();
    Q_INVOKABLE void findPrevious();
    Q_INVOKABLE void closeFind();
    Q_INVOKABLE void chooseSort(const QString &name);
    Q_INVOKABLE void choosePriorityFilter(const QString &name);
    Q_INVOKABLE void toggleShowCompleted();
    Q_INVOKABLE void openProject(const QString &projectId);
    Q_INVOKABLE void openNote(const QString &noteId);
    Q_INVOKABLE void openTask(const QString &taskId);
    Q_INVOKABLE void showAreaMenu(QRectF anchor);
    // The tag picker for the area, anchored at the tags row (window coordinates).
    Q_INVOKABLE void openTagPicker(QRectF anchor);
    Q_INVOKABLE void back();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void pullToRefresh();
    // The footer's "Show older completed tasks": the next older page of the completed history.
    Q_INVOKABLE void showOlder();
    // The item's place in the list model, -1 when it is not listed.
    Q_INVOKABLE int indexOfItem(const QString &id) const;

signals:
    void changed();
    void findChanged();
    void loadingSkeletonChanged();
    // The find bar opened: the view gives its field the keyboard focus.
    void findFocusRequested();
    // Bring the current match into view: its place in the item model.
    void scrollToMatch(int index);

private:
    void rebuild();
    void readInputs();
    // The matches of `query` over the inputs of the last build.
    AreaFindMatches findMatchesFor(const QString &query);
    // The find bar's matches and current match for the bar's state, over the last build.
    void findFor(const InScreenFindState &state);
    void publishItems();
    // A keystroke or a step of the find bar: the list stays as built; only the rows whose mark or
    // highlight changes are patched.
    void refreshFind();
    void setRowHighlight(const QString &taskId, const QString &text);
    void queueRecount(const InScreenFindState &state);
    // Works out the find texts of the page's lists in slices while the app is idle, so that a
    // keystroke in the find bar only reads them.
    void prepareFindTextsWhenIdle();
    void showLoadingSkeleton(bool shown);
    void findStateChanged(const std::optional<InScreenFindState> &previous, const InScreenFindState &next);
    InScreenFind &find() const;
    // Awaits `running`, then clears `busy` (if the page is still there) whether it succeeded or not.
    static QCoro::Task<> clearWhenDone(QPointer<AreaScreenModel> self, QCoro::Task<> running,
                                       bool AreaScreenModel::*busy);

    ProviderContainer &m_container;
    QString m_areaId;
    QString m_scopeKey;
    AreaScreenSeams m_seams;
    TaskRowHost *m_rowHost;                        // a child
    MultiSelectScaffold *m_selection = nullptr;    // a child
    CountSegmentedSwitchModel *m_switch = nullptr; // a child
    KeyedListModel m_items;
    AreaPageInputs m_inputs;
    AreaPageView m_view;
    ErrorStateViewModel m_errorState;
    std::unique_ptr<SkeletonLoader> m_loadingSkeleton;
    QString m_iconText;
    QString m_iconFont;
    QString m_color;
    QVariantList m_tagChips;
    QString m_currentMatch;
    FindTextCache m_findTexts;
    Timer m_findPreparation;
    // The find bar's matches of the last build and the query they answer.
    AreaFindMatches m_findMatches;
    std::optional<QString> m_findHitsQuery;
    // What each item of the view shows of the find bar as published: its mark and, for a task, its
    // row and highlighted text.
    struct FindShown {
        FindMark mark = FindMark::none;
    };
    std::vector<FindShown> m_findShown;
    // The find bar's query, by task id, for the rows it matches.
    QHash<QString, QString> m_rowHighlights;
    bool m_narrow = false;
    bool m_refreshing = false;
    bool m_footerLoading = false;
    bool m_recountQueued = false;
    // The provider subscriptions, type-erased; cleared first on destruction.
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
