/*
 * Holds what parts have in common: centre, radius, the clusters they cover, their bounds, and the
 * scrambling of locked properties. attach gives the part its space, and from then on the setters
 * keep the list of covered clusters up to date; detach empties it. Parameters go through
 * readParameter and writeParameter, which subclasses override and which return false for a type
 * they do not know. applyRandomValues saves each locked value as the original before it looks for
 * a replacement.
 */
#include "game/optics/abstract_opt.h"
#include "game/det_math.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "game/math.h"
#include "game/optics/abstract_segm_opt.h"

namespace lumora {

namespace {
// scrambleParameter stores the index of the chosen colour in currentValueID, so the order of the
// entries matters.
constexpr std::uint32_t PALETTE3[] = {Space::RED, Space::BLUE, Space::GREEN};
constexpr std::uint32_t PALETTE4[] = {Space::RED, Space::BLUE, Space::GREEN, Space::WHITE};

// Types that applyParameterValue and scrambleParameter pass over without an error.
bool isNoValueType(ParamType t) { return t == ParamType::BackBlack || t == ParamType::OnewayBlackBack; }
[[noreturn]] void unhandled(ParamType type) {
    throw std::runtime_error("Unhandled parameter: " + std::string(paramTypeName(type)));
}
}  // namespace

AbstractOpt::AbstractOpt(double x_, double y_, double radius_)
    : x(x_),
      y(y_),
      radius(radius_),
      radius2(radius_ * radius_),
      cx(math::toInt32(x_)),
      cy(math::toInt32(y_)),
      originalPosition{x_, y_},
      originalDiameter(radius_) {
    lockedPositionCenter = {x_, y_};
    AbstractOpt::updateClusters();
}

void AbstractOpt::update(Space& sp) {
    forEachPhoton(sp, [this, &sp](Photon& p) { processPhoton(sp, p); });
}

void AbstractOpt::processPhoton(Space&, Photon&) {}

void AbstractOpt::attach(Space& sp) {
    space_ = &sp;
    updateClusters();
}

// removedFromSpace runs while space_ is still set; clearing space_ first would take the space away
// from it. updateClusters then finds no space and leaves the list empty.
void AbstractOpt::detach() {
    removedFromSpace();
    space_ = nullptr;
    updateClusters();
}

void AbstractOpt::setY(double value) {
    y = value;
    const int i = math::toInt32(value);
    // Clusters are rebuilt only when the whole-number coordinate changes: going from 10.2 to 10.9
    // keeps cy at 10 and skips the work.
    if (i != cy) {
        cy = i;
        updateClusters();
    }
}

void AbstractOpt::setX(double value) {
    x = value;
    const int i = math::toInt32(value);
    if (i != cx) {
        cx = i;
        updateClusters();
    }
}

// radius2 is the stored square of radius, so both must change together.
void AbstractOpt::setRadius(double value) {
    radius = value;
    radius2 = value * value;
    updateClusters();
}

// Lists the clusters touched by the square around the centre. With clusterBitSize 5, x 100 and
// radius 20, the columns run from 80 >> 5 = 2 to 120 >> 5 = 3. The entries point into sp.clusters,
// so those clusters must stay in place while the part is attached.
void AbstractOpt::updateClusters() {
    clusters.clear();
    if (!space_) {
        updateBounds();
        return;
    }
    Space& sp = *space_;
    const int shift = sp.clusterBitSize;
    int firstCol = math::toInt32(x - radius) >> shift;
    int lastCol = math::toInt32(x + radius) >> shift;
    int firstRow = math::toInt32(y - radius) >> shift;
    int lastRow = math::toInt32(y + radius) >> shift;
    // Cut to the grid. A part wholly outside ends up with first greater than last, so the loops
    // add nothing.
    if (firstCol < 0) firstCol = 0;
    if (firstRow < 0) firstRow = 0;
    if (lastCol > int(sp.wc) - 1) lastCol = int(sp.wc) - 1;
    if (lastRow > int(sp.hc) - 1) lastRow = int(sp.hc) - 1;
    for (int i = firstCol; i <= lastCol; ++i)
        for (int j = firstRow; j <= lastRow; ++j) clusters.push_back(&sp.clusters[i][j]);
    updateBounds();
}

void AbstractOpt::updateBounds() {
    left = x - radius;
    right = x + radius;
    top = y - radius;
    bottom = y + radius;
}

bool AbstractOpt::readParameter(ParamType, double&) const { return false; }
bool AbstractOpt::writeParameter(ParamType, double) { return false; }

void AbstractOpt::applyParameterValue(double value) {
    if (isNoValueType(lockedParameterType)) return;
    if (!writeParameter(lockedParameterType, value)) unhandled(lockedParameterType);
}

// No type is exempt here, unlike in applyParameterValue: whatever readParameter refuses throws.
double AbstractOpt::parameterValue() const {
    double v = 0;
    if (!readParameter(lockedParameterType, v)) unhandled(lockedParameterType);
    return v;
}

// The steps all draw from sp.uniform(), so their order decides which draws each one gets.
void AbstractOpt::applyRandomValues(Space& sp) {
    if (positionLocked) scramblePosition(sp);
    if (diameterLocked) scrambleDiameter(sp);
    if (rotationLocked && asSegment()) scrambleRotation(sp);
    if (parameterLocked) scrambleParameter(sp);
}

// Draws an angle and a distance around lockedPositionCenter until the point is far enough from the
// old place and inside the margins. If no draw fits, the part stays where it is.
void AbstractOpt::scramblePosition(Space& sp) {
    originalPosition = {x, y};
    const double R = lockedPositionRadius * sp.diag;
    for (int n = 0; n < MAX_SCRAMBLE_DRAWS; ++n) {
        const double phi = sp.uniform() * std::numbers::pi * 2;
        const double rho = sp.uniform() * R;
        const double candX = lockedPositionCenter.x + dmath::cos(phi) * rho;
        const double candY = lockedPositionCenter.y + dmath::sin(phi) * rho;
        const double dx = candX - originalPosition.x;
        const double dy = candY - originalPosition.y;
        // The distance is cut to a whole number first: with R 100 the limit is 30, so 29.9 is
        // refused and 30.5 accepted.
        const bool tooNear = math::toInt32(std::sqrt(dx * dx + dy * dy)) < 0.3 * R;
        const double m = sp.scrambleMargin;
        const bool outside = candX < m || candY < m || candX > sp.w - m || candY > sp.h - m;
        if (!tooNear && !outside) {
            setX(candX);
            setY(candY);
            return;
        }
    }
}

// The result is a radius, and originalDiameter holds a radius too. With limits 0.1 and 0.3, diag
// 1000 and a draw of 0.5, the candidate is 0.2 * 1000 * 0.25 = 50.
void AbstractOpt::scrambleDiameter(Space& sp) {
    originalDiameter = radius;
    for (int n = 0; n < MAX_SCRAMBLE_DRAWS; ++n) {
        const double cand =
            (lockedMinDiameter + (lockedMaxDiameter - lockedMinDiameter) * sp.uniform()) * sp.diag * 0.25;
        // At least a fifth of the old radius must change: from 45, a candidate of 50 is redrawn
        // because 5 is less than 9.
        if (math::abs(cand - originalDiameter) >= 0.2 * originalDiameter) {
            setRadius(cand);
            return;
        }
    }
}

// The caller has checked asSegment, so seg is not null. A lockedMaxDeltaRotation of 0.5 allows
// turns up to half of pi either way, and turns under 0.2 radians are redrawn.
void AbstractOpt::scrambleRotation(Space& sp) {
    AbstractSegmOpt* seg = asSegment();
    originalRotation = seg->angle;
    const double pi = std::numbers::pi;
    const double r1 = sp.uniform();
    double sign = sp.uniform() > 0.5 ? 1 : -1;
    double cand = originalRotation + lockedMaxDeltaRotation * r1 * sign * pi;
    for (int n = 1; math::abs(cand - originalRotation) < 0.4 * lockedMaxDeltaRotation; ++n) {
        if (n >= MAX_SCRAMBLE_DRAWS) return;
        const double r = sp.uniform();
        sign = sp.uniform() > 0.5 ? 1 : -1;
        // The power favours larger turns on a redraw: 0.1 becomes about 0.25.
        cand = originalRotation + lockedMaxDeltaRotation * dmath::pow(r, 0.6) * sign * pi;
    }
    seg->setAngle(cand);
}

void AbstractOpt::scrambleParameter(Space& sp) {
    const ParamType type = lockedParameterType;
    if (isNoValueType(type)) return;
    const bool picker3 = type == ParamType::ColorPicker3;
    const bool picker4 = type == ParamType::ColorPicker4;
    if (!picker3 && !picker4 && !isNumericParam(type)) unhandled(type);
    // Saved before anything is written; hasOriginalParameter marks the saved value as usable.
    originalParameter = parameterValue();
    hasOriginalParameter = true;
    if (picker3 || picker4) {
        const std::uint32_t* palette = picker3 ? PALETTE3 : PALETTE4;
        const int size = picker3 ? 3 : 4;
        for (int n = 0; n < MAX_SCRAMBLE_DRAWS; ++n) {
            // Stays inside the palette as long as uniform() is below 1.
            const int i = math::toInt32(sp.uniform() * size);
            if (palette[i] != originalParameter) {
                applyParameterValue(palette[i]);
                currentValueID = i;
                return;
            }
        }
        return;
    }
    // Finds the step nearest to the original value; on a tie the earlier one wins. With values
    // 0.1, 0.2, 0.3, 0.4 and an original of 0.29, j is 2, and the loop below redraws until k is
    // another step.
    int j = 0;
    double best = 16777215;
    for (int i = 0; i < 4; ++i) {
        const double d = math::abs(lockedParameterValues[i] - originalParameter);
        if (d < best) {
            best = d;
            j = i;
        }
    }
    for (int n = 0; n < MAX_SCRAMBLE_DRAWS; ++n) {
        const int k = math::toInt32(sp.uniform() * 4);
        if (k != j) {
            currentValueID = k;
            applyParameterValue(lockedParameterValues[k]);
            return;
        }
    }
}

}  // namespace lumora
