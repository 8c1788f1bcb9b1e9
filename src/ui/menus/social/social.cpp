/*
 * Offers the game's sharing screen, with buttons for Facebook, Twitter, Sina Weibo where
 * available, and a general share. build connects to the device's share service if it is supported
 * and may also route usage events through it. show and hide stagger the buttons with timers kept
 * in one list, so each call first cancels what the other left pending. Each share action gathers
 * fresh texts and a randomly drawn picture through content, then hands them to the service.
 */
#include "ui/social.h"

#include "base/services.h"
#include "base/share.h"
#include "base/trace.h"
#include "managers/cookies.h"
#include "managers/language.h"
#include "managers/metrics.h"
#include "ui/background.h"
#include "ui/screen_kit.h"
#include "ui/session_slot.h"
#include "ui/strings.h"
#include "ui/title_menu.h"
#include "view/ui_sizes.h"

namespace lumora {

namespace {
// Usage events to the Facebook channel's app-event log.
class AppEventSink final : public MetricsSink {
public:
    // Keeps a reference and does not own the service, so the service has to outlive this sink.
    explicit AppEventSink(ShareService& s) : service_(s) {}
    // The facade names app events itself ("level_fin_7").
    void log(const std::string& name, std::optional<std::int64_t>) override { service_.logAppEvent(name); }

private:
    ShareService& service_;
};
}  // namespace

Social::Social(GameSession& session) : session_(session) {
    claimSlot(session_.social, this, "Social");
    addEventListener(Event::ADDED, [this](Event& e) {
        if (e.target() == this && !built_) build();
    });
}

Social::~Social() {
    listenBack(false);
    clearTimers();
    // Takes the sink out of the metrics object, but only if this screen put one there.
    if (appEvents_ && session_.metrics) session_.metrics->setAppEvents(nullptr);
    releaseSlot(session_.social, this);
}

ShareService* Social::device() const { return session_.services ? session_.services->share : nullptr; }

// The device is checked first, so this is also false when there are no services at all.
bool Social::isSupported() const { return device() && device()->isSupported(); }

void Social::build() {
    built_ = true;
    parent_ = parent();
    if (isSupported()) {
        // client_ stays null on unsupported devices. The buttons still appear, but the Twitter and
        // Weibo actions then return early.
        client_ = device();
        const std::string& appId = session_.services->facebookAppId;
        // Initialisation needs an app id, while the event sink below is installed with or without
        // one.
        if (client_->supportsFacebook() && !appId.empty()) client_->initFacebook(appId);
        if (client_->supportsFacebook() && session_.metrics) {
            // The metrics object takes ownership of the sink; appEvents_ records that it must be
            // detached on destruction.
            session_.metrics->setAppEvents(std::make_unique<AppEventSink>(*client_));
            appEvents_ = true;
        }
    }

    const double h = UiSizes::textButtonHeight;
    facebookBtn = std::make_shared<MenuTextButton>(session_, "FACEBOOK", 1, h);
    twitterBtn = std::make_shared<MenuTextButton>(session_, "TWITTER", 2, h);
    // Made only where the network is available, so sinaWeiboBtn may stay null and the list holds
    // four or five buttons.
    if (client_ && client_->isNetworkAvailable(ShareNetwork::SinaWeibo))
        sinaWeiboBtn = std::make_shared<MenuTextButton>(session_, "SINAWEIBO", 3, h);
    otherBtn = std::make_shared<MenuTextButton>(session_, "SOCIAL_APP", 4, h);
    backButton = std::make_shared<MenuTextButton>(session_, "BACK", 0, h);
    buttons = {facebookBtn, twitterBtn};
    if (sinaWeiboBtn) buttons.push_back(sinaWeiboBtn);
    buttons.push_back(otherBtn);
    buttons.push_back(backButton);

    const double H = stageH(session_);
    const double n = double(buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        addChild(buttons[i]);
        // Spreads the buttons from 0.15 of the height downwards. With five buttons on a screen
        // 1000 high they land at 150, 290, 430, 570 and 710; BACK, the last, is then moved to the
        // bottom.
        buttons[i]->y = H * (0.15 + 0.7 * double(i) / n);
    }
    // Measured at its resting size: hidden, a button has no height.
    backButton->y = H - 1.2 * backButton->height();
    for (auto& b : buttons) b->hideImmidiately();

    onTap(*facebookBtn, [this] {
        trace("facebook");
        // Goes through the same general share as the last share button; just the trace text
        // differs.
        shareGeneric();
    });
    onTap(*twitterBtn, [this] { shareTwitter(); });
    if (sinaWeiboBtn) onTap(*sinaWeiboBtn, [this] { shareSinaWeibo(); });
    onTap(*otherBtn, [this] {
        trace("generic social");
        shareGeneric();
    });
    onTap(*backButton, [this] { back(); });
    hideImmidiately();
}

void Social::hideImmidiately() {
    clearTimers();
    listenBack(false);
    shown = false;
    visible = false;
    removeFromParent();
}

// The list is emptied even when the timers are gone, so old ids are not cleared a second time.
void Social::clearTimers() {
    if (session_.timers)
        for (TimerId id : timers_) uiTimers(session_).clearTimer(id);
    timers_.clear();
}

void Social::listenBack(bool on) {
    if (on) addBackListener(session_, backListener_, [this] { back(); });
    else removeBackListener(session_, backListener_);
}

void Social::show() {
    // A hide still under way (its staggered hides, its removal) stops here.
    clearTimers();
    reattach(*this, parent_);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        MenuTextButton* b = buttons[i].get();
        // Buttons appear one after another at 260, 410, 560 ms and so on. The raw pointer holds
        // because the buttons belong to this object, whose destructor clears these timers.
        timers_.push_back(uiTimers(session_).setTimeout(150.0 * double(i) + 260, [b] { b->show(); }));
    }
    visible = true;
    touchable = true;
    shown = true;
    listenBack(true);
}

