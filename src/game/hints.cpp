#include "game/hints.h"
#include "game/det_math.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "game/optics/abstract_opt.h"
#include "game/optics/abstract_segm_opt.h"
#include "base/random.h"
#include "game/level_loader.h"
#include "game/optics/mirror.h"
#include "game/optics/receiver.h"
#include "game/space.h"

namespace lumora::hints {

namespace {
constexpr double PI = std::numbers::pi;
constexpr std::uint32_t PALETTE3[] = {Space::RED, Space::BLUE, Space::GREEN};
constexpr std::uint32_t PALETTE4[] = {Space::RED, Space::BLUE, Space::GREEN, Space::WHITE};

bool isColour(const AbstractOpt& p) {
    return p.lockedParameterType == ParamType::ColorPicker3 || p.lockedParameterType == ParamType::ColorPicker4;
}

// A mirror that reflects on both sides looks solved after a half turn.
bool halfTurnSymmetric(const AbstractOpt& p) {
    const auto* m = kindCast<Mirror>(&p);
    return m && m->backState == Mirror::BACK_MIRROR;
}

// The signed turn from `from` to `to`, in (-pi, pi] (or (-pi/2, pi/2] modulo a half turn).
double turn(double from, double to, bool modHalf) {
    const double period = modHalf ? PI : 2 * PI;
    double d = std::fmod(to - from, period);
    // fmod leaves d strictly within one period of 0, so a single correction is enough. From 0.1 to
    // 6.1 the raw difference 6.0 becomes about -0.28; modulo a half turn, 0 to 3.0 becomes about
    // -0.14.
    if (d > period / 2) d -= period;
    if (d <= -period / 2) d += period;
    return d;
}

// The index a tap sequence reaches for value: the palette entry, or the
// nearest of the four numeric values.
int valueIndex(const AbstractOpt& p, double value) {
    if (isColour(p)) {
        const bool four = p.lockedParameterType == ParamType::ColorPicker4;
        for (int i = 0; i < (four ? 4 : 3); ++i)
            if ((four ? PALETTE4[i] : PALETTE3[i]) == value) return i;
        return 0;
    }
    int j = 0;
    double best = INFINITY;
    for (int i = 0; i < 4; ++i) {
        const double d = std::fabs(p.lockedParameterValues[i] - value);
        if (d < best) {
            best = d;
            j = i;
        }
    }
    return j;
}
}  // namespace

double offset(const AbstractOpt& p, Property property, double diag) {
    switch (property) {
        case Property::Position: {
            if (!p.positionLocked) return 0;
            const double R = p.lockedPositionRadius * diag;
            const double d = dmath::hypot(p.x - p.originalPosition.x, p.y - p.originalPosition.y);
            // With no room to move, any displacement counts as fully off, which also avoids
            // dividing by zero. Otherwise a locked radius of 0.1 and a diagonal of 1000 allow 100
            // units, and a part 30 units away scores 0.3.
            if (R <= 0) return d > 0 ? 1 : 0;
            return std::min(1.0, d / R);
        }
        case Property::Angle: {
            const AbstractSegmOpt* s = p.asSegment();
            if (!p.rotationLocked || !s) return 0;
            // The divisor is pi for two-sided mirrors as well, so their score is at most 0.5.
            return std::fabs(turn(p.originalRotation, s->angle, halfTurnSymmetric(p))) / PI;
        }
        case Property::Radius: {
            if (!p.diameterLocked) return 0;
            // The limits are fractions of the diagonal: a span of 0.2 with a diagonal of 1000
            // gives a range of 50, so a radius 10 off scores 0.2.
            const double range = (p.lockedMaxDiameter - p.lockedMinDiameter) * diag * 0.25;
            const double d = std::fabs(p.radius - p.originalDiameter);
            if (range <= 0) return d > 0 ? 1 : 0;
            return std::min(1.0, d / range);
        }
        case Property::Parameter: {
            if (!p.parameterLocked || !p.hasOriginalParameter) return 0;
            if (isColour(p)) return p.parameterValue() == p.originalParameter ? 0 : 1;
            // Numeric parameters are compared by button index, colours by exact value.
            return p.currentValueID == valueIndex(p, p.originalParameter) ? 0 : 1;
        }
    }
    return 0;
}

Fix solvedFix(const AbstractOpt& p, int index, Property property) {
    Fix f;
    f.part = index;
    f.property = property;
    switch (property) {
        case Property::Position:
            f.x = p.originalPosition.x;
            f.y = p.originalPosition.y;
            break;
        case Property::Angle: {
            f.value = p.originalRotation;
            // A two-sided mirror goes to the nearer of its two solved angles
            // when the turn limit lets it.
            if (const AbstractSegmOpt* s = p.asSegment(); s && halfTurnSymmetric(p)) {
                // Taking the smallest turn off the current angle lands on the original rotation or
                // a half turn from it. With an original of 0 and a current angle of 3.0, near is
                // about 3.14. It is used only if its full-circle distance from the original is
                // within the limit; the 1e-9 absorbs rounding at the boundary.
                const double near = s->angle - turn(p.originalRotation, s->angle, true);
                if (std::fabs(turn(p.originalRotation, near, false)) <= p.lockedMaxDeltaRotation * PI + 1e-9)
                    f.value = near;
            }
            break;
        }
        case Property::Radius: f.value = p.originalDiameter; break;
        case Property::Parameter: f.value = p.originalParameter; break;
    }
    return f;
}

std::vector<Candidate> candidates(const std::vector<AbstractOpt*>& parts, double diag) {
    std::vector<Candidate> out;
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (Property prop : {Property::Position, Property::Angle, Property::Radius, Property::Parameter})
            if (const double off = offset(*parts[i], prop, diag); off > 0)
                out.push_back({solvedFix(*parts[i], int(i), prop), off});
    return out;
}

namespace {
void applyFix(AbstractOpt& p, const Fix& f) {
    switch (f.property) {
        case Property::Position:
            p.setX(f.x);
            p.setY(f.y);
            break;
        case Property::Angle:
            if (AbstractSegmOpt* s = p.asSegment()) s->setAngle(f.value);
            break;
        case Property::Radius: p.setRadius(f.value); break;
        case Property::Parameter: applyParameter(p, f.value); break;
    }
}

// The live arrangement on a fresh copy of the level: where every part
// stands, its turn, size and parameter, and whether it shines.
bool copyArrangement(const Space& live, Space& scratch) {
    if (scratch.optics.size() != live.optics.size()) return false;
    for (std::size_t i = 0; i < live.optics.size(); ++i) {
        const AbstractOpt& from = *live.optics[i];
        AbstractOpt& to = *scratch.optics[i];
        if (from.toString() != to.toString()) return false;
        to.setX(from.x);
        to.setY(from.y);
        to.setRadius(from.radius);
        if (const AbstractSegmOpt* s = from.asSegment())
            if (AbstractSegmOpt* t = to.asSegment()) t->setAngle(s->angle);
        if (from.parameterLocked && from.hasParameterValue(from.lockedParameterType)) {
            to.currentValueID = from.currentValueID;
            to.applyParameterValue(from.parameterValue());
        }
    }
    return true;
}

// Light the receivers get over the run: per receiver the mean share of its
// target, capped at 1, summed.
double lightOver(Space& sp, int frames) {
    std::vector<double> got(sp.receivers.size(), 0);
    for (int f = 0; f < frames; ++f) {
        sp.update();
        for (std::size_t r = 0; r < sp.receivers.size(); ++r) {
            const Receiver& rc = *sp.receivers[r];
            if (rc.targetPhotonsPerFrame > 0) got[r] += rc.photonsPerFrame / rc.targetPhotonsPerFrame;
        }
    }
    double sum = 0;
    for (double g : got) sum += std::min(1.0, g / std::max(1, frames));
    return sum;
}
}  // namespace

std::optional<Fix> nextByEffect(const Space& live, std::string_view levelText, int frames) {
    const std::vector<Candidate> all = candidates(live.optics, live.diag);
    if (all.size() <= 1) return all.empty() ? std::nullopt : std::optional<Fix>(all[0].fix);
    std::optional<Fix> best;
    double bestLight = -1, bestOffset = 0;
    for (const Candidate& c : all) {
        // A scratch world of its own, seeded alike for every candidate, so
        // only the fix differs between the runs (and the live run's random
        // draws are untouched). It steps at its default 30 a second.
        Xoshiro256 rng(1);
        Space scratch(rng);
        scratch.init(live.w, live.h);
        try {
            LevelLoader::loadFromString(scratch, levelText);
        } catch (const std::exception&) {
            return next(live.optics, live.diag);
        }
        if (!copyArrangement(live, scratch)) return next(live.optics, live.diag);
        applyFix(*scratch.optics[c.fix.part], c.fix);
        const double light = lightOver(scratch, frames);
        scratch.reset();
        // A clear gain wins; within a hair the farther property does.
        const double EPS = 1e-6;
        if (light > bestLight + EPS || (std::fabs(light - bestLight) <= EPS && c.offset > bestOffset)) {
            best = c.fix;
            bestLight = light;
            bestOffset = c.offset;
        }
    }
    return best;
}

std::optional<Fix> next(const std::vector<AbstractOpt*>& parts, double diag) {
    std::optional<Fix> best;
    double bestOff = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (Property prop : {Property::Position, Property::Angle, Property::Radius, Property::Parameter}) {
            const double off = offset(*parts[i], prop, diag);
            // Starting from 0 with a strict comparison means solved properties never qualify. On a
            // tie the earlier part wins, and within a part the order of the property list above
            // decides.
            if (off > bestOff) {
                bestOff = off;
                best = solvedFix(*parts[i], int(i), prop);
            }
        }
    }
    return best;
}

void applyParameter(AbstractOpt& p, double value) {
    // The index must follow the value, since offset judges a numeric parameter by currentValueID
    // alone.
    p.currentValueID = valueIndex(p, value);
    p.applyParameterValue(value);
}

}  // namespace lumora::hints
