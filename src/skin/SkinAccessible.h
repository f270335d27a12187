#pragma once

class QAccessibleEvent;
class QWidget;

namespace kavix {

// Assistive technology sees each element of a skinned window as an object of its own (a child
// of the skin's image control): its role from its kind, its caption (or, for an element without
// one, its hint) as its name, its state, and a track bar's or spin box's value and range, with
// a press action and value changes that act as the user's.
void InstallSkinAccessibility();

// Announces that the keyboard focus went to an element of the skin on an image control, or
// that an element's value changed.
void AnnounceSkinElementFocus(QWidget* image, int element);
void AnnounceSkinElementValue(QWidget* image, int element);

// Sees every announcement before Qt does (Qt drops them while no screen reader listens, as on
// the offscreen platform); for tests. Null: none.
using TSkinAnnouncementHook = void (*)(QAccessibleEvent* event);
void SetSkinAnnouncementHook(TSkinAnnouncementHook hook);

} // namespace kavix
