/*
 * Applies the shared CatalogueProperty typed suite to the records for areas, projects, sections,
 * tags, filters, attachments and search. Requests and responses stand in the list next to the
 * entities, so they have to meet the same properties.
 */
#include "core/model/organisation.h"

#include "catalogue_property.h"

namespace quellory {
namespace {

// organisation, attachments and search
using Records = ::testing::Types<
    Area, Project, ProjectWithSubprojects, AreaWithProjects, CreateAreaRequest, UpdateAreaRequest,
    CreateProjectRequest, UpdateProjectRequest, Section, CreateSectionRequest, UpdateSectionRequest, Tag,
    CreateTagRequest, UpdateTagRequest, MergeTagsRequest, MergeTagsResponse, TagContentItem, TagContents,
    Favorite, FilterCriteria, PinnedFilter, CreatePinnedFilterRequest, UpdatePinnedFilterRequest, Attachment,
    SearchResult, SearchResponse, HybridSearchResult, HybridSearchResponse, ServiceNotice>;
INSTANTIATE_TYPED_TEST_SUITE_P(Organisation, CatalogueProperty, Records);

} // namespace
} // namespace quellory
