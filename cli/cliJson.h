#pragma once
// Writing JSON text: the decoders' JSON value and string quoting.
#include "uJson.h"