void Social::hide() {
    // Cancels reveals still waiting, which would otherwise bring buttons back during the hide.
    clearTimers();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        MenuTextButton* b = buttons[i].get();
        if (i == 0) b->hide();
        else timers_.push_back(uiTimers(session_).setTimeout(100.0 * double(i), [b] { b->hide(); }));
    }
    listenBack(false);
    shown = false;
    timers_.push_back(uiTimers(session_).setTimeout(REMOVE_DELAY_MS, [this] { removeFromParent(); }));
}

void Social::back() {
    hide();
    // Deliberately absent from timers_: a later clearTimers does not stop the title's return, and
    // the callback needs just the session.
    uiTimers(session_).setTimeout(TITLE_DELAY_MS, [s = &session_] {
        if (s->titleMenu) s->titleMenu->show();
    });
    if (session_.background) session_.background->animate(true);
    if (session_.cookies) session_.cookies->saveCookies();
}

// A generator supplied by the session takes precedence, which makes the draws controllable from
// outside. Otherwise one is created on first use, seeded from the system, and kept.
double Social::draw() {
    if (Random* random = session_.shareRandom) return random->uniform();
    if (!ownRandom_) ownRandom_ = std::make_unique<Xoshiro256>(Xoshiro256::systemSeed());
    return ownRandom_->uniform();
}

Social::Content Social::content() {
    Content c;
    c.title = stringByID(session_, "SOCIAL_TITLE");
    c.message = stringByID(session_, "SOCIAL_MESSAGE");
    c.htmlMessage = stringByID(session_, "SOCIAL_MESSAGE_HTML");
    c.link = session_.language ? session_.language->webPage() : Language::WEB_PAGE_TOKEN;
    // Turns a draw into an index from 0 to PICTURES - 1. With four pictures, 0.6 gives int(2.4) =
    // 2, and the min keeps a draw of 1.0 at 3.
    const int k = std::min(PICTURES - 1, int(draw() * PICTURES));
    const std::string dir =
        session_.services && !session_.services->sharePictures.empty() ? session_.services->sharePictures : "images";
    c.picture = dir + "/share_" + std::to_string(k) + ".png";
    return c;
}

// A new number is drawn for each share, independently of the picture; ATTACH_RANGE bounds it in
// the same way.
std::string Social::attachmentName() {
    const int n = std::min(ATTACH_RANGE - 1, int(draw() * ATTACH_RANGE));
    return "attach" + std::to_string(n) + ".png";
}

void Social::shareGeneric() {
    // Falls back to asking the device again when build did not find a supported service.
    ShareService* s = client_ ? client_ : (isSupported() ? device() : nullptr);
    if (!s || !s->isGenericShareAvailable()) return;
    const Content c = content();
    GenericShare share;
    share.title = c.title;
    // The general share takes the HTML text and sets the matching flag, while the network-specific
    // shares use the plain message.
    share.message = c.htmlMessage;
    share.html = true;
    share.picture = c.picture;
    share.width = SHARE_WIDTH;
    share.height = SHARE_HEIGHT;
    share.attachmentName = attachmentName();
    s->shareGeneric(share);
}

void Social::shareTwitter() {
    trace("twitter");
    if (!client_) return;
    const Content c = content();
    // The direct composer is preferred because it also carries the link. The tweet sheet is the
    // fallback and gets the message and picture alone; with neither, nothing happens.
    if (client_->isNetworkAvailable(ShareNetwork::Twitter))
        client_->compose(ShareNetwork::Twitter, c.message, c.picture, c.link);
    else if (client_->isTweetSheetAvailable())
        client_->tweetSheet(c.message, c.picture);
}

void Social::shareSinaWeibo() {
    trace("sina weibo");
    if (!client_) return;
    const Content c = content();
    // Availability is not asked again, since the button that leads here exists only if build found
    // the network available.
    client_->compose(ShareNetwork::SinaWeibo, c.message, c.picture, c.link);
}

}  // namespace lumora
