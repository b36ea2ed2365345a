#pragma once

// How many words a note's body holds, kept per top-level block: an edit counts again only the
// blocks it touched, so a key typed into a long note does not flatten the whole document.

#include "platform/editor/editor_state.h"

#include <QObject>
#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

namespace quellory {

// The words of a plain text (runs of characters between white space), for the details line.
int wordCount(const QString &plainText);

// The words of the document `state` holds, as wordCount() finds them in its plain text.
class NoteWordCount : public QObject {
public:
    explicit NoteWordCount(editor::EditorState &state, QObject *parent = nullptr);

    int count();

private:
    // Before `operations` change the document: what they touch is counted again.
    void forgetTouched(const std::vector<editor::Operation> &operations);
    // The same for operations that leave every top-level block in its place (typing, mostly): the
    // total stays, less the touched blocks, which are counted again by their places.
    void forgetInPlace(const std::vector<editor::Operation> &operations);
    int countBlock(const editor::Node &block);

    editor::EditorState *m_state;
    std::unordered_map<quint64, int> m_blocks;
    std::optional<int> m_total;
    std::vector<int> m_recount; // places of the blocks m_total leaves out
};

} // namespace quellory
