#pragma once
// Sharing through the device's sharing service: the generic share that the
// title screen's SHARE starts, and a share screen with one button per network
// (FACEBOOK, TWITTER, SINA WEIBO where offered, OTHER NETWORKS, BACK).
// Every share carries a short message, the game's web page and one of the
// two share pictures, chosen anew each time.
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/random.h"
#include "display/container.h"
#include "display/event.h"
#include "ui/menu_text_button.h"
#include "ui/game_session.h"

namespace lumora {

class ShareService;

class Social : public Sprite {
public:
    // Handed to the service unchanged with every generic share.
    static constexpr int SHARE_WIDTH = 380;
    static constexpr int SHARE_HEIGHT = 512;
    // Attachment names are "attach" + a whole number below this + ".png".
    static constexpr int ATTACH_RANGE = 1048575;
    static constexpr int PICTURES = 2;
    static constexpr double REMOVE_DELAY_MS = 600;
    static constexpr double TITLE_DELAY_MS = 600;

    // The sharing service, the Facebook channel's application id (empty:
    // the channel is not initialised) and the folder of share_0.png and
    // share_1.png are the session's services; the picture and attachment
    // number are drawn from the session's shareRandom.
    // Throws std::logic_error "Call Social.INSTANCE instead of creating a new
    // instance!" while another lives in the session.
    explicit Social(GameSession& session);
    ~Social() override;

    // The share screen's buttons, top to bottom (BACK last).
    MenuTextButtonPtr facebookBtn, twitterBtn, sinaWeiboBtn, otherBtn, backButton;
    std::vector<MenuTextButtonPtr> buttons;

    // The device offers the sharing service.
    bool isSupported() const;
    // The session's sharing service; null on a device without one.
    ShareService* device() const;
    // The generic share (also FACEBOOK and OTHER NETWORKS); nothing happens
    // where it is not available.
    void shareGeneric();
    void shareTwitter();
    void shareSinaWeibo();

    void show();
    void hide();
    // BACK and the back key: to the title screen.
    void back();

    // What one share carries, built anew for each.
    struct Content {
        std::string title, message, htmlMessage, link, picture;
    };
    Content content();
    std::string attachmentName();

    bool shown = false;

private:
    GameSession& session_;
    void build();
    void hideImmidiately();
    void listenBack(bool on);
    void clearTimers();
    double draw();
    bool built_ = false;
    ShareService* client_ = nullptr;
    bool appEvents_ = false;
    DisplayObjectContainer* parent_ = nullptr;
    ListenerId backListener_ = 0;
    std::vector<TimerId> timers_;
    std::unique_ptr<Xoshiro256> ownRandom_;
};

}  // namespace lumora
