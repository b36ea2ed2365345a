#pragma once

// The notes list over the stand-in service with the sidebar's Notes entry on: its screen model, the
// way in from the sidebar, the texts shown, the note rows in the order they are drawn and the Tab walk.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/notes_window_opening.h"
#include "tests/app/wiring/stand_in_window.h"

#include "features/notes/public/notes_screen_model.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace quellory::testing {

struct NotesListWindow : StandInWindow {
    NotesListWindow()
    {
        service.preferences().setDocument(
            adaId, {{"sidebar_config", {{"onboarding_completed", true}, {"item_notes", true}}}});
    }

    void addNote(const Json &fields) { service.entities().create(QStringLiteral("notes"), adaId, fields); }

    NotesScreenModel *screen() const
    {
        QQuickItem *page = shownItem(QStringLiteral("notesPage"));
        return page ? qobject_cast<NotesScreenModel *>(page->property("screenModel").value<QObject *>())
                    : nullptr;
    }

    bool openFromSidebar()
    {
        return openNotesFromSidebar(*this, [this] { return screen() && screen()->loadState() == u"loaded"; });
    }

    QString textOf(const char *name) const
    {
        QQuickItem *item = shownItem(QString::fromLatin1(name));
        return item ? item->property("text").toString() : QString();
    }

    // Every control of the page named, then a Tab walk from the search field: the names it visited.
    QStringList tabWalkFromSearch()
    {
        QQuickItem *page = shownItem(QStringLiteral("notesPage"));
        if (!page) {
            ADD_FAILURE() << "no notes page";
            return {};
        }
        EXPECT_EQ(unnamedControls(page), QStringList());
        click(shownItem(QStringLiteral("notesSearchInput")));
        const TabWalk walk = walkTabs(*this, page, 30);
        EXPECT_EQ(walk.unnamed, QStringList());
        return visitedNames(walk);
    }

    // The shown note rows, top to bottom.
    QStringList rowsInOrder(const QStringList &ids) const
    {
        std::vector<std::pair<qreal, QString>> placed;
        for (const QString &id : ids)
            if (QQuickItem *row = shownItem(QStringLiteral("noteRow_") + id))
                placed.emplace_back(row->mapToScene(QPointF()).y(), id);
        std::ranges::sort(placed);
        QStringList order;
        for (const auto &entry : placed)
            order << entry.second;
        return order;
    }
};

} // namespace quellory::testing
