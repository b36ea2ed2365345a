#pragma once

// A document built from JSON blocks in an editor state, and a clipboard that keeps its item in
// memory, for the copy and paste tests.

#include "features/editor/public/editor_clipboard.h"
#include "platform/editor/editor_state.h"
#include "platform/editor/node.h"

#include <QMimeData>

#include <memory>
#include <stdexcept>

namespace quellory::testing {

inline std::unique_ptr<editor::EditorState> stateOf(const char *blocksJson)
{
    Json page = Json::object();
    page["type"] = "page";
    page["children"] = Json::parse(blocksJson);
    Json document = Json::object();
    document["document"] = page;
    return std::make_unique<editor::EditorState>(editor::Document::fromJson(document));
}

inline Json blocksOf(const editor::EditorState &state)
{
    return state.document().toJson()["document"].value("children", Json::array());
}

class FakeSystemClipboard : public SystemClipboard {
public:
    const QMimeData *contents() const override { return item.get(); }
    void write(std::unique_ptr<QMimeData> next) override
    {
        if (failWrites)
            throw std::runtime_error("clipboard busy");
        ++writes;
        if (duringWrite)
            duringWrite();
        item = std::move(next);
    }

    std::unique_ptr<QMimeData> item;
    bool failWrites = false;
    int writes = 0;
    std::function<void()> duringWrite;
};

// An editor clipboard over the fake, signed in as `owner` (none: signed out); without a fake,
// the system clipboard cannot be reached and plain text goes to `plainText`.
struct TestClipboard {
    std::shared_ptr<FakeSystemClipboard> system = std::make_shared<FakeSystemClipboard>();
    std::optional<QString> owner = QStringLiteral("u1");
    bool reachable = true;
    QString plainText;
    SystemEditorClipboard clipboard{SystemEditorClipboardParts{
        .owner = [this] { return owner; },
        .obtain = [this]() -> std::shared_ptr<SystemClipboard> {
            if (!reachable)
                throw std::runtime_error("no display");
            return system;
        },
        .readPlainText = [this] { return plainText; },
        .writePlainText = [this](const QString &text) { plainText = text; },
    }};

    bool has(const char *format) const { return system->item && system->item->hasFormat(QString::fromLatin1(format)); }
    QString text(const char *format) const
    {
        return system->item ? QString::fromUtf8(system->item->data(QString::fromLatin1(format))) : QString();
    }
};

} // namespace quellory::testing
