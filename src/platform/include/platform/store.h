#pragma once
// Opening the game's page in the device's app store: the system's opener.
#include <functional>
#include <string>

#include "base/store.h"

namespace lumora {

// The store pages the build sets.
StoreAddresses storeAddressesFromBuild();

// An address the system may be asked to open: a web, mail or store scheme
// ("https:", "http:", "mailto:", "market:", "itms-apps:", "itms-appss:")
// followed by URL characters only (no spaces, quotes, angle brackets,
// backslashes or control characters), so the opener can never read it as
// an option, a file name or more than one argument.
bool isOpenableAddress(const std::string& address);

// Wherever SDL opens addresses (desktops, and phones without a store client
// of their own): a checked address goes to the system's opener.
class SystemStore final : public Store {
public:
    using Opener = std::function<bool(const std::string&)>;
    // Default: openUrl (platform/device.h).
    explicit SystemStore(Opener open = {});
    bool openPage(const std::string& address) override;

private:
    Opener open_;
};

}  // namespace lumora
