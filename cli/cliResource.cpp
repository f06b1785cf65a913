#include "cliResource.h"

#include "cliJson.h"

std::string ResourceJson(const TResourceId &id)
{
    std::string json = "{\"kind\": " + JsonString(ResourceKindKey(id.Kind));
    // Entry and exit scripts take their room's number, unknown for a room saved on its own.
    if (id.Number >= 0)
        json += ", \"number\": " + std::to_string(id.Number);
    if (!id.Name.empty())
        json += ", \"name\": " + JsonString(id.Name);
    if (id.Kind != TResourceKind::Room && id.Room >= 0)
        json += ", \"room\": " + std::to_string(id.Room);
    return json + "}";
}
