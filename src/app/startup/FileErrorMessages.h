#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

namespace kavix {

// How the driver says that one of its files could not be read or saved: each message once, in
// the message box, shown from the event loop (never inside a device transfer's wait). Messages
// that come before the window exists wait for it; without windows they go to stderr.
class TFileErrorMessages : public QObject {
public:
    // show: shows one message and returns when the user closed it; null: stderr.
    explicit TFileErrorMessages(QObject* parent = nullptr);
    ~TFileErrorMessages() override;

    // Installs this as the process's file error sink (until destroyed).
    void Install();
    void SetShow(std::function<void(const QString&)> show);

    void Add(const QString& message);
    const QStringList& Pending() const { return pending; }

private:
    void ShowPending();

    std::function<void(const QString&)> show;
    QStringList pending;
    bool scheduled = false;
    bool showing = false;
};

} // namespace kavix
