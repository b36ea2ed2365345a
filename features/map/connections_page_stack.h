#pragma once

// The register of the open connections-map pages: each page adds itself when it opens and leaves
// when it closes; a page is rebuilt once, the first time another page opens over it, and is told
// again when it is on top once more. It stays covered until it takes itself back (`uncover`),
// which it does once it is the page the window shows.

#include "platform/providers/providers.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace quellory {

class ConnectionsPageStack {
public:
    // A page that opens goes on top; every page below it is covered from now on. Answers the pages
    // covered for the first time, which rebuild once: each is told through the `changed` it came
    // with. `open` tells whether the page still has its place in the window's history; without
    // it the page counts as open until it is removed.
    QStringList push(const QString &page, std::function<void()> changed = {}, std::function<bool()> open = {});
    // The pages whose place in the window's history went while they linger (a move that replaced
    // the history takes its pages down after the next page is made) leave now, as closed; true
    // when the page on top was among them.
    bool dropClosed();
    // A page that closes leaves; when it was on top, the page under it is on top again and is told
    // so, still covered.
    void remove(const QString &page);
    // The page on top is no longer covered; answers whether it was.
    bool uncover(const QString &page);

    const QStringList &pages() const { return m_pages; }
    bool isCovered(const QString &page) const { return m_covered.contains(page); }
    bool isTop(const QString &page) const { return !m_pages.isEmpty() && m_pages.constLast() == page; }
    bool disposed() const { return m_disposed; }
    // The container released the stack: it holds nothing from now on.
    void dispose();

private:
    void tell(const QString &page) const;
    void forget(const QString &page);

    QStringList m_pages;
    QSet<QString> m_covered;
    QHash<QString, std::function<void()>> m_changed;
    QHash<QString, std::function<bool()>> m_open;
    bool m_disposed = false;
};

extern const Provider<std::shared_ptr<ConnectionsPageStack>> connectionsPageStackProvider;

} // namespace quellory
