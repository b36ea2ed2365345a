#pragma once

// The one place where organisations and people change. Each change shows in the list at once, is sent,
// and is kept when the write waits in the outbox, adopted from the service's answer, or put back when
// the service refuses (the failure then reaches the caller, which shows it).

#include "core/model/people_links.h"
#include "core/store/collections/collection_descriptor.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <variant>

namespace quellory {

class OrganizationMutations final : public Notifier<std::monostate> {
public:
    std::monostate build(Ref &ref) override;

    // At the top of the list at once with a new identifier; the service's copy replaces it. The local
    // copy is answered when the write waits in the outbox.
    QCoro::Task<Organization> create(CreateOrganizationRequest request);
    // Sent with the listed version unless the request names one. A conflict shows the service's copy
    // and still fails.
    QCoro::Task<Organization> update(QString id, UpdateOrganizationRequest request);
    // Out of the list at once; a refusal puts it back at the top.
    QCoro::Task<> remove(QString id);
    QCoro::Task<> archive(QString id);
    QCoro::Task<> unarchive(QString id);
    // The Undo of a delete: a delete still in the outbox is withdrawn and the cached copy comes back;
    // otherwise the service restores it. At the top of the list.
    QCoro::Task<Organization> restore(QString id);
};

// A person and an address the calendar's meeting notes found for them.
struct AttendeeEmail {
    QString personId;
    QString email;
};
struct AttendeeEmailFailure {
    AttendeeEmail pair;
    std::exception_ptr failure;
};

class PersonMutations final : public Notifier<std::monostate> {
public:
    std::monostate build(Ref &ref) override;

    // As for organisations; the full person (with the organisation's name) is read again after the
    // service created it.
    QCoro::Task<Person> create(CreatePersonRequest request);
    // None when the write waits in the outbox. After success the person is read again for the list.
    QCoro::Task<std::optional<Person>> update(QString id, UpdatePersonRequest request);
    QCoro::Task<> remove(QString id);
    QCoro::Task<> archive(QString id);
    QCoro::Task<> unarchive(QString id);
    QCoro::Task<PersonWithOrg> restore(QString id);
    // Gives the person the address when they have none yet (in `people`, the list as the caller saw it);
    // a failed save is logged and answered with the pair.
    QCoro::Task<std::optional<AttendeeEmailFailure>> saveAttendeeEmail(DecodedList<PersonWithOrg> people,
                                                                       AttendeeEmail pair);
};

// Kept while the container lives.
extern const NotifierProvider<OrganizationMutations> organizationMutationsProvider;
extern const NotifierProvider<PersonMutations> personMutationsProvider;

} // namespace quellory
