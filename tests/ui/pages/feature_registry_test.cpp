/*
 * Checks how feature modules are gathered into one registry, and how a page host turns a page's
 * factories into live objects. Modules contribute pages, panels, routes and provider overrides;
 * the registry finds them by name or by screen and location, and its constructor throws on a
 * clash. Factories run later, with a request that names the owner of what they make. The page host
 * test stands apart from the registry and passes its factories in by hand.
 */
#include "ui/pages/feature_module.h"

#include "platform/async/scheduler.h"
#include "platform/router/screen_routes.h"
#include "ui/pages/page_host.h"
#include "ui/pages/page_shell.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// The plain value differs from both texts the override below can return, so a read shows whether
// the override took effect.
const Provider<QString> greetingProvider(QStringLiteral("greetingProvider"),
                                         [](Ref &) { return QStringLiteral("hello"); });

// Everything is derived from the view name: "tags" gets the source qrc:/tags.qml. The factory
// captures the name by value because it outlives this call inside the registry.
FeaturePage pageNamed(const QString &view)
{
    return {view, QUrl(QStringLiteral("qrc:/") + view + QStringLiteral(".qml")),
            [view](const PageRequest &request) {
                // The request's owner becomes the parent, so the model is deleted along with it
                // and the caller must not delete it separately.
                auto *model = new QObject(request.owner);
                model->setObjectName(view + QLatin1Char(' ') + request.location);
                return model;
            }};
}

TEST(FeatureRegistryTest, FindsPagesPanelsAndOverlaysByNameAndRefusesAViewOrPanelNamedTwice)
{
    FeatureModule first{QStringLiteral("first"), {pageNamed(QStringLiteral("tags"))}};
    first.panels = {{QStringLiteral("connections"), [](const PanelRequest &request) {
                         auto *panel = new QObject(request.owner);
                         panel->setObjectName(request.kind + QLatin1Char(':') + request.id);
                         return panel;
                     }}};
    // The second module brings a page but no panels, so the lookups below have to search past the
    // first module.
    const FeatureRegistry registry(
        {first, {QStringLiteral("second"), {pageNamed(QStringLiteral("people"))}}});

    ASSERT_TRUE(registry.page(QStringLiteral("people")));
    EXPECT_EQ(registry.page(QStringLiteral("people"))->source, QUrl(QStringLiteral("qrc:/people.qml")));
    EXPECT_FALSE(registry.page(QStringLiteral("notes")));
    EXPECT_FALSE(registry.panel(QStringLiteral("attachments")));

    // The owner lives on the stack and deletes the panel when the test ends.
    QObject owner;
    const WindowServices services;
    ASSERT_TRUE(registry.panel(QStringLiteral("connections")));
    QObject *panel =
        registry.panel(QStringLiteral("connections"))
            ->makeModel(PanelRequest{services, &owner, QStringLiteral("goal"), QStringLiteral("g1")});
    EXPECT_EQ(panel->objectName(), QStringLiteral("goal:g1"));
    EXPECT_EQ(panel->parent(), &owner);

    // Each pair clashes with the first module in one way only: "tags" repeats a page and adds no
    // panel, while "other" is a new page whose module repeats the "connections" panel. An empty
    // panel name means that none is added.
    for (const auto &[page, panelName] :
         {std::pair{QStringLiteral("tags"), QString()},
          std::pair{QStringLiteral("other"), QStringLiteral("connections")}}) {
        FeatureModule again{QStringLiteral("again"), {pageNamed(page)}};
        if (!panelName.isEmpty())
            again.panels = {{panelName, [](const PanelRequest &) { return nullptr; }}};
        EXPECT_THROW(FeatureRegistry({first, again}), std::invalid_argument) << page.toStdString();
    }
}

TEST(FeatureRegistryTest, OverridesComeFromEveryModuleInOrderOverTheWindowAsItStandsThen)
{
    int asked = 0;
    FeatureModule greets{QStringLiteral("greets"), {}};
    // The module receives a function that yields the window's services, not the services
    // themselves. The override keeps a copy of that function and calls it only while the provider
    // is being built.
    greets.overrides = [](WindowServicesSource window) {
        return std::vector<Override>{greetingProvider.overrideWith([window](Ref &) {
            return window().providers ? QStringLiteral("hello from the window") : QStringLiteral("no window");
        })};
    };
    // The first module sets no overrides and must add nothing, which is why a single override is
    // expected below.
    const FeatureRegistry registry({{QStringLiteral("quiet"), {}}, greets});
    VirtualScheduler scheduler;
    // Declared before the container that uses the overrides, so it outlives the provider that
    // looks at it.
    ProviderContainer windowContainer(scheduler);
    std::vector<Override> overrides = registry.overrides([&] {
        ++asked;
        WindowServices services;
        services.providers = &windowContainer;
        return services;
    });
    ASSERT_EQ(overrides.size(), 1u);
    EXPECT_EQ(asked, 0) << "the window is asked only when the provider is built";
    ProviderContainer container(scheduler, std::move(overrides));
    // This read builds the provider and so makes the one call to the window; the text proves that
    // the services set up above reached the override.
    EXPECT_EQ(container.read(greetingProvider), QStringLiteral("hello from the window"));
    EXPECT_EQ(asked, 1);
}

// With onlyAt left empty the page is not tied to a location, as for the trash page below. A page
// that shares its screen with another view needs onlyAt to be told apart.
FeaturePage pageOfScreen(const QString &view, const QString &screen, const QString &onlyAt = {})
{
    FeaturePage page = pageNamed(view);
    page.screen = screen;
    page.onlyAt = onlyAt;
    return page;
}

