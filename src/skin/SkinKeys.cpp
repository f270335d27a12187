#include "skin/Skin.h"

#include <QRect>
#include <Qt>
#include <algorithm>
#include <cstring>
#include <vector>

namespace kavix {
namespace {

constexpr const char* kCancelNames[] = {"BUTTON_CANCEL", "Cancel", "BUTTON_EXIT", "Exit", "Close"};

// Elements whose tops lie within this many pixels are read as one row.
constexpr int32_t kRowSlack = 4;

// Whether the state shows the Normal picture's pixels in the rectangle.
bool SameRect(const QImage& normal, const TLazyPicture& state, const TSkinRect& r) {
    const TStateImage& picture = state.Get();
    if (normal.isNull() || picture.isNull() || normal.size() != picture.size()) {
        return normal.isNull() && picture.isNull();
    }
    const QRect area = QRect(r.left, r.top, r.Width(), r.Height()).intersected(normal.rect());
    if (area.isEmpty()) {
        return true;
    }
    std::vector<uchar> row(static_cast<size_t>(area.width()) * 3);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        picture.ReadRun(normal, area.left(), y, area.width(), row.data());
        if (std::memcmp(row.data(), normal.constScanLine(y) + 3 * area.left(), row.size()) != 0) {
            return false;
        }
    }
    return true;
}

QRect ToQRect(const TSkinRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

} // namespace

int TSkin::IndexOf(const TSkinButton* button) const {
    for (size_t i = 0; i < elements_.size(); ++i) {
        if (elements_[i].get() == button) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// An element takes the focus when the user can do something with it: value controls always,
// a push element only when the skin gives it a look of its own for hover or press (captions
// and pictures are drawn the same in every state).
bool TSkin::IsFocusable(const TSkinButton& button) const {
    if (!button.visible || !button.enabled) {
        return false;
    }
    switch (button.kind) {
    case TSkinButtonKind::bkProgress:
        return false;
    case TSkinButtonKind::bkPush:
        break;
    default:
        return true;
    }
    if (!button.ownPictures[0].isNull()) {
        return true;
    }
    const int index = IndexOf(&button);
    if (hasLook_.size() != elements_.size()) {
        hasLook_.assign(elements_.size(), -1);
    }
    if (hasLook_[index] < 0) {
        const TSkinRect& r = button.main.rect;
        hasLook_[index] = !SameRect(surface_.normal, surface_.over, r) ||
                                  !SameRect(surface_.normal, surface_.down, r)
                              ? 1
                              : 0;
    }
    return hasLook_[index] == 1;
}

std::vector<TSkinButton*> TSkin::FocusOrder() const {
    std::vector<TSkinButton*> order;
    if (!focusNames_.isEmpty()) {
        for (const QString& name : focusNames_) {
            TSkinButton* b = FindButton(name);
            if (b && IsFocusable(*b) && std::find(order.begin(), order.end(), b) == order.end()) {
                order.push_back(b);
            }
        }
        return order;
    }
    for (const auto& b : elements_) {
        if (IsFocusable(*b)) {
            order.push_back(b.get());
        }
    }
    std::stable_sort(order.begin(), order.end(), [](const TSkinButton* a, const TSkinButton* b) {
        const TSkinRect& ra = a->main.rect;
        const TSkinRect& rb = b->main.rect;
        if (std::abs(ra.top - rb.top) > kRowSlack) {
            return ra.top < rb.top;
        }
        return ra.left < rb.left;
    });
    return order;
}

void TSkin::SetFocusOrder(const QStringList& names) {
    focusNames_ = names;
}

TSkinButton* TSkin::FocusedElement() const {
    return focused_ != nullptr && IsFocusable(*focused_) ? focused_ : nullptr;
}

void TSkin::ShowFocus(TSkinButton* button) {
    focused_ = button;
    if (!host_) {
        return;
    }
    host_->SetFocusRing(button != nullptr ? ToQRect(button->main.rect) : QRect());
    if (button != nullptr) {
        host_->AnnounceFocus(IndexOf(button));
    }
}

bool TSkin::MoveFocus(bool forward) {
    const std::vector<TSkinButton*> order = FocusOrder();
    const auto at = std::find(order.begin(), order.end(), focused_);
    if (at == order.end()) {
        return FocusEdge(forward);
    }
    const auto index = at - order.begin();
    const auto next = forward ? index + 1 : index - 1;
    if (next < 0 || next >= static_cast<ptrdiff_t>(order.size())) {
        ClearFocus();
        return false;
    }
    ShowFocus(order[next]);
    return true;
}

bool TSkin::FocusEdge(bool first) {
    const std::vector<TSkinButton*> order = FocusOrder();
    if (order.empty()) {
        ClearFocus();
        return false;
    }
    ShowFocus(first ? order.front() : order.back());
    return true;
}

void TSkin::ClearFocus() {
    const bool had = focused_ != nullptr;
    focused_ = nullptr;
    if (had && host_) {
        host_->SetFocusRing(QRect());
    }
}

void TSkin::SetCancelElement(const QString& name) {
    cancelName_ = name;
}

TSkinButton* TSkin::CancelElement() const {
    if (!cancelName_.isEmpty()) {
        TSkinButton* b = FindButton(cancelName_);
        return b && b->visible && b->enabled ? b : nullptr;
    }
    for (const char* name : kCancelNames) {
        TSkinButton* b = FindButton(QLatin1String(name));
        if (b && b->visible && b->enabled) {
            return b;
        }
    }
    return nullptr;
}

// Space or Enter on an element does what a click on it does.
bool TSkin::ActivateElement(TSkinButton& button) {
    switch (button.kind) {
    case TSkinButtonKind::bkPush:
    case TSkinButtonKind::bkSwatch:
        break;
    case TSkinButtonKind::bkCheck:
        if (button.group < 0) {
            ApplyDown(button, !button.down);
        } else if (button.down) {
            return true; // a chosen radio button stays chosen, as with the mouse
        } else {
            ApplyDown(button, true);
        }
        break;
    default:
        return false;
    }
    if (callback_) {
        callback_(*this, button);
    }
    return true;
}

bool TSkin::SetElementValue(TSkinButton& button, int32_t value) {
    int32_t before = 0;
    int32_t after = 0;
    if (button.kind == TSkinButtonKind::bkSpin) {
        before = button.spinValue;
        button.SetSpinValue(value, button.caption);
        after = button.spinValue;
    } else if (button.kind == TSkinButtonKind::bkTrack) {
        before = button.trackPosition;
        button.SetTrackPosition(value);
        after = button.trackPosition;
    } else {
        return false;
    }
    if (after != before) {
        Redraw(button, true);
        if (host_) {
            host_->AnnounceValue(IndexOf(&button));
        }
        if (callback_) {
            callback_(*this, button);
        }
    }
    return true;
}

bool TSkin::StepByKey(TSkinButton& button, int key) {
    if (button.kind == TSkinButtonKind::bkSpin) {
        if (button.spinMax <= button.spinMin) {
            return false;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Right) {
            return SetElementValue(button, button.spinValue + 1);
        }
        if (key == Qt::Key_Down || key == Qt::Key_Left) {
            return SetElementValue(button, button.spinValue - 1);
        }
        return false;
    }
    if (button.kind != TSkinButtonKind::bkTrack || button.trackMax <= button.trackMin) {
        return false;
    }
    const int32_t page = std::max<int32_t>(1, (button.trackMax - button.trackMin) / 10);
    int32_t target = button.trackPosition;
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Up:
        target += 1;
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        target -= 1;
        break;
    case Qt::Key_PageUp:
        target += page;
        break;
    case Qt::Key_PageDown:
        target -= page;
        break;
    case Qt::Key_Home:
        target = button.trackMin;
        break;
    case Qt::Key_End:
        target = button.trackMax;
        break;
    default:
        return false;
    }
    return SetElementValue(button, target);
}

bool TSkin::HandleKey(int key, int modifiers) {
    if ((modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) {
        return false;
    }
    if (key == Qt::Key_Escape) {
        TSkinButton* cancel = CancelElement();
        if (cancel == nullptr) {
            return false;
        }
        if (callback_) {
            callback_(*this, *cancel);
        }
        return true;
    }
    TSkinButton* button = FocusedElement();
    if (button == nullptr) {
        return false;
    }
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        keyActivation_ = true;
        const bool used = ActivateElement(*button);
        keyActivation_ = false;
        return used;
    }
    return StepByKey(*button, key);
}

} // namespace kavix
