#pragma once
// The device's sharing service as the game uses it: a generic share sheet,
// composers for single networks and the Facebook channel.
#include <string>

namespace lumora {

enum class ShareNetwork { Facebook, Twitter, SinaWeibo };

// One generic share, in the order the share sheet takes it.
struct GenericShare {
    std::string title;
    std::string message;
    bool html = false;     // message is HTML
    std::string picture;   // file path of the picture
    int width = 0, height = 0;  // handed to the service unchanged
    std::string attachmentName;
};

class ShareService {
public:
    virtual ~ShareService() = default;
    // The device offers the service at all.
    virtual bool isSupported() const = 0;
    virtual bool supportsFacebook() const { return false; }
    virtual void initFacebook(const std::string& appId) { (void)appId; }
    // An app event on the Facebook channel (usage events).
    virtual void logAppEvent(const std::string& name) { (void)name; }
    virtual bool isGenericShareAvailable() const = 0;
    virtual void shareGeneric(const GenericShare& share) = 0;
    // A composer for this one network is available.
    virtual bool isNetworkAvailable(ShareNetwork network) const = 0;
    virtual void compose(ShareNetwork network, const std::string& message, const std::string& picture,
                         const std::string& link) = 0;
    virtual bool isTweetSheetAvailable() const { return false; }
    virtual void tweetSheet(const std::string& message, const std::string& picture) {
        (void)message;
        (void)picture;
    }
};

}  // namespace lumora
