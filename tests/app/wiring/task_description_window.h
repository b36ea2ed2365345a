#pragma once

// A signed-in window on the page of the stand-in service's task "t1", whose description holds one
// paragraph per given line; its description read back as the service stored it.

#include "tests/app/wiring/shown_items.h"
#include "tests/app/wiring/stand_in_window.h"

#include "platform/router/router.h"

#include <QStringList>
#include <QTest>

#include <string>

namespace quellory::testing {

struct TaskDescriptionWindow : StandInWindow {
    explicit TaskDescriptionWindow(const QStringList &lines)
    {
        seedTask(QStringLiteral("t1"), QStringLiteral("Plan trip"));
        QStringList paragraphs;
        for (const QString &line : lines)
            paragraphs
                << QStringLiteral(R"({"type":"paragraph","data":{"delta":[{"insert":"%1"}]}})").arg(line);
        const QString delta =
            QStringLiteral(R"({"document":{"type":"page","children":[%1]}})").arg(paragraphs.join(u','));
        service.entities().update(
            QStringLiteral("tasks"), adaId, QStringLiteral("t1"),
            {{"description", lines.join(u'\n').toStdString()}, {"description_delta", delta.toStdString()}});
    }
    explicit TaskDescriptionWindow(const char *description)
        : TaskDescriptionWindow(QStringList{QString::fromUtf8(description)})
    {
    }

    // The stored description's document, and its Markdown form.
    std::string storedDescription() { return storedField("description_delta"); }
    std::string storedMarkdown() { return storedField("description"); }

    QQuickItem *pane() const { return shownItem(QStringLiteral("taskEditorPane")); }
    QQuickItem *inPane(const char *name) const
    {
        QQuickItem *in = pane();
        return in ? shownItem(in, QString::fromLatin1(name)) : nullptr;
    }
    // The description's first block's text.
    QString blockText() const
    {
        QQuickItem *block = inPane("blockText");
        return block ? block->property("text").toString() : QString();
    }
    // The description's block whose text is exactly `text`, or nullptr.
    QQuickItem *blockWithText(const QString &text)
    {
        QQuickItem *in = pane();
        for (QQuickItem *edit : shownItemsTopDown(*this, QStringLiteral("blockText")))
            if (in && in->isAncestorOf(edit) && edit->property("text").toString() == text)
                return edit;
        return nullptr;
    }
    // Opens "/tasks/t1" (booting and signing in first unless the window is up); true once the
    // description shows `text` first.
    bool openTask(const QString &text)
    {
        if (!context && (!boot() || !signIn()))
            return false;
        context->router()->push(QStringLiteral("/tasks/t1"));
        const bool shown = waitUntil([&] { return blockText() == text; });
        QTest::qWait(400); // the description area grows into place
        return shown;
    }
    // The caret at the end of the description, then `count` characters selected backwards.
    void selectLast(int count)
    {
        click(inPane("blockText"));
        press(Qt::Key_End);
        for (int i = 0; i < count; ++i)
            press(Qt::Key_Left, Qt::ShiftModifier);
    }

private:
    std::string storedField(const char *field)
    {
        const auto row = service.entities().current(QStringLiteral("tasks"), adaId, QStringLiteral("t1"));
        return row ? row->value(field, "") : std::string();
    }
};

} // namespace quellory::testing
