#pragma once
// The identification of blocks as the commands show it and address it.
#include "uResourceIndex.h"

#include <string>

// The resource as a JSON object: {"kind": "room", "number": 12, "name":
// "lab"}, with "room" for resources that lie in a known room.
std::string ResourceJson(const TResourceId &id);
