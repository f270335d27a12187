#include "skin/SkinPrefetch.h"

#include "skin/SkinDescription.h"
#include "skin/SkinPicture.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace kavix {
namespace {

class TPrefetcher {
public:
    ~TPrefetcher() { Stop(); }

    void Start(const QStringList& paths, int threads) {
        std::lock_guard lock(mutex);
        for (const QString& path : paths) {
            const QString key = QFileInfo(path).absoluteFilePath();
            if (!states.contains(key)) {
                states.insert(key, TEntry{});
                queue.push_back(key);
            }
        }
        stopping = false;
        while (static_cast<int>(workers.size()) < threads) {
            workers.emplace_back([this] { Work(); });
        }
    }

    std::optional<QImage> Take(const QString& key) {
        std::unique_lock lock(mutex);
        auto it = states.find(key);
        if (it == states.end()) {
            return std::nullopt; // not asked for ahead, or taken already
        }
        if (it->state == TState::Queued) {
            states.erase(it); // not started: the caller decodes it itself, no worker will
            return std::nullopt;
        }
        done.wait(lock, [&] {
            it = states.find(key);
            return it == states.end() || it->state == TState::Done;
        });
        if (it == states.end()) {
            return std::nullopt;
        }
        QImage image = std::move(it->image);
        states.erase(it);
        return image;
    }

    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            queue.clear();
        }
        for (std::thread& t : workers) {
            t.join();
        }
        workers.clear();
        std::lock_guard lock(mutex);
        states.clear();
        done.notify_all();
    }

private:
    enum class TState { Queued, Working, Done };
    struct TEntry {
        TState state = TState::Queued;
        QImage image;
    };

    void Work() {
        for (;;) {
            QString key;
            {
                std::lock_guard lock(mutex);
                // Skip files a caller took over before a worker reached them.
                while (!queue.empty() && (!states.contains(queue.front()) ||
                                          states.value(queue.front()).state != TState::Queued)) {
                    queue.pop_front();
                }
                if (stopping || queue.empty()) {
                    return;
                }
                key = queue.front();
                queue.pop_front();
                states[key].state = TState::Working;
            }
            QImage image = DecodeSkinPictureFile(key);
            std::lock_guard lock(mutex);
            auto it = states.find(key);
            if (it != states.end()) {
                it->image = std::move(image);
                it->state = TState::Done;
            }
            done.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable done;
    QHash<QString, TEntry> states;
    std::deque<QString> queue;
    std::vector<std::thread> workers;
    bool stopping = false;
};

TPrefetcher& Prefetcher() {
    static TPrefetcher prefetcher;
    return prefetcher;
}

void AddSkinPictures(const QString& folder, const QString& file, bool allStates, QStringList& out) {
    const auto description = ReadSkinDescription(folder + file);
    if (!description) {
        return;
    }
    QStringList names = {description->normal, description->down, description->disable};
    if (allStates) {
        names << description->over << description->hide;
    }
    for (const QString& name : names) {
        if (!name.isEmpty()) {
            out << folder + QString(name).replace(u'\\', u'/');
        }
    }
}

} // namespace

QStringList StartupSkinPictures(const QString& skinFolder, const QStringList& names,
                                const QStringList& prefixes) {
    const QString folder = skinFolder.endsWith(u'/') ? skinFolder : skinFolder + u'/';
    QStringList pictures;
    for (const QString& name : names) {
        AddSkinPictures(folder, name, true, pictures);
    }
    const QDir dir(folder);
    for (const QString& prefix : prefixes) {
        const QStringList files =
            dir.entryList({QStringLiteral("skin_%1_*.ini").arg(prefix)}, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            AddSkinPictures(folder, file, false, pictures);
        }
    }
    return pictures;
}

void PrefetchSkinPictures(const QStringList& paths, int threads) {
    Prefetcher().Start(paths, threads);
}

std::optional<QImage> TakePrefetchedPicture(const QString& path) {
    return Prefetcher().Take(path);
}

void EndSkinPrefetch() {
    Prefetcher().Stop();
}

} // namespace kavix
