#pragma once

// The chips of one editor view: a mention shows "@" and the current name of what it names (a
// renamed item its new name, unless it was mentioned by one of its aliases), struck through once
// the service no longer has it; a tag shows "#" and the tag's current name. Names come from the
// local lists; an item a loaded list lacks is asked of the service once.

#include "features/editor/public/mention_candidates.h"
#include "platform/editor/view/block_editor_view.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

// The name of an item in the local list of its kind.
struct LocalItemName {
    bool loaded = false;         // the kind's list has a value
    std::optional<QString> name; // none: the loaded list does not hold the item
    std::optional<QString> color; // a tag's colour text
};

struct MentionSources {
    std::function<LocalItemName(const QString &kind, const QString &id)> localName;
    // The item read from the service: its name, none when the service answers 404; other failures
    // throw.
    std::function<QCoro::Task<std::optional<QString>>(QString kind, QString id)> fetchName;
    // A person's or an organisation's aliases; none while they are not known.
    std::function<std::optional<QStringList>(const QString &kind, const QString &id)> aliases;
};

class MentionLooks : public QObject {
    Q_OBJECT

public:
    explicit MentionLooks(MentionSources sources, QObject *parent = nullptr);
    ~MentionLooks() override;

    // The look of a run's mention, tag or priority; none for other embeds.
    std::optional<EmbedLook> look(const Json &attributes);
    // The chips are drawn for the dark palette (a priority's colour depends on it).
    void setDark(bool dark);
    // What a mention resolves to now; asks the service (once) for an item its loaded list lacks.
    MentionTarget target(const QString &kind, const QString &id);
    // The local lists changed: the chips are looked at again.
    void listsChanged() { emit changed(); }

protected:
    void setSources(MentionSources sources) { m_sources = std::move(sources); }

signals:
    // A name or an answer of the service came in.
    void changed();

private:
    static QCoro::Task<> fetch(QPointer<MentionLooks> looks, std::shared_ptr<bool> alive,
                               decltype(MentionSources::fetchName) read, QString kind, QString id);

    MentionSources m_sources;
    bool m_dark = false;
    // The service's answers by "kind/id"; an entry without value: asked, not answered (or failed).
    QHash<QString, std::optional<MentionTarget>> m_fetched;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// A priority chip's label: "! High", "! Medium", "! Low" for those values exactly, else "! None".
QString priorityChipLabel(const QString &priority);

// Binds the view's chips to the looks and draws them again whenever the looks change.
void showMentionLooks(BlockEditorView &view, MentionLooks &looks);

} // namespace quellory
