#pragma once

#include <QString>

namespace solvenar::program {

// The program's version, from the build.
inline constexpr int VersionMajor = SOLVENAR_VERSION_MAJOR;
inline constexpr int VersionMinor = SOLVENAR_VERSION_MINOR;
inline constexpr int VersionRevision = SOLVENAR_VERSION_REVISION;

// "major.minor.revision", plain decimal numbers.
inline QString versionText()
{
    return QStringLiteral("%1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision);
}

// The web site the splash opens.
inline QString webSite()
{
    return QStringLiteral("https://solvenar.example.org/");
}

} // namespace solvenar::program
