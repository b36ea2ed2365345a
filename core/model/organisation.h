/*
 * Defines plain value structs whose static fields table ties members to JSON keys and sets the
 * rule for a missing value: orDefault fills it in on reading, omitWhenAbsent drops the key on
 * writing. Areas, projects, sections, tags and saved filters carry a version, and their update
 * requests can send an expectedVersion. Tree and response records hold other records, each
 * described by its own table. ItemLocation and DeleteConfirmCopy supply their printed text through
 * ValueText. The macro at the end lists the records once for both this header and
 * organisation.cpp.
 */
#pragma once

// Records of the organisation data (areas, projects, sections, tags, favourites, saved filters),
// attachments, quick-find search and the service notice.
//
// Update requests leave out keys without a value (.omitWhenAbsent()): a missing key leaves the stored
// value unchanged, where null could be read as "clear". Create requests of areas and projects write
// every key, null when unset, so the service never guesses a default from a missing one.
//
// Areas, projects and sections are read with strictKinds: a value of the wrong JSON kind fails the
// read instead of being taken as absent, so a damaged row never passes as a partial record.

#include "core/model/record.h"
#include "core/model/record_json.h"
#include "core/types/enums.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>
#include <tuple>

namespace quellory {

struct ProjectWithSubprojects;
struct Project;

// The member initialisers serve an Area built in code, the orDefault values one read from JSON.
// Keep each pair equal (0, "tasks", false, 1), or a fresh Area and one read without those keys
// would differ.
struct Area {
    QString id;
    QString name;
    // Unset and empty text are different values here, so test the optional itself to learn whether
    // a colour was given.
    std::optional<QString> color;
    std::optional<QString> icon;
    qint64 sortOrder = 0;
    QString defaultTab = QStringLiteral("tasks");
    // The record has no separate archived flag, so whether this optional holds a time is all it
    // says about archiving.
    std::optional<DateTime> archivedAt;
    bool isSystem = false;
    DateTime createdAt;
    DateTime updatedAt;
    // A row without this key reads as version 1, so a 1 here does not prove that the service sent
    // one.
    qint64 version = 1;

    static constexpr std::string_view typeName = "Area";
    static constexpr bool strictKinds = true;
    // The table must stay below the data members: a static member's initialiser inside the class
    // can only name members already declared above it. A new member also needs its row here, or it
    // takes no part in what the table drives.
    static constexpr auto fields = FieldTable{
        field("id", &Area::id),
        field("name", &Area::name),
        field("color", &Area::color),
        field("icon", &Area::icon),
        field("sortOrder", &Area::sortOrder).orDefault(0),
        field("defaultTab", &Area::defaultTab).orDefault("tasks"),
        field("archivedAt", &Area::archivedAt),
        field("isSystem", &Area::isSystem).orDefault(false),
        field("createdAt", &Area::createdAt),
        field("updatedAt", &Area::updatedAt),
        field("version", &Area::version).orDefault(1),
    };
};

// A project refers to its area and its parent by id and holds neither record. Both ids may be
// unset, so code that walks up the tree must look up each parent itself and handle an absent id.
struct Project {
    QString id;
    QString name;
    std::optional<QString> color;
    std::optional<QString> areaId;
    std::optional<QString> parentProjectId;
    // Kept as text instead of an enum, so the type accepts words other than "list"; code that
    // switches on it needs a fallback branch.
    QString viewMode = QStringLiteral("list");
    qint64 sortOrder = 0;
    QString defaultTab = QStringLiteral("tasks");
    std::optional<DateTime> archivedAt;
    DateTime createdAt;
    DateTime updatedAt;
    qint64 version = 1;

