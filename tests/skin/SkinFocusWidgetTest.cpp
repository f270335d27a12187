// The keyboard and assistive technology on a real skinned widget (offscreen).
#include "SkinKeyboardTest.h"
#include "skin/SkinAccessible.h"
#include "skin/SkinWidget.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace kavix {
namespace {

const QColor kRing(0, 200, 90);

struct TAnnounced {
    QAccessible::Event type;
    int child;
    QVariant value;
    QAccessibleInterface* target;
};
std::vector<TAnnounced>* g_announced = nullptr;

void RecordAnnouncement(QAccessibleEvent* event) {
    if (g_announced != nullptr) {
        QVariant value;
        if (event->type() == QAccessible::ValueChanged) {
            value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
        }
        g_announced->push_back(
            {event->type(), event->child(), value, event->accessibleInterface()});
    }
}

class SkinFocusWidget : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteKeyboardSkin(folder);
        window.resize(400, 330);
        edit = new QLineEdit(&window);
        edit->setGeometry(10, 305, 100, 20);
        skin = LoadSkin(folder.Path(), "keys.ini", &window, nullptr,
                        [this](TSkin&, TSkinButton& b) { clicks.push_back(b.name); });
        ASSERT_TRUE(skin);
        test::PrepareKeyboardSkin(*skin);
        skin->RedrawAll();
        image = window.findChild<TSkinImage*>();
        ASSERT_NE(image, nullptr);
        SetSkinFocusRingColor(kRing);
        window.show();
        window.activateWindow();
        QApplication::processEvents();
        ASSERT_TRUE(window.isActiveWindow());
        edit->setFocus(Qt::OtherFocusReason);
    }
    void TearDown() override {
        SetSkinAnnouncementHook(nullptr);
        g_announced = nullptr;
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &release);
    }
    void Press(QWidget* target, QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }
    QString Focused() const {
        const TSkinButton* b = skin->FocusedElement();
        return image->hasFocus() && b ? b->name : QString();
    }
    QColor Shown(int x, int y) const { return image->grab().toImage().pixelColor(x, y); }
    QAccessibleInterface* Child(const QString& name) const {
        QAccessibleInterface* parent = QAccessible::queryAccessibleInterface(image);
        return parent ? parent->child(skin->IndexOf(skin->FindButton(name))) : nullptr;
    }
    void Announce() {
        SetSkinAnnouncementHook(RecordAnnouncement);
        g_announced = &announced;
    }

    test::TSkinFolder folder;
    QWidget window;
    QLineEdit* edit = nullptr;
    TSkinImage* image = nullptr;
    std::unique_ptr<TSkin> skin;
    std::vector<QString> clicks;
    std::vector<TAnnounced> announced;
};

TEST_F(SkinFocusWidget, TabGoesThroughTheElementsBetweenTheWindowsControls) {
    std::vector<QString> visited;
    for (size_t i = 0; i < test::kKeyboardSkinOrder.size(); ++i) {
        Key(Qt::Key_Tab);
        visited.push_back(Focused());
    }
    EXPECT_EQ(visited, test::kKeyboardSkinOrder);
    Key(Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
    // Shift+Tab from the edit comes back in at the last element.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), "Ok");
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), "BUTTON_CANCEL");
    Key(Qt::Key_Space);
    Key(Qt::Key_Escape);
    EXPECT_EQ(clicks, (std::vector<QString>{"BUTTON_CANCEL", "BUTTON_CANCEL"}));
}

TEST_F(SkinFocusWidget, TheRingShowsOnlyWhileTheKeyboardHoldsTheFocus) {
    const QColor plain = Shown(10, 45);
    EXPECT_NE(plain, kRing);
    // A press on the skin leaves the focus in the edit and draws no ring.
    Press(image, QPoint(20, 50));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_NE(Shown(10, 45), kRing);

    Key(Qt::Key_Tab);
    ASSERT_EQ(Focused(), "Name");
    EXPECT_EQ(Shown(10, 45), kRing);  // the ring's left edge
    EXPECT_EQ(Shown(68, 45), kRing);  // and its right one
    EXPECT_NE(Shown(20, 50), kRing);  // the element inside is as it was
    EXPECT_NE(Shown(200, 45), kRing); // no other element is marked
    // Once the mouse is used the ring goes until a key moves the focus again.
    Press(image, QPoint(20, 50));
    EXPECT_NE(Shown(10, 45), kRing);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), "Check");
    EXPECT_EQ(Shown(200, 45), kRing);
    // Leaving the window's keyboard focus takes the ring away.
    edit->setFocus(Qt::OtherFocusReason);
    EXPECT_NE(Shown(200, 45), kRing);
}

