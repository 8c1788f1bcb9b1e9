#pragma once
// Sharing on this platform. The desktop has no sharing service of its own;
// DesktopShare stands in for one with the networks' web share pages.
#include <functional>
#include <string>
#include <string_view>

#include "base/share.h"

namespace lumora {

// Percent-encodes UTF-8 text for one query value or mail field: every byte
// but A-Z a-z 0-9 - . _ ~ becomes %XX, so the text can never end the value,
// add a parameter or change the address.
std::string urlEncode(std::string_view text);
// The plain text of a short HTML message: tags dropped (an opening tag that
// joins two words leaves a space, <br> a line break), the five basic
// entities decoded.
std::string htmlToText(std::string_view html);

// The web and mail addresses the desktop share opens.
std::string twitterShareAddress(const std::string& message, const std::string& link);
std::string weiboShareAddress(const std::string& message, const std::string& link);
std::string facebookShareAddress(const std::string& link);
std::string mailShareAddress(const std::string& subject, const std::string& body);

struct DesktopShareOptions {
    // Where the share text goes (share.txt); empty: no sharing service.
    std::string folder;
    // Opens a checked address; default openUrl (platform/device.h).
    std::function<bool(const std::string&)> open;
    // Offer Sina Weibo (the player reads Chinese).
    bool sinaWeibo = false;
};

// Every share writes its text, link and picture path to <folder>/share.txt
// (for the player to copy or attach) and opens the web share page of the
// network, or a new mail for the generic share.
class DesktopShare final : public ShareService {
public:
    static inline const std::string FILE_NAME = "share.txt";
    explicit DesktopShare(DesktopShareOptions options);

    bool isSupported() const override { return !options_.folder.empty(); }
    bool isGenericShareAvailable() const override { return isSupported(); }
    void shareGeneric(const GenericShare& share) override;
    bool isNetworkAvailable(ShareNetwork network) const override;
    void compose(ShareNetwork network, const std::string& message, const std::string& picture,
                 const std::string& link) override;

    // The share text file's path; false from writeShareText when it could
    // not be written.
    std::string shareTextPath() const;

private:
    bool writeShareText(const std::string& title, const std::string& text, const std::string& link,
                        const std::string& picture) const;
    bool open(const std::string& address) const;
    DesktopShareOptions options_;
};

// The Facebook application id of the build (LUMORA_FACEBOOK_APP_ID), "" when unset.
std::string facebookAppIdFromBuild();
// Whether a desktop build offers DesktopShare as its sharing service
// (LUMORA_DESKTOP_SHARE; off by default, so SHARE keeps opening the profiles
// screen there).
bool desktopShareFromBuild();

}  // namespace lumora
