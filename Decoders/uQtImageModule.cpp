/*
 * Describes the Qt picture module to ModuleTable, which tries to load it once and gives later
 * calls the same result.
 */
#include "uQtImageModule.h"

#include "uModuleLoader.h"

const TQtImageModule &QtImageModule()
{
    return ModuleTable<TQtImageModule>(
        {kQtImageModuleName, "DELVORIN_QTIMAGE_MODULE", DELVORIN_QTIMAGE_MODULE_PATH, "DelvorinQtImageModule",
         kQtImageModuleVersion, "Pictures of common formats (TGA, PNG, BMP, JPEG, GIF) need", "Qt",
         "install Qt's libraries (on Debian: apt install libqt6gui6 qt6-image-formats-plugins)"});
}
