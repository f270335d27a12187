/*
 * Runs picture decoding and other start-up work on worker threads and hands the results to callers
 * that ask for them by key. Window descriptions are turned into a work list, the list into jobs,
 * and one shared prefetcher queues and runs these and keeps each result until it is taken or the
 * workers are stopped. One mutex guards the job table and the queue, while the work itself runs
 * outside it. State pictures are compared with their window's Normal picture, so that has to stand
 * ahead of them in the queue. A caller that gets nothing does the reading itself.
 */
#include "skin/SkinPrefetch.h"

#include "skin/SkinDescription.h"
#include "skin/SkinMask.h"
#include "skin/SkinPicture.h"
#include "util/FileRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace kavix {
namespace {

enum class TJobKind { Picture, Mask, Images, Task, State };

// One piece of work and its result.
struct TJob {
    TJobKind kind = TJobKind::Picture;
    QString path;
    bool drawCopy = false;
    TSkinColor transparent = 0;
    std::function<void()> task;
    QString base; // State: the Normal picture's path
};

struct TResult {
    QImage picture; // State: the whole picture when its Normal picture was not there
    TStateImage state;
    qint64 baseKey = 0; // State: the Normal picture the state was made against
    QImage copy;
    std::optional<QRegion> shape;
    QList<QImage> images;
};

// The kind is part of the key, so one file can be queued both as a picture and as a mask without
// the two sharing a result. A mask's colour is in it too, since another colour can give another
// region. Queueing and taking must build the key from the same absolute path.
QString JobKey(TJobKind kind, const QString& absolutePath, TSkinColor transparent = 0) {
    switch (kind) {
    case TJobKind::Picture:
        return QStringLiteral("p:") + absolutePath;
    case TJobKind::Mask:
        return QStringLiteral("m:%1:").arg(transparent) + absolutePath;
    case TJobKind::Images:
        return QStringLiteral("i:") + absolutePath;
    case TJobKind::Task:
        return QStringLiteral("t:") + absolutePath;
    case TJobKind::State:
        return QStringLiteral("s:") + absolutePath;
    }
    return {};
}

// base: a State job's Normal picture, null when there is none. The whole state picture lives
// only while it is compared, so workers never hold more than one of them each.
TResult RunJob(const TJob& job, QImage base) {
    TResult result;
    switch (job.kind) {
    case TJobKind::State: {
        QImage picture = DecodeSkinPictureFile(job.path);
        // With no Normal picture to compare against, the whole picture is kept and
        // TakePrefetchedState makes the comparison with the window's own image.
        if (base.isNull()) {
            result.picture = std::move(picture);
        } else {
            result.state = TStateImage::FromImage(picture, base);
            // Copies of a QImage have the same cacheKey until one is changed, so this number later
            // tells whether the window's Normal picture still has the pixels compared here.
            result.baseKey = base.cacheKey();
        }
        break;
    }
    case TJobKind::Picture:
        result.picture = DecodeSkinPictureFile(job.path);
        if (job.drawCopy && !result.picture.isNull()) {
            result.copy = result.picture.copy();
        }
        break;
    case TJobKind::Mask:
        result.shape = ReadMaskRegion(job.path, job.transparent);
        break;
    case TJobKind::Images:
        result.images = ReadImageFile(job.path);
        break;
    case TJobKind::Task:
        job.task();
        break;
    }
    return result;
}

class TPrefetcher {
public:
    ~TPrefetcher() { Stop(); }

