/*
 * Applies the shared CatalogueProperty typed suite to the records for people, organisations and
 * links; a type that lacks what the suite needs makes this file fail to compile.
 */
#include "core/model/people_links.h"

#include "catalogue_property.h"

namespace quellory {
namespace {

// people, organisations, links and the connections map
using Records =
    ::testing::Types<Person, PersonWithOrg, CreatePersonRequest, UpdatePersonRequest, Organization,
                     CreateOrganizationRequest, UpdateOrganizationRequest, EntityLink, CreateLinkRequest,
                     LinkedEntity, Backlink, LinksPage, SuggestionsCount, RankedEdge>;
INSTANTIATE_TYPED_TEST_SUITE_P(PeopleLinks, CatalogueProperty, Records);

} // namespace
} // namespace quellory
