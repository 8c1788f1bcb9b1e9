#pragma once
// The base of every optical part: centre, radius, covered clusters, bounding
// box, the per-frame loop over nearby photons, and what a level can lock.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/cluster.h"
#include "game/part_kind.h"
#include "game/photon.h"
#include "game/space.h"

namespace lumora {

// A point of part geometry (centres, end points); named apart from the
// display's point type so both can be used in one file.
struct PartPoint {
    double x = 0, y = 0;
};

class AbstractSegmOpt;

class AbstractOpt {
public:
    AbstractOpt(double x, double y, double radius);
    virtual ~AbstractOpt() = default;
    AbstractOpt(const AbstractOpt&) = delete;
    AbstractOpt& operator=(const AbstractOpt&) = delete;

    // Read freely; write x, y and radius through setX, setY, setRadius.
    double x, y;
    double radius;
    double radius2;
    int cx, cy;  // integer parts of x and y at their last change
    std::vector<Cluster*> clusters;
    double left = 0, right = 0, top = 0, bottom = 0;

    bool positionLocked = false, diameterLocked = false, rotationLocked = false, parameterLocked = false;
    PartPoint lockedPositionCenter;
    double lockedPositionRadius = 0;  // fraction of Space::diag
    double lockedMinDiameter = 0, lockedMaxDiameter = 0;
    double lockedMaxDeltaRotation = 0;  // in units of pi
    ParamType lockedParameterType = ParamType::None;
    double lockedParameterMin = 0, lockedParameterMax = 0;
    std::array<double, 4> lockedParameterValues{0, 0, 0, 0};
    int currentValueID = 0;
    PartPoint originalPosition;
    double originalDiameter;  // the solved radius
    double originalRotation = 0;
    double originalParameter = 0;
    // Whether originalParameter holds a solved value (set by the scramble);
    // solve() leaves an unscrambled parameter alone.
    bool hasOriginalParameter = false;

    // Upper bound of draws for each scramble loop; a property whose draws all
    // fail keeps its solved value.
    static constexpr int MAX_SCRAMBLE_DRAWS = 1000;

    virtual std::string toString() const = 0;
    // Which entry of the part-kind table this part is.
    virtual PartKind kind() const = 0;
    // One frame of the part's effect on the photons of its clusters in `sp`,
    // the space that holds it.
    virtual void update(Space& sp);
    virtual void processPhoton(Space& sp, Photon& p);
    virtual void setY(double value);
    virtual void setX(double value);
    virtual void setRadius(double value);
    virtual void updateClusters();
    virtual void updateBounds();
    // The scramble of every locked property, drawing from sp.
    virtual void applyRandomValues(Space& sp);
    // Sets the property that lockedParameterType names. Throws
    // std::runtime_error "Unhandled parameter: <type>" for a type this kind
    // has no property for.
    virtual void applyParameterValue(double value);
    // The current value of that property (same error).
    double parameterValue() const;
    // Whether this kind has a property of that parameter type to read and set.
    bool hasParameterValue(ParamType type) const {
        double v = 0;
        return readParameter(type, v);
    }

    virtual AbstractSegmOpt* asSegment() { return nullptr; }
    const AbstractSegmOpt* asSegment() const { return const_cast<AbstractOpt*>(this)->asSegment(); }
    // The space that holds the part: Space::addOpticPart attaches it (and
    // builds its clusters from that space's grid), removal or the space's end
    // detaches it. The geometry writers find the grid through it; a part in
    // no space covers no clusters.
    Space* space() const { return space_; }
    void attach(Space& sp);
    void detach();

protected:
    // Called when the part leaves its space (removal or the space's end).
    virtual void removedFromSpace() {}

    // The property a parameter type names on this kind; false if none.
    virtual bool readParameter(ParamType type, double& out) const;
    virtual bool writeParameter(ParamType type, double value);

    // Hands every photon of the covered clusters to fn, taking each
    // cluster's count once (photons created meanwhile wait for next frame in
    // that cluster, but are seen in clusters whose turn has not come).
    template <class F>
    void forEachPhoton(Space& sp, F&& fn) {
        constexpr std::size_t AHEAD = 6;
        if (!sp.useClusterGrid) {
            const std::size_t n = sp.photons.size();
            for (std::size_t i = 0; i < n; ++i) {
                if (i + AHEAD < sp.photons.size()) prefetchPhoton(sp.photons[i + AHEAD]);
                fn(*sp.photons[i]);
            }
            return;
        }
        for (Cluster* cl : clusters) {
            const std::size_t n = cl->photons.size();
            for (std::size_t i = 0; i < n; ++i) {
                if (i + AHEAD < cl->photons.size()) prefetchPhoton(cl->photons[i + AHEAD]);
                if (Photon* p = cl->photons[i]) fn(*p);
            }
        }
    }

private:
    void scramblePosition(Space& sp);
    void scrambleDiameter(Space& sp);
    void scrambleRotation(Space& sp);
    void scrambleParameter(Space& sp);
    Space* space_ = nullptr;
};

// The part as the kind T when it is exactly that kind (its KIND), else
// null: code switches on kinds, not on the class tree, so a colour filter
// is no luminophore here.
template <class T>
T* kindCast(AbstractOpt* p) {
    return p && p->kind() == T::KIND ? static_cast<T*>(p) : nullptr;
}
template <class T>
const T* kindCast(const AbstractOpt* p) {
    return p && p->kind() == T::KIND ? static_cast<const T*>(p) : nullptr;
}

}  // namespace lumora
