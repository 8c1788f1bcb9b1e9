#pragma once
// The common part of the bodies drawn from one segment strip: the strip turned
// by the part's angle and as long as the part, both followed as they change.
#include <limits>
#include <string>

#include "view/bodies/abstract_body.h"
#include "view/primitives/segment.h"

namespace lumora {

class AbstractSegmOpt;

class SegmentPartBody : public AbstractBody {
public:
    SegmentPartBody(AbstractSegmOpt& part, const std::string& tipID, const std::string& bodyID,
                    const std::string& overlayID = {});

    SegmentPtr segment;
    double cachedAngle = std::numeric_limits<double>::quiet_NaN();
    double cachedRadius = std::numeric_limits<double>::quiet_NaN();

    // Angle and radius, then position.
    void redraw() override;
    void destroy() override;

protected:
    AbstractSegmOpt& segmentPart() const;
    // Hooks for pieces beside the strip that follow the angle or the length.
    virtual void angleChanged(double /*angle*/) {}
    virtual void radiusChanged(double /*radius*/) {}
};

}  // namespace lumora