    static constexpr std::string_view typeName = "Project";
    static constexpr bool strictKinds = true;
    static constexpr auto fields = FieldTable{
        field("id", &Project::id),
        field("name", &Project::name),
        field("color", &Project::color),
        field("areaId", &Project::areaId),
        field("parentProjectId", &Project::parentProjectId),
        field("viewMode", &Project::viewMode).orDefault("list"),
        field("sortOrder", &Project::sortOrder).orDefault(0),
        field("defaultTab", &Project::defaultTab).orDefault("tasks"),
        field("archivedAt", &Project::archivedAt),
        field("createdAt", &Project::createdAt),
        field("updatedAt", &Project::updatedAt),
        field("version", &Project::version).orDefault(1),
    };
};

// A reduced project row: it has no viewMode, archivedAt, creation or update time, and no version.
// Code that wants to fill expectedVersion in an UpdateProjectRequest has to take the number from a
// full Project.
struct ProjectWithSubprojects {
    QString id;
    QString name;
    std::optional<QString> color;
    std::optional<QString> areaId;
    std::optional<QString> parentProjectId;
    qint64 sortOrder = 0;
    QString defaultTab = QStringLiteral("tasks");
    // The children are plain Project records, which have no child list of their own. The tree
    // therefore ends at area, project, subproject, and this type cannot hold a deeper level.
    RecordList<Project> subprojects;

    static constexpr std::string_view typeName = "ProjectWithSubprojects";
    static constexpr bool strictKinds = true;
    static constexpr auto fields = FieldTable{
        field("id", &ProjectWithSubprojects::id),
        field("name", &ProjectWithSubprojects::name),
        field("color", &ProjectWithSubprojects::color),
        field("areaId", &ProjectWithSubprojects::areaId),
        field("parentProjectId", &ProjectWithSubprojects::parentProjectId),
        field("sortOrder", &ProjectWithSubprojects::sortOrder).orDefault(0),
        field("defaultTab", &ProjectWithSubprojects::defaultTab).orDefault("tasks"),
        field("subprojects", &ProjectWithSubprojects::subprojects).orDefault(),
    };
};

// An area with its project tree, as the sidebar reads it.
struct AreaWithProjects {
    QString id;
    QString name;
    std::optional<QString> color;
    std::optional<QString> icon;
    qint64 sortOrder = 0;
    QString defaultTab = QStringLiteral("tasks");
    bool isSystem = false;
    // Kept here although ProjectWithSubprojects has none, so an UpdateAreaRequest can take its
    // expectedVersion straight from the area in the tree.
    qint64 version = 1;
    // A missing projects key reads as an empty list, so an area without projects and an area sent
    // without the key look the same.
    RecordList<ProjectWithSubprojects> projects;

    static constexpr std::string_view typeName = "AreaWithProjects";
    // The flag is not inherited from the outer record: this type, ProjectWithSubprojects and
    // Project each set it, which keeps the reading strict at all three levels of the tree.
    static constexpr bool strictKinds = true;
    static constexpr auto fields = FieldTable{
        field("id", &AreaWithProjects::id),
        field("name", &AreaWithProjects::name),
        field("color", &AreaWithProjects::color),
        field("icon", &AreaWithProjects::icon),
        field("sortOrder", &AreaWithProjects::sortOrder).orDefault(0),
        field("defaultTab", &AreaWithProjects::defaultTab).orDefault("tasks"),
        field("isSystem", &AreaWithProjects::isSystem).orDefault(false),
        field("version", &AreaWithProjects::version).orDefault(1),
        field("projects", &AreaWithProjects::projects).orDefault(),
    };
};

// Only the name is not optional. A request holding just the name "Home" writes four keys: the
// name, and id, color and icon as null.
struct CreateAreaRequest {
    std::optional<QString> id;
    QString name;
    std::optional<QString> color;
    std::optional<QString> icon;

    static constexpr std::string_view typeName = "CreateAreaRequest";
    static constexpr auto fields = FieldTable{
        field("id", &CreateAreaRequest::id),
        field("name", &CreateAreaRequest::name),
        field("color", &CreateAreaRequest::color),
        field("icon", &CreateAreaRequest::icon),
    };
};

// Each member is optional and each key is dropped when unset. With name "Work" and expectedVersion
// 4 the body holds those two keys and nothing else; with nothing set it is an empty object.
struct UpdateAreaRequest {
    std::optional<QString> name;
    // Unsetting this member does not remove a stored colour, because the key is then left out and
    // the stored value stays.
    std::optional<QString> color;
    std::optional<QString> icon;
    std::optional<QString> defaultTab;
    std::optional<qint64> expectedVersion;

