#pragma once

#include "app/page_teardown.h"
#include "platform/router/navigator.h"
#include "ui/pages/window_services.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class PageShell;
class Scheduler;
class Theme;

// What the root page asks to draw the router's rows: which page a row shows, the feature modules'
// pages, panels and overlays, and the window's own not-found page.
class WindowPages : public QObject {
    Q_OBJECT

public:
    struct Window {
        // The window's services over its current container; none once the container is gone.
        std::function<std::optional<WindowServices>()> services;
        PageShell *pageShell = nullptr;
        Navigator navigator;
        Scheduler *scheduler = nullptr;
        QPointer<Theme> theme;
    };

    explicit WindowPages(Window window, QObject *parent = nullptr);

    // The page a router row shows: {"view", "inShell", "title"} (see pageForScreen).
    Q_INVOKABLE QVariantMap pageFor(const QString &screen, const QString &location, int shellIndex) const;
    // The pages the feature modules draw: the QML file of `view` (empty for a view the window draws
    // itself), the key its page is made anew for (empty likewise), and the host the page reaches
    // its model through, owned by `owner`.
    Q_INVOKABLE QUrl featurePageSource(const QString &view) const;
    Q_INVOKABLE QString featurePageKey(const QString &view, const QString &location) const;
    Q_INVOKABLE QObject *createPageHost(QObject *owner, const QString &view, const QString &location);
    // Has `engine` compile the page `source` on its type loader's thread while the window goes on,
    // and keeps it compiled while it is one of the kPagesKeptCompiled pages shown last besides the
    // home screen: the page's loader, asking for the same file later, finds it loading or loaded
    // instead of waiting for it to be read.
    void compileAhead(QQmlEngine *engine, const QUrl &source);
    // The same for the screen the window opens on, kept compiled for as long as the window lives.
    void keepCompiled(QQmlEngine *engine, const QUrl &source);
    // Lets go of the feature pages' compiled files, before the engine that compiled them goes.
    void releaseCompiledPages();
    // The pages whose compiled files the window holds, in no particular order.
    std::vector<QUrl> compiledPages() const;

    static constexpr std::size_t kPagesKeptCompiled = 3;
    // The panel `name` a feature module offers ("connections", "attachments") about the item of
    // `kind` and `id`, owned by `owner`; null when none offers it.
    Q_INVOKABLE QObject *createFeaturePanel(const QString &name, QObject *owner, const QString &kind,
                                            const QString &id);
    // The overlay components by name (palettes, pickers, dialogs): the window's own and those of its
    // feature modules. The overlay host makes each when it is first opened.
    Q_INVOKABLE QVariantMap overlayComponentUrls() const;
    // A router row's page is being taken down: the models made for it stop signalling at once
    // (see quietenTakenDownPage).
    Q_INVOKABLE void pageTakenDown(QObject *page);
    // The not-found page's empty state, owned by `page`, and its one action ("Go to Today").
    Q_INVOKABLE QObject *createNotFoundState(QObject *page) const;
    Q_INVOKABLE void leaveNotFoundPage();
    Q_INVOKABLE QString notFoundActionLabel() const;

private:
    // Once the window has settled after a page went: the compiled files of the pages neither shown
    // lately nor the home screen go, and the engine drops them with the objects no page uses.
    void releaseLeftPages();

    Window m_window;
    FreedPageMemory m_freedPages;
    QPointer<QQmlEngine> m_engine;
    // A component of the home screen and of each of the pages shown last. The engine's type cache
    // drops the compiled files no live object uses once it holds many, so a screen left and opened
    // again would have its files (and every file they use) read and linked anew on the type
    // loader's thread while the window waits, 7 to 14 ms for most screens and 45 for Today's; a
    // component of the page keeps them. Every other screen's files go once the window has settled
    // (a screen's files and the engine's objects for them come to about a megabyte, and all of
    // them more than the rows of 10,000 tasks).
    std::map<QUrl, std::unique_ptr<QQmlComponent>> m_compiledPages;
    QUrl m_homePage;
    std::deque<QUrl> m_shownLast; // the latest first
};

} // namespace quellory
