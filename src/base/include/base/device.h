#pragma once
// Facts about the device the game runs on, as the platform reports them.
#include <string>
#include <vector>

namespace lumora {

struct DeviceInfo {
    double dpi = 96;            // screen density, dots per inch
    bool dpiReported = false;   // false: dpi is the fallback
    std::vector<std::string> languages;  // preferred first, "ru-RU", "zh", ...
    int screenWidth = 0, screenHeight = 0;  // full-screen size in pixels
    std::string manufacturer;   // "SDL Android", "SDL iOS", "SDL Linux", ...
    std::string os;             // "Android", "iOS", "Linux", "Windows", ...
    bool mobile = false;
};

}  // namespace lumora
