#pragma once

#include "PictureSamples.h"
#include "skin/BmpCodec.h"
#include "skin/Skin.h"
#include "skin/SkinHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace kavix::test {

// An in-memory window for skins: records what the skin does to it.
class TFakeHost : public TSkinHost {
public:
    struct TState {
        QImage published;
        int publishCount = 0;
        QPoint imagePos;
        QRect owner{100, 100, 0, 0};
        std::optional<QRegion> shape;
        int shapeCalls = 0;
        int movedPosts = 0;
        QSize screen{1920, 1080};
        QPoint cursor;
        bool buttonDown = false;
        bool pointerGone = false;
        bool hand = false;
        bool balloon = false;
        QPoint balloonAnchor;
        bool balloonDown = false;
        QString balloonText;
        QRect focusRing;
        std::vector<int> focusAnnounced;
        std::vector<int> valueAnnounced;
    };

    explicit TFakeHost(std::shared_ptr<TState> state) : s(std::move(state)) {}

    void Publish(const QImage& work) override {
        s->published = work;
        ++s->publishCount;
    }
    QPoint ImagePos() const override { return s->imagePos; }
    void SetImagePos(QPoint pos) override { s->imagePos = pos; }
    void BringImageToFront() override {}
    QRect OwnerGeometry() const override { return s->owner; }
    void SetOwnerGeometry(const QRect& bounds) override { s->owner = bounds; }
    void SetOwnerShape(const std::optional<QRegion>& shape) override {
        s->shape = shape;
        ++s->shapeCalls;
    }
    void PostMoved() override { ++s->movedPosts; }
    QSize ScreenSize() const override { return s->screen; }
    QPoint CursorPos() const override { return s->cursor; }
    bool PrimaryButtonDown() const override { return s->buttonDown; }
    bool PointerGone() const override { return s->pointerGone; }
    void SetHandCursor(bool hand) override { s->hand = hand; }
    void ShowBalloon(QPoint anchor, bool pointDown, const QString& text) override {
        s->balloon = true;
        s->balloonAnchor = anchor;
        s->balloonDown = pointDown;
        s->balloonText = text;
    }
    void CancelBalloon() override { s->balloon = false; }
    bool BalloonShowing() const override { return s->balloon; }
    void SetFocusRing(const QRect& rect) override { s->focusRing = rect; }
    void AnnounceFocus(int element) override { s->focusAnnounced.push_back(element); }
    void AnnounceValue(int element) override { s->valueAnnounced.push_back(element); }

    std::shared_ptr<TState> s;
};

// Little-endian fields and bitmap files made by hand.
using samples::MakeBmp;
using samples::Put16;
using samples::Put32;

inline QImage SolidImage(int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(color);
    return image;
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline void WriteBmp(const QString& path, const QImage& image) {
    WriteFile(path, EncodeBmp24(image));
}

// The state pictures every test skin uses: one flat colour per state, so that a pixel tells
// which picture an element was drawn from.
inline const QColor kNormal(10, 10, 10);
inline const QColor kOver(20, 20, 20);
inline const QColor kDown(30, 30, 30);
inline const QColor kDisable(40, 40, 40);
inline const QColor kHide(50, 50, 50);

inline QColor PixelAt(const QImage& image, int x, int y) {
    return image.isNull() ? QColor() : image.pixelColor(x, y);
}

// A folder with a skin description and its pictures, built per test.
class TSkinFolder {
public:
    TSkinFolder() : path_(dir_.path() + "/") {}

    const QString& Path() const { return path_; }

    // Writes the five state pictures at the size given and a description naming them.
    void WriteSkin(const QString& file, const QStringList& buttonPos, int w = 400, int h = 300) {
        WriteBmp(path_ + "n.bmp", SolidImage(w, h, kNormal));
        WriteBmp(path_ + "o.bmp", SolidImage(w, h, kOver));
        WriteBmp(path_ + "d.bmp", SolidImage(w, h, kDown));
        WriteBmp(path_ + "x.bmp", SolidImage(w, h, kDisable));
        WriteBmp(path_ + "h.bmp", SolidImage(w, h, kHide));
        QByteArray text = "[SCREEN]\nNormal=n.bmp\nOver=o.bmp\nDown=d.bmp\nDisable=x.bmp\n"
                          "Hide=h.bmp\n[BUTTONPOS]\n";
        int i = 0;
        for (const QString& line : buttonPos) {
            text += "b" + QByteArray::number(i++) + "=" + line.toUtf8() + "\n";
        }
        WriteFile(path_ + file, text);
    }

    // A thumb picture of a direction with a transparent border column sampled by the loader.
    void WriteArrow(const QString& file, int w, int h) {
        QImage arrow = SolidImage(w, h, QColor(255, 0, 255));
        for (int y = 1; y < h - 1; ++y) {
            for (int x = 1; x < w - 1; ++x) {
                arrow.setPixelColor(x, y, QColor(200, 200, 200));
            }
        }
        WriteBmp(path_ + file, arrow);
    }

private:
    QTemporaryDir dir_;
    QString path_;
};

// A loaded skin on a fake host, with every callback recorded.
struct TLoadedSkin {
    std::shared_ptr<TFakeHost::TState> host = std::make_shared<TFakeHost::TState>();
    std::vector<QString> clicks;
    std::unique_ptr<TSkin> skin;

    bool Load(const TSkinFolder& folder, const QString& file, TSkinButtonEvent extra = {}) {
        skin = TSkin::Load(
            folder.Path(), file, std::make_unique<TFakeHost>(host),
            [this, extra](TSkin& s, TSkinButton& b) {
                clicks.push_back(b.name);
                if (extra) {
                    extra(s, b);
                }
            },
            0, 0);
        return skin != nullptr;
    }
    // A full click: press and release at a point of an active window.
    void ClickAt(int x, int y) {
        skin->MouseUpdate(x, y, false, true);
        skin->MouseUpdate(x, y, true, true);
        skin->MouseUpdate(x, y, false, true);
    }
    QColor Work(int x, int y) const { return PixelAt(skin->Surface().work, x, y); }
};

} // namespace kavix::test
