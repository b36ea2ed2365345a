#pragma once

// The note editor's "/" menu: typing "/" at the start of a block or after a blank opens a list of
// block kinds to insert, filtered by what is typed after the slash and driven by the arrows,
// Enter, Tab and Escape; choosing one takes the slash and the query out and inserts the block.

#include "platform/editor/view/block_editor_view.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

namespace quellory {

struct SlashMenuItem {
    QString name;
    QString description;
    QString icon; // the icon font's name of its glyph ("format_quote")
    QStringList keywords;
    std::function<void(BlockEditorView &view)> insert;
};

struct SlashMenuSection {
    QString title;
    std::vector<SlashMenuItem> items;
};

// The sections of the menu, in order, with the kinds this editor can show.
std::vector<SlashMenuSection> slashMenuSections();

// Whether an item with these texts matches the query: trimmed and lower-cased, an empty query
// matches everything, otherwise some non-empty text must contain it.
bool filterByQuery(const QStringList &texts, const QString &query);

// Puts a block at the caret: in place of the caret's block when that has an empty text, else right
// after it; the new block takes the caret block's text direction and the caret goes to its start.
void insertBlockAtCaret(BlockEditorView &view, const QString &type, Json data);
// The same for a whole node in the node codec's form (a table with its cells).
void insertNodeAtCaret(BlockEditorView &view, Json node);

class EditorSlashMenu : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(QString query READ query NOTIFY changed)
    Q_PROPERTY(int highlighted READ highlighted NOTIFY changed)
    // The visible rows: {"section": title} then {"name", "description", "iconText", "index"} per item,
    // the icon as text of the icon font.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY changed)
    // The row key of the block the "/" was typed in, while open.
    Q_PROPERTY(QString triggerKey READ triggerKey NOTIFY changed)

public:
    explicit EditorSlashMenu(BlockEditorView &view, QObject *parent = nullptr);

    // First in the editor's command list: the keys of the open menu, then the "/" that opens it.
    std::vector<EditorKeyCommand> commands();

    bool isOpen() const { return m_open; }
    QString query() const { return m_query; }
    int highlighted() const { return m_highlighted; }
    QVariantList rows() const;
    int itemCount() const { return int(visibleItems().size()); }
    QString triggerKey() const;

    // Adds an item at the end of the "Insert" section (one the window can do, such as an upload).
    void addInsertItem(SlashMenuItem item);

    Q_INVOKABLE void runItem(int index);
    Q_INVOKABLE void close();

signals:
    void changed();

private:
    bool openAtSlash(const EditorKeyEvent &event);
    bool handleOpenMenuKey(const EditorKeyEvent &event);
    void trackQuery();
    std::vector<const SlashMenuItem *> visibleItems() const;

    QPointer<BlockEditorView> m_view;
    std::vector<SlashMenuSection> m_sections;
    bool m_open = false;
    std::optional<editor::NodePath> m_triggerPath;
    qsizetype m_triggerOffset = -1;
    QString m_query;
    int m_highlighted = 0;
};

} // namespace quellory
