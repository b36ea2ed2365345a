#pragma once

// The favourites page ("/favorites"): the starred items in the user's order, opened with a click or
// Enter, reordered by dragging or Alt+Up/Alt+Down, and taken off the list with a swipe, Delete or the
// row's menu, each removal undoable.

#include "features/organisation/favorites/favorite_repository.h"
#include "features/sidebar/public/resolved_favorites.h"
#include "platform/ui/keyed_list_model.h"
#include "ui/errors/error_state_view_model.h"
#include "ui/surfaces/surfaces.h"
#include "ui/widgets/empty_state_view.h"
#include "ui/widgets/skeleton_loader.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

inline constexpr int kFavoritesSkeletonRows = 5;
// A saved filter's tile, and a completed task's (whose icon is a check mark).
inline constexpr auto kFavoriteFilterColor = "#3E5766";
inline constexpr auto kFavoriteCompletedTaskColor = "#7A8560";

// "Nothing pinned yet", "1 pinned", otherwise the number + " pinned".
QString favoritesSubtitle(int count);
// The entity type word, ":" and the item's id ("project:p1"); the swipe area puts "dismiss-" in front.
QString favoriteRowKey(const Favorite &favorite);
// The entity type word with its first letter in capitals ("Project", "Organization", "Filter").
QString favoriteKindLabel(FavoriteType type);
// "#RRGGBB" of the row's tile and icon.
QString favoriteKindColor(FavoriteType type, bool completed);
// The kind's glyph (a check mark for a completed task).
char32_t favoriteKindGlyph(FavoriteType type, bool completed);
// The favourites after moving the entry at `from` to the gap `to` of the list shown (a drop below the
// dragged row counts one less); none when either is outside the list or nothing moves.
std::optional<FavoriteList> favoritesMovedInList(const ResolvedFavoriteList &shown, int from, int to);

// What the page needs of the window.
struct FavoritesScreenSeams {
    // Pushes a location on the router.
    std::function<void(const QString &route)> push;
    // Shows a menu at an anchor in window coordinates; answers the chosen value, none when dismissed.
    std::function<QCoro::Task<std::optional<QString>>(QRectF anchor, QList<ChoiceMenuItem> entries)> showMenu;
};

class FavoritesScreenModel : public QObject {
    Q_OBJECT
    // "loading", "error", "empty" or "list".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // Rows keyed by favoriteRowKey: name, kindLabel, kindGlyph, kindColor, completed, route, canMoveUp,
    // canMoveDown.
    Q_PROPERTY(QObject *rowModel READ rowModel CONSTANT)
    Q_PROPERTY(quellory::ErrorStateViewModel *errorState READ errorState CONSTANT)
    Q_PROPERTY(quellory::SkeletonLoader *loadingSkeleton READ loadingSkeleton NOTIFY loadingSkeletonChanged)
    Q_PROPERTY(quellory::EmptyStateView *emptyState READ emptyState CONSTANT)
    Q_PROPERTY(int skeletonRows READ skeletonRows CONSTANT)

public:
    enum Role { NameRole = KeyedListModel::KeyRole + 1, KindLabelRole, KindGlyphRole, KindColorRole, CompletedRole,
                RouteRole, CanMoveUpRole, CanMoveDownRole };

    FavoritesScreenModel(ProviderContainer &container, FavoritesScreenSeams seams, QObject *parent = nullptr);
    ~FavoritesScreenModel() override;

    QString state() const { return m_state; }
    static QString title() { return QStringLiteral("Favorites"); }
    QString subtitle() const { return favoritesSubtitle(int(m_shown.size())); }
    KeyedListModel *rows() { return &m_rows; }
    QObject *rowModel() { return &m_rows; }
    ErrorStateViewModel *errorState() { return &m_errorState; }
    SkeletonLoader *loadingSkeleton() const { return m_loadingSkeleton.get(); }
    EmptyStateView *emptyState() { return m_emptyState; }
    static int skeletonRows() { return kFavoritesSkeletonRows; }
    const ResolvedFavoriteList &shown() const { return m_shown; }

    // Pushes the row's route; nothing when the route is empty or the row is gone.
    Q_INVOKABLE void open(const QString &key);
    // removeFavoriteWithUndo at the row's position.
    Q_INVOKABLE void remove(const QString &key);
    // A drop of the row at `from` on the gap `to` (0 above the first row, count below the last).
    Q_INVOKABLE void moveToGap(int from, int to);
    Q_INVOKABLE void moveUp(const QString &key);
    Q_INVOKABLE void moveDown(const QString &key);
    // The row's menu ("Open", "Remove from favorites") at an anchor in window coordinates.
    Q_INVOKABLE void openMenu(const QString &key, double x, double y, double width, double height);
    // Back to loading and fetched again.
    Q_INVOKABLE void retry();

signals:
    void changed();
    void loadingSkeletonChanged();

private:
    void rebuild();
    void showLoadingSkeleton(bool shown);
    int positionOf(const QString &key) const;
    void reorder(FavoriteList favorites);
    static QCoro::Task<> runMenu(QPointer<FavoritesScreenModel> self, QString key, QRectF anchor);

    ProviderContainer &m_container;
    FavoritesScreenSeams m_seams;
    QString m_state = QStringLiteral("loading");
    ResolvedFavoriteList m_shown;
    KeyedListModel m_rows;
    ErrorStateViewModel m_errorState;
    std::unique_ptr<SkeletonLoader> m_loadingSkeleton;
    EmptyStateView *m_emptyState;
    ProviderSubscription<AsyncValue<FavoriteList>> m_favoritesWatch;
    ProviderSubscription<ResolvedFavoriteList> m_resolvedWatch;
};

} // namespace quellory