    static constexpr std::string_view typeName = "UpdateAreaRequest";
    static constexpr auto fields = FieldTable{
        field("name", &UpdateAreaRequest::name).omitWhenAbsent(),
        field("color", &UpdateAreaRequest::color).omitWhenAbsent(),
        field("icon", &UpdateAreaRequest::icon).omitWhenAbsent(),
        field("defaultTab", &UpdateAreaRequest::defaultTab).omitWhenAbsent(),
        field("expectedVersion", &UpdateAreaRequest::expectedVersion).omitWhenAbsent(),
    };
};

// The area and the parent are independent optionals, and the type accepts both, either or neither.
// Whichever is unset is written as null.
struct CreateProjectRequest {
    std::optional<QString> id;
    QString name;
    std::optional<QString> color;
    std::optional<QString> areaId;
    std::optional<QString> parentProjectId;
    // The exception among the create keys: when unset it is left out instead of written as null.
    // An optional that holds false is not absent, so an explicit false is still written.
    std::optional<bool> archived;

    static constexpr std::string_view typeName = "CreateProjectRequest";
    static constexpr auto fields = FieldTable{
        field("id", &CreateProjectRequest::id),
        field("name", &CreateProjectRequest::name),
        field("color", &CreateProjectRequest::color),
        field("areaId", &CreateProjectRequest::areaId),
        field("parentProjectId", &CreateProjectRequest::parentProjectId),
        field("archived", &CreateProjectRequest::archived).omitWhenAbsent(),
    };
};

// An empty colour removes the project's colour; it is sent as it stands.
struct UpdateProjectRequest {
    // There is no areaId, parentProjectId or sortOrder among these members, so this request cannot
    // move a project or change its position.
    std::optional<QString> name;
    // Three cases must stay apart: unset leaves the key out and keeps the colour, "" is sent and
    // removes it, and other text replaces it. Turning an empty string into an unset optional on
    // the way here would make removal impossible.
    std::optional<QString> color;
    std::optional<QString> viewMode;
    std::optional<QString> defaultTab;
    // Requests state archiving as a bool, while Project reports it as the archivedAt time. Code
    // that copies a Project into a request has to convert, and should leave this unset when
    // archiving is not meant to change.
    std::optional<bool> archived;
    std::optional<qint64> expectedVersion;

    static constexpr std::string_view typeName = "UpdateProjectRequest";
    static constexpr auto fields = FieldTable{
        field("name", &UpdateProjectRequest::name).omitWhenAbsent(),
        field("color", &UpdateProjectRequest::color).omitWhenAbsent(),
        field("viewMode", &UpdateProjectRequest::viewMode).omitWhenAbsent(),
        field("defaultTab", &UpdateProjectRequest::defaultTab).omitWhenAbsent(),
        field("archived", &UpdateProjectRequest::archived).omitWhenAbsent(),
        field("expectedVersion", &UpdateProjectRequest::expectedVersion).omitWhenAbsent(),
    };
};

// Unlike a project's areaId, the projectId is not optional and has no default in the table, so a
// section is meant to belong to a project at all times.
struct Section {
    QString id;
    QString projectId;
    QString name;
    qint64 sortOrder = 0;
    bool isCollapsed = false;
    std::optional<DateTime> archivedAt;
    DateTime createdAt;
    DateTime updatedAt;
    qint64 version = 1;

    static constexpr std::string_view typeName = "Section";
    static constexpr bool strictKinds = true;
    static constexpr auto fields = FieldTable{
        field("id", &Section::id),
        field("projectId", &Section::projectId),
        field("name", &Section::name),
        field("sortOrder", &Section::sortOrder).orDefault(0),
        field("isCollapsed", &Section::isCollapsed).orDefault(false),
        field("archivedAt", &Section::archivedAt),
        field("createdAt", &Section::createdAt),
        field("updatedAt", &Section::updatedAt),
        field("version", &Section::version).orDefault(1),
    };
};

// The id is written as null when the caller has none. The projectId is a plain string, so
// forgetting to set it sends an empty text, not a missing key.
struct CreateSectionRequest {
    std::optional<QString> id;
    QString name;
    QString projectId;

