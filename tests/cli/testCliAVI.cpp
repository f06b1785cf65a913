// delvorin-cli export of videos as AVI files.
#include "cliRunner.h"

#include <gtest/gtest.h>
