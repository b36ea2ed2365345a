// The tags pages of the window: "/tags" and "/tags/<id>", with the tag editor, the merge dialog and
// the choice menus on this window's surfaces.

#include "app/window_context.h"

#include "platform/router/entity_routes.h"
#include "features/organisation/tags/screen/tag_page_model.h"
#include "features/organisation/tags/screen/tag_surfaces.h"
#include "features/organisation/tags/screen/tags_screen_model.h"
#include "platform/router/router.h"
#include "ui/surfaces/surfaces.h"

#include <QPointer>
#include <QUrl>

namespace quellory {

namespace {

// A task that finishes at once with no choice. The menu seam must return a task even when the
// surfaces are gone, and both branches of its conditional need the same type.
QCoro::Task<std::optional<QString>> noChoice()
{
    co_return std::nullopt;
}

// "/tags/<id>" -> the identifier.
QString tagIdOf(const QString &location)
{
    // Section 0 is the empty text before the first slash, so "/tags/a%20b" splits into "", "tags"
    // and "a%20b", giving "a b". Decoding after the split keeps an encoded slash inside the
    // identifier. A plain "/tags" gives an empty string.
    return QUrl::fromPercentEncoding(location.section(QLatin1Char('/'), 2, 2).toUtf8());
}

} // namespace

QObject *WindowContext::createTagsModel(QObject *page)
{
    // The cast gives null when the window's surfaces object is of another type. The menu seam then
    // answers "no choice" instead of calling through it.
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    ProviderContainer *container = m_providers.get();
    TagsScreenSeams seams;
    seams.go = navigator().goer();
    seams.openEditor = [surfaces, container](std::optional<Tag> tag) {
        return showTagEditor(surfaces, container, std::move(tag));
    };
    seams.openMerge = [surfaces, container](Tag source) { return showMergeTagDialog(surfaces, container, std::move(source)); };
    seams.showMenu = [surfaces](std::optional<QRectF> anchor, QList<ChoiceMenuItem> entries,
                                std::optional<QString> selected) -> QCoro::Task<std::optional<QString>> {
        return surfaces ? surfaces->showChoiceMenu(anchor, std::move(entries), std::move(selected)) : noChoice();
    };
    return new TagsScreenModel(*container, std::move(seams), page);
}

QObject *WindowContext::createTagPageModel(QObject *page, const QString &location)
{
    TagPageSeams seams;
    seams.openItem = [navigator = navigator()](const QString &kind, const QString &id) { navigator.openItem(kind, id); };
    seams.back = navigator().backer(QStringLiteral("/tasks/today"));
    return new TagPageModel(*m_providers, tagIdOf(location), std::move(seams), page);
}

} // namespace quellory
