/*
 * Answers the root page's questions about which QML page a router row shows, and makes the hosts,
 * models and panels behind it. Feature pages, panels and overlays are looked up in appFeatures(),
 * and the window's services are fetched when a model is made, not when its host is. Making a host
 * also starts compiling the page's file: compileAhead keeps one QQmlComponent per URL and a short
 * list of the latest pages. Taking a page down goes through pageTakenDown, which tells
 * m_freedPages; that calls back into releaseLeftPages, which drops the components outside the
 * list.
 */
#include "app/host/window_pages.h"

#include "app/feature_modules.h"
#include "app/page_teardown.h"
#include "app/pages/not_found_page.h"
#include "app/pages/page_table.h"
#include "platform/async/scheduler.h"
#include "ui/pages/feature_module.h"
#include "ui/pages/page_host.h"
#include "ui/theme/theme.h"

#include <QQmlEngine>
#include <QQuickItem>

#include <algorithm>

namespace quellory {

// The scheduler is read from m_window, not from the moved-from argument, so m_window must stay
// declared before m_freedPages in the class.
WindowPages::WindowPages(Window window, QObject *parent)
    : QObject(parent), m_window(std::move(window)),
      m_freedPages(m_window.scheduler, [this] { releaseLeftPages(); })
{
}

QVariantMap WindowPages::pageFor(const QString &screen, const QString &location, int shellIndex) const
{
    const PageSpec page = pageForScreen(screen, location, shellIndex);
    return {{QStringLiteral("view"), page.view},
            {QStringLiteral("inShell"), page.inShell},
            {QStringLiteral("title"), page.title}};
}

QUrl WindowPages::featurePageSource(const QString &view) const
{
    const FeaturePage *page = appFeatures().page(view);
    return page ? page->source : QUrl();
}

QString WindowPages::featurePageKey(const QString &view, const QString &location) const
{
    const FeaturePage *page = appFeatures().page(view);
    if (!page)
        return QString();
    // A view remade for each location gets a key such as "note /notes/7", so going to /notes/8
    // gives a new key and a new page; other views keep one key for all their locations.
    return page->remadeForEachLocation ? view + QLatin1Char(' ') + location : view;
}

QObject *WindowPages::createPageHost(QObject *owner, const QString &view, const QString &location)
{
    const FeaturePage *page = appFeatures().page(view);
    if (!page)
        return nullptr;
    // Without an owner there is no engine, and compileAhead returns without recording the page;
    // the host is made all the same.
    compileAhead(owner ? qmlEngine(owner) : nullptr, page->source);
    // The lambda holds a QPointer and its own copies of the factory and the location, so a model
    // asked for after this object or the container has gone comes back null.
    auto makeModel = [self = QPointer<WindowPages>(this), factory = page->makeModel,
                      location](QObject *pageItem) -> QObject * {
        const std::optional<WindowServices> services = self ? self->m_window.services() : std::nullopt;
        return services ? factory(PageRequest{*services, pageItem, location}) : nullptr;
    };
    auto makePanel = [self = QPointer<WindowPages>(this)](const QString &name, QObject *panelOwner,
                                                          const QString &kind,
                                                          const QString &id) -> QObject * {
        return self ? self->createFeaturePanel(name, panelOwner, kind, id) : nullptr;
    };
    return new PageHost(std::move(makeModel), std::move(makePanel), view, location, m_window.pageShell,
                        owner);
}

void WindowPages::compileAhead(QQmlEngine *engine, const QUrl &source)
{
    if (!engine || source.isEmpty())
        return;
    m_engine = engine;
    // The home page takes none of the three places. With A, B, C listed, latest first, showing B
    // gives B, A, C, and showing D then gives D, B, A. C leaves the list only: its component stays
    // in m_compiledPages until releaseLeftPages runs.
    if (source != m_homePage) {
        std::erase(m_shownLast, source);
        m_shownLast.push_front(source);
        if (m_shownLast.size() > kPagesKeptCompiled)
            m_shownLast.pop_back();
    }
    if (!m_compiledPages.contains(source))
        m_compiledPages.emplace(source,
                                std::make_unique<QQmlComponent>(engine, source, QQmlComponent::Asynchronous));
}

void WindowPages::keepCompiled(QQmlEngine *engine, const QUrl &source)
{
    // Set before the call, because compileAhead compares against it; the other way round the home
    // page would take a place in m_shownLast.
    m_homePage = source;
    compileAhead(engine, source);
}

void WindowPages::releaseCompiledPages()
{
    m_compiledPages.clear();
}

std::vector<QUrl> WindowPages::compiledPages() const
{
    std::vector<QUrl> pages;
    for (const auto &[source, component] : m_compiledPages)
        pages.push_back(source);
    return pages;
}

void WindowPages::releaseLeftPages()
{
    // The size tells whether anything was erased; if not, the garbage collection is skipped.
    const std::size_t before = m_compiledPages.size();
    std::erase_if(m_compiledPages, [this](const auto &page) {
        return page.first != m_homePage &&
               std::find(m_shownLast.begin(), m_shownLast.end(), page.first) == m_shownLast.end();
    });
    if (m_compiledPages.size() == before || !m_engine)
        return;
    // The pages taken down have gone by now; their QML objects go with the collection, and then
    // nothing holds the files.
    m_engine->collectGarbage();
    m_engine->trimComponentCache();
}

QObject *WindowPages::createFeaturePanel(const QString &name, QObject *owner, const QString &kind,
                                         const QString &id)
{
    const FeaturePanel *panel = appFeatures().panel(name);
    // Services are asked for only when the panel is known, so the one test below covers both an
    // unknown name and a container that is gone.
    const std::optional<WindowServices> services = panel ? m_window.services() : std::nullopt;
    return services ? panel->makeModel(PanelRequest{*services, owner, kind, id}) : nullptr;
}

QVariantMap WindowPages::overlayComponentUrls() const
{
    // The window's palettes and the date, time and schedule pickers every feature shares.
    const auto file = [](const char *path) {
        return QStringLiteral("qrc:/qt/qml/Quellory/") + QLatin1String(path);
    };
    QVariantMap components{{QStringLiteral("QuickFind"), file("App/Palette/QuickFind.qml")},
                           {QStringLiteral("ShortcutsSheet"), file("App/Palette/ShortcutsSheet.qml")},
                           {QStringLiteral("GoToViewPalette"), file("App/Palette/GoToViewPalette.qml")},
                           {QStringLiteral("SchedulePicker"), file("Ui/Pickers/SchedulePickerSurface.qml")},
                           {QStringLiteral("DateDialog"), file("Ui/Pickers/DateDialog.qml")},
                           {QStringLiteral("TimeDialog"), file("Ui/Pickers/TimeDialog.qml")}};
    // Inserting a whole map overwrites equal keys, so a feature module's overlay replaces the
    // window's own of the same name.
    components.insert(appFeatures().overlayComponents());
    return components;
}

QObject *WindowPages::createNotFoundState(QObject *page) const
{
    // The qualifier is needed: unqualified, the name would find this member and hide the free
    // function. A theme that is gone counts as motion not reduced.
    return quellory::createNotFoundState(m_window.scheduler->clock(),
                                         m_window.theme && m_window.theme->reducedMotion(), page);
}

QString WindowPages::notFoundActionLabel() const
{
    return quellory::notFoundActionLabel();
}

void WindowPages::leaveNotFoundPage()
{
    m_window.navigator.go(QString::fromLatin1(kNotFoundActionLocation));
}

void WindowPages::pageTakenDown(QObject *page)
{
    if (auto *item = qobject_cast<QQuickItem *>(page)) {
        quietenTakenDownPage(item);
        m_freedPages.pageLeft();
    }
}

} // namespace quellory
