#pragma once
// Opening the game's page in the device's app store. The platform opens
// checked addresses with the system's opener; tests record them.
#include <string>

namespace lumora {

// The store pages of the game, settings of the build; empty: none.
struct StoreAddresses {
    std::string android;  // LUMORA_STORE_ANDROID, opened in the Android store application
    std::string ios;      // LUMORA_STORE_IOS
};

class Store {
public:
    virtual ~Store() = default;
    // Opens the page; false when it cannot (nothing happens then).
    virtual bool openPage(const std::string& address) = 0;
};

}  // namespace lumora
