#pragma once
// The handles of one optical part: move (`dragger`), rotation (`rotator`),
// scale (`scaler`) and parameter (`changer`), one per lock the level put on
// the part. The controller sits at the part's centre in the handle layer
// (space units); update() places the handles after the part every frame.
// All state a handle changes lives in the part, so a controller can be
// rebuilt over the same part at any time.
#include <memory>
#include <optional>

#include "display/tween.h"
#include <vector>

#include "view/controllers.h"
#include "view/controllers/handle_rules.h"
#include "view/controllers/ui_button.h"

namespace lumora {

class AbstractOpt;
class DraggingArea;

class OpticController : public HandleSet {
public:
    static inline const char* MOVE_ICON = "moveButton0000";
    static inline const char* ROTATION_ICON = "rotationButton0000";
    static inline const char* SCALE_ICON = "scaleButton0000";
    static inline const char* BUTTON_BG = "buttonBG0000";
    static inline const char* FOCUS_RING = "focusRing0000";
    // The arc of allowed angles shows while the part is turned, and fades
    // this many frames after the last turn; a turn stopped by the limit
    // draws it in the warning colour and bumps the handle.
    static constexpr int ARC_FRAMES = 45;
    static constexpr int ARC_FADE_FRAMES = 15;
    static constexpr std::uint32_t ARC_COLOUR = 0xFFE070;
    static constexpr std::uint32_t ARC_LIMIT_COLOUR = 0xFF6040;
    static constexpr double BUMP_SCALE = 0.82;
    static constexpr double BUMP_SECONDS = 0.08;

    // `layer`: the handle layer it lives in, with the space and the dragging
    // area; it must outlive the controller (it does: it owns it).
    OpticController(AbstractOpt& part, Controllers& layer);
    ~OpticController() override;

    AbstractOpt* part;
    UIButtonPtr dragger, rotator, scaler, changer;
    // Circular parts: the direction of the scale handle on the rim.
    std::optional<handles::Vec> lastRoundBodyScaleTouch;
    std::vector<reach::HandleSpot> spots_;  // update's storage, kept from frame to frame

    void update() override;
    std::vector<DisplayObject*> handleObjects() override;
    void appendHandleObjects(std::vector<DisplayObject*>& out) override;
    void updateChangerIcon();

    // Keys and the pad work on the focused part through the handles' own
    // rules (limits, bounds, margins).
    bool hasHandles() const { return dragger || rotator || scaler || changer; }
    // A ring around each handle while the part has the keyboard's focus.
    void setFocused(bool on);
    bool focused() const { return !rings_.empty(); }
    // Each step is a move of the layer's (Controllers::perform); steps of
    // one `gesture` (a held key) fold into one undo.
    // Moves the centre by (dx, dy) space units (whole units after the step).
    void stepMove(double dx, double dy, std::uint64_t gesture = UndoStack::NO_GESTURE);
    // Turns by delta radians.
    void stepTurn(double delta, std::uint64_t gesture = UndoStack::NO_GESTURE);
    // The arc of allowed angles (null until the part is first turned, and
    // for a part that may turn all the way round).
    const Sprite* turnArc() const { return arc_.get(); }
    bool atTurnLimit() const { return atLimit_; }
    // Multiplies the radius by factor.
    void stepScale(double factor, std::uint64_t gesture = UndoStack::NO_GESTURE);
    // The parameter button's tap.
    void tapChanger();
    // Steps the parameter to its next value, as a move.
    void applyNextValue();
    void moved(const Move& m) override;
    // Removes and disposes the handles, then the controller itself.
    void destroy() override;

    // Installs the factories through which the handle layer builds one
    // controller per part and its dragging area.
    static void installFactories(Controllers& layer);

private:
    const Space& space() const { return *layer_.space(); }
    DraggingArea* area() const;
    UIButtonPtr makeHandle(const char* icon);
    UIButton* handleFor(reach::Handle kind) const;
    void onDrag(Event& e);
    void onRotate(Event& e);
    void onScale(Event& e);
    void onChange(Event& e);
    // A touch that begins on a handle starts a gesture: one undo.
    void beginGesture(Event& e, UIButton* handle);
    bool perform(MoveProperty property, const PropertyValue& to, std::uint64_t gesture);
    std::uint64_t gesture_ = UndoStack::NO_GESTURE;
    bool isEmitter_ = false;
    std::vector<std::shared_ptr<DisplayImage>> rings_;
    std::shared_ptr<DisplayImage> changerSymbol_;  // a colour picker's shape
    const char* changerSymbolFrame_ = nullptr;
    void updateChangerSymbol();
    // After a turn to `wanted` that the limit made `got`.
    void turned(double wanted, double got);
    void buildArc();
    std::shared_ptr<Sprite> arc_;
    int arcFrames_ = 0;
    bool atLimit_ = false;
    TweenPtr bump_;
    Controllers& layer_;
};

using OpticControllerPtr = std::shared_ptr<OpticController>;

}  // namespace lumora
