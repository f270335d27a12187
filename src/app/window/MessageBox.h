#pragma once

#include "skin/SkinWidget.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace kavix {

// The answers of the message box.
constexpr int MESSAGE_CONFIRMED = 1;
constexpr int MESSAGE_REFUSED = 2;
// The question about unapplied changes ("skin_message_apply.ini"): APPLY confirms, DISCARD
// answers this, CANCEL and the close glyph refuse.
constexpr int MESSAGE_DISCARDED = 3;

// The program's one skinned, modal message box. It builds its skin for each message and frees
// it afterwards.
class TMessageBox : public QWidget {
    Q_OBJECT
public:
    // getText: the current language's texts (the title's and the buttons' defaults).
    explicit TMessageBox(std::function<QString(int)> getText, QWidget* parent = nullptr);
    ~TMessageBox() override;

    // Shows folder + file centred on `over` and waits for the user. MESSAGE_CONFIRMED when a
    // confirming element was pressed, MESSAGE_REFUSED for anything else, including a skin that
    // does not load.
    int Show(const QString& folder, const QString& file, const QString& message,
             const QString& title, const QString& message2, const QRect& over);
    // Ends a running box as refused.
    void Dismiss();

    bool Running() const { return running; }
    TSkin* Skin() const { return skin.get(); }

    // The next Show draws its second line small and plain: a file layer's message with a path,
    // under the summary of a failed write. Show clears it.
    bool smallDetail = false;

    // Hides edits and lists placed on the box; set by the shell.
    std::function<void(QWidget*)> hideFormControls;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape refuses; Enter confirms when the box offers OK or APPLY, else refuses.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnElement(TSkin& skin, TSkinButton& button);
    void End(int result);

    std::function<QString(int)> getText;
    TSkinImage* image = nullptr;
    std::unique_ptr<TSkin> skin;
    bool running = false;
    int result = MESSAGE_REFUSED;
};

} // namespace kavix
