#pragma once
// The profiles screen: the three player profiles, each with the share of all
// levels it has passed. The current one carries a glow and the pointer; a tap
// on another switches the progress store to it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "display/container.h"
#include "display/display_image.h"
#include "display/event.h"
#include "display/filter.h"
#include "display/tween.h"
#include "ui/menu_text_button.h"
#include "ui/game_session.h"

namespace lumora {

class Profiles : public Sprite {
public:
    static constexpr int TOTAL_PROFILES = 3;
    static constexpr double TITLE_DELAY_MS = 650;
    static constexpr double ARROW_SECONDS = 0.8;
    // The current profile's glow: white, soft, around the label.
    static constexpr std::uint32_t GLOW_COLOR = 0xFFFFFF;
    static constexpr double GLOW_STRENGTH = 1.5, GLOW_BLUR = 0.6;
    // The share of the pointer frame's width that the drawn arrow covers.
    static constexpr double ARROW_ART_SHARE = 0.2;

    // Throws std::logic_error "CAN'T CREATE ANOTHER INSTANCE OF SINGLETON"
    // while another lives in the session.
    explicit Profiles(GameSession& session);
    ~Profiles() override;

    std::shared_ptr<MenuTextButton> title;
    std::shared_ptr<MenuTextButton> backButton;
    std::vector<std::shared_ptr<MenuTextButton>> profiles;
    std::shared_ptr<DisplayImage> arrow;
    std::shared_ptr<GlowFilter> glow;

    void show();
    void hide();
    void hideImmidiately();
    void updateProfilesTitles(bool visible = false);

    // The whole percentage of all levels passed; 100 only when every level is.
    static int percentFor(int passed, int total);
    std::string profileLabel(int profile) const;
    // Screen y of profile button i.
    static double profileY(int i, double screenH);

    bool built() const { return built_; }
    bool shown() const { return shown_; }
    bool listensForBack() const { return backListener_ != 0; }
    // The profile whose button carries the glow (-1: none).
    int glowingProfile() const;

private:
    GameSession& session_;
    void build();
    void pick(int profile);
    void goBack();
    void listenForBack(bool on);
    void slideTo(double y, double seconds, const char* transition, bool removeAtEnd);
    int currentProfile() const;

    bool built_ = false;
    bool shown_ = false;
    DisplayObjectContainer* layer_ = nullptr;
    ListenerId backListener_ = 0;
    TweenPtr slide_, arrowMove_;
    std::vector<std::shared_ptr<DisplayQuad>> pads_;  // the profile buttons' touch areas
    std::vector<TimerId> timers_;
};

}  // namespace lumora
