#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

namespace kavix {

// Start-up decodes its skin pictures on worker threads while the main thread sets up the
// application; the windows then take the finished pictures instead of decoding them. Nothing
// changes for pictures that were not asked for ahead.

// The pictures of the skins in the folder that start-up builds: every state of the skins named,
// then Normal, Down and Disable of those whose description files start with "skin_<prefix>_".
QStringList StartupSkinPictures(const QString& skinFolder, const QStringList& names,
                                const QStringList& prefixes);
// Starts decoding the pictures on up to `threads` workers.
void PrefetchSkinPictures(const QStringList& paths, int threads);
// The picture decoded ahead for this file (absolute path), waiting while a worker is still on
// it; nothing when it was not asked for ahead or was taken already. A file queued but not
// started yet is left to the caller.
std::optional<QImage> TakePrefetchedPicture(const QString& path);
// Stops the workers and drops every picture not taken (once start-up is over).
void EndSkinPrefetch();

} // namespace kavix
