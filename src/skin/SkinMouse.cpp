#include "skin/Skin.h"

namespace kavix {

bool TSkin::AnyButtonActive() const {
    for (const auto& button : elements_) {
        if (button->IsActive()) {
            return true;
        }
    }
    return false;
}

void TSkin::UpdateCursor(const TSkinButton* button) {
    // A captured element decides the cursor alone; null asks all the elements instead.
    const bool hand = button != nullptr ? button->visible && button->enabled &&
                                              (button->main.hover || button->main.pressed)
                                        : AnyButtonActive();
    if (hand != handCursor_) {
        handCursor_ = hand;
        host_->SetHandCursor(hand);
    }
}

void TSkin::HandleBalloon(const TSkinButton& button) {
    const TSkinPart& m = button.main;
    const QString text = button.hintIsCaption ? button.caption : button.hint;
    if (m.hover && !m.pressed && !m.held && !m.clicked && button.showHint) {
        if (!text.isEmpty() && !host_->BalloonShowing()) {
            const QPoint image = host_->ImagePos();
            const TSkinRect& r = m.rect;
            const int32_t x = image.x() + r.left + r.Width() / 2;
            // In the top eighth of the screen the balloon hangs from the element's bottom edge.
            // With a height of 1080 the limit is 135: an owner top of 100 plus an element at 20
            // gives 120, so it goes below.
            const bool nearTop =
                host_->OwnerGeometry().top() + image.y() + r.top < host_->ScreenSize().height() / 8;
            const int32_t y = image.y() + (nearTop ? r.bottom : r.top);
            host_->ShowBalloon(QPoint(x, y), nearTop, text);
        }
        return;
    }
    if (host_->BalloonShowing()) {
        host_->CancelBalloon();
    }
}

void TSkin::MousePressed(int32_t x, int32_t y, bool active) {
    suppressDown_ = false;
    MouseUpdate(x, y, true, active);
}

void TSkin::MouseUpdate(int32_t x, int32_t y, bool buttonDown, bool active) {
    // While suppressDown_ is set, a pressed button is read as released until an update reports it
    // really up. A click handled with the button up sets the flag.
    if (!buttonDown) {
        suppressDown_ = false;
    } else if (suppressDown_) {
        buttonDown = false;
    }
    bool change = false;
    if (dragging_) {
        if (active && buttonDown) {
            // Movement comes from the host's cursor, not x and y: going from (500, 300) to (507,
            // 298) shifts the owner by (7, -2). lastCursor_ advances even with dragging disabled,
            // so enabling it again causes no jump.
            const QPoint cursor = host_->CursorPos();
            if (cursor != lastCursor_ && dragEnabled_) {
                host_->SetOwnerGeometry(host_->OwnerGeometry().translated(cursor - lastCursor_));
                host_->PostMoved();
            }
            lastCursor_ = cursor;
        } else {
            dragging_ = false;
        }
    } else {
        // Capture lasts until main.held drops; meanwhile the other elements receive no updates.
        if (capturedElement_ != nullptr) {
            TSkinButton& button = *capturedElement_;
            if (button.UpdateElement(x, y, buttonDown, active)) {
                UpdateCursor(&button);
                button.DrawElement(surface_);
                change = true;
            }
            if (!button.main.held) {
                capturedElement_ = nullptr;
                change = true;
            }
        } else {
            for (const auto& button : elements_) {
                // Elements that lost the pointer are handled first so their balloon is gone before
                // the second pass, since HandleBalloon shows a new one only when none is showing.
                // Clearing changed keeps that pass from drawing them again.
                if (button->UpdateElement(x, y, buttonDown, active) && !button->main.hover) {
                    button->changed = false;
                    button->DrawElement(surface_);
                    if (host_->BalloonShowing()) {
                        host_->CancelBalloon();
                    }
                    change = true;
                }
                if (capturedElement_ == nullptr && button->main.held) {
                    capturedElement_ = button.get();
                }
            }
            for (const auto& button : elements_) {
                if (button->changed) {
                    button->changed = false;
                    button->DrawElement(surface_);
                    HandleBalloon(*button);
                    change = true;
                }
            }
            UpdateCursor(nullptr);
            // A press that no element holds starts a window drag. Only the starting point is
            // stored here; the window moves from the next update on.
            if (dragEnabled_ && active && buttonDown && capturedElement_ == nullptr) {
                lastCursor_ = host_->CursorPos();
                dragging_ = true;
                change = true;
            }
        }
        UpdateImage(false);

        for (size_t i = 0; i < elements_.size(); ++i) {
            TSkinButton& button = *elements_[i];
            if (!button.main.clicked) {
                continue;
            }
            // Cleared before the callback, so a nested MouseUpdate cannot dispatch the same click
            // twice.
            button.main.clicked = false;
            if (!button.enabled || !DispatchClick(button, x, y, buttonDown, active)) {
                continue;
            }
            button.DrawElement(surface_);
            UpdateImage(false);
            if (!active || !buttonDown) {
                suppressDown_ = !buttonDown;
            }
            if (callback_) {
                callback_(*this, button);
            }
            change = true;
        }
    }
    if (change) {
        leaveTimer_.start(); // restarts a running timer
    }
}

// Applies a click to the element's value and returns whether the callback should hear of it. A
// spin or track element whose value did not move returns false.
bool TSkin::DispatchClick(TSkinButton& button, int32_t x, int32_t y, bool buttonDown, bool active) {
    switch (button.kind) {
    case TSkinButtonKind::bkPush:
    case TSkinButtonKind::bkSwatch:
        return true;
    case TSkinButtonKind::bkCheck:
        // A negative group makes an independent toggle. In a group, clicking the button that is
        // already down changes nothing, so a click cannot leave the group with none down.
        if (button.group < 0) {
            ApplyDown(button, !button.down);
            return true;
        }
        if (button.down) {
            return false;
        }
        ApplyDown(button, true);
        return true;
    case TSkinButtonKind::bkSpin: {
        const bool inc = button.incArrow.clicked;
        const bool dec = button.decArrow.clicked;
        // The part flags are cleared even when the value stays put, or the same click would count
        // again next time.
        button.valueArea.clicked = button.incArrow.clicked = button.decArrow.clicked = false;
        if (inc) {
            return button.Increment();
        }
        return dec && button.Decrement();
    }
    case TSkinButtonKind::bkTrack: {
        const bool thumbClicked = button.thumb.clicked;
        const bool trackClicked = button.track.clicked;
        button.thumb.clicked = button.track.clicked = false;
        if (!thumbClicked && !trackClicked) {
            return false;
        }
        const bool moved = button.PointToValue(x, y);
        if (thumbClicked && (!buttonDown || !active)) {
            button.ValueToThumb();
        }
        return moved;
    }
    case TSkinButtonKind::bkProgress:
        return false;
    }
    return false;
}

void TSkin::OnLeaveTick() {
    if (!host_) {
        leaveTimer_.stop();
        return;
    }
    // Waits while the button is down, so a drag or a held element is not cut off outside the
    // window.
    if (host_->PrimaryButtonDown()) {
        return;
    }
    if (host_->PointerGone()) {
        // MouseUpdate may restart the timer, so stopping it has to come afterwards.
        MouseUpdate(0, 0, false, false);
        leaveTimer_.stop();
    }
}

} // namespace kavix
