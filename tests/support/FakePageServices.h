#pragma once

#include "pages/PageServices.h"
#include "skin/Skin.h"
#include "support/SkinDriving.h"

#include <QLineEdit>
#include <QWidget>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace kavix::test {

// The main window as device pages see it: a plain form, texts "#<row>", and dialogs and menus
// answered from scripted queues while every request is recorded.
class TFakePageServices : public TPageServices {
public:
    TFakePageServices() { form.resize(1000, 600); }

    struct TMessageBox {
        QString file;
        QString message;
        QString title;
        QString message2;
    };
    struct TMenu {
        QString element;
        QStringList items;
    };
    struct TButtonMenu {
        QString element;
        int index;
    };

    static QString Row(int index) { return QStringLiteral("#%1").arg(index); }

    QString GetText(int index) const override { return Row(index); }
    QString SkinFolder() const override { return {}; }
    QRect MainWindowRect() const override { return form.geometry(); }

    // Unanswered boxes answer 2, as a box without its skin does.
    int ShowMessageBox(const QString& file, const QString& message, const QString& title,
                       const QString& message2) override {
        boxes.push_back({file, message, title, message2});
        return Pop(boxAnswers, 2);
    }
    // An unanswered or empty answer is a cancelled window.
    bool ChooseColor(uint32_t& color, int, uint8_t*) override {
        colorRequests.push_back(color);
        const std::optional<uint32_t> answer = Pop(colorAnswers, std::optional<uint32_t>{});
        // Cancelling leaves the caller's colour as it was. A queued nullopt cancels one window and
        // lets later queued answers through.
        if (!answer) {
            return false;
        }
        color = *answer;
        return true;
    }
    bool ShowButtonMenu(TSkin&, const QString& element, int index) override {
        buttonMenus.push_back({element, index});
        // The element name is only recorded; the callback has to tell buttons apart by index.
        return onButtonMenu ? onButtonMenu(index) : false;
    }
    int ShowElementMenu(TSkin&, const QString& element, const QStringList& items) override {
        menus.push_back({element, items});
        return Pop(menuAnswers, -1);
    }
    QLineEdit* CreateNumberEdit(int maxLength) override {
        // A refused edit is not counted, so editsCreated holds successes only.
        if (!canCreateEdits) {
            return nullptr;
        }
        ++editsCreated;
        return MakeNumberEdit(&form, maxLength);
    }
    bool PlaceControlAtElement(TSkin& skin, const QString& element, QWidget* control, int32_t,
                               int32_t) override {
        // Recorded before the lookup, so an element the skin lacks is listed too, although the
        // call then returns false.
        placed.push_back(element);
        return PlaceOverElement(skin, element, control);
    }

    bool OpenMacroManager(int index) override {
        macroManagerKeys.push_back(index);
        return false; // cancelled
    }
    bool BuildPagesWhenShown() const override { return pagesWhenShown; }
    bool MainWindowVisible() const override { return windowVisible; }
    void BeginBusy() override {
        ++busyDepth;
        // Unlike busyDepth, this count never falls, so a test can still see that a busy section
        // ran after it has ended.
        ++busySections;
    }
    void EndBusy() override { --busyDepth; }
    int busyDepth = 0;
    int busySections = 0;

    QWidget form;
    bool canCreateEdits = true;
    bool pagesWhenShown = false;
    bool windowVisible = true;
    std::vector<int> macroManagerKeys; // the buttons the macro manager was opened for
    int editsCreated = 0;
    std::deque<int> boxAnswers;
    std::deque<std::optional<uint32_t>> colorAnswers;
    std::deque<int> menuAnswers;
    std::function<bool(int)> onButtonMenu;
    std::vector<TMessageBox> boxes;
    std::vector<uint32_t> colorRequests;
    std::vector<TMenu> menus;
    std::vector<TButtonMenu> buttonMenus;
    std::vector<QString> placed;

private:
    template <class T, class D> static T Pop(std::deque<T>& queue, D fallback) {
        if (queue.empty()) {
            return fallback;
        }
        // Copied before pop_front, which destroys the element that front refers to.
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

} // namespace kavix::test
