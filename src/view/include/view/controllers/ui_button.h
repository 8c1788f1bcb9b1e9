#pragma once
// The icon button: an icon centred on the shared round background
// "buttonBG0000". The top bar, the option sliders and the handles of the
// optical parts use it. It sits below the screens in the module graph because
// the handles are made of it.
//
// Its displayed scale is targetScale × scaleFactor1 (hover) × scaleFactor2
// (appear; the handles preset it to the stage scale factor) × scaleFactor3
// (pulse). Its touch area never shrinks below its resting size, so a
// pulsing or hovering button stays as easy to hit with a finger.
#include <memory>
#include <string>

#include "display/container.h"
#include "display/display_image.h"
#include "display/event.h"
#include "display/tween.h"

namespace lumora {

class UIButtonEvent : public Event {
public:
    static constexpr const char* CLICK = "button_click";
    explicit UIButtonEvent(std::string type) : Event(std::move(type), false) {}
    std::string toString() const { return "ButtonEvent " + type(); }
};

class UIButton : public Sprite {
public:
    static constexpr double SHOW_SECONDS = 0.35;
    static constexpr double HOVER_SECONDS = 0.1;
    static constexpr double HOVER_SCALE = 1.1;
    static constexpr double PULSE_SECONDS = 0.2;
    static constexpr double PULSE_SCALE = 0.7;

    // roundButtonHeight ÷ the button's unscaled width (its round background's
    // when it has one, so every such button is one size), set when it is made
    // and again when it is first added to the tree.
    double targetScale = 1;

    // An empty iconID gives no icon; an empty bgID no background.
    explicit UIButton(const std::string& iconID, const std::string& bgID = "");
    ~UIButton() override;

    std::shared_ptr<DisplayImage> bg;
    std::shared_ptr<DisplayImage> icon;
    std::string iconID;
    bool hidden = false;
    std::shared_ptr<DisplayImage> hitThisSprite;
    double scaleFactor1 = 1, scaleFactor2 = 1, scaleFactor3 = 1;

    void show(bool visible = true);
    void hide();
    void hideImmidiately();
    void blink();
    void stopBlinking();
    bool blinking() const;
    void changeIcon(const std::string& id);
    void updateScale();
    // The pointing arrow "hitThis0000" beside the button.
    void setHitThisVisible(bool on);
    bool hitThisVisible() const { return hitThisSprite != nullptr; }

    DisplayObject* hitTest(Point local) override;
    void dispose() override;

private:
    void onAdded();
    void fitToButtonHeight();
    void onTouch(Event& e);
    void cancel(TweenPtr& t);
    TweenPtr startTween(TweenPtr& slot, double seconds, const char* transition);
    bool addedOnce_ = false;
    TweenPtr appear_, pulse_, hover_;
};

using UIButtonPtr = std::shared_ptr<UIButton>;

}  // namespace lumora
