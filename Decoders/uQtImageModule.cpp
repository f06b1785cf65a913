#include "uQtImageModule.h"

#include "uModuleLoader.h"

#ifndef DELVORIN_QTIMAGE_MODULE_PATH
#define DELVORIN_QTIMAGE_MODULE_PATH ""
#endif

const TQtImageModule &QtImageModule()
{
    static const TLoadedModule loaded(TModuleDescription{
        kQtImageModuleName, "DELVORIN_QTIMAGE_MODULE", DELVORIN_QTIMAGE_MODULE_PATH, "DelvorinQtImageModule",
        kQtImageModuleVersion, "Pictures of common formats (TGA, PNG, BMP, JPEG, GIF) need", "Qt",
        "install Qt's libraries (on Debian: apt install libqt6gui6 qt6-image-formats-plugins)"});
    return loaded.Table<TQtImageModule>();
}
