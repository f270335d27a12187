#pragma once

#include "editors/ProfileListRecord.h"

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <memory>

class QLineEdit;

namespace kavix {

class TProfileManagerHost;
class TSkin;
class TSkinButton;
class TSkinImage;

// The answers of EditProfiles.
constexpr int PROFILES_CONFIRMED = 1;
constexpr int PROFILES_CANCELLED = 2;

// The modal profile manager: the five profiles of one device with their names and the game
// programs that switch to them. It edits a copy of the record; Apply, Import and OK hand it back.
class TProfileManager : public QWidget {
    Q_OBJECT
public:
    static constexpr char SKIN_FILE[] = "skin_profile_manager.ini";

    explicit TProfileManager(TProfileManagerHost& host, QWidget* parent = nullptr);
    ~TProfileManager() override;

    // Shows the window at the rectangle (the main window's when empty) and waits. Confirmed:
    // the record holds the edited list. Cancelled, or a skin that does not load: the record is
    // as the last Apply left it.
    int EditProfiles(const QString& skinFile, TProfileListRecord& record, const QRect& rect);
    void Dismiss(); // ends a running window as cancelled
    static TProfileManager* Running();

    TSkin* Skin() const { return skin.get(); }
    QLineEdit* NameEdit() const { return nameEdit; }
    QLineEdit* PathEdit() const { return pathEdit; }
    const TProfileListRecord& Working() const { return *working; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Build(const QString& skinFile, const QRect& rect);
    void Style();
    void OnElement(TSkinButton& button);
    void ShowSelected();
    void StoreName();
    void StorePath();
    void Apply();
    void End(int answer);

    TProfileManagerHost& host;
    std::unique_ptr<TSkin> skin;
    QPointer<TSkinImage> image;
    QLineEdit* nameEdit = nullptr;
    QLineEdit* pathEdit = nullptr;
    std::unique_ptr<TProfileListRecord> working;
    bool workingFocusSwitch = false; // the option as the window shows it
    TProfileListRecord* caller = nullptr;
    bool running = false;
    int result = PROFILES_CANCELLED;
};

} // namespace kavix
