#pragma once
// The translucent circle that shows, while a position-locked part is dragged,
// where the part may go. One per handle layer, its first child,
// so its coordinates are space units. It ignores touches.
#include <memory>

#include "display/container.h"
#include "display/display_image.h"
#include "display/tween.h"

namespace lumora {

class DraggingArea : public Sprite {
public:
    static constexpr double FADE_SECONDS = 0.2;
    static constexpr double HIGHLIGHT_SECONDS = 0.1;
    // The image spans 4/3 of the allowed diameter.
    static constexpr double IMAGE_TO_DIAMETER = 1.33333333333333;

    DraggingArea();
    ~DraggingArea() override;

    std::shared_ptr<DisplayImage> radiusImage;

    void show();
    void hide();
    void highlight(bool on);
    double radius() const { return radius_; }
    void setRadius(double r);

private:
    // A new fade replaces the running one and starts from the current opacity.
    void fade(TweenPtr& tween, DisplayObject& target, double alpha, double seconds);
    double radius_ = 0;
    TweenPtr areaFade_, imageFade_;
};

}  // namespace lumora
