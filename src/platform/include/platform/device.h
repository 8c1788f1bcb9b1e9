#pragma once
// Facts about the device the game runs on.
#include <string>
#include <vector>

#include "base/device.h"

namespace lumora {

// Asks SDL (the video subsystem must be up for the screen facts). The density
// falls back to 96 on desktops and 160 on phones and tablets when SDL reports
// none or an implausible value.
DeviceInfo queryDevice();
double fallbackDpi(bool mobile);

// Opens an address in the browser or app store; false when it cannot.
bool openUrl(const std::string& url);

// A modal error box with one OK button (before or without a window); false
// where the platform cannot show one.
bool showErrorBox(const std::string& title, const std::string& text);

}  // namespace lumora
