/*
 * Feeds the favourites page with rows, a state word, an empty view, an error view and a loading
 * skeleton. The model listens to the favourites and to their resolved form, and a change in either
 * runs the same full rebuild. Menu and row actions find their row by key, since positions shift,
 * and edits go to the notifier, whose new state comes back through the listeners. Work that waits
 * is detached, and free functions hold the label, colour and move rules.
 */
#include "features/organisation/favorites/screen/favorites_screen_model.h"

#include "core/types/entity_kind.h"
#include "features/organisation/public/favorites_notifier.h"
#include "platform/async/detach.h"
#include "ui/errors/error_toast.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"
#include "ui/widgets/empty_state_view.h"
#include "ui/widgets/skeleton_loader.h"

#include <QColor>
#include <QPointer>

#include <algorithm>

namespace quellory {

namespace {

constexpr char32_t kStarGlyph = 0xE838;
constexpr char32_t kOpenGlyph = 0xE89E;
constexpr char32_t kRemoveGlyph = 0xE83A;

QString glyphText(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1);
}

// HexRgb leaves the alpha out: 0xFF12ABCD gives "#12ABCD".
QString hexOf(ArgbColor color)
{
    return QColor::fromRgba(color.argb).name(QColor::HexRgb).toUpper();
}

// The move flags come from the position: of 3 rows, row 0 cannot move up and row 2 cannot move
// down, since 2 + 1 < 3 is false.
KeyedItem rowOf(const ResolvedFavorite &entry, int position, int count)
{
    using R = FavoritesScreenModel::Role;
    const FavoriteType type = entry.favorite.type;
    KeyedItem item;
    item.key = favoriteRowKey(entry.favorite);
    item.values = {{R::NameRole, entry.name},
                   {R::KindLabelRole, favoriteKindLabel(type)},
                   {R::KindGlyphRole, int(favoriteKindGlyph(type, entry.completed))},
                   {R::KindColorRole, favoriteKindColor(type, entry.completed)},
                   {R::CompletedRole, entry.completed},
                   {R::RouteRole, entry.route},
                   {R::CanMoveUpRole, position > 0},
                   {R::CanMoveDownRole, position + 1 < count}};
    return item;
}

} // namespace

QString favoritesSubtitle(int count)
{
    if (count <= 0)
        return QStringLiteral("Nothing pinned yet");
    return QString::number(count) + QStringLiteral(" pinned");
}

// The type is part of the key because a favourite is identified by type and id together.
QString favoriteRowKey(const Favorite &favorite)
{
    return enumName(favorite.type) + QLatin1Char(':') + favorite.entityId;
}

QString favoriteKindLabel(FavoriteType type)
{
    QString word = enumName(type);
    if (!word.isEmpty())
        word[0] = word.at(0).toUpper();
    return word;
}

QString favoriteKindColor(FavoriteType type, bool completed)
{
    if (type == FavoriteType::filter)
        return QString::fromLatin1(kFavoriteFilterColor);
    if (type == FavoriteType::task && completed)
        return QString::fromLatin1(kFavoriteCompletedTaskColor);
    return hexOf(entityKindColor(enumName(type)));
}

char32_t favoriteKindGlyph(FavoriteType type, bool completed)
{
    if (type == FavoriteType::task && completed)
        return completedTaskIcon.codePoint;
    if (type == FavoriteType::filter)
        return 0xE280; // a funnel: saved filters are not an entity kind of their own
    return entityKindIcon(enumName(type)).codePoint;
}

// `to` is a gap between rows, counted before the move, so it runs from 0 to count. With [A, B, C],
// moving 0 to gap 2 lowers the target to 1, since A's removal shifts the rest, and gives [B, A,
// C]. Gaps 0 and 1 both leave A where it is and give no list.
std::optional<FavoriteList> favoritesMovedInList(const ResolvedFavoriteList &shown, int from, int to)
{
    const int count = int(shown.size());
    if (from < 0 || from >= count || to < 0 || to > count)
        return std::nullopt;
    if (from < to)
        --to;
    if (to == from)
        return std::nullopt;
    FavoriteList favorites;
    favorites.reserve(shown.size());
    for (const auto &entry : shown)
        favorites.push_back(entry.favorite);
    const Favorite moved = favorites[std::size_t(from)];
    favorites.erase(favorites.begin() + from);
    favorites.insert(favorites.begin() + to, moved);
    return favorites;
}

