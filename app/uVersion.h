#pragma once
// The program's version text, from the numbers compiled in by the build.
#include <QString>

struct TVersionInfo {
    int Major = 0, Minor = 0, Release = 0, Build = 0;
    unsigned Flags = 0;  // VersionFlag... bits
    bool Present = false;
};

constexpr unsigned VersionFlagDebug = 0x01;
constexpr unsigned VersionFlagPreRelease = 0x02;
constexpr unsigned VersionFlagPrivateBuild = 0x08;
constexpr unsigned VersionFlagSpecialBuild = 0x20;

// "major.minor" (short) or "major.minor.release.build", followed by the
// flags' words; "<unknown>" without version information.
QString VersionText(const TVersionInfo &info, bool shortText);

// This program's version information and text.
TVersionInfo ProgramVersion();
QString GetVersionText(bool shortText);

// The documentation that ships with the program: "README.md" in the
// program's folder. Opened by the Help menu, named by the about box.
inline const char *const DocumentationFileName = "README.md";
QString DocumentationPath();