    static constexpr std::string_view typeName = "CreateSectionRequest";
    static constexpr auto fields = FieldTable{
        field("id", &CreateSectionRequest::id),
        field("name", &CreateSectionRequest::name),
        field("projectId", &CreateSectionRequest::projectId),
    };
};

struct UpdateSectionRequest {
    std::optional<QString> name;
    // An optional bool has three states: true and false are both sent, and only the unset state
    // leaves the key out. Test has_value(), since testing the optional as a condition says nothing
    // about the bool inside.
    std::optional<bool> isCollapsed;
    std::optional<qint64> expectedVersion;

    static constexpr std::string_view typeName = "UpdateSectionRequest";
    static constexpr auto fields = FieldTable{
        field("name", &UpdateSectionRequest::name).omitWhenAbsent(),
        field("isCollapsed", &UpdateSectionRequest::isCollapsed).omitWhenAbsent(),
        field("expectedVersion", &UpdateSectionRequest::expectedVersion).omitWhenAbsent(),
    };
};

// Does not set strictKinds, unlike Area, Project and Section.
struct Tag {
    QString id;
    QString name;
    std::optional<QString> color;
    qint64 sortOrder = 0;
    qint64 usageCount = 0;
    // Without a default, a missing total stays unset and can be told from a real 0. The usageCount
    // above gives that up: a missing count there reads as 0.
    std::optional<qint64> totalUsageCount;
    DateTime createdAt;
    DateTime updatedAt;
    qint64 version = 1;

    static constexpr std::string_view typeName = "Tag";
    static constexpr auto fields = FieldTable{
        field("id", &Tag::id),
        field("name", &Tag::name),
        field("color", &Tag::color),
        field("sortOrder", &Tag::sortOrder).orDefault(0),
        field("usageCount", &Tag::usageCount).orDefault(0),
        field("totalUsageCount", &Tag::totalUsageCount),
        field("createdAt", &Tag::createdAt),
        field("updatedAt", &Tag::updatedAt),
        field("version", &Tag::version).orDefault(1),
    };
};

// An unset colour is left out here, whereas the create requests of areas and projects write it as
// null.
struct CreateTagRequest {
    QString name;
    std::optional<QString> color;
    // The two import members are dropped independently, so setting one without the other writes
    // that one alone. A caller that needs the pair must set both.
    std::optional<QString> importSource;
    std::optional<QString> importExternalId;

    static constexpr std::string_view typeName = "CreateTagRequest";
    static constexpr auto fields = FieldTable{
        field("name", &CreateTagRequest::name),
        field("color", &CreateTagRequest::color).omitWhenAbsent(),
        field("importSource", &CreateTagRequest::importSource).omitWhenAbsent(),
        field("importExternalId", &CreateTagRequest::importExternalId).omitWhenAbsent(),
    };
};

struct UpdateTagRequest {
    std::optional<QString> name;
    std::optional<QString> color;
    std::optional<qint64> sortOrder;
    // Has its own key because an unset color is dropped from the body and so cannot ask for a
    // change. The type lets color and clearColor be set together, so callers should choose one.
    std::optional<bool> clearColor;
    std::optional<qint64> expectedVersion;

    static constexpr std::string_view typeName = "UpdateTagRequest";
    static constexpr auto fields = FieldTable{
        field("name", &UpdateTagRequest::name).omitWhenAbsent(),
        field("color", &UpdateTagRequest::color).omitWhenAbsent(),
        field("sortOrder", &UpdateTagRequest::sortOrder).omitWhenAbsent(),
        field("clearColor", &UpdateTagRequest::clearColor).omitWhenAbsent(),
        field("expectedVersion", &UpdateTagRequest::expectedVersion).omitWhenAbsent(),
    };
};

// Names only the tags to be merged away. The tag they are merged into is not in the body, so the
// caller has to pass it along by other means.
struct MergeTagsRequest {
    QStringList sourceTagIds;

