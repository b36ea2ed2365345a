/*
 * Drives the create-organisation dialog from field edits through two choice menus to one create at
 * a time. The setters and menus write the fields and emit changed(), the one signal behind the
 * bound properties. Each menu runs as a detached coroutine holding the form by QPointer, since the
 * form may be gone when the user answers. submit() takes a snapshot through request() and hands it
 * to submitCreate(), which returns through settle() if the form is still shown; until then m_busy
 * blocks a second submit.
 */
#include "features/people/screen/create_organization_form.h"

#include "features/people/public/people_mutations.h"
#include "features/people/screen/create_person_form.h"
#include "platform/async/detach.h"
#include "ui/appearance/item_colors.h"
#include "ui/theme/color_text.h"
#include "ui/theme/material_icons.h"

namespace quellory {

namespace {

// Key of the "No color" menu entry. It is no hex text, so it cannot collide with a colour's key,
// and a menu closed without a choice stays distinct as no value.
const auto kNoColor = QStringLiteral("none");

} // namespace

CreateOrganizationForm::CreateOrganizationForm(ProviderContainer &container, std::function<bool()> shown,
                                               std::function<void(const QString &)> push, ShowMenu showMenu,
                                               QObject *parent)
    : QObject(parent), m_container(container), m_shown(std::move(shown)), m_push(std::move(push)),
      m_showMenu(std::move(showMenu))
{
}

void CreateOrganizationForm::setName(const QString &name)
{
    // Compared before the cut: with 200 characters held, a 201st still emits changed(), so a bound
    // field can read the shortened text back.
    if (name == m_name)
        return;
    m_name = name.left(nameLimit);
    emit changed();
}

void CreateOrganizationForm::setWebsite(const QString &website)
{
    if (website == m_website)
        return;
    m_website = website.left(websiteLimit);
    emit changed();
}

QString CreateOrganizationForm::glyph(const QString &name) const
{
    return materialIconTextNamed(name);
}

QString CreateOrganizationForm::iconGlyph() const
{
    // A code point that matches no known icon also falls through to the default glyph.
    if (m_iconCodePoint)
        if (const KnownIcon *known = iconForCodePoint(*m_iconCodePoint))
            return known->icon().text();
    return materialIconTextNamed(QStringLiteral("business"));
}

CreateOrganizationRequest CreateOrganizationForm::request() const
{
    CreateOrganizationRequest request;
    request.name = m_name.trimmed();
    // A website of only spaces leaves the domain unset, as an untouched field does.
    const QString website = m_website.trimmed();
    if (!website.isEmpty())
        request.domain = website;
    if (m_color)
        request.color = colorToHex(*m_color);
    if (m_iconCodePoint)
        request.icon = QString::number(*m_iconCodePoint);
    return request;
}

void CreateOrganizationForm::chooseColor(double x, double y, double width, double height)
{
    if (m_showMenu)
        detach(runChooseColor(this, QRectF(x, y, width, height)), QStringLiteral("CreateOrganizationDialog.color"));
}

QCoro::Task<> CreateOrganizationForm::runChooseColor(QPointer<CreateOrganizationForm> self, QRectF anchor)
{
    const QString swatch = materialIconTextNamed(QStringLiteral("fiber_manual_record"));
    QList<ChoiceMenuItem> entries{{kNoColor, QStringLiteral("No color"), materialIconTextNamed(QStringLiteral("block")),
                                   false, std::nullopt}};
    for (const NamedColor &named : kNamedColors)
        entries.push_back({QString::fromLatin1(named.hex), QString::fromLatin1(named.name), swatch, false,
                           QString::fromLatin1(named.hex)});
    const std::optional<QString> selected = self->m_color ? std::optional(colorToHex(*self->m_color)) : kNoColor;
    const std::optional<QString> chosen = co_await self->m_showMenu(anchor, entries, selected);
    // A closed menu keeps the present colour. The form may have been destroyed during the wait, so
    // self is tested before it is used again.
    if (!chosen || !self)
        co_return;
    self->m_color = *chosen == kNoColor ? std::nullopt : parseHexColor(*chosen);
    emit self->changed();
}

void CreateOrganizationForm::chooseIcon(double x, double y, double width, double height)
{
    if (m_showMenu)
        detach(runChooseIcon(this, QRectF(x, y, width, height)), QStringLiteral("CreateOrganizationDialog.icon"));
}

QCoro::Task<> CreateOrganizationForm::runChooseIcon(QPointer<CreateOrganizationForm> self, QRectF anchor)
{
    QList<ChoiceMenuItem> entries;
    const std::optional<QString> tint = self->m_color ? std::optional(colorToHex(*self->m_color)) : std::nullopt;
    for (const KnownIcon &known : knownIcons())
        entries.push_back({QString::number(known.codePoint), QString::fromLatin1(known.label), known.icon().text(), false,
                           tint});
    // The keys are decimal code points: 0xE000 is listed as "57344", and toInt() below turns it
    // back. Unlike the colours, no entry clears the icon, so nothing is preselected while none is
    // chosen.
    const std::optional<QString> selected =
        self->m_iconCodePoint ? std::optional(QString::number(*self->m_iconCodePoint)) : std::nullopt;
    const std::optional<QString> chosen = co_await self->m_showMenu(anchor, entries, selected);
    if (!chosen || !self)
        co_return;
    self->m_iconCodePoint = chosen->toInt();
    emit self->changed();
}

void CreateOrganizationForm::cancel()
{
    m_created.reset();
    emit finished();
}

void CreateOrganizationForm::submit()
{
    if (m_busy || (m_shown && !m_shown()))
        return;
    // Set before the coroutine is made: a QCoro task starts at once, and with a blank name it
    // reaches settle() without suspending. Setting the flag afterwards would leave the form busy.
    m_busy = true;
    emit changed();
    ProviderContainer *container = &m_container;
    const CreateOrganizationRequest sent = request();
    detach(submitCreate<CreateOrganizationForm, Organization>(
               this, container, m_push, QStringLiteral("/organizations/"), !sent.name.isEmpty(),
               [container, sent] { return container->notifier(organizationMutationsProvider).create(sent); }),
           QStringLiteral("CreateOrganizationDialog.submit"));
}

void CreateOrganizationForm::settle(std::optional<Organization> created)
{
    m_busy = false;
    emit changed();
    if (created) {
        // Stored before finished() so that its listeners can read created().
        m_created = std::move(created);
        emit finished();
    }
}

} // namespace quellory
