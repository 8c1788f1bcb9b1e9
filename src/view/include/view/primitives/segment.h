#pragma once
// The strip most segment parts are drawn from: a horizontal strip of a given
// half-length (`width`) and thickness, centred on the local x axis, an end cap
// at each end and an optional second strip laid over it. Textures keep their
// proportions: the strip is exactly one texture tall and repeats the texture
// along its length, and the caps are scaled like the strip.
#include <string>

#include "display/container.h"
#include "display/display_image.h"
#include "display/tiled_image.h"

namespace lumora {

class Segment : public Sprite {
public:
    // Caps, then strip, then overlay (empty: none).
    Segment(const std::string& tipID, const std::string& bodyID, const std::string& overlayID = {});

    DisplayImagePtr left, right;  // end caps
    TiledImagePtr body;           // the strip
    TiledImagePtr overlay;        // drawn over the strip, optional

    const std::string& tipID() const { return tipID_; }
    const std::string& bodyID() const { return bodyID_; }
    const std::string& overlayID() const { return overlayID_; }
    // Replace that piece (the new one goes on top); the name in place already
    // changes nothing, the empty text removes it.
    void setTipID(const std::string& name);
    void setBodyID(const std::string& name);
    void setOverlayID(const std::string& name);

    // The half-length (not the drawn width); writing it lays the pieces out again.
    double width() const { return width_; }
    void setWidth(double halfLength) override;
    // The scale the textures are drawn at.
    double textureScale() const { return scale_; }
    // h != 0 makes the strip h thick (strip, overlay and caps scale together);
    // 0 only applies the current scale.
    void rescale(double h = 0);
    // Lays the pieces out for the current half-length.
    void redraw();
    void destroy();

private:
    std::string tipID_, bodyID_, overlayID_;
    double width_ = 100;
    double scale_ = 1;
    double bodyFrameH_ = 0, overlayFrameH_ = 0;
};

using SegmentPtr = std::shared_ptr<Segment>;

}  // namespace lumora