    static constexpr std::string_view typeName = "MergeTagsRequest";
    static constexpr auto fields = FieldTable{
        field("sourceTagIds", &MergeTagsRequest::sourceTagIds),
    };
};

struct MergeTagsResponse {
    Tag tag;
    // Both counts read as 0 when their keys are missing, so a 0 does not prove that nothing was
    // moved or merged. The tag itself has no such default.
    qint64 linksMoved = 0;
    qint64 tagsMerged = 0;

    static constexpr std::string_view typeName = "MergeTagsResponse";
    static constexpr auto fields = FieldTable{
        field("tag", &MergeTagsResponse::tag),
        field("linksMoved", &MergeTagsResponse::linksMoved).orDefault(0),
        field("tagsMerged", &MergeTagsResponse::tagsMerged).orDefault(0),
    };
};

// Carries no kind of its own. What an item is follows only from the TagContents list that holds
// it, so code that mixes the lists must record the kind first.
struct TagContentItem {
    QString id;
    QString name;
    std::optional<QString> subtitle;

    static constexpr std::string_view typeName = "TagContentItem";
    static constexpr auto fields = FieldTable{
        field("id", &TagContentItem::id),
        field("name", &TagContentItem::name),
        field("subtitle", &TagContentItem::subtitle),
    };
};

// Everything that carries one tag.
struct TagContents {
    // Each of the eight lists reads as empty when its key is missing, so a kind left out of the
    // answer needs no special handling.
    QString tagId;
    QString tagName;
    RecordList<TagContentItem> tasks;
    RecordList<TagContentItem> notes;
    RecordList<TagContentItem> people;
    RecordList<TagContentItem> organizations;
    RecordList<TagContentItem> projects;
    RecordList<TagContentItem> goals;
    RecordList<TagContentItem> areas;
    RecordList<TagContentItem> habits;
    // Entries keep the order in which they were read. Look a kind up with find(), which returns a
    // null pointer when the kind has no entry, and do not assume that a total equals the size of
    // the matching list, as nothing here ties them together.
    OrderedMap<QString, qint64> totals; // counts by kind

    static constexpr std::string_view typeName = "TagContents";
    static constexpr auto fields = FieldTable{
        field("tagId", &TagContents::tagId),
        field("tagName", &TagContents::tagName),
        field("tasks", &TagContents::tasks).orDefault(),
        field("notes", &TagContents::notes).orDefault(),
        field("people", &TagContents::people).orDefault(),
        field("organizations", &TagContents::organizations).orDefault(),
        field("projects", &TagContents::projects).orDefault(),
        field("goals", &TagContents::goals).orDefault(),
        field("areas", &TagContents::areas).orDefault(),
        field("habits", &TagContents::habits).orDefault(),
        field("totals", &TagContents::totals).orDefault(),
    };
};

struct Favorite {
    // Optional, so code that needs to identify a favourite must be ready for an unset id; entityId
    // with type still says what it points to.
    std::optional<QString> id;
    QString entityId;
    // The project value only gives a favourite built in code a defined start; the table has no
    // orDefault for it. The JSON key is "entity_type", not "type", so renaming the member must
    // leave the key call in place.
    FavoriteType type = FavoriteType::project;
    qint64 sortOrder = 0;
    DateTime createdAt;

    static constexpr std::string_view typeName = "Favorite";
    static constexpr auto fields = FieldTable{
        field("id", &Favorite::id),
        field("entityId", &Favorite::entityId),
        field("type", &Favorite::type).key("entity_type"),
        field("sortOrder", &Favorite::sortOrder).orDefault(0),
        field("createdAt", &Favorite::createdAt),
    };
};

// A default-constructed filter has empty lists, no preset, no title text and the status active. An
// empty JSON object reads as the same value, since the lists and the status have defaults and the
// other two are optional.
struct FilterCriteria {
    QStringList entityTypes; // entity kind words
    QStringList areaIds;
    QStringList projectIds;
    QStringList tagIds;
    // Held as text, so the enum check that applies to the preset and the status does not cover
    // these words.
    QStringList priorities; // priority wire words
    std::optional<DueDatePreset> dueDatePreset;
    // The default is active, not a neutral state: a filter stored without this key reads as one
    // for active items. Changing the value here means changing the orDefault in the table as well.
    CompletionStatus completionStatus = CompletionStatus::active;
    std::optional<QString> titleContains;

