#pragma once

// The page of "/people": the active people, searched, grouped by organisation or sorted by name or
// by when they were added; "Add person" opens the create dialog; each row opens the person, or
// archives or deletes them (with Undo) from its menu or the Delete key.

#include "features/people/screen/people_list_rules.h"
#include "platform/ui/keyed_list_model.h"
#include "ui/errors/error_state_view_model.h"
#include "ui/surfaces/surfaces.h"
#include "ui/widgets/skeleton_loader.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

inline constexpr int kPeopleSkeletonRows = 5;

// What the page needs of the window.
struct PeopleListSeams {
    std::function<void(const QString &route)> push;
    // A menu at an anchor in window coordinates; the chosen value, none when dismissed.
    std::function<QCoro::Task<std::optional<QString>>(QRectF anchor, QList<ChoiceMenuItem> entries,
                                                      std::optional<QString> selected)>
        showMenu;
    // The create dialog without an organisation; its result is not used here.
    std::function<void()> createPerson;
    // Whether the window draws a page at a location; a person opens (and "Edit" shows) only then.
    std::function<bool(const QString &route)> hasScreen;
};

class PeopleListModel : public QObject {
    Q_OBJECT
    // "loading", "error", "empty" or "list".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool searchOpen READ searchOpen NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(bool sortHighlighted READ sortHighlighted NOTIFY changed)
    Q_PROPERTY(QString noMatchText READ noMatchText NOTIFY changed)
    // Rows: "header" (bool), "title", "subtitle", "count", "noOrganization", "initials", "avatarColor",
    // "avatarUrl", "delay" (ms), "spokenLabel".
    Q_PROPERTY(QObject *rows READ rows CONSTANT)
    Q_PROPERTY(quellory::ErrorStateViewModel *errorState READ errorState CONSTANT)
    Q_PROPERTY(quellory::SkeletonLoader *loadingSkeleton READ loadingSkeleton NOTIFY loadingSkeletonChanged)
    // label() answers "title", "emptySubtitle", "addPerson", "emptyTitle", "emptyText", "searchPeople",
    // "hideSearch", "searchHint", "clear", "sortPeople", "moreOptions".

public:
    enum Role { HeaderRole = KeyedListModel::KeyRole + 1, TitleRole, SubtitleRole, CountRole, NoOrganizationRole,
                InitialsRole, AvatarColorRole, AvatarUrlRole, DelayRole, SpokenLabelRole };

    PeopleListModel(ProviderContainer &container, PeopleListSeams seams, QObject *parent = nullptr);
    ~PeopleListModel() override;

    QString state() const { return m_state; }
    QString subtitle() const;
    bool searchOpen() const { return m_searchOpen; }
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool sortHighlighted() const { return m_sort != PeopleSort::byOrganization; }
    QString noMatchText() const;
    QObject *rows() { return &m_rows; }
    const KeyedListModel &rowModel() const { return m_rows; }
    ErrorStateViewModel *errorState() { return &m_errorState; }
    SkeletonLoader *loadingSkeleton() const { return m_loadingSkeleton.get(); }
    Q_INVOKABLE QString label(const QString &key) const;
    // The icon font's glyph of a named icon ("search", "sort", "business", ...).
    Q_INVOKABLE QString glyph(const QString &name) const;
    Q_INVOKABLE int skeletonRows() const { return kPeopleSkeletonRows; }

    Q_INVOKABLE void toggleSearch();
    Q_INVOKABLE void addPerson();
    Q_INVOKABLE void openSortMenu(double x, double y, double width, double height);
    Q_INVOKABLE void chooseSort(const QString &word);
    Q_INVOKABLE void openPerson(const QString &id);
    // The row's menu at an anchor in window coordinates.
    Q_INVOKABLE void openActions(const QString &id, double x, double y, double width, double height);
    // The Delete key: at once, with Undo.
    Q_INVOKABLE void deletePerson(const QString &id);
    Q_INVOKABLE void retry();
    Q_INVOKABLE void refresh();

signals:
    void changed();
    void loadingSkeletonChanged();

private:
    void rebuild();
    void showLoadingSkeleton(bool shown);
    std::optional<PersonWithOrg> shownPerson(const QString &id) const;
    bool canOpen(const QString &id) const;
    static QCoro::Task<> runActions(QPointer<PeopleListModel> self, PersonWithOrg person, QRectF anchor);
    static QCoro::Task<> runSortMenu(QPointer<PeopleListModel> self, QRectF anchor);

    ProviderContainer &m_container;
    PeopleListSeams m_seams;
    QString m_state = QStringLiteral("loading");
    bool m_searchOpen = false;
    QString m_query;
    PeopleSort m_sort = PeopleSort::byOrganization;
    int m_activeCount = 0;
    std::vector<PeopleListRow> m_shown;
    KeyedListModel m_rows;
    ErrorStateViewModel m_errorState;
    std::unique_ptr<SkeletonLoader> m_loadingSkeleton;
    std::vector<std::shared_ptr<void>> m_watches;
};

// Runs the change; then, while `shown` holds, `done` as a toast, or the mapped failure. True when the
// change went through.
QCoro::Task<bool> changeWithToast(ProviderContainer *container, std::function<bool()> shown, QString done,
                                  std::function<QCoro::Task<>()> change);
// Archives the person; "Archived <name>" while `shown` holds, the mapped error otherwise.
QCoro::Task<> archivePersonWithToast(ProviderContainer *container, std::function<bool()> shown, PersonWithOrg person);
// Deletes the person; "Deleted <name>" with Undo for 6 s, or the failure toast.
QCoro::Task<> deletePersonWithUndo(ProviderContainer *container, PersonWithOrg person);

} // namespace quellory
