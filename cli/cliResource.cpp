#include "cliResource.h"

#include "cliJson.h"

std::string ResourceJson(const TResourceId &id)
{
    std::string json = "{\"kind\": " + JsonString(ResourceKindKey(id.Kind)) + ", \"number\": " + std::to_string(id.Number);
    if (!id.Name.empty())
        json += ", \"name\": " + JsonString(id.Name);
    if (id.Kind != TResourceKind::Room && id.Room >= 0)
        json += ", \"room\": " + std::to_string(id.Room);
    return json + "}";
}
