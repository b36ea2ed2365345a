/*
 * Backs three QML sheets with form objects that hold a provisional answer and emit finished() once
 * the user picks, saves or dismisses. The two picker forms take their candidates from the provider
 * container and emit changed() when the watched provider changes, so QML reads the rows again; the
 * customise form works on values copied from the organisation at construction. Each answer is
 * stored before finished() goes out, so a handler can read picked(), choice() or saved() right
 * there. Dismissing clears the answer first.
 */
#include "features/people/screen/organization_pickers.h"

#include "features/people/public/people_lists.h"
#include "features/people/public/people_records.h"
#include "features/people/screen/organization_list_rules.h"
#include "features/tasks/public/detail_seams.h"
#include "ui/appearance/item_colors.h"
#include "ui/theme/color_text.h"
#include "ui/theme/material_icons.h"

namespace quellory {

namespace {

// Erases the value type so that a plain std::shared_ptr<void> member can keep the subscription.
// The pointer remembers the real deleter, so dropping it still destroys a ProviderSubscription<V>.
template <typename V> std::shared_ptr<void> hold(ProviderSubscription<V> subscription)
{
    return std::make_shared<ProviderSubscription<V>>(std::move(subscription));
}

// Two colours are the same swatch when all four 8-bit channels agree.
bool sameColor(const QColor &a, const QColor &b)
{
    // QColor's own == also compares the colour spec and 16-bit channels, so a tint built another
    // way could miss its swatch.
    return a.rgba() == b.rgba();
}

// The icon an icon text stands for, when it names one of the grid's icons.
const KnownIcon *knownIconOf(const QString &text)
{
    bool ok = false;
    const int code = text.toInt(&ok);
    // Empty or non-numeric text ends here; without the flag it would be looked up as code 0.
    if (!ok)
        return nullptr;
    for (const KnownIcon &known : knownIcons()) {
        // A text holding the older code point finds the same entry, so the grid still marks it.
        if (known.codePoint == code || known.olderCodePoint == code)
            return &known;
    }
    return nullptr;
}

} // namespace

std::vector<PersonSearchEntry>
personSearchEntries(const std::vector<std::shared_ptr<const PersonWithOrg>> &people,
                    const QString &organizationId)
{
    std::vector<PersonSearchEntry> entries;
    entries.reserve(people.size());
    for (const auto &person : people) {
        // Someone already in this organisation is not offered; people of none or of another are.
        if (person->organizationId == organizationId)
            continue;
        QStringList fields{person->name.toLower()};
        for (const QString &email : personEmails(*person))
            fields.append(email.toLower());
        // The entry shares ownership of the record, so it stays valid after the provider replaces
        // its list.
        entries.push_back({person, std::move(fields)});
    }
    return entries;
}

// The result points into `entries` and is valid only until that vector changes, so it must not be
// kept across a reload(). For example, the query " ANN " becomes "ann" and matches the folded name
// "joanna".
std::vector<const PersonSearchEntry *> peopleMatching(const std::vector<PersonSearchEntry> &entries,
                                                      const QString &query)
{
    const QString needle = query.trimmed().toLower();
    std::vector<const PersonSearchEntry *> matching;
    matching.reserve(entries.size());
    for (const PersonSearchEntry &entry : entries) {
        // The blank query is tested first; otherwise a person whose fields are all empty would
        // drop out of the unfiltered list.
        if (needle.isEmpty() || std::ranges::any_of(entry.foldedFields, [&needle](const QString &field) {
                return !field.isEmpty() && field.contains(needle);
            }))
            matching.push_back(&entry);
    }
    return matching;
}

AddExistingPersonForm::AddExistingPersonForm(ProviderContainer &container, QString organizationId,
                                             QObject *parent)
    : QObject(parent), m_container(container), m_organizationId(std::move(organizationId))
{
    // The entries are reloaded before changed() is emitted, because QML answers the signal by
    // reading rows() at once. The handler captures `this`, so the subscription lives in m_watch
    // and ends with the form.
    m_watch = hold(m_container.listen(activePeopleProvider, [this](const auto &, const auto &) {
        reload();
        emit changed();
    }));
    reload();
}

void AddExistingPersonForm::reload()
{
    m_entries = personSearchEntries(m_container.read(activePeopleProvider), m_organizationId);
}

void AddExistingPersonForm::setQuery(const QString &query)
{
    // Setting the same text emits nothing, which keeps a two-way QML binding from looping. The
    // query is stored as typed; trimming and folding happen in peopleMatching().
    if (query == m_query)
        return;
    m_query = query;
    emit changed();
}

std::vector<const PersonSearchEntry *> AddExistingPersonForm::shown() const
{
    return peopleMatching(m_entries, m_query);
}

QVariantList AddExistingPersonForm::rows() const
{
    QVariantList rows;
    for (const PersonSearchEntry *entry : shown()) {
        const PersonWithOrg &person = *entry->person;
        // An address of only spaces trims to empty, so the detail falls back to the organisation
        // name, or to an empty text if there is none.
        const QString email = person.email.value_or(QString()).trimmed();
        rows.append(QVariantMap{{QStringLiteral("id"), person.id},
                                {QStringLiteral("name"), person.name},
                                {QStringLiteral("initial"),
                                 person.name.isEmpty() ? QStringLiteral("?") : person.name.left(1).toUpper()},
                                {QStringLiteral("detail"),
                                 email.isEmpty() ? person.organizationName.value_or(QString()) : email}});
    }
    return rows;
}

QString AddExistingPersonForm::emptyText() const
{
    if (!shown().empty())
        return {};
    if (!m_query.isEmpty())
        return QStringLiteral("No people matching \"") + m_query + u'"';
    return QStringLiteral("No people available to add");
}

// Searches all entries, not just those matching the query, so a pick still counts if the filter
// has just changed. An unknown id leaves the form open without emitting finished().
void AddExistingPersonForm::pick(const QString &personId)
{
    for (const PersonSearchEntry &entry : m_entries) {
        if (entry.person->id == personId) {
            // Copies the person, so the answer does not depend on m_entries, which the next
            // reload() replaces.
            m_picked = *entry.person;
            emit finished();
            return;
        }
    }
}

void AddExistingPersonForm::close()
{
    m_picked.reset();
    emit finished();
}

OrganizationParentForm::OrganizationParentForm(ProviderContainer &container, QString organizationId,
                                               std::optional<QString> currentParentId, QObject *parent)
    : QObject(parent), m_container(container), m_organizationId(std::move(organizationId)),
      m_currentParentId(std::move(currentParentId))
{
    // No candidate list is cached here: rows() and pick() read the provider for this organisation
    // each time, so the handler only has to signal.
    m_watch = hold(m_container.listen(organizationParentCandidatesProvider(m_organizationId),
                                      [this](const auto &, const auto &) { emit changed(); }));
}

QVariantList OrganizationParentForm::rows() const
{
    QVariantList rows;
    // With no current parent the empty optional equals no id, so no row is marked and
    // noParentSelected() is true instead.
    for (const auto &candidate : m_container.read(organizationParentCandidatesProvider(m_organizationId)))
        rows.append(QVariantMap{{QStringLiteral("id"), candidate->id},
                                {QStringLiteral("name"), candidate->name},
                                {QStringLiteral("domain"), candidate->domain.value_or(QString())},
                                {QStringLiteral("initials"), nameInitials(candidate->name)},
                                {QStringLiteral("selected"), m_currentParentId == candidate->id}});
    return rows;
}

QString OrganizationParentForm::noParentGlyph() const
{
    return materialIconTextNamed(QStringLiteral("block"));
}

// The id is checked against the candidates of this moment, so an organisation that has stopped
// being eligible since the rows were drawn is not accepted and the sheet stays open.
void OrganizationParentForm::pick(const QString &organizationId)
{
    for (const auto &candidate : m_container.read(organizationParentCandidatesProvider(m_organizationId))) {
        if (candidate->id == organizationId) {
            m_choice = std::optional<QString>(organizationId);
            emit finished();
            return;
        }
    }
}

void OrganizationParentForm::pickNoParent()
{
    // The outer optional is set and the inner one empty, meaning "No parent" was chosen. Assigning
    // std::nullopt would clear the outer one and read as a dismissal.
    m_choice = std::optional<QString>();
    emit finished();
}

void OrganizationParentForm::cancel()
{
    m_choice.reset();
    emit finished();
}

CustomizeOrganizationForm::CustomizeOrganizationForm(const Organization &organization, QObject *parent)
    : QObject(parent), m_color(organizationTint(organization)), m_icon(organization.icon.value_or(QString())),
      m_initials(nameInitials(organization.name))
{
}

QString CustomizeOrganizationForm::iconGlyph() const
{
    // Resolved from the stored text itself, not from the grid, so the preview does not depend on
    // knownIconOf() finding a match.
    return m_icon.isEmpty() ? QString() : iconForStoredCodePoint(m_icon).text();
}

QVariantList CustomizeOrganizationForm::swatches() const
{
    QVariantList swatches;
    for (const NamedColor &named : kNamedColors) {
        // The selected mark is worked out from the colour value, so a tint that equals none of the
        // named colours leaves every swatch unmarked.
        const QColor color = parseHexColor(QString::fromLatin1(named.hex)).value_or(QColor());
        swatches.append(QVariantMap{{QStringLiteral("name"), QString::fromLatin1(named.name)},
                                    {QStringLiteral("hex"), QString::fromLatin1(named.hex)},
                                    {QStringLiteral("color"), color},
                                    {QStringLiteral("selected"), sameColor(color, m_color)}});
    }
    return swatches;
}

QVariantList CustomizeOrganizationForm::icons() const
{
    // Looked up once, then compared by address in the loop, which relies on knownIcons() handing
    // out the same stored list on each call. A null result marks no icon.
    const KnownIcon *chosen = knownIconOf(m_icon);
    QVariantList icons;
    for (const KnownIcon &known : knownIcons())
        icons.append(QVariantMap{{QStringLiteral("code"), QString::number(known.codePoint)},
                                 {QStringLiteral("label"), QString::fromLatin1(known.label)},
                                 {QStringLiteral("glyph"), known.icon().text()},
                                 {QStringLiteral("selected"), chosen == &known}});
    return icons;
}

void CustomizeOrganizationForm::chooseColor(const QString &hex)
{
    // Text that does not parse as a colour is ignored and the previous choice stays.
    if (const std::optional<QColor> color = parseHexColor(hex)) {
        m_color = *color;
        emit changed();
    }
}

void CustomizeOrganizationForm::chooseIcon(const QString &code)
{
    // Taken as given, without a check against the grid; an empty code means no icon and makes
    // noIconSelected() true.
    m_icon = code;
    emit changed();
}

void CustomizeOrganizationForm::save()
{
    // Until this point the choices live only in m_color and m_icon, so cancel() has nothing to
    // undo but m_saved.
    m_saved = OrganizationLook{colorToHex(m_color), m_icon};
    emit finished();
}

void CustomizeOrganizationForm::cancel()
{
    m_saved.reset();
    emit finished();
}

} // namespace quellory