    // Adds the jobs as one batch and tops the workers up to threads; a smaller number than before
    // stops no worker. The batch goes in under one lock, so its State jobs are counted as users of
    // their Normal picture before a worker can finish decoding it.
    void Start(const QList<TJob>& jobs, int threads, bool first) {
        std::lock_guard lock(mutex);
        std::deque<QString> added;
        for (const TJob& job : jobs) {
            TJob own = job;
            if (own.kind != TJobKind::Task) {
                // Takers look jobs up by absolute path, and a State job's base has to equal the
                // path of its Picture job, so both are made absolute here.
                own.path = QFileInfo(job.path).absoluteFilePath();
            }
            if (own.kind == TJobKind::State) {
                own.base = QFileInfo(job.base).absoluteFilePath();
            }
            const QString key = JobKey(own.kind, own.path, own.transparent);
            if (!states.contains(key)) {
                if (own.kind == TJobKind::State) {
                    ++baseUsers[own.base];
                }
                states.insert(key, TEntry{TState::Queued, own, {}});
                added.push_back(key);
            } else if (own.drawCopy) {
                // A repeat adds no second job but can still ask for the copy. This works while the
                // job is queued, because a worker starts from its own copy of the job;
                // LoadSkinPicture makes the drawing copy itself when none was made ahead.
                states[key].job.drawCopy = true;
            }
        }
        // The batch keeps its own order at the front too: A and B put ahead of waiting X and Y
        // give A, B, X, Y.
        queue.insert(first ? queue.begin() : queue.end(), added.begin(), added.end());
        stopping = false;
        // Qt takes the first thread that asks for its thread data as the main thread. The
        // workers open files (QObjects) at once, possibly before QApplication exists; asked
        // here first, the main thread stays Qt's, else the window would take no input events.
        QThread::currentThread();
        while (static_cast<int>(workers.size()) < threads) {
            workers.emplace_back([this] { Work(); });
        }
        wake.notify_all();
    }

    std::optional<TResult> Take(const QString& key) {
        std::unique_lock lock(mutex);
        auto it = states.find(key);
        if (it == states.end()) {
            return std::nullopt; // not asked for ahead, or taken already
        }
        if (it->state == TState::Queued) {
            // not started: the caller does it itself, no worker will
            if (it->job.kind == TJobKind::State) {
                ReleaseBase(it->job.base);
            }
            states.erase(it);
            return std::nullopt;
        }
        // The entry is looked up afresh at each check, because other threads can change the table
        // while the wait has released the lock, and that makes the iterator invalid. It is gone
        // when another caller took it or Stop cleared the table.
        done.wait(lock, [&] {
            it = states.find(key);
            return it == states.end() || it->state == TState::Done;
        });
        if (it == states.end()) {
            return std::nullopt;
        }
        TResult result = std::move(it->result);
        states.erase(it);
        return result;
    }

    void WaitIdle() {
        std::unique_lock lock(mutex);
        done.wait(lock, [this] {
            // Without workers no queued job would finish, and the wait would not end.
            if (workers.empty()) {
                return true;
            }
            for (const TEntry& entry : states) {
                if (entry.state != TState::Done) {
                    return false;
                }
            }
            return true;
        });
    }

    // Drops the queued jobs, lets the running ones finish and then forgets the results. The join
    // is done without the lock because a worker needs the lock to store its result and leave. The
    // thread list is read without it too, so Start must not run at the same time.
    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            queue.clear();
        }
        wake.notify_all();
        for (std::thread& t : workers) {
            t.join();
        }
        workers.clear();
        std::lock_guard lock(mutex);
        states.clear();
        bases.clear();
        baseUsers.clear();
        done.notify_all();
    }

