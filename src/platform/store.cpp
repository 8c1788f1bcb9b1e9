/*
 * Screens an address by scheme and character set before handing it to an opener, which is either
 * supplied by the caller or falls back to openUrl. The store addresses come from build settings.
 */
#include "platform/store.h"

#include <array>
#include <string_view>

#include "platform/device.h"
#include "platform_services_settings.h"

namespace lumora {

StoreAddresses storeAddressesFromBuild() { return {LUMORA_SETTING_STORE_ANDROID, LUMORA_SETTING_STORE_IOS}; }

bool isOpenableAddress(const std::string& address) {
    static constexpr std::array<std::string_view, 6> schemes = {"https:", "http:",      "mailto:",
                                                                "market:", "itms-apps:", "itms-appss:"};
    bool known = false;
    for (std::string_view s : schemes)
        if (address.size() > s.size() && std::string_view(address).substr(0, s.size()) == s) known = true;
    if (!known) return false;
    // RFC 3986's unreserved and reserved characters and '%'; nothing else.
    static constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=%";
    // Bytes above 0x7F fit none of these ranges, so non-ASCII text passes only when
    // percent-encoded.
    for (unsigned char c : address) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum && allowed.find(char(c)) == std::string_view::npos) return false;
    }
    return true;
}

SystemStore::SystemStore(Opener open) : open_(std::move(open)) {
    if (!open_) open_ = [](const std::string& a) { return openUrl(a); };
}

bool SystemStore::openPage(const std::string& address) { return isOpenableAddress(address) && open_(address); }

}  // namespace lumora
