#pragma once

#include <string>

namespace kelvane {

struct Version {
    int major;
    int minor;
    int revision;
};

inline constexpr Version kVersion{8, 0, 0};
inline constexpr const char* kProductName = "Kelvane";

// "8.00" for 8.0.0, "5.02" for 5.0.2, "8.112" for 8.1.12: the major version,
// a point, then minor and revision each with at least one digit.
inline std::string versionText(Version v = kVersion)
{
    return std::to_string(v.major) + "." + std::to_string(v.minor) + std::to_string(v.revision);
}

// The main window's caption: "Kelvane 8.00".
inline std::string windowCaption(Version v = kVersion)
{
    return std::string(kProductName) + " " + versionText(v);
}

} // namespace kelvane
