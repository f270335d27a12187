/*
 * Keeps each file's bytes beside a stat stamp, and a lookup counts only while a fresh stamp equals
 * the stored one.
 */
#include "device/SavedFiles.h"

#include <QFile>
#include <sys/stat.h>

namespace kavix {

TSavedFiles::TStamp TSavedFiles::StampOf(const QString& path) {
    TStamp stamp;
    struct stat st {};
    // A failed stat or a non-regular file, such as a directory, yields a stamp with exists false.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return stamp;
    }
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modifiedNs =
        static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return stamp;
}

bool TSavedFiles::IsUnchanged(const QString& path, const QByteArray& bytes) const {
    const auto it = files.constFind(path);
    if (it == files.constEnd() || it->bytes != bytes) {
        return false;
    }
    const TStamp now = StampOf(path);
    return now.exists && now == it->stamp;
}

void TSavedFiles::Remember(const QString& path, const QByteArray& bytes) {
    // Stamps the file as it is now, so call this after the write is complete.
    const TStamp stamp = StampOf(path);
    if (!stamp.exists) {
        files.remove(path);
        return;
    }
    files.insert(path, {stamp, bytes});
}

const QByteArray* TSavedFiles::Held(const QString& path) const {
    const auto it = files.constFind(path);
    // A vanished file cannot match, because Remember stores only stamps with exists set.
    if (it == files.constEnd() || !(it->stamp == StampOf(path))) {
        return nullptr;
    }
    // Points into the hash, so a later Remember or Forget may invalidate it.
    return &it->bytes;
}

} // namespace kavix
