#pragma once

// What the window tests of the new-note roads share: Ada on the page of her project "garden", in a
// window narrow enough that a new note opens as its own page, and her notes as the service stores
// them.

#include "tests/app/wiring/stand_in_window.h"

#include <gtest/gtest.h>

#include <map>

namespace quellory::testing {

// Signed in on "/projects/garden"; fails the test when the page does not show.
inline void openGardenProjectPage(StandInWindow &window)
{
    window.service.entities().create(QStringLiteral("projects"), window.adaId,
                                     {{"id", "garden"}, {"name", "Garden"}, {"sort_order", 0}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(700, 800);
    ASSERT_TRUE(waitUntil([&] { return window.context->shellShown(); }));
    window.context->router()->go(QStringLiteral("/projects/garden"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("projectViewOptions")) != nullptr; }));
}

// The notes Ada has, by id, with their project (empty when unfiled).
inline std::map<QString, QString> storedNoteProjects(StandInWindow &window)
{
    std::map<QString, QString> notes;
    for (const auto &row : window.service.entities().all(QStringLiteral("notes"), window.adaId)) {
        const auto project = row.value("project_id", nlohmann::ordered_json());
        notes[QString::fromStdString(row.at("id").get<std::string>())] =
            project.is_string() ? QString::fromStdString(project.get<std::string>()) : QString();
    }
    return notes;
}

} // namespace quellory::testing
