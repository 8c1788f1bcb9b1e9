#pragma once
// Something the frame clock advances: tweens, delayed calls, jugglers.
namespace lumora {

class Juggler;

class Animatable {
public:
    virtual ~Animatable() = default;
    virtual void advanceTime(double seconds) = 0;
    // The juggler that currently runs this, if any.
    Juggler* juggler() const { return juggler_; }
    // What a tween animates (for Juggler::removeTweens); null for anything else.
    virtual const void* tweenTarget() const { return nullptr; }

protected:
    // Takes this out of its juggler (it then stops being advanced).
    void removeFromJuggler();

private:
    friend class Juggler;
    Juggler* juggler_ = nullptr;
};

}  // namespace lumora
