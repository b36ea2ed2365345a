/*
 * Turns the stored attributes of an embed into the text, color and deleted flag it is drawn with.
 * look() has to answer at once, so target() takes a name from the local source, then from the
 * answers already fetched, and otherwise starts fetch() and reports the target as unknown for now.
 * A fetched answer lands in m_fetched and changed() follows, which showMentionLooks() ties to a
 * refresh of the view's embeds, so the next look() finds the name.
 */
#include "features/editor/public/mention_looks.h"

#include "core/types/entity_kind.h"
#include "platform/async/detach.h"
#include "ui/theme/app_palette.h"
#include "ui/theme/color_text.h"

#include <QPointer>
#include <QTimer>

namespace quellory {

namespace {

QString textOf(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Any other text ranks 0, the same as "none". The rank is also the index into the labels of
// priorityChipLabel(), so both must keep the same order and stay within 0 to 3.
int priorityRank(const QString &priority)
{
    if (priority == u"high")
        return 3;
    if (priority == u"medium")
        return 2;
    return priority == u"low" ? 1 : 0;
}

} // namespace

QString priorityChipLabel(const QString &priority)
{
    static const QString labels[] = {QStringLiteral("! None"), QStringLiteral("! Low"), QStringLiteral("! Medium"),
                                     QStringLiteral("! High")};
    return labels[priorityRank(priority)];
}

void MentionLooks::setDark(bool dark)
{
    // Priority chips take their color from the palette this flag picks, so only a real change is
    // worth a refresh.
    if (m_dark == dark)
        return;
    m_dark = dark;
    emit changed();
}

MentionLooks::MentionLooks(MentionSources sources, QObject *parent)
    : QObject(parent), m_sources(std::move(sources))
{
}

// A fetch still under way shares this flag and reads it before it touches the object.
MentionLooks::~MentionLooks()
{
    *m_alive = false;
}

MentionTarget MentionLooks::target(const QString &kind, const QString &id)
{
    if (id.isEmpty() || !isMentionableKind(kind) || !m_sources.localName)
        return {};
    const LocalItemName local = m_sources.localName(kind, id);
    // Until the local items are loaded, a missing name proves nothing, so no request is made and
    // nothing is remembered.
    if (!local.loaded)
        return {};
    if (local.name)
        return {MentionTarget::State::named, *local.name};
    const QString key = kind + QLatin1Char('/') + id;
    if (const auto it = m_fetched.constFind(key); it != m_fetched.cend())
        return it->value_or(MentionTarget());
    // The empty entry goes in before the request starts, so later drawings find it above and do
    // not ask again. It also stays when the fetch fails, and the target then remains unknown.
    m_fetched.insert(key, std::nullopt);
    if (m_sources.fetchName)
        detach(fetch(this, m_alive, m_sources.fetchName, kind, id), QStringLiteral("MentionLooks.fetch"));
    return {};
}

// The arguments are taken by value because the coroutine can outlive the call that started it;
// references would dangle after the first co_await.
QCoro::Task<> MentionLooks::fetch(QPointer<MentionLooks> looks, std::shared_ptr<bool> alive,
                                  decltype(MentionSources::fetchName) read, QString kind, QString id)
{
    std::optional<MentionTarget> answer;
    try {
        const std::optional<QString> name = co_await read(kind, id);
        answer = name ? MentionTarget{MentionTarget::State::named, *name}
                      : MentionTarget{MentionTarget::State::notFound, {}};
    } catch (...) {
        // Not known: the stored name stays shown as it is.
        co_return;
    }
    if (!*alive || !looks)
        co_return;
    looks->m_fetched.insert(kind + QLatin1Char('/') + id, answer);
    // Never inside the drawing that asked.
    QTimer::singleShot(0, looks, [looks] { emit looks->changed(); });
}

std::optional<EmbedLook> MentionLooks::look(const Json &attributes)
{
    if (!attributes.is_object())
        return std::nullopt;
    if (const auto mention = attributes.find("mention");
        mention != attributes.end() && mention->is_object()) {
        const QString kind = textOf(*mention, "type");
        const QString id = textOf(*mention, "id");
        const QString stored = textOf(*mention, "name");
        const MentionTarget now = target(kind, id);
        const std::optional<QStringList> aliases =
            m_sources.aliases ? m_sources.aliases(kind, id) : std::optional<QStringList>(QStringList());
        const MentionLabel label = mentionLabel(kind, stored, now, aliases);
        return EmbedLook{QLatin1Char('@') + label.label, label.deleted, mentionChipDescription(kind, label),
                         entityKindColor(kind.isEmpty() ? QStringLiteral("person") : kind).argb};
    }
    if (const auto tag = attributes.find("tag"); tag != attributes.end() && tag->is_object()) {
        QString name = textOf(*tag, "name");
        QString color = textOf(*tag, "color");
        // A local tag replaces the stored name and color together: if it has no color of its own,
        // the default is used and not the stored one.
        if (const QString id = textOf(*tag, "id"); !id.isEmpty() && m_sources.localName) {
            if (const LocalItemName local = m_sources.localName(QStringLiteral("tag"), id); local.name) {
                name = *local.name;
                color = local.color.value_or(QString());
            }
        }
        return EmbedLook{QLatin1Char('#') + name, false, QStringLiteral("Tag: ") + name,
                         entityColorOrDefault(color).rgba()};
    }
    if (const auto priority = attributes.find("priority"); priority != attributes.end() && priority->is_object()) {
        const auto value = priority->find("priority");
        const QString raw = value != priority->end() && value->is_string() ? textOf(*priority, "priority")
                                                                           : QStringLiteral("none");
        const AppPalette &palette = m_dark ? AppPalette::dark() : AppPalette::light();
        return EmbedLook{priorityChipLabel(raw), false, QStringLiteral("Priority: ") + raw,
                         palette.priorityColor(priorityRank(raw)).value};
    }
    return std::nullopt;
}

void showMentionLooks(BlockEditorView &view, MentionLooks &looks)
{
    // The view keeps this function, so it holds a QPointer: once the looks object is gone, embeds
    // get no look instead of a call through a dead pointer.
    view.setEmbedLooks([looks = QPointer(&looks)](const Json &attributes) {
        return looks ? looks->look(attributes) : std::nullopt;
    });
    QObject::connect(&looks, &MentionLooks::changed, &view, &BlockEditorView::refreshEmbeds);
}

} // namespace quellory
