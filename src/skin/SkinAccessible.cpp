/*
 * Gives a screen reader an accessible object for the skin's image control and one for each element
 * drawn in it, though the elements are not widgets. Qt asks the installed factory for the image's
 * object, and that object creates and registers its element objects the first time they are asked
 * for. Both reach the skin through the image on each call and keep no element pointers, so an
 * index is the only link to an element. Actions and value changes go back into the skin, while the
 * two announce functions send focus and value events that name an element by the same index.
 */
#include "skin/SkinAccessible.h"

#include "skin/SkinWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <vector>

namespace kavix {
namespace {

// Null stands for every failure: no image, no skin, a negative index or one past the last element.
// Callers need just one null check.
const TSkinButton* ElementOf(const TSkinImage* image, int index) {
    if (image == nullptr || image->Skin() == nullptr || index < 0) {
        return nullptr;
    }
    const auto& elements = image->Skin()->Elements();
    return index < static_cast<int>(elements.size()) ? elements[index].get() : nullptr;
}

// Line breaks become spaces before trimming, so words on two lines stay apart: "&Open\nfile" gives
// "Open file". Ampersands go because a screen reader would read them out.
QString PlainText(QString text) {
    text.replace(u'\n', u' ');
    return text.remove(u'&').trimmed();
}

// Decides which kinds offer the value interface and a value text. A kind added here also needs a
// branch in currentValue, minimumValue and maximumValue.
bool HasValue(const TSkinButton& b) {
    return b.kind == TSkinButtonKind::bkTrack || b.kind == TSkinButtonKind::bkSpin ||
           b.kind == TSkinButtonKind::bkProgress;
}

// Stands for one element by image and index. The element is looked up again on each call, so this
// object can outlive the image or a change of skin; the methods then return empty results instead
// of touching a dead element.
class TSkinElementAccessible final : public QAccessibleInterface,
                                     public QAccessibleActionInterface,
                                     public QAccessibleValueInterface {
public:
    TSkinElementAccessible(TSkinImage* image, int index) : image_(image), index_(index) {}

    // Turns false once the image is destroyed, has no skin, or has a skin with too few elements
    // for this index.
    bool isValid() const override { return Element() != nullptr; }
    // Elements are not QObjects, so Qt can't find this object through one. It is known only by the
    // id that the parent gets when registering it.
    QObject* object() const override { return nullptr; }
    // The handle belongs to the top-level window and is null until that window has a native one.
    QWindow* window() const override { return image_ ? image_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return image_ ? QAccessible::queryAccessibleInterface(image_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        const TSkinButton* b = Element();
        if (b == nullptr) {
            return {};
        }
        switch (t) {
        case QAccessible::Name: {
            // A spin box that shows its number is named by its hint instead of its caption. An
            // empty caption falls back to the hint too.
            const QString caption = PlainText(b->caption);
            if (!caption.isEmpty() &&
                !(HasValue(*b) && b->showNumber && b->kind == TSkinButtonKind::bkSpin)) {
                return caption;
            }
            return PlainText(b->hint);
        }
        case QAccessible::Description:
            // When the hint just repeats the caption, the description stays empty so that the same
            // words are not read twice.
            return b->hintIsCaption ? QString() : PlainText(b->hint);
        case QAccessible::Value:
            return HasValue(*b) ? currentValue().toString() : QString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        const TSkinButton* b = Element();
        if (b == nullptr) {
            return {};
        }
        // The main part's rectangle is in the image's own coordinates, while Qt expects screen
        // coordinates here. The slant is not included.
        const TSkinRect& r = b->main.rect;
        return QRect(image_->mapToGlobal(QPoint(r.left, r.top)), QSize(r.Width(), r.Height()));
    }

    QAccessible::Role role() const override {
        const TSkinButton* b = Element();
        if (b == nullptr) {
            return QAccessible::NoRole;
        }
        switch (b->kind) {
        case TSkinButtonKind::bkCheck:
            // A group number of 0 or more marks one choice among several, hence a radio button; a
            // negative one is a check box of its own.
            return b->group >= 0 ? QAccessible::RadioButton : QAccessible::CheckBox;
        case TSkinButtonKind::bkSpin:
            return QAccessible::SpinBox;
        case TSkinButtonKind::bkTrack:
            return QAccessible::Slider;
        case TSkinButtonKind::bkProgress:
            return QAccessible::ProgressBar;
        case TSkinButtonKind::bkSwatch:
        case TSkinButtonKind::bkPush:
            break;
        }
        // A push button or swatch is told from a mere label by the skin's focus order. A disabled
        // or hidden element stays a button even when it is not in that order, so its role does not
        // flip to static text when it is switched off.
        const TSkin* skin = image_->Skin();
        const auto order = skin->FocusOrder();
        const bool active = std::find(order.begin(), order.end(), b) != order.end();
        return active || !b->enabled || !b->visible ? QAccessible::Button : QAccessible::StaticText;
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        const TSkinButton* b = Element();
        if (b == nullptr) {
            s.invalid = true;
            return s;
        }
        s.disabled = !b->enabled;
        // A covered image hides all its elements, whatever their own flags say.
        s.invisible = !b->visible || image_->IsCovered();
        const TSkin* skin = image_->Skin();
        const TSkinButton* focused = skin->FocusedElement();
        // Progress bars need their own test because their role is not static text, yet they take
        // no input.
        s.focusable = b->visible && b->enabled && role() != QAccessible::StaticText &&
                      b->kind != TSkinButtonKind::bkProgress;
        // The skin remembers its focused element even while the keyboard is elsewhere, so the
        // image must have the focus as well.
        s.focused = focused == b && image_->hasFocus();
        // The same flag means two things: a check button that is down is checked, and an element
        // of another kind is pressed.
        if (b->kind == TSkinButtonKind::bkCheck) {
            s.checkable = true;
            s.checked = b->down;
        } else if (b->down) {
            s.pressed = true;
        }
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        const TSkinButton* b = Element();
        // The casts matter because the result is a void pointer: each base class sits at its own
        // address inside this object, and the caller reads the pointer as exactly the interface it
        // asked for.
        if (type == QAccessible::ActionInterface) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        // A check button or label gets no value interface, so it is not presented with a range it
        // doesn't have.
        if (type == QAccessible::ValueInterface && b != nullptr && HasValue(*b)) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return nullptr;
    }

    // --- Actions ---
    QStringList actionNames() const override {
        // doAction accepts only what this list returns, so the list is also the permission check:
        // a disabled or hidden element, a progress bar and a label accept no action.
        const TSkinButton* b = Element();
        if (b == nullptr || !b->enabled || !b->visible) {
            return {};
        }
        switch (b->kind) {
        case TSkinButtonKind::bkTrack:
        case TSkinButtonKind::bkSpin:
            return {increaseAction(), decreaseAction(), setFocusAction()};
        case TSkinButtonKind::bkProgress:
            return {};
        default:
            return role() == QAccessible::StaticText ? QStringList()
                                                     : QStringList{pressAction(), setFocusAction()};
        }
    }
    void doAction(const QString& name) override {
        TSkinButton* b = MutableElement();
        // Names that are not offered at this moment are ignored, which covers an element disabled
        // since the reader asked for the list.
        if (b == nullptr || !actionNames().contains(name)) {
            return;
        }
        TSkin& skin = *image_->Skin();
        if (name == pressAction()) {
            skin.ActivateElement(*b);
        } else if (name == increaseAction() || name == decreaseAction()) {
            // Steps by one from the present value: a spin box at 5 asks the skin for 6 or 4. The
            // range is not checked here; the request goes to the skin as it is.
            const int step = name == increaseAction() ? 1 : -1;
            const int32_t now =
                b->kind == TSkinButtonKind::bkSpin ? b->spinValue : b->trackPosition;
            skin.SetElementValue(*b, now + step);
        } else if (name == setFocusAction()) {
            image_->setFocus(Qt::OtherFocusReason);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // --- Value ---
    QVariant currentValue() const override {
        const TSkinButton* b = Element();
        if (b == nullptr) {
            return {};
        }
        switch (b->kind) {
        case TSkinButtonKind::bkTrack:
            return b->trackPosition;
        case TSkinButtonKind::bkSpin:
            return b->spinValue;
        case TSkinButtonKind::bkProgress:
            return b->progressValue;
        default:
            return {};
        }
    }
    void setCurrentValue(const QVariant& value) override {
        TSkinButton* b = MutableElement();
        // Repeats the enabled and visible test because this path does not go through actionNames.
        // A value that can't become an int is dropped.
        if (b != nullptr && b->enabled && b->visible && value.canConvert<int>()) {
            image_->Skin()->SetElementValue(*b, value.toInt());
        }
    }
    QVariant maximumValue() const override {
        const TSkinButton* b = Element();
        if (b == nullptr) {
            return {};
        }
        // The last branch serves progress bars. Other kinds don't get here through interface_cast,
        // which refuses them the value interface.
        return b->kind == TSkinButtonKind::bkTrack  ? b->trackMax
               : b->kind == TSkinButtonKind::bkSpin ? b->spinMax
                                                    : b->progressMax;
    }
    QVariant minimumValue() const override {
        const TSkinButton* b = Element();
        if (b == nullptr) {
            return {};
        }
        return b->kind == TSkinButtonKind::bkTrack  ? b->trackMin
               : b->kind == TSkinButtonKind::bkSpin ? b->spinMin
                                                    : b->progressMin;
    }
    // Matches the step that doAction takes.
    QVariant minimumStepSize() const override { return 1; }

private:
    const TSkinButton* Element() const { return ElementOf(image_.data(), index_); }
    // The const comes from ElementOf's signature; the image held here is not const. Use this only
    // where an action or a new value changes the element.
    TSkinButton* MutableElement() const { return const_cast<TSkinButton*>(Element()); }

    // Becomes null by itself when the image is destroyed, and Element then returns null.
    QPointer<TSkinImage> image_;
    int index_;
};

// The image control: a grouping whose children are the skin's elements.
class TSkinImageAccessible final : public QAccessibleWidget {
public:
    explicit TSkinImageAccessible(TSkinImage* image)
        : QAccessibleWidget(image, QAccessible::Grouping) {}
    // Registered interfaces live in Qt's cache until deleted by id, so the ones made here are
    // removed together with the image's object. An id of 0 marks a child that was never asked for.
    ~TSkinImageAccessible() override {
        for (const QAccessible::Id id : children_) {
            if (id != 0) {
                QAccessible::deleteAccessibleInterface(id);
            }
        }
    }

    int childCount() const override {
        const TSkinImage* image = Image();
        return image->Skin() ? static_cast<int>(image->Skin()->Elements().size()) : 0;
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        // Children are made on demand. If child 3 is asked for first, the list grows to four
        // entries, three of them still 0. Later calls return the same object for the same index,
        // which indexOfChild relies on when it compares pointers.
        if (children_.size() <= static_cast<size_t>(index)) {
            children_.resize(index + 1, 0);
        }
        if (children_[index] == 0) {
            auto* element = new TSkinElementAccessible(Image(), index);
            children_[index] = QAccessible::registerAccessibleInterface(element);
        }
        return QAccessible::accessibleInterface(children_[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Searches only children already made and creates none: a pointer to an element object
        // can't exist before child() made it.
        for (int i = 0; i < childCount(); ++i) {
            if (static_cast<size_t>(i) < children_.size() && children_[i] != 0 &&
                QAccessible::accessibleInterface(children_[i]) == child) {
                return i;
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const TSkinImage* image = Image();
        if (image->Skin() == nullptr) {
            return nullptr;
        }
        const QPoint local = image->mapFromGlobal(QPoint(x, y));
        const auto& elements = image->Skin()->Elements();
        // Goes from the last element to the first, so where two overlap the later one wins. Hidden
        // elements are passed over and leave what lies beneath them reachable.
        for (int i = static_cast<int>(elements.size()) - 1; i >= 0; --i) {
            const TSkinButton& b = *elements[i];
            if (b.visible && b.main.rect.Contains(local.x(), local.y())) {
                return child(i);
            }
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const TSkinImage* image = Image();
        if (!image->hasFocus() || image->Skin() == nullptr) {
            return nullptr;
        }
        // With no focused element the index is expected to be negative, and no child is reported.
        const int index = image->Skin()->IndexOf(image->Skin()->FocusedElement());
        return index >= 0 ? child(index) : nullptr;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false; // the elements take the focus
        if (Image()->IsCovered()) {
            s.invisible = true;
        }
        return s;
    }

private:
    // The cast holds because the constructor takes nothing but a TSkinImage.
    TSkinImage* Image() const { return static_cast<TSkinImage*>(widget()); }
    // Entry i is the id of element i, or 0 while it has no object. Mutable because child() is
    // const and fills it.
    mutable std::vector<QAccessible::Id> children_;
};

TSkinAnnouncementHook g_announcementHook = nullptr;

// The hook gets a pointer to the caller's local event, so it must not keep it after returning.
void Announce(QAccessibleEvent& event) {
    if (g_announcementHook != nullptr) {
        g_announcementHook(&event);
    }
    QAccessible::updateAccessibility(&event);
}

// Qt calls this with the object's class name and then with those of its base classes until
// something is returned. So className may name a base of the object's real class, and null means
// "not handled here".
QAccessibleInterface* SkinAccessibleFactory(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    if (className == QLatin1String("kavix::TSkinImage")) {
        return new TSkinImageAccessible(static_cast<TSkinImage*>(object));
    }
    // The program's own top-level windows are plain widgets, which Qt would present as a
    // "filler": a screen reader announces them as the frame or dialog they are.
    // Only those made straight from QWidget: a menu or dialog of ours keeps Qt's own.
    auto* widget = static_cast<QWidget*>(object);
    const QMetaObject* base = widget->metaObject();
    // Skips the program's own classes to find the first one from outside. A window class made from
    // QWidget ends at QWidget itself; one made from QDialog or QMenu ends there and is left to Qt.
    while (base != nullptr &&
           QLatin1String(base->className()).startsWith(QLatin1String("kavix::"))) {
        base = base->superClass();
    }
    if (className.startsWith(QLatin1String("kavix::")) && widget->isWindow() &&
        base == &QWidget::staticMetaObject) {
        const bool dialog = widget->windowType() == Qt::Dialog;
        return new QAccessibleWidget(widget, dialog ? QAccessible::Dialog : QAccessible::Window);
    }
    return nullptr;
}

} // namespace

void InstallSkinAccessibility() {
    // The static's initializer runs once, so repeated calls don't install the factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(SkinAccessibleFactory);
        return true;
    }();
    (void)installed;
}

void SetSkinAnnouncementHook(TSkinAnnouncementHook hook) {
    g_announcementHook = hook;
}

void AnnounceSkinElementFocus(QWidget* image, int element) {
    if (image == nullptr || element < 0) {
        return;
    }
    QAccessibleEvent event(image, QAccessible::Focus);
    // The child index is the element's index, the same number that child() takes.
    event.setChild(element);
    Announce(event);
}

void AnnounceSkinElementValue(QWidget* image, int element) {
    // The cast gives null for a null widget or one of another class, and ElementOf turns that into
    // null as well, so nothing is announced.
    const auto* skinImage = qobject_cast<TSkinImage*>(image);
    const TSkinButton* b = ElementOf(skinImage, element);
    if (b == nullptr) {
        return;
    }
    const QVariant value = b->kind == TSkinButtonKind::bkSpin ? b->spinValue : b->trackPosition;
    QAccessibleValueChangeEvent event(image, value);
    event.setChild(element);
    Announce(event);
}

} // namespace kavix