    static constexpr std::string_view typeName = "FilterCriteria";
    // An unknown preset or status word, or a list element that is not text, makes the filter unreadable.
    static constexpr bool strictKinds = true;
    static constexpr auto fields = FieldTable{
        field("entityTypes", &FilterCriteria::entityTypes).orDefault(),
        field("areaIds", &FilterCriteria::areaIds).orDefault(),
        field("projectIds", &FilterCriteria::projectIds).orDefault(),
        field("tagIds", &FilterCriteria::tagIds).orDefault(),
        field("priorities", &FilterCriteria::priorities).orDefault(),
        field("dueDatePreset", &FilterCriteria::dueDatePreset),
        field("completionStatus", &FilterCriteria::completionStatus).orDefault(CompletionStatus::active),
        field("titleContains", &FilterCriteria::titleContains),
    };
};

// A saved filter.
struct PinnedFilter {
    QString id;
    QString name;
    std::optional<QString> color;
    bool isDefault = false;
    // Has no default in the table, although each part inside it may be missing: an empty criteria
    // object is a full set of defaults, while leaving out the criteria key is a different case.
    FilterCriteria criteria;
    qint64 sortOrder = 0;
    DateTime createdAt;
    DateTime updatedAt;
    qint64 version = 1;

    static constexpr std::string_view typeName = "PinnedFilter";
    static constexpr auto fields = FieldTable{
        field("id", &PinnedFilter::id),
        field("name", &PinnedFilter::name),
        field("color", &PinnedFilter::color),
        field("isDefault", &PinnedFilter::isDefault).orDefault(false),
        field("criteria", &PinnedFilter::criteria),
        field("sortOrder", &PinnedFilter::sortOrder).orDefault(0),
        field("createdAt", &PinnedFilter::createdAt),
        field("updatedAt", &PinnedFilter::updatedAt),
        field("version", &PinnedFilter::version).orDefault(1),
    };
};

// The criteria are held by value, so a request built without touching them still writes a criteria
// object with the default status active.
struct CreatePinnedFilterRequest {
    QString name;
    std::optional<QString> color;
    FilterCriteria criteria;

    static constexpr std::string_view typeName = "CreatePinnedFilterRequest";
    static constexpr auto fields = FieldTable{
        field("name", &CreatePinnedFilterRequest::name),
        field("color", &CreatePinnedFilterRequest::color).omitWhenAbsent(),
        field("criteria", &CreatePinnedFilterRequest::criteria),
    };
};

struct UpdatePinnedFilterRequest {
    // Name and criteria are neither optional nor omitted, so they go out with each update. To
    // change only sortOrder, first copy both from the PinnedFilter; otherwise the request carries
    // an empty name and default criteria.
    QString name;
    // Only color, sortOrder and expectedVersion follow the rule that an unset member leaves its
    // key out.
    std::optional<QString> color;
    FilterCriteria criteria;
    std::optional<qint64> sortOrder;
    std::optional<qint64> expectedVersion;

    static constexpr std::string_view typeName = "UpdatePinnedFilterRequest";
    static constexpr auto fields = FieldTable{
        field("name", &UpdatePinnedFilterRequest::name),
        field("color", &UpdatePinnedFilterRequest::color).omitWhenAbsent(),
        field("criteria", &UpdatePinnedFilterRequest::criteria),
        field("sortOrder", &UpdatePinnedFilterRequest::sortOrder).omitWhenAbsent(),
        field("expectedVersion", &UpdatePinnedFilterRequest::expectedVersion).omitWhenAbsent(),
    };
};

// Where a new meeting note goes. Prints and is stored under its location key.
struct ItemLocation {
    // Both ids may be set at once, and the project then decides the key. Two locations with the
    // same project but different areas therefore share a key while their members differ. An id
    // that is set but empty still counts as set and gives "project:" or "area:".
    std::optional<QString> areaId;
    std::optional<QString> projectId;