TEST(FeatureRegistryTest, ScreensFindTheirViewsAndRoutesKeepEachModulesOrder)
{
    FeatureModule archive{QStringLiteral("archive"),
                          {pageOfScreen(QStringLiteral("archivedGoals"), QStringLiteral("ArchivedItemsPage"),
                                        QStringLiteral("/settings/archived-goals")),
                           pageOfScreen(QStringLiteral("trash"), QStringLiteral("TrashPage"))}};
    // The routes are listed in the opposite order to the pages above, so the pattern check below
    // shows that the order comes from this list and not from the pages.
    archive.routes = {
        settingsRoute(QStringLiteral("/settings/trash"), QStringLiteral("TrashPage")),
        settingsRoute(QStringLiteral("/settings/archived-goals"), QStringLiteral("ArchivedItemsPage"))};
    FeatureModule people{QStringLiteral("people"),
                         {pageOfScreen(QStringLiteral("people"), QStringLiteral("PeopleListScreen")),
                          pageOfScreen(QStringLiteral("archivedPeople"), QStringLiteral("ArchivedItemsPage"),
                                       QStringLiteral("/settings/archived-people"))}};
    people.routes = {instantRoute(QStringLiteral("/people"), QStringLiteral("PeopleListScreen"))};
    people.signedOutRoutes = {standardRoute(QStringLiteral("/login"), QStringLiteral("SignInScreen"))};
    const FeatureRegistry registry({archive, people});

    const struct {
        const char *screen;
        const char *location;
        const char *view;
    } cases[] = {
        {"TrashPage", "/settings/trash", "trash"},
        {"PeopleListScreen", "/people", "people"},
        {"ArchivedItemsPage", "/settings/archived-goals", "archivedGoals"},
        {"ArchivedItemsPage", "/settings/archived-people", "archivedPeople"},
        // A shared screen at a location no view claims, and a screen no module draws.
        {"ArchivedItemsPage", "/settings/archived-notes", ""},
        {"NotesListScreen", "/notes", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(registry.viewOf(QString::fromLatin1(c.screen), QString::fromLatin1(c.location)),
                  QString::fromLatin1(c.view))
            << c.screen << " at " << c.location;
    }

    // The sign-in route must not turn up here: signed-out routes are kept in a list of their own.
    QStringList patterns;
    for (const Route &route : registry.routes())
        patterns.append(route.pattern);
    EXPECT_EQ(patterns, (QStringList{QStringLiteral("/settings/trash"),
                                     QStringLiteral("/settings/archived-goals"), QStringLiteral("/people")}));
    ASSERT_EQ(registry.signedOutRoutes().size(), 1u);
    EXPECT_EQ(registry.signedOutRoutes().front().pattern, QStringLiteral("/login"));

    // Two views drawing one screen at the same place is a programming error.
    FeatureModule again{QStringLiteral("again"),
                        {pageOfScreen(QStringLiteral("otherTrash"), QStringLiteral("TrashPage"))}};
    // The new view has a name of its own, so the clash lies in the screen alone: neither TrashPage
    // view sets onlyAt, and nothing could choose between them. The two ArchivedItemsPage views are
    // allowed because their locations differ.
    EXPECT_THROW(FeatureRegistry({archive, again}), std::invalid_argument);
}

TEST(PageHostTest, MakesTheModelAndPanelsAndLendsTheShell)
{
    int quickFinds = 0;
    int drawers = 0;
    PageShell shell({[&] { ++quickFinds; }, [&] { ++drawers; }});
    QSignalSpy collapsed(&shell, &PageShell::sidebarCollapsedChanged);
    QObject page;
    QString panelAsked;
    // The first factory makes the model, the second the panels. The second notes what it was asked
    // and returns null, which the host must pass on unchanged.
    PageHost host([](QObject *owner) { return new QObject(owner); },
                  [&](const QString &name, QObject *, const QString &kind, const QString &id) -> QObject * {
                      panelAsked = name + QLatin1Char(' ') + kind + QLatin1Char(' ') + id;
                      return nullptr;
                  },
                  QStringLiteral("tag"), QStringLiteral("/tags/t1"), &shell, &page);

    QObject *model = host.createModel(&page);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->parent(), &page);
    EXPECT_EQ(
        host.createPanel(QStringLiteral("connections"), &page, QStringLiteral("tag"), QStringLiteral("t1")),
        nullptr);
    EXPECT_EQ(panelAsked, QStringLiteral("connections tag t1"));
    EXPECT_EQ(host.view(), QStringLiteral("tag"));
    EXPECT_EQ(host.location(), QStringLiteral("/tags/t1"));

    // These calls go through the host, while the counters belong to the callbacks given to the
    // shell, so they prove that the host lends that very shell.
    host.shell()->showQuickFind();
    host.shell()->openDrawer();
    shell.setSidebarCollapsed(true);
    // Setting the same value again must not emit the signal; the spy below still counts one.
    shell.setSidebarCollapsed(true);
    EXPECT_EQ(quickFinds, 1);
    EXPECT_EQ(drawers, 1);
    EXPECT_TRUE(shell.sidebarCollapsed());
    EXPECT_EQ(collapsed.count(), 1) << "an unchanged value says nothing";

    // A host without factories, as when the window is gone, makes nothing.
    PageHost empty({}, {}, QString(), QString(), nullptr);
    // There is no factory to call here, so the host has to notice that and return null.
    EXPECT_EQ(empty.createModel(&page), nullptr);
    EXPECT_EQ(empty.createPanel(QStringLiteral("connections"), &page, QString(), QString()), nullptr);
    EXPECT_EQ(empty.shell(), nullptr);
}

} // namespace
} // namespace quellory
