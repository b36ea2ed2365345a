#pragma once

// Paging of "load more" lists by an opaque cursor.

#include "platform/async/alive_flag.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quellory {

template <typename T> struct CursorPage {
    std::vector<T> items;
    // Absent on the last page.
    std::optional<QString> nextCursor;

    bool operator==(const CursorPage &) const = default;
};

template <typename T>
using PageFetch = std::function<QCoro::Task<CursorPage<T>>(std::optional<QString> cursor)>;

// A load-more could not apply its page in two attempts: reloads kept replacing the list.
class PagerSupersededError : public std::runtime_error {
public:
    PagerSupersededError() : std::runtime_error("PagerSupersededError") {}
};

inline constexpr int maxEmptyPageFetches = 3;

// Fetches the page at `cursor`, stepping over empty pages (at most three fetches in all). A cursor
// that names itself ends the list. The first fetch's failure always propagates; a later one too
// unless `tolerateFailures`, which then answers the last (empty) page.
template <typename T>
QCoro::Task<CursorPage<T>> fetchPagedWithCursor(std::optional<QString> cursor, PageFetch<T> fetch,
                                                bool tolerateFailures = false)
{
    std::optional<QString> current = cursor;
    CursorPage<T> page = co_await fetch(current);
    int fetches = 1;
    while (page.items.empty() && page.nextCursor) {
        if (page.nextCursor == current)
            co_return CursorPage<T>{};
        if (fetches == maxEmptyPageFetches)
            break;
        current = page.nextCursor;
        ++fetches;
        std::exception_ptr failure;
        try {
            page = co_await fetch(current);
            continue;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!tolerateFailures)
            std::rethrow_exception(failure);
        break;
    }
    co_return page;
}

// The paging state of one list; it belongs to the list's notifier and lives as long as it.
template <typename T> class CursorPager {
public:
    using KeyOf = std::function<QString(const T &)>;
    // The page the list shows now, if any.
    using CurrentPage = std::function<std::optional<CursorPage<T>>()>;
    using Publish = std::function<void(CursorPage<T>)>;
    // Completes when the list's own reload has finished.
    using WaitForReload = std::function<QCoro::Task<>()>;

    static constexpr int maxLoadMoreAttempts = 2;

    explicit CursorPager(KeyOf keyOf) : m_keyOf(std::move(keyOf)) {}

    int pagesLoaded() const { return m_pagesLoaded; }
    int generation() const { return m_generation; }
    bool isLoadingMore() const { return m_isLoadingMore; }

    // Invalidates every load-more in flight.
    void reset()
    {
        ++m_generation;
        m_isLoadingMore = false;
    }

    // The shown page followed by the new items of `next`. A page that only repeats shown items
    // ends the list; an empty page keeps the cursor it names. Items repeated inside `next` are
    // kept once, so one key never shows twice.
    CursorPage<T> merge(const CursorPage<T> &shown, const CursorPage<T> &next) const
    {
        QSet<QString> keys;
        for (const auto &item : shown.items)
            keys.insert(m_keyOf(item));
        CursorPage<T> merged{shown.items, std::nullopt};
        bool anyNew = false;
        for (const auto &item : next.items) {
            const auto key = m_keyOf(item);
            if (keys.contains(key))
                continue;
            keys.insert(key);
            merged.items.push_back(item);
            anyNew = true;
        }
        if (anyNew || next.items.empty())
            merged.nextCursor = next.nextCursor;
        return merged;
    }

    // The first page plus as many further page runs as the list showed before (a reload keeps
    // what the user had loaded).
    QCoro::Task<CursorPage<T>> loadFirst(PageFetch<T> fetch)
    {
        reset();
        const auto alive = m_alive.token();
        const auto first = co_await fetchPagedWithCursor<T>(std::nullopt, fetch, true);
        if (!alive)
            co_return first;
        // Merging into nothing drops keys the service repeated within the first page.
        auto page = merge(CursorPage<T>{}, first);
        const int extraRuns = m_pagesLoaded - 1;
        for (int run = 0; run < extraRuns && page.nextCursor; ++run) {
            auto next = co_await fetchPagedWithCursor<T>(page.nextCursor, fetch, false);
            if (!alive)
                co_return page;
            page = merge(page, next);
        }
        co_return page;
    }

    QCoro::Task<> loadMore(CurrentPage currentPage, Publish publish, PageFetch<T> fetch,
                           WaitForReload waitForReload)
    {
        const auto alive = m_alive.token();
        for (int attempt = 0; attempt < maxLoadMoreAttempts; ++attempt) {
            const auto shown = currentPage();
            if (!shown || !shown->nextCursor || m_isLoadingMore)
                co_return;
            const int generation = m_generation;
            m_isLoadingMore = true;

            std::optional<CursorPage<T>> next;
            std::exception_ptr failure;
            try {
                next = co_await fetchPagedWithCursor<T>(shown->nextCursor, fetch, false);
            } catch (...) {
                failure = std::current_exception();
            }
            if (!alive)
                co_return;
            const bool sameGeneration = generation == m_generation;
            if (failure && sameGeneration) {
                m_isLoadingMore = false;
                std::rethrow_exception(failure);
            }
            if (next && sameGeneration) {
                if (const auto current = currentPage()) {
                    ++m_pagesLoaded;
                    publish(merge(*current, *next));
                    if (generation == m_generation)
                        m_isLoadingMore = false;
                    co_return;
                }
            }
            // Superseded: the list was reset or emptied while the page was on its way.
            if (sameGeneration)
                m_isLoadingMore = false;
            co_await waitForReload();
            if (!alive)
                co_return;
        }
        throw PagerSupersededError();
    }

private:
    KeyOf m_keyOf;
    int m_pagesLoaded = 1;
    int m_generation = 0;
    bool m_isLoadingMore = false;
    AliveFlag m_alive;
};

} // namespace quellory
