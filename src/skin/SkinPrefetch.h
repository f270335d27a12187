#pragma once

#include "skin/SkinStateImage.h"
#include "skin/SkinTypes.h"

#include <QImage>
#include <QList>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kavix {

// Start-up reads its pictures on a worker thread while the main thread sets up the application
// and builds the windows; the windows then take the finished work instead of doing it. Nothing
// changes for files that were not asked for ahead: their readers do the work themselves.

// One piece of start-up work.
struct TPrefetchItem {
    enum TKind {
        Picture,        // a skin picture, decoded as LoadSkinPicture decodes it
        PictureAndCopy, // a window's Normal picture and the copy the window draws into
        Shape,          // a window shape from a mask file, transparent where it shows the colour
        StatePicture,   // a window's state picture, kept as what differs from its Normal picture
    };
    TKind kind = Picture;
    QString path;
    TSkinColor transparent = 0;
    QString base; // a state picture's Normal picture, asked for ahead of it
};
// Start-up work in the order the workers take it: what the windows need first goes first.
using TPrefetchList = QList<TPrefetchItem>;

// What a window needs to open: its Normal picture with the copy and its shape (transparent
// where the mask shows maskColor), from the window description in the skin folder.
void AddWindowPictures(TPrefetchList& list, const QString& skinFolder, const QString& file,
                       TSkinColor maskColor);
// The window's state pictures, as flags.
enum TStatePicture : unsigned {
    spOver = 1,
    spDown = 2,
    spDisable = 4,
    spHide = 8,
    spAll = spOver | spDown | spDisable | spHide
};
// The window's Over, Down, Disable and Hide pictures, or those of them in states, each against the
// window's Normal picture (which AddWindowPictures names; a worker waits for it).
void AddWindowStatePictures(TPrefetchList& list, const QString& skinFolder, const QString& file,
                            unsigned states = spAll);
// The pictures in "image/" of the skin folder whose names start with "<prefix>_".
void AddDevicePictures(TPrefetchList& list, const QString& skinFolder, const QStringList& prefixes);

// Starts the work on up to `threads` workers; later calls queue behind what is left.
void PrefetchSkinPictures(const TPrefetchList& list, int threads);
void PrefetchSkinPictures(const QStringList& paths, int threads);
// Image files of other kinds (icons), read with Qt's image readers: every image in the file.
// They go before the skin pictures still waiting, since the windows need them first.
void PrefetchImageFiles(const QStringList& paths, int threads);

// The picture decoded ahead for this file (absolute path), waiting while a worker is still on
// it; nothing when it was not asked for ahead or was taken already. A file queued but not
// started yet is left to the caller. drawCopy, when given, receives the copy made ahead (or
// stays null).
std::optional<QImage> TakePrefetchedPicture(const QString& path, QImage* drawCopy = nullptr);
// The state picture read ahead for this file (absolute path), when it was made against base as
// base is now (it is not when base changed meanwhile: nothing then); as TakePrefetchedPicture.
std::optional<TStateImage> TakePrefetchedState(const QString& path, const QImage& base);
// The shape read ahead for this mask file and colour; the inner value is empty when the file
// gave none.
std::optional<std::optional<QRegion>> TakePrefetchedMask(const QString& path,
                                                         TSkinColor transparent);
// Work with no result for the main thread to take (warming a cache it will use), run on the
// workers before the skin pictures still waiting; it must be safe on any thread. A task no
// worker reached before EndSkinPrefetch is dropped.
void PrefetchTask(std::function<void()> task, int threads);

// The images read ahead from this file (absolute path), as ReadImageFile reads them.
std::optional<QList<QImage>> TakePrefetchedImages(const QString& path);

// Every image of an image file Qt can read (an icon's sizes); empty when it cannot be read.
QList<QImage> ReadImageFile(const QString& path);

// Waits until the workers have done everything queued (for tests that must know the work was
// done ahead).
void WaitForSkinPrefetch();

// Stops the workers and drops everything not taken (once start-up is over).
void EndSkinPrefetch();

} // namespace kavix