private:
    enum class TState { Queued, Working, Done };
    struct TEntry {
        TState state = TState::Queued;
        TJob job;
        TResult result;
    };

    // One State job fewer needs the Normal picture; the last one lets it go, so that the window
    // that owns it changes it in place rather than in a copy.
    void ReleaseBase(const QString& base) {
        // The caller holds the mutex. With three State jobs the count goes from 3 to 2 to 1, and
        // the third release brings it to 0 and drops the image.
        const auto users = baseUsers.find(base);
        if (users != baseUsers.end() && --*users <= 0) {
            baseUsers.erase(users);
            bases.remove(base);
        }
    }

    void Work() {
        for (;;) {
            QString key;
            TJob job;
            QImage base;
            {
                std::unique_lock lock(mutex);
                // Skip work a caller took over before a worker reached it; wait for more until
                // start-up is over.
                wake.wait(lock, [this] {
                    // The test also clears out stale keys: Take erases an entry but leaves its key
                    // in the queue, and a file asked for again then stands there twice.
                    while (!queue.empty()) {
                        const auto front = states.constFind(queue.front());
                        if (front != states.constEnd() && front->state == TState::Queued) {
                            break;
                        }
                        queue.pop_front();
                    }
                    return stopping || !queue.empty();
                });
                if (stopping) {
                    return;
                }
                key = queue.front();
                queue.pop_front();
                TEntry& entry = states[key];
                entry.state = TState::Working;
                // Copied now because the wait below releases the lock, and a job added meanwhile
                // could move the entry this reference points to.
                job = entry.job;
                if (job.kind == TJobKind::State) {
                    // The Normal picture comes first in the queue: wait while a worker is on it.
                    const QString baseKey = JobKey(TJobKind::Picture, job.base);
                    // Waits just while a worker is decoding the Normal picture. If that picture is
                    // still queued, was taken over by its caller or failed to decode, the job goes
                    // on with a null base and RunJob keeps the whole state picture.
                    done.wait(lock, [&] {
                        const auto b = states.constFind(baseKey);
                        return stopping || bases.contains(job.base) || b == states.constEnd() ||
                               b->state != TState::Working;
                    });
                    base = bases.value(job.base);
                }
            }
            TResult result = RunJob(job, std::move(base));
            std::lock_guard lock(mutex);
            if (job.kind == TJobKind::State) {
                ReleaseBase(job.base);
            } else if (job.kind == TJobKind::Picture && baseUsers.value(job.path) > 0 &&
                       !result.picture.isNull()) {
                // Stored under the same lock that marks the Picture job Done, so a State job woken
                // by it finds the image here already. The copy shares its pixels with the result.
                bases.insert(job.path, result.picture);
            }
            auto it = states.find(key);
            if (it != states.end()) {
                it->result = std::move(result);
                it->state = TState::Done;
            }
            // Takers, WaitIdle and waiting State jobs all use this condition for different things,
            // so waking a single thread could wake the wrong one.
            done.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable done;
    std::condition_variable wake;
    QHash<QString, TEntry> states;
    // Normal pictures that State jobs still waiting or running compare against, and how many.
    QHash<QString, QImage> bases;
    QHash<QString, int> baseUsers;
    std::deque<QString> queue;
    std::vector<std::thread> workers;
    bool stopping = false;
};

TPrefetcher& Prefetcher() {
    static TPrefetcher prefetcher;
    return prefetcher;
}

} // namespace

void AddWindowPictures(TPrefetchList& list, const QString& skinFolder, const QString& file,
                       TSkinColor maskColor) {
    const QString folder = SkinFolderPath(skinFolder);
    const auto description = ReadSkinDescription(folder + file);
    if (!description) {
        return;
    }
    if (!description->normal.isEmpty()) {
        list << TPrefetchItem{TPrefetchItem::PictureAndCopy,
                              SkinPicturePath(folder, description->normal), 0};
    }
    if (!description->mask.isEmpty()) {
        list << TPrefetchItem{TPrefetchItem::Shape, SkinPicturePath(folder, description->mask),
                              maskColor};
    }
}

void AddWindowStatePictures(TPrefetchList& list, const QString& skinFolder, const QString& file,
                            unsigned states) {
    const QString folder = SkinFolderPath(skinFolder);
    const auto description = ReadSkinDescription(folder + file);
    if (!description) {
        return;
    }
    const std::pair<unsigned, QString> pictures[] = {{spOver, description->over},
                                                     {spDown, description->down},
                                                     {spDisable, description->disable},
                                                     {spHide, description->hide}};
    // Built as AddWindowPictures builds it, so that the base path leads to the Normal picture's
    // job.
    const QString base =
        description->normal.isEmpty() ? QString() : SkinPicturePath(folder, description->normal);
    for (const auto& [state, name] : pictures) {
        // With states 9 (spOver | spHide), 9 & 1 and 9 & 8 are not zero but 9 & 2 and 9 & 4 are,
        // so Over and Hide are added if the description names them.
        if ((states & state) != 0 && !name.isEmpty()) {
            list << TPrefetchItem{TPrefetchItem::StatePicture, SkinPicturePath(folder, name), 0,
                                  base};
        }
    }
}

void AddDevicePictures(TPrefetchList& list, const QString& skinFolder,
                       const QStringList& prefixes) {
    const QDir images(SkinFolderPath(skinFolder) + QStringLiteral("image/"));
    for (const QString& prefix : prefixes) {
        // A file can match two prefixes, as "a_b_1.bmp" matches "a" and "a_b". It is then listed
        // twice but queued once, since Start finds its key in the table.
        const QStringList pictures =
            images.entryList({prefix + QStringLiteral("_*")}, QDir::Files, QDir::Name);
        for (const QString& picture : pictures) {
            list << TPrefetchItem{TPrefetchItem::Picture, images.filePath(picture), 0};
        }
    }
}