FavoritesScreenModel::FavoritesScreenModel(ProviderContainer &container, FavoritesScreenSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_seams(std::move(seams)),
      m_rows({{NameRole, "name"},
              {KindLabelRole, "kindLabel"},
              {KindGlyphRole, "kindGlyph"},
              {KindColorRole, "kindColor"},
              {CompletedRole, "completed"},
              {RouteRole, "route"},
              {CanMoveUpRole, "canMoveUp"},
              {CanMoveDownRole, "canMoveDown"}}),
      m_emptyState(new EmptyStateView(container.scheduler().clock(), false, this))
{
    // These are members, not heap objects. They are destroyed before the QObject base, which takes
    // them off its child list, so having a parent does not delete them a second time.
    m_rows.setParent(this);
    m_errorState.setParent(this);
    m_emptyState->setIcon(glyphText(kStarGlyph));
    m_emptyState->setTitle(QStringLiteral("No favorites yet"));
    m_emptyState->setSubtitle(QStringLiteral("Star anything from its detail page to pin it here."));
    m_errorState.setRetry([this] { retry(); });
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_favoritesWatch = m_container.listen(favoritesProvider, changedAny);
    m_resolvedWatch = m_container.listen(resolvedFavoritesProvider, changedAny);
    rebuild();
}

FavoritesScreenModel::~FavoritesScreenModel() = default;

void FavoritesScreenModel::rebuild()
{
    const AsyncValue<FavoriteList> favorites = m_container.read(favoritesProvider);
    QString state;
    // The value is tested first: error and loading are only considered when there is none.
    if (favorites.valueOrNull()) {
        m_shown = m_container.read(resolvedFavoritesProvider);
        state = m_shown.empty() ? QStringLiteral("empty") : QStringLiteral("list");
    } else {
        m_shown.clear();
        state = favorites.hasError() ? QStringLiteral("error") : QStringLiteral("loading");
        // The error view is set only for a different error, so repeated rebuilds with the same
        // failure leave it as it is.
        if (favorites.hasError() && m_errorState.error() != favorites.error())
            m_errorState.setError(favorites.error());
    }
    showLoadingSkeleton(state == u"loading");
    std::vector<KeyedItem> items;
    items.reserve(m_shown.size());
    for (std::size_t i = 0; i < m_shown.size(); ++i)
        items.push_back(rowOf(m_shown[i], int(i), int(m_shown.size())));
    m_rows.setItems(std::move(items));
    // Rows and state are in place before changed() goes out, so a handler reading both finds them
    // matching.
    m_state = state;
    emit changed();
}

void FavoritesScreenModel::showLoadingSkeleton(bool shown)
{
    showSkeletonLoader(this, m_loadingSkeleton, shown, m_container.scheduler(), QStringLiteral("favorites"),
                       [this] { emit loadingSkeletonChanged(); });
}

int FavoritesScreenModel::positionOf(const QString &key) const
{
    const auto found = std::ranges::find_if(
        m_shown, [&](const ResolvedFavorite &entry) { return favoriteRowKey(entry.favorite) == key; });
    return found == m_shown.end() ? -1 : int(found - m_shown.begin());
}

void FavoritesScreenModel::open(const QString &key)
{
    const int position = positionOf(key);
    if (position < 0)
        return;
    // A row without a route stays in the list but opens nothing.
    const QString route = m_shown[std::size_t(position)].route;
    if (!route.isEmpty() && m_seams.push)
        m_seams.push(route);
}

void FavoritesScreenModel::remove(const QString &key)
{
    const int position = positionOf(key);
    if (position < 0)
        return;
    // This refers into m_shown, which a rebuild replaces. The callee takes the id by value, so it
    // has its own copy before the removal changes the list. The position is passed on for the
    // undo.
    const Favorite &favorite = m_shown[std::size_t(position)].favorite;
    detach(removeFavoriteWithUndo(&m_container, favorite.entityId, favorite.type, position),
           QStringLiteral("FavoritesScreen.remove"));
}

void FavoritesScreenModel::moveToGap(int from, int to)
{
    if (auto favorites = favoritesMovedInList(m_shown, from, to))
        reorder(std::move(*favorites));
}

void FavoritesScreenModel::moveUp(const QString &key)
{
    // The gap above the previous row has that row's index: moving row 2 up targets gap 1, which
    // needs no shift.
    const int position = positionOf(key);
    if (position > 0)
        moveToGap(position, position - 1);
}

void FavoritesScreenModel::moveDown(const QString &key)
{
    const int position = positionOf(key);
    // The gap below the next row: one further than the row's own gap below.
    if (position >= 0 && position + 1 < int(m_shown.size()))
        moveToGap(position, position + 2);
}

void FavoritesScreenModel::reorder(FavoriteList favorites)
{
    // The callables below capture the container instead of the model, so they do not depend on the
    // page still being open.
    ProviderContainer *container = &m_container;
    ErrorSnackbarTargets targets;
    targets.context = ViewContext(this, m_container).toastLookup();
    // The toast target is looked up when called, since the container may have been disposed by
    // then; a null pointer says there is none.
    targets.rootOverlay = [container]() -> ToastController * {
        return container->isDisposed() ? nullptr : &container->notifier(toastControllerProvider);
    };
    detach(ErrorSnackbar::guard(std::move(targets),
                                [container, favorites] {
                                    return container->notifier(favoritesProvider).reorder(favorites);
                                }),
           QStringLiteral("FavoritesScreen.reorder"));
}

void FavoritesScreenModel::openMenu(const QString &key, double x, double y, double width, double height)
{
    if (positionOf(key) >= 0 && m_seams.showMenu)
        detach(runMenu(this, key, QRectF(x, y, width, height)), QStringLiteral("FavoritesScreen.menu"));
}

QCoro::Task<> FavoritesScreenModel::runMenu(QPointer<FavoritesScreenModel> self, QString key, QRectF anchor)
{
    // The first string of each entry is the word compared with the menu's answer at the end, so
    // both places must change together.
    const QList<ChoiceMenuItem> entries{
        {QStringLiteral("open"), QStringLiteral("Open"), glyphText(kOpenGlyph), false, std::nullopt},
        {QStringLiteral("remove"), QStringLiteral("Remove from favorites"), glyphText(kRemoveGlyph), false,
         std::nullopt}};
    const std::optional<QString> chosen = co_await self->m_seams.showMenu(anchor, entries);
    // The page may have gone, or the row left the list, while the menu was open.
    if (!self || !chosen || self->positionOf(key) < 0)
        co_return;
    if (*chosen == u"open")
        self->open(key);
    else if (*chosen == u"remove")
        self->remove(key);
}

void FavoritesScreenModel::retry()
{
    // reload() sets loading at once, which rebuild() turns into the skeleton.
    detach(m_container.notifier(favoritesProvider).reload(), QStringLiteral("FavoritesScreen.retry"));
}

} // namespace quellory