    // "project:<id>" when a project is set, else "area:<id>" when an area is set, else "inbox".
    QString locationKey() const;
    QString toString() const;

    static constexpr std::string_view typeName = "ItemLocation";
    static constexpr auto fields = FieldTable{
        field("areaId", &ItemLocation::areaId),
        field("projectId", &ItemLocation::projectId),
    };
};

// Stands right after the struct because a specialisation must be declared before the first use
// that would instantiate the general template.
template <> struct ValueText<ItemLocation> {
    // Adds to the end of out and keeps what is already there, so a caller can build up a longer
    // text in one string.
    static void append(QString &out, const ItemLocation &location) { out += location.toString(); }
};

struct Attachment {
    QString id;
    QString filename;
    QString originalFilename;
    QString mimeType;
    // The table gives no orDefault, unlike most counters in these records; the 0 is only the
    // starting value of an attachment built in code.
    qint64 sizeBytes = 0;
    // Width and height are separate optionals without defaults. Check both before computing a
    // ratio, as one can be set without the other and neither is limited to positive values.
    std::optional<qint64> width;
    std::optional<qint64> height;
    DateTime createdAt;
    QString downloadUrl;

    static constexpr std::string_view typeName = "Attachment";
    static constexpr auto fields = FieldTable{
        field("id", &Attachment::id),
        field("filename", &Attachment::filename),
        field("originalFilename", &Attachment::originalFilename),
        field("mimeType", &Attachment::mimeType),
        field("sizeBytes", &Attachment::sizeBytes),
        field("width", &Attachment::width),
        field("height", &Attachment::height),
        field("createdAt", &Attachment::createdAt),
        field("downloadUrl", &Attachment::downloadUrl),
    };
};

// One quick-find or mention-search hit.
struct SearchResult {
    QString id;
    QString entityType;
    QString name;
    std::optional<QString> subtitle;
    std::optional<DateTime> dueDate;
    // Reads as false when the key is missing, even if dueDate is set. Check this flag before
    // showing a time of day from dueDate.
    bool hasDueTime = false;
    // Text here, as is entityType, so comparing it with an enum needs a conversion that can cope
    // with an unknown word.
    std::optional<QString> priority;
    std::optional<DateTime> completedAt;
    bool archived = false;
    std::optional<QString> matchedAlias;

    static constexpr std::string_view typeName = "SearchResult";
    static constexpr auto fields = FieldTable{
        field("id", &SearchResult::id),
        field("entityType", &SearchResult::entityType),
        field("name", &SearchResult::name),
        field("subtitle", &SearchResult::subtitle),
        field("dueDate", &SearchResult::dueDate),
        field("hasDueTime", &SearchResult::hasDueTime).orDefault(false),
        field("priority", &SearchResult::priority),
        field("completedAt", &SearchResult::completedAt),
        field("archived", &SearchResult::archived).orDefault(false),
        field("matchedAlias", &SearchResult::matchedAlias),
    };
};

struct SearchResponse {
    // No orDefault, in contrast to the lists of TagContents: a response without results is not
    // declared equal to one with an empty list.
    RecordList<SearchResult> results;
    QString query;
    bool degraded = false;

    static constexpr std::string_view typeName = "SearchResponse";
    static constexpr auto fields = FieldTable{
        field("results", &SearchResponse::results),
        field("query", &SearchResponse::query),
        field("degraded", &SearchResponse::degraded).orDefault(false),
    };
};

// Close to SearchResult but not interchangeable: the label is called title instead of name, in the
// JSON too, and there is no matchedAlias. Code that shows both kinds has to map the label.
struct HybridSearchResult {
    QString id;
    QString entityType;
    QString title;
    std::optional<QString> subtitle;
    std::optional<DateTime> dueDate;
    bool hasDueTime = false;
    std::optional<QString> priority;
    std::optional<DateTime> completedAt;
    bool archived = false;