void PrefetchSkinPictures(const TPrefetchList& list, int threads) {
    QList<TJob> jobs;
    for (const TPrefetchItem& item : list) {
        switch (item.kind) {
        case TPrefetchItem::Picture:
        case TPrefetchItem::PictureAndCopy:
            jobs << TJob{TJobKind::Picture, item.path, item.kind == TPrefetchItem::PictureAndCopy,
                         0};
            break;
        case TPrefetchItem::Shape:
            jobs << TJob{TJobKind::Mask, item.path, false, item.transparent};
            break;
        case TPrefetchItem::StatePicture:
            jobs << TJob{TJobKind::State, item.path, false, 0, {}, item.base};
            break;
        }
    }
    Prefetcher().Start(jobs, threads, false);
}

void PrefetchSkinPictures(const QStringList& paths, int threads) {
    TPrefetchList list;
    for (const QString& path : paths) {
        list << TPrefetchItem{TPrefetchItem::Picture, path, 0};
    }
    PrefetchSkinPictures(list, threads);
}

void PrefetchImageFiles(const QStringList& paths, int threads) {
    QList<TJob> jobs;
    for (const QString& path : paths) {
        jobs << TJob{TJobKind::Images, path, false, 0};
    }
    Prefetcher().Start(jobs, threads, true);
}

void PrefetchTask(std::function<void()> task, int threads) {
    // The number gives each task a key of its own; otherwise Start would take a second task for a
    // repeat of the first and drop it.
    static std::atomic<int> serial{0};
    TJob job{TJobKind::Task, QString::number(++serial), false, 0, std::move(task)};
    Prefetcher().Start({job}, threads, true);
}

std::optional<QImage> TakePrefetchedPicture(const QString& path, QImage* drawCopy) {
    // A result with a null image means the file was tried and could not be decoded, while no
    // result at all tells the caller to read the file itself.
    std::optional<TResult> result = Prefetcher().Take(JobKey(TJobKind::Picture, path));
    if (!result) {
        return std::nullopt;
    }
    if (drawCopy != nullptr) {
        *drawCopy = std::move(result->copy);
    }
    return std::move(result->picture);
}

std::optional<TStateImage> TakePrefetchedState(const QString& path, const QImage& base) {
    std::optional<TResult> result = Prefetcher().Take(JobKey(TJobKind::State, path));
    if (!result) {
        return std::nullopt;
    }
    if (!result->picture.isNull()) {
        return TStateImage::FromImage(result->picture, base); // no Normal picture ahead
    }
    // Tiles stand for Normal's pixels only as they were when the state was made.
    if (result->state.IsTiled() && result->baseKey != base.cacheKey()) {
        // The result has left the table by now, so LoadStatePicture reads the file again and
        // compares it with the present base.
        return std::nullopt;
    }
    return std::move(result->state);
}

std::optional<std::optional<QRegion>> TakePrefetchedMask(const QString& path,
                                                         TSkinColor transparent) {
    std::optional<TResult> result = Prefetcher().Take(JobKey(TJobKind::Mask, path, transparent));
    if (!result) {
        return std::nullopt;
    }
    return std::move(result->shape);
}

std::optional<QList<QImage>> TakePrefetchedImages(const QString& path) {
    std::optional<TResult> result = Prefetcher().Take(JobKey(TJobKind::Images, path));
    if (!result) {
        return std::nullopt;
    }
    return std::move(result->images);
}

QList<QImage> ReadImageFile(const QString& path) {
    QList<QImage> images;
    QFile file;
    if (!OpenRegularFile(file, path, kMaxPictureFileBytes)) {
        return images;
    }
    QImageReader reader(&file);
    do {
        const QImage image = reader.read();
        // An image that cannot be read ends the loop but keeps those before it: if the third of
        // four fails, two are returned.
        if (image.isNull()) {
            break;
        }
        images << image;
    } while (reader.jumpToNextImage());
    return images;
}

void WaitForSkinPrefetch() {
    Prefetcher().WaitIdle();
}

void EndSkinPrefetch() {
    Prefetcher().Stop();
}

} // namespace kavix
