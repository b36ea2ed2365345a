#pragma once

// The register of the open connections-map pages: each page adds itself when it opens and leaves
// when it closes; a page is rebuilt once, the first time another page opens over it.

#include "platform/providers/providers.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace quellory {

class ConnectionsPageStack {
public:
    // A page that opens goes on top; every page below it is covered from now on. Answers the pages
    // covered for the first time, which rebuild once.
    QStringList push(const QString &page);
    void remove(const QString &page);

    const QStringList &pages() const { return m_pages; }
    bool isCovered(const QString &page) const { return m_covered.contains(page); }
    bool disposed() const { return m_disposed; }
    // The container released the stack: it holds nothing from now on.
    void dispose();

private:
    QStringList m_pages;
    QSet<QString> m_covered;
    bool m_disposed = false;
};

extern const Provider<std::shared_ptr<ConnectionsPageStack>> connectionsPageStackProvider;

} // namespace quellory