// The ring follows a slanted element's shape (a page tab): along its slanted sides, not
// round the rectangle it lies in.
TEST(SkinFocusRing, FollowsTheShapeOfASlantedElement) {
    test::TSkinFolder folder;
    // x 100-220, y 50-86, its top 20 further right than its bottom.
    folder.WriteSkin("tab.ini", {"Tab,100,50,120,36,20,0,-1,-1"});
    QWidget window;
    window.resize(400, 300);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(10, 270, 100, 20);
    auto skin = LoadSkin(folder.Path(), "tab.ini", &window, nullptr, nullptr);
    ASSERT_TRUE(skin);
    skin->RedrawAll();
    auto* image = window.findChild<TSkinImage*>();
    ASSERT_NE(image, nullptr);
    SetSkinFocusRingColor(kRing);
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    edit->setFocus(Qt::OtherFocusReason);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(edit, &tab);
    ASSERT_NE(skin->FocusedElement(), nullptr);
    const QImage shown = image->grab().toImage();
    // The slanted sides are smoothed: a pixel there counts when it is mostly the ring's colour.
    const auto ring = [&](int x, int y) {
        const QColor c = shown.pixelColor(x, y);
        return c.green() > 150 && c.red() < 40;
    };
    EXPECT_TRUE(ring(121, 51)) << "the top edge starts where the slant puts it";
    EXPECT_TRUE(ring(160, 51));
    EXPECT_TRUE(ring(101, 84)) << "the bottom edge starts at the rectangle's left";
    EXPECT_TRUE(ring(160, 84));
    EXPECT_TRUE(ring(111, 68)) << "the slanted left side, half-way up";
    EXPECT_TRUE(ring(228, 68)) << "the slanted right side, outside the rectangle";
    EXPECT_FALSE(ring(101, 52)) << "the rectangle's corner outside the shape";
    EXPECT_FALSE(ring(236, 84)) << "nor right of the slanted side";
    EXPECT_FALSE(ring(160, 68)) << "the element inside is as it was";
}

TEST_F(SkinFocusWidget, AWindowThatOpensShowsNoRing) {
    // A window whose only control is a skin: Qt gives it the focus as the window opens, as a
    // Tab would, but no key moved it.
    Press(edit, QPoint(5, 5));
    QWidget other;
    other.resize(400, 300);
    auto only = LoadSkin(folder.Path(), "keys.ini", &other, nullptr, {});
    ASSERT_TRUE(only);
    test::PrepareKeyboardSkin(*only);
    only->RedrawAll();
    auto* shown = other.findChild<TSkinImage*>();
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(other.isActiveWindow());
    shown->clearFocus();
    shown->setFocus(Qt::TabFocusReason); // what the activation does on X11
    ASSERT_TRUE(shown->hasFocus());
    EXPECT_FALSE(shown->FocusRingShown());
    // Qt then moves the focus on once more, still without a key.
    struct TOpen : TSkinImage {
        // Reaches the protected call through a member pointer, without a cast to a type the
        // widget is not.
        static bool Next(TSkinImage* image) { return (image->*&TOpen::focusNextPrevChild)(true); }
    };
    TOpen::Next(shown);
    EXPECT_FALSE(shown->FocusRingShown());
    Key(Qt::Key_Tab);
    EXPECT_TRUE(shown->FocusRingShown());
}

