/*
 * Turns the service's JSON into alias records: the list reader passes each element to the single
 * reader, which throws RecordReadError at the first member that does not fit.
 */
#include "features/people/aliases/entity_alias.h"

#include "core/model/record.h"

namespace quellory {

namespace {

// A null or a number is refused just like a missing key, while an empty string is accepted. The
// message names the key, which tells the failing members apart.
QString requiredText(const Json &json, const char *key)
{
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string())
        throw RecordReadError(std::string("EntityAlias: \"") + key + "\" must be a text");
    return QString::fromStdString(found->get<std::string>());
}

} // namespace

EntityAlias readAlias(const Json &json)
{
    if (!json.is_object())
        throw RecordReadError("EntityAlias: not an object");
    requiredText(json, "entity_type");
    requiredText(json, "entity_id");
    return EntityAlias{requiredText(json, "id"), requiredText(json, "alias"), requiredText(json, "source")};
}

std::vector<EntityAlias> readAliasList(const Json &json)
{
    if (!json.is_array())
        throw RecordReadError("EntityAlias list: not a list");
    std::vector<EntityAlias> aliases;
    aliases.reserve(json.size());
    for (const Json &element : json)
        aliases.push_back(readAlias(element));
    return aliases;
}

} // namespace quellory
