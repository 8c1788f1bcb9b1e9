#include "view/controllers.h"

#include "frame_juggler.h"
#include "view/game_parts.h"
#include "view/ui_sizes.h"

namespace lumora {

Controllers::Controllers(Space* space) : space_(space) {
    // The target check ignores events that come from children, and attached_ limits the setup to
    // the first time.
    addEventListener(Event::ADDED, [this](Event& e) {
        if (e.target() == this && !attached_) attachFirstTime();
    });
}

Controllers::~Controllers() {
    // The tween refers to this layer by raw pointer, so it has to leave the juggler before the
    // layer goes.
    frameJuggler().removeTweens(this);
    // Another layer may have taken the focus since, so it is cleared just when it still points
    // here.
    if (space_ && &space_->controllersFocus() == static_cast<ControllersFocus*>(this))
        space_->setControllersFocus(nullptr);
}

void Controllers::attachFirstTime() {
    attached_ = true;
    // Remembered because show() needs it to add the layer again after hide().
    _parent = parent();
    if (!draggingArea_) setDraggingArea(draggingAreaFactory ? draggingAreaFactory() : nullptr);
}

void Controllers::setDraggingArea(DisplayObjectPtr area) {
    // A null area becomes an empty sprite, so draggingArea_ is not null afterwards. Index 0 keeps
    // it beneath the handles.
    if (!area) area = std::make_shared<Sprite>();
    if (draggingArea_ && draggingArea_ != area) removeChild(draggingArea_.get());
    draggingArea_ = std::move(area);
    addChildAt(draggingArea_, 0);
}

void Controllers::stopFade() {
    if (fade_) frameJuggler().remove(fade_.get());
    fade_.reset();
}

void Controllers::update() {
    ++updates_;
    for (std::size_t i = 0, n = controllers.size(); i < n; ++i) controllers[i]->update();
    if (!space_) return;
    // Member storage: settling runs every frame and should not allocate.
    std::vector<reach::HandleSpot>& spots = settled_;
    spots_.clear();
    refs_.clear();
    for (std::size_t i = 0, n = controllers.size(); i < n; ++i) {
        HandleSet* set = controllers[i].get();
        handles_.clear();
        set->appendHandleObjects(handles_);
        for (DisplayObject* h : handles_) {
            spots_.push_back({int(i), reach::Handle::Dragger, {set->x + h->x, set->y + h->y}});
            refs_.emplace_back(set, h);
        }
    }
    if (spots_.empty()) return;
    spots.assign(spots_.begin(), spots_.end());
    reach::settle(spots, currentScreen(space_));
    const std::vector<reach::HandleSpot>& before = spots_;
    for (std::size_t k = 0; k < spots.size(); ++k)
        if (spots[k].at.x != before[k].at.x || spots[k].at.y != before[k].at.y)
            refs_[k].second->setPosition(spots[k].at.x - refs_[k].first->x, spots[k].at.y - refs_[k].first->y);
}

void Controllers::focus() {
    reset();
    show();
    if (!space_) return;
    // A new attempt: the level as it stands now (scrambled) is its start.
    history_.begin(*space_);
    for (AbstractOpt* part : space_->optics) {
        HandleSetPtr c = handleFactory ? handleFactory(*part, *this) : nullptr;
        if (!c) {
            c = std::make_shared<HandleSet>();
            c->x = part->x;
            c->y = part->y;
        }
        controllers.push_back(c);
        addChild(c);
    }
}

void Controllers::show() {
    if (auto overlay = tutorialOverlay.lock())
        if (DisplayObjectContainer* p = overlay->parent()) p->addChild(overlay);
    if (auto self = weak_from_this().lock(); self && _parent) _parent->addChild(self);
    stopFade();
    fade_ = frameJuggler().tween(this, SHOW_SECONDS);
    fade_->fadeTo(*this, 1);
}

void Controllers::hide() {
    stopFade();
    fade_ = frameJuggler().tween(this, HIDE_SECONDS);
    fade_->fadeTo(*this, 0);
    fade_->onComplete = [this] { fade_.reset(); };
    removeFromParent();
}

void Controllers::reset() {
    frameJuggler().removeTweens(this);
    fade_.reset();
    while (!controllers.empty()) {
        auto c = controllers.back();
        // The set leaves the list before it is destroyed, and the local pointer keeps it alive
        // meanwhile.
        controllers.pop_back();
        c->destroy();
    }
    controllers = {};
}

int Controllers::indexOf(const AbstractOpt& part) const {
    if (!space_) return -1;
    const auto& parts = space_->optics;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i] == &part) return int(i);
    return -1;
}

bool Controllers::perform(Move m, std::uint64_t gesture, bool undoable) {
    if (!space_) return false;
    m.frame = updates_;
    if (!apply(*space_, m)) return false;
    if (m.part < int(controllers.size())) controllers[std::size_t(m.part)]->moved(m);
    if (undoable) history_.record(m, gesture);
    if (undoable && moveObserver) moveObserver(m, gesture);
    return true;
}

bool Controllers::performOn(const AbstractOpt& part, MoveProperty property, const PropertyValue& to,
                            std::uint64_t gesture) {
    const int i = indexOf(part);
    if (i < 0) return false;
    return perform(moveTo(*space_, i, property, to), gesture);
}

bool Controllers::undo() {
    if (!space_) return false;
    const std::vector<Move> back = history_.takeUndo();
    for (const Move& m : back) perform(m, UndoStack::NO_GESTURE, false);
    if (back.empty()) return false;
    if (historyObserver) historyObserver(HistoryStep::Undo);
    return true;
}

bool Controllers::canReset() const { return space_ && history_.awayFromStart(*space_); }

bool Controllers::resetAttempt() {
    if (!space_) return false;
    std::vector<Move> moves = history_.resetMoves(*space_);
    if (moves.empty()) return false;
    for (Move& m : moves) {
        perform(m, UndoStack::NO_GESTURE, false);
        m.frame = updates_;
    }
    history_.recordGroup(moves);
    if (historyObserver) historyObserver(HistoryStep::Reset);
    return true;
}

}  // namespace lumora