TEST_F(SkinFocusWidget, ElementsAreAccessibleObjectsWithRoleNameStateAndValue) {
    QAccessibleInterface* parent = QAccessible::queryAccessibleInterface(image);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->childCount(), static_cast<int>(skin->Elements().size()));
    const struct {
        const char* element;
        QAccessible::Role role;
        const char* name;
    } cases[] = {
        {"Name", QAccessible::Button, "NAME"},
        {"Ok", QAccessible::Button, "Save and close"}, // no caption: its hint
        {"Label", QAccessible::StaticText, ""},
        {"Check", QAccessible::CheckBox, ""},
        {"Radio1", QAccessible::RadioButton, ""},
        {"Track", QAccessible::Slider, ""},
        {"Progress", QAccessible::ProgressBar, ""},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* child = Child(c.element);
        ASSERT_NE(child, nullptr) << c.element;
        EXPECT_EQ(child->role(), c.role) << c.element;
        EXPECT_EQ(child->text(QAccessible::Name), QString(c.name)) << c.element;
        EXPECT_EQ(child->parent(), parent);
        EXPECT_EQ(parent->indexOfChild(child), skin->IndexOf(skin->FindButton(c.element)));
    }
    EXPECT_TRUE(Child("Off")->state().disabled);
    EXPECT_TRUE(Child("Hidden")->state().invisible);
    EXPECT_FALSE(Child("Check")->state().checked);
    skin->SetDown("Check", true);
    EXPECT_TRUE(Child("Check")->state().checked);

    QAccessibleValueInterface* value = Child("Track")->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 50);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 100);
    // A value set from outside moves the bar as the user would.
    value->setCurrentValue(70);
    EXPECT_EQ(skin->FindButton("Track")->trackPosition, 70);
    EXPECT_EQ(clicks, std::vector<QString>{"Track"});
    Child("Name")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.back(), "Name");
    EXPECT_TRUE(Child("Off")->actionInterface()->actionNames().isEmpty());
    // The element under a point of the screen.
    EXPECT_EQ(parent->childAt(image->mapToGlobal(QPoint(15, 105)).x(),
                              image->mapToGlobal(QPoint(15, 105)).y()),
              Child("Track"));
}

TEST_F(SkinFocusWidget, FocusAndValueChangesAreAnnounced) {
    Announce();
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focused(), "Track");
    EXPECT_TRUE(Child("Track")->state().focused);
    EXPECT_FALSE(Child("Name")->state().focused);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(image)->focusChild(), Child("Track"));
    Key(Qt::Key_PageUp);
    std::vector<std::pair<QAccessible::Event, int>> seen;
    for (const TAnnounced& a : announced) {
        if (a.type == QAccessible::Focus || a.type == QAccessible::ValueChanged) {
            seen.emplace_back(a.type, a.child);
        }
    }
    const int track = skin->IndexOf(skin->FindButton("Track"));
    const std::vector<std::pair<QAccessible::Event, int>> expected = {
        {QAccessible::Focus, skin->IndexOf(skin->FindButton("Name"))},
        {QAccessible::Focus, skin->IndexOf(skin->FindButton("Check"))},
        {QAccessible::Focus, track},
        {QAccessible::ValueChanged, track},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(announced.back().value.toInt(), 60);
    // What a screen reader resolves each announcement to.
    EXPECT_EQ(announced.back().target, Child("Track"));
}

TEST_F(SkinFocusWidget, APageCoveredByAnotherTakesNoFocusAndIsHidden) {
    // A second skin of the same size over the first, as the shown page lies over the others.
    std::vector<QString> topClicks;
    auto top = LoadSkin(folder.Path(), "keys.ini", &window, nullptr,
                        [&topClicks](TSkin&, TSkinButton& b) { topClicks.push_back(b.name); });
    ASSERT_TRUE(top);
    test::PrepareKeyboardSkin(*top);
    top->BringToFront();
    QApplication::processEvents();
    ASSERT_TRUE(image->IsCovered());

    size_t stops = 0;
    for (Key(Qt::Key_Tab); !edit->hasFocus() && stops < 50; Key(Qt::Key_Tab)) {
        EXPECT_FALSE(image->hasFocus()) << "the covered page took the focus";
        ++stops;
    }
    EXPECT_EQ(stops, test::kKeyboardSkinOrder.size());
    EXPECT_TRUE(Child("Name")->state().invisible);

    // Brought to the front again, it is the one Tab visits.
    skin->BringToFront();
    QApplication::processEvents();
    EXPECT_FALSE(image->IsCovered());
    EXPECT_FALSE(Child("Name")->state().invisible);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), "Name");
}

} // namespace
} // namespace kavix
