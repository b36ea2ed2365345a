#pragma once

// Sections divide a project's tasks into named groups. SectionRepository talks to the service and keeps
// the "section" rows; sectionsProvider holds every section of the account, read cache-first;
// SectionMutations change them optimistically (create, rename, collapse, delete, reorder, restore).

#include "core/model/organisation.h"
#include "core/store/collections/cache_backed_notifier.h"
#include "core/time/date_time.h"
#include "core/items/organisation/organisation_data.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <variant>
#include <vector>

namespace quellory {

class EntityCache;
class HttpClient;

// The sort order of a section made on the device until the service answers: it shows last.
inline constexpr qint64 kLocalSectionSortOrder = 999999;
inline constexpr qint64 kSectionOrderStep = 1000;

// Transport failures become ApiError; every write waits in the outbox while offline ("OFFLINE_QUEUED").
class SectionRepository {
public:
    explicit SectionRepository(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache = nullptr);

    // POST "/sections"; stored under "section". Unreadable: ApiError "SectionRepository.createSection".
    QCoro::Task<Section> createSection(CreateSectionRequest request) const;
    // GET "/sections/<id>"; stored when live, the stored row removed when archived.
    QCoro::Task<Section> getSection(QString id) const;
    // PUT "/sections/<id>"; the stored version fills a missing expected version. Read strictly; stored
    // when live, removed when archived.
    QCoro::Task<Section> updateSection(QString id, UpdateSectionRequest request) const;
    // DELETE "/sections/<id>", then the stored row goes.
    QCoro::Task<> deleteSection(QString id) const;
    // POST "/sections/reorder" {"project_id", "section_ids"}, then the stored rows of the named sections
    // take index × 1000.
    QCoro::Task<> reorderSections(QString projectId, QStringList sectionIds) const;

private:
    std::shared_ptr<HttpClient> m_client;
    QPointer<EntityCache> m_cache;
};

extern const Provider<std::shared_ptr<SectionRepository>> sectionRepositoryProvider;
// "SectionRepository.sections": kind "section", fetched from "/sections".
extern const CollectionDescriptorProvider<Section> sectionsCollection;

// The sections of `projectId` named in `order` take index × 1000; everything else, and the list's own
// order, stays.
SectionList withSectionOrder(const SectionList &sections, const QString &projectId, const QStringList &order);

class SectionsNotifier final : public CacheBackedNotifier<Section> {
public:
    SectionsNotifier();

    void appendSection(Section section);
    void removeSection(const QString &id);
    void replaceSection(Section section);
    void applySectionOrder(const QString &projectId, const QStringList &order);

private:
    List current() const;
};

extern const NotifierProvider<SectionsNotifier> sectionsProvider;

class SectionMutations final : public Notifier<std::monostate> {
public:
    std::monostate build(Ref &ref) override;

    // Shows the section last at once (sort order 999999); answers the service's section, or the local
    // one when kept in the outbox. A refused create takes it away again.
    QCoro::Task<Section> createSection(CreateSectionRequest request);
    // A rename or collapse: shown at once; the service's copy, or the local one when queued. A refused
    // change puts the section back; a conflict shows the service's copy (or drops an archived one). A
    // section not in the list is sent as it stands.
    QCoro::Task<Section> updateSection(QString id, UpdateSectionRequest request);
    // Flips the collapse of a listed section; nothing for one not listed.
    QCoro::Task<> toggleCollapsed(QString id);
    // Gone at once; a refused delete brings it back at the end of the list.
    QCoro::Task<> deleteSection(QString id);
    // The project's sections take index × 1000 at once; a refused reorder puts the previous order back.
    QCoro::Task<> reorderSections(QString projectId, QStringList order);
    // The Undo of a delete: the section again (same id), its tasks moved back in order, and with two or
    // more remembered ids the order as it was. A failing step stops the rest and reaches the caller.
    QCoro::Task<> restoreDeletedSection(Section section, std::vector<Task> tasks, QStringList order);

private:
    static QCoro::Task<> runRestore(SectionMutations *self, ProviderAliveToken alive, Section section,
                                    std::vector<Task> tasks, QStringList order);
};

extern const NotifierProvider<SectionMutations> sectionMutationsProvider;

// The container overrides that put the sections behind projectSectionsProvider.
std::vector<Override> sectionOverrides();

} // namespace quellory