    static constexpr std::string_view typeName = "HybridSearchResult";
    static constexpr auto fields = FieldTable{
        field("id", &HybridSearchResult::id),
        field("entityType", &HybridSearchResult::entityType),
        field("title", &HybridSearchResult::title),
        field("subtitle", &HybridSearchResult::subtitle),
        field("dueDate", &HybridSearchResult::dueDate),
        field("hasDueTime", &HybridSearchResult::hasDueTime).orDefault(false),
        field("priority", &HybridSearchResult::priority),
        field("completedAt", &HybridSearchResult::completedAt),
        field("archived", &HybridSearchResult::archived).orDefault(false),
    };
};

struct HybridSearchResponse {
    RecordList<HybridSearchResult> results;
    QString query;
    QString strategy;
    // The two totals have no default in the table, while degraded falls back to false. They are
    // separate numbers from the size of results, so do not use them to index or size that list.
    qint64 totalKeywordMatches = 0;
    qint64 totalSemanticMatches = 0;
    bool degraded = false;

    static constexpr std::string_view typeName = "HybridSearchResponse";
    static constexpr auto fields = FieldTable{
        field("results", &HybridSearchResponse::results),
        field("query", &HybridSearchResponse::query),
        field("strategy", &HybridSearchResponse::strategy),
        field("totalKeywordMatches", &HybridSearchResponse::totalKeywordMatches),
        field("totalSemanticMatches", &HybridSearchResponse::totalSemanticMatches),
        field("degraded", &HybridSearchResponse::degraded).orDefault(false),
    };
};

// The banner the service publishes.
struct ServiceNotice {
    QString id;
    QString message;
    // Either end may be unset, and the type does not order the two times, so code that decides
    // whether to show the notice must treat each bound on its own.
    std::optional<DateTime> startsAt;
    std::optional<DateTime> endsAt;
    DateTime publishedAt;

    static constexpr std::string_view typeName = "ServiceNotice";
    static constexpr auto fields = FieldTable{
        field("id", &ServiceNotice::id),
        field("message", &ServiceNotice::message),
        field("startsAt", &ServiceNotice::startsAt),
        field("endsAt", &ServiceNotice::endsAt),
        field("publishedAt", &ServiceNotice::publishedAt),
    };
};

// The wording of a delete confirmation: "DeleteConfirmCopy(<title> / <message>)".
struct DeleteConfirmCopy {
    QString title;
    QString message;

    QString toString() const;

    static constexpr std::string_view typeName = "DeleteConfirmCopy";
    static constexpr auto fields = FieldTable{
        field("title", &DeleteConfirmCopy::title),
        field("message", &DeleteConfirmCopy::message),
    };
};

// Routes the printed text through toString(), whose literal repeats the typeName above. Renaming
// the type means changing both places.
template <> struct ValueText<DeleteConfirmCopy> {
    static void append(QString &out, const DeleteConfirmCopy &copy) { out += copy.toString(); }
};

// Every record of this family; their generated functions are compiled in organisation.cpp.
#define QUELLORY_ORGANISATION_RECORDS(X) X(Area) X(Project) X(ProjectWithSubprojects) X(AreaWithProjects) \
    X(CreateAreaRequest) X(UpdateAreaRequest) X(CreateProjectRequest) X(UpdateProjectRequest) X(Section) \
    X(CreateSectionRequest) X(UpdateSectionRequest) X(Tag) X(CreateTagRequest) X(UpdateTagRequest) \
    X(MergeTagsRequest) X(MergeTagsResponse) X(TagContentItem) X(TagContents) X(Favorite) X(FilterCriteria) \
    X(PinnedFilter) X(CreatePinnedFilterRequest) X(UpdatePinnedFilterRequest) X(ItemLocation) X(Attachment) \
    X(SearchResult) X(SearchResponse) X(HybridSearchResult) X(HybridSearchResponse) X(ServiceNotice) \
    X(DeleteConfirmCopy)
// Comes after the structs and the ValueText specialisations, which must be declared before
// anything instantiates them. The same list is expanded again in organisation.cpp, so a new record
// needs one entry in it to be covered in both places.
QUELLORY_ORGANISATION_RECORDS(QUELLORY_EXTERN_RECORD)

} // namespace quellory
