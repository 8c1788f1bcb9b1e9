/*
 * Runs the options screen: language row, music and effects volumes, the symbols switch and a
 * progress reset with a confirmation step. The object builds itself the first time it is added to
 * a parent, then detaches and waits for show, which puts it back. Controls write straight into the
 * session's cookies, which hold the current values, and leaving through onBack saves them. hide
 * turns off input at once but stays attached until a timer removes it, so show has to cancel that
 * timer.
 */
#include "ui/options.h"

#include <algorithm>
#include <cmath>

#include "display/stage.h"
#include "display/touch.h"
#include "managers/cookies.h"
#include "managers/language.h"
#include "managers/sound_man.h"
#include "ui/background.h"
#include "ui/screen_kit.h"
#include "ui/session_slot.h"
#include "ui/strings.h"
#include "ui/title_menu.h"
#include "view/ui_sizes.h"

namespace lumora {

std::string Options::volumeText(const GameSession& session, const std::string& id, double volume) {
    if (volume == 0) return stringByID(session, id) + ": " + stringByID(session, "OFF");
    return stringByID(session, id) + ": " + std::to_string(int(volume * 100)) + "%";
}

std::string Options::symbolsText(const GameSession& session, bool on) {
    return stringByID(session, "SYMBOLS") + ": " + stringByID(session, on ? "ON" : "OFF");
}

Options::Options(GameSession& session) : session_(session) {
    claimSlot(session_.options, this, "Options");
    addEventListener(Event::ADDED, [this](Event& e) {
        // Additions reported for another target are ignored, and built_ keeps a later re-adding by
        // show from building twice.
        if (e.target() == this && !built_) build();
    });
}

Options::~Options() {
    stopListeningForBack();
    removeLanguageListener(session_, languageListener_);
    // The removal callback captures this, so it must not outlive the menu. The timers may already
    // be gone at this point, hence the check.
    if (removeTimer_ && session_.timers) uiTimers(session_).clearTimer(removeTimer_);
    releaseSlot(session_.options, this);
}

// Runs while attached to the parent. The order matters: children are added, laid out and measured
// at full size, and only then hidden and detached.
void Options::build() {
    built_ = true;
    // Remembered so that show can attach the menu again after build has taken it off.
    if (parent()) parent_ = parent()->shared_from_this();
    const double h = UiSizes::textButtonHeight;
    language = std::make_shared<MenuTextButton>(session_, "LANGUAGE", 0, h);
    languageSelector = std::make_shared<LanguageSelector>(session_);
    musicToggle = std::make_shared<MenuTextButton>(session_, "", 0, h);
    sfxToggle = std::make_shared<MenuTextButton>(session_, "", 0, h);
    musicSlider = std::make_shared<Slider>(session_);
    sfxSlider = std::make_shared<Slider>(session_);
    resetProgress = std::make_shared<MenuTextButton>(session_, "", 0, h);
    areyousure = std::make_shared<MenuTextButton>(session_, "AREYOUSURE", 0, h);
    yes = std::make_shared<MenuTextButton>(session_, "YES", 0, h);
    no = std::make_shared<MenuTextButton>(session_, "NO", 0, h);
    backButton = std::make_shared<MenuTextButton>(session_, "BACK", 0, h);
    symbolsToggle = std::make_shared<MenuTextButton>(session_, "", 0, h);
    areyousure->hideImmidiately();
    yes->hideImmidiately();
    no->hideImmidiately();
    for (const DisplayObjectPtr& item :
         std::initializer_list<DisplayObjectPtr>{languageSelector, language, musicToggle, sfxToggle, resetProgress,
                                                 backButton, musicSlider, sfxSlider, yes, no, areyousure,
                                                 symbolsToggle})
        addChild(item);
    // Adding centres every text button; the layout puts them where they belong.
    update();
    Cookies* c = session_.cookies;
    musicSlider->setValue(c ? c->mvolume : 1);
    sfxSlider->setValue(c ? c->svolume : 1);
    const double W = stageW(session_);
    musicToggle->x = 0.35 * W;
    sfxToggle->x = 0.35 * W;
    // Places the slider's centre half of both widths to the right of the toggle's centre, so the
    // two touch. A toggle at 350 that is 200 wide and a slider 300 wide give 350 + 100 + 150 =
    // 600. Both sliders share this x to stay aligned.
    const double sliderX = musicToggle->x + musicToggle->width() / 2 + musicSlider->width() / 2;
    musicSlider->setPosition(sliderX, musicToggle->y);
    sfxSlider->setPosition(sliderX, sfxToggle->y);
    for (MenuTextButton* item : {resetProgress.get(), yes.get(), no.get(), backButton.get(), symbolsToggle.get()})
        item->addEventListener(TouchEvent::TOUCH, [this, item](Event& e) { onItemTouch(e, item); });
    musicSlider->addEventListener(Event::CHANGE, [this](Event&) { onMusicChanged(); });
    sfxSlider->addEventListener(Event::CHANGE, [this](Event&) { onSoundChanged(); });
    // Comes after the slider positions are worked out, because those need the toggle's resting
    // width.
    for (MenuTextButton* b : {language.get(), musicToggle.get(), sfxToggle.get(), resetProgress.get(),
                              areyousure.get(), yes.get(), no.get(), backButton.get(), symbolsToggle.get()})
        b->hideImmidiately();
    musicSlider->triangleButton->hideImmidiately();
    sfxSlider->triangleButton->hideImmidiately();
    musicSlider->setScale(0);
    sfxSlider->setScale(0);
    languageSelector->alpha = 0;
    visible = false;
    touchable = false;
    removeFromParent();
    // The callback captures this; the destructor removes it through the stored handle.
    languageListener_ = onLanguageChange(session_, [this] { onLanguageChanged(); });
}

// These labels are put together from several strings or set by hand, so they are rebuilt here when
// the language changes. The volumes come from the sliders, which hold the values on screen.
void Options::refreshTexts() {
    musicToggle->setText(volumeText(session_, "MUSIC", musicSlider->value()));
    sfxToggle->setText(volumeText(session_, "SFX", sfxSlider->value()));
    resetProgress->setText(stringByID(session_, "RESETPROGRESS"));
    symbolsToggle->setText(symbolsText(session_, session_.cookies && session_.cookies->symbols));
}

// Lays out the screen for the current stage size and reloads the values from the cookies. It can
// be called before build, when it does nothing.
void Options::update() {
    if (!built_) return;
    const double W = stageW(session_), H = stageH(session_);
    const double c = std::floor(H / 2);
    language->x = 0.25 * W;
    language->y = c - 0.4 * H;
    // The flag row is 1.3 text buttons high, unless that would run it off
    // the right edge or into the label (4:3 and portrait screens).
    languageSelector->setScale(1);
    // Measured at scale 1, set just above; otherwise the scale from the previous call would be
    // counted again.
    const double rowH = languageSelector->height(), rowW = languageSelector->width();
    // The smaller of the height and width limits wins. A row 600 by 100 with a button height of 50
    // gets 65 / 100 = 0.65 from its height; if the allowed width is 300, then 300 / 600 = 0.5 is
    // used. A zero size skips its own limit, which avoids dividing by zero.
    double rowScale = rowH > 0 ? 1.3 * UiSizes::textButtonHeight / rowH : 1;
    if (rowW > 0) rowScale = std::min(rowScale, MAX_FLAG_ROW_SHARE * W / rowW);
    languageSelector->setScale(rowScale);
    languageSelector->x = 0.7 * W;
    languageSelector->y = language->y;
    musicToggle->y = c - 0.2 * H;
    sfxToggle->y = c - 0.05 * H;
    // The question sits almost on top of the reset button. The two share the place because onReset
    // and onNo swap one for the other.
    areyousure->y = c + 0.075 * H;
    resetProgress->y = c + 0.1 * H;
    yes->x = 0.4 * W;
    yes->y = c + 0.17 * H;
    no->x = 0.6 * W;
    no->y = c + 0.17 * H;
    // Below the reset area, above BACK.
    symbolsToggle->y = c + 0.27 * H;
    // Its resting height: while it pops in its scale says nothing.
    backButton->y = H - 1.1 * backButton->tf->boxHeight() * backButton->targetScale;
    Cookies* cookies = session_.cookies;
    // Stored volumes win over the sliders, so a profile change shows up here. Without cookies the
    // sliders keep what they have.
    const double mv = cookies ? cookies->mvolume : musicSlider->value();
    const double sv = cookies ? cookies->svolume : sfxSlider->value();
    sfxToggle->setText(volumeText(session_, "SFX", sv));
    musicToggle->setText(volumeText(session_, "MUSIC", mv));
    resetProgress->setText(stringByID(session_, "RESETPROGRESS"));
    symbolsToggle->setText(symbolsText(session_, cookies && cookies->symbols));
    musicSlider->setValue(mv);
    sfxSlider->setValue(sv);
}

void Options::show() {
    // A removal left over from a recent hide would otherwise take the reopened menu off the
    // screen.
    if (removeTimer_) uiTimers(session_).clearTimer(removeTimer_);
    removeTimer_ = 0;
    // The parent is held weakly; if it is gone, the menu is simply not attached.
    if (auto p = std::dynamic_pointer_cast<DisplayObjectContainer>(parent_.lock())) p->addChild(shared_from_this());
    resetProgress->setText(stringByID(session_, "RESETPROGRESS"));
    languageSelector->show();
    language->show();
    musicToggle->show();
    sfxToggle->show();
    backButton->show();
    symbolsToggle->show();
    musicSlider->show();
    sfxSlider->show();
    confirming_ = false;
    // Resetting is offered only when some level has been finished. The button is hidden again
    // otherwise, since an earlier showing may have left it up.
    if (session_.cookies && session_.cookies->anyLevelFinished()) resetProgress->show();
    else resetProgress->hideImmidiately();
    shown_ = true;
    visible = true;
    touchable = true;
    // Done on each showing, so positions follow the present stage size and the labels and sliders
    // follow the present cookies.
    update();
    listenForBack();
}

// Starts the buttons' closing animation and keeps the menu attached until the delay has passed.
// Clearing shown_ makes onItemTouch drop taps that land in between.
void Options::hide() {
    languageSelector->hide();
    for (MenuTextButton* b : {language.get(), musicToggle.get(), sfxToggle.get(), resetProgress.get(),
                              areyousure.get(), yes.get(), no.get(), backButton.get(), symbolsToggle.get()})
        b->hide();
    musicSlider->hide();
    sfxSlider->hide();
    confirming_ = false;
    shown_ = false;
    touchable = false;
    // Restarts the delay if hide is called twice, so at most one removal is pending and
    // removeTimer_ names it.
    if (removeTimer_) uiTimers(session_).clearTimer(removeTimer_);
    removeTimer_ = uiTimers(session_).setTimeout(REMOVE_DELAY_MS, [this] {
        removeTimer_ = 0;
        removeFromParent();
    });
    stopListeningForBack();
}

void Options::listenForBack() {
    addBackListener(session_, backListener_, [this] { onBack(); });
}

void Options::stopListeningForBack() { removeBackListener(session_, backListener_); }

void Options::onItemTouch(Event& e, MenuTextButton* item) {
    auto* te = e.as<TouchEvent>();
    // The tap must be on this very button, and the menu must not be closing already.
    if (!te || !te->getTap(item) || !shown_) return;
    if (item == resetProgress.get()) onReset();
    else if (item == yes.get()) onYes();
    else if (item == no.get()) onNo();
    else if (item == backButton.get()) onBack();
    else if (item == symbolsToggle.get()) onSymbols();
}

// The volume is applied and labelled at once but changes only the cookies in memory; onBack writes
// them out.
void Options::onMusicChanged() {
    const double v = musicSlider->value();
    if (session_.cookies) session_.cookies->mvolume = v;
    musicToggle->setText(volumeText(session_, "MUSIC", v));
    if (session_.sound) session_.sound->musicVolume(v);
}

// Updates the in-memory volume and the label, so sounds that read the cookies' value pick it up
// from there.
void Options::onSoundChanged() {
    const double v = sfxSlider->value();
    if (session_.cookies) session_.cookies->svolume = v;
    sfxToggle->setText(volumeText(session_, "SFX", v));
}

// Nothing is erased yet: the reset button gives way to the question, and onYes or onNo decides.
void Options::onReset() {
    confirming_ = true;
    areyousure->show();
    yes->show();
    no->show();
    resetProgress->hide();
}

void Options::hideConfirmation() {
    confirming_ = false;
    areyousure->hide();
    yes->hide();
    no->hide();
}

// The reset button stays hidden afterwards, as there is no progress left to erase. The next show
// decides afresh whether to offer it.
void Options::onYes() {
    hideConfirmation();
    // Kept in memory; the save on leaving the screen (or the periodic one) stores it.
    if (session_.cookies) session_.cookies->resetProgress();
    // The paused level may be one the reset locked again: no BACK to it.
    if (session_.titleMenu) session_.titleMenu->placeButtons();
}

void Options::onNo() {
    hideConfirmation();
    resetProgress->show();
}

void Options::onSymbols() {
    // Kept with the profile; saved on leaving the screen like the volumes.
    Cookies* c = session_.cookies;
    // The switch has no state of its own, so without cookies there is nothing to flip.
    if (!c) return;
    c->symbols = !c->symbols;
    symbolsToggle->setText(symbolsText(session_, c->symbols));
}

void Options::onBack() {
    hide();
    // Captures the session instead of this, so the title's return does not depend on the menu
    // still existing.
    uiTimers(session_).setTimeout(TITLE_DELAY_MS, [s = &session_] {
        if (s->titleMenu) s->titleMenu->show();
    });
    if (session_.background) session_.background->animate(true);
    // Comes last and stores what the controls changed in memory during the visit, including a
    // progress reset.
    if (session_.cookies) session_.cookies->saveCookies();
}

// Unlike the volumes, the language is saved at once, so it is kept even if the player never leaves
// through BACK.
void Options::onLanguageChanged() {
    if (!built_) return;
    refreshTexts();
    if (session_.cookies) {
        session_.cookies->setLanguage(currentLanguage(session_));
        session_.cookies->saveCookies();
    }
}

}  // namespace lumora
