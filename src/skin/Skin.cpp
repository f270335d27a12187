/*
 * Builds a skin from its description file and keeps its window picture up to date. Load reads the
 * pictures, creates one button per described element and publishes the first image through the
 * host. After that, buttons draw into the shared surface_, and UpdateImage passes its work image
 * to the host when forced or when the dirty flag is set. The host is owned by the skin and several
 * methods allow for its absence.
 */
#include "skin/Skin.h"

#include "skin/SkinBlit.h"
#include "skin/SkinDescription.h"
#include "skin/SkinMask.h"
#include "skin/SkinPicture.h"

#include <QFileInfo>
#include <algorithm>

namespace kavix {
namespace {

// Ordered in pairs, normal then disabled, for each direction; ArrowKeyPixel relies on this when it
// divides the index by 2.
constexpr const char* kArrowFiles[saCount] = {
    "scroll_arrow_up.bmp",       "scroll_arrow_up_dis.bmp",   "scroll_arrow_down.bmp",
    "scroll_arrow_down_dis.bmp", "scroll_arrow_left.bmp",     "scroll_arrow_left_dis.bmp",
    "scroll_arrow_right.bmp",    "scroll_arrow_right_dis.bmp"};

// Where the transparent colour of an arrow picture is sampled.
TSkinPoint ArrowKeyPixel(int arrow, const QImage& picture) {
    const int32_t w = picture.width();
    const int32_t h = picture.height();
    switch (arrow / 2) {
    case 0:
        return {0, h / 2};
    case 1:
        return {w - 1, h / 2};
    case 2:
        return {w / 2, 0};
    default:
        return {w / 2, h - 1};
    }
}

TSkinColor RgbToSkinColor(uint32_t rgb) {
    return SkinRgb(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
                   static_cast<int>(rgb & 0xFF));
}

} // namespace

// Tests only that the description can be read and that its normal picture is a readable file. The
// picture isn't decoded, so Load may still fail afterwards.
bool TSkin::CanLoad(const QString& folder, const QString& file) {
    const QString path = SkinDescriptionPath(folder, file);
    const auto description = ReadSkinDescription(path);
    if (!description || description->normal.isEmpty()) {
        return false;
    }
    const QFileInfo normal(
        SkinPicturePath(SkinFolderPath(QFileInfo(path).path()), description->normal));
    return normal.isFile() && normal.isReadable();
}

std::unique_ptr<TSkin> TSkin::Load(const QString& folderArg, const QString& file,
                                   std::unique_ptr<TSkinHost> host, TSkinButtonEvent callback,
                                   int32_t left, int32_t top) {
    const QString folder = SkinFolderPath(folderArg);
    const QString path = SkinDescriptionPath(folder, file);
    const auto description = ReadSkinDescription(path);
    if (!description || !host) {
        return nullptr;
    }
    const QString fileFolder = SkinFolderPath(QFileInfo(path).path());
    std::unique_ptr<TSkin> skin(new TSkin);
    TSkinSurface& s = skin->surface_;
    s.normal = LoadSkinPicture(SkinPicturePath(fileFolder, description->normal), s.work);
    // The normal picture is the only one that Load insists on; failing here also destroys the
    // host, which was passed in by value.
    if (s.normal.isNull()) {
        return nullptr;
    }
    skin->host_ = std::move(host);
    skin->callback_ = std::move(callback);
    s.over.SetFile(SkinPicturePath(fileFolder, description->over));
    s.down.SetFile(SkinPicturePath(fileFolder, description->down));
    s.disable.SetFile(SkinPicturePath(fileFolder, description->disable));
    s.hide.SetFile(SkinPicturePath(fileFolder, description->hide));
    s.colorMask = LoadSkinPicture(SkinPicturePath(fileFolder, description->colorMask));
    skin->maskPath_ = SkinPicturePath(fileFolder, description->mask);
    for (int i = 0; i < saCount; ++i) {
        // Arrow pictures come from the skin folder given by the caller, whereas the other pictures
        // are looked up beside the description file.
        s.arrows[i] = LoadSkinPicture(folder + QLatin1String(kArrowFiles[i]));
        // A missing arrow is allowed and simply gets no key colour.
        if (!s.arrows[i].isNull()) {
            const TSkinPoint at = ArrowKeyPixel(i, s.arrows[i]);
            s.arrowKeys[i] = PixelRgb(s.arrows[i], at.x, at.y);
        }
    }

    // The raw pointer stays valid when the unique_ptr is moved to the caller, because the object
    // itself doesn't move. The timer is a member, so its connection ends with the skin.
    TSkin* self = skin.get();
    skin->leaveTimer_.setInterval(100);
    QObject::connect(&skin->leaveTimer_, &QTimer::timeout, [self] { self->OnLeaveTick(); });

    skin->elements_.reserve(description->elements.size());
    for (const TSkinElementSpec& spec : description->elements) {
        // The key colour of a button is the pixel of the normal picture at the centre of its
        // rectangle: left 10 and width 21 sample x = 20.
        const uint32_t key = PixelRgb(s.normal, spec.rect.left + spec.rect.Width() / 2,
                                      spec.rect.top + spec.rect.Height() / 2);
        skin->elements_.push_back(std::make_unique<TSkinButton>(spec, RgbToSkinColor(key)));
    }
    s.findButton = [self](const QString& name) -> const TSkinButton* {
        return self->FindButton(name);
    };
    skin->host_->SetImagePos(QPoint(left, top));
    skin->host_->Publish(s.work);
    // The whole image has just been published, so the next unforced UpdateImage has nothing to
    // send until something is marked dirty.
    s.dirty = false;
    return skin;
}

TSkin::~TSkin() {
    leaveTimer_.stop();
    // The balloon is cancelled through the host, so this must happen before the host is released.
    if (host_ && host_->BalloonShowing()) {
        host_->CancelBalloon();
    }
    // The host may keep a copy of the work image for its control; it goes while the image
    // still exists.
    host_.reset();
}

// Moves the owner window and gives it the shape of the mask. An empty rectangle skips the move but
// the shape is still set; the result is 1 if a mask region was loaded, otherwise 0.
int TSkin::PlaceWindow(int32_t left, int32_t top, int32_t right, int32_t bottom, bool centre,
                       TSkinColor maskColor) {
    if (!host_) {
        return 0;
    }
    const int32_t width = surface_.work.width();
    const int32_t height = surface_.work.height();
    if (right > left && bottom > top) {
        if (centre) {
            // Centres the picture in the rectangle: from 100 to 500 with a width of 300, left
            // becomes 100 + (400 - 300) / 2 = 150.
            left += ((right - left) - width) / 2;
            top += ((bottom - top) - height) / 2;
        }
        const QSize screen = host_->ScreenSize();
        // Pulls the window back from the right and bottom edges first: on a screen 1920 wide, left
        // 1800 with width 300 becomes 1620. The later max with 0 wins, so a picture larger than
        // the screen keeps its top left corner visible.
        if (left + width > screen.width()) {
            left = screen.width() - width;
        }
        if (top + height > screen.height()) {
            top = screen.height() - height;
        }
        host_->SetOwnerGeometry(QRect(std::max(left, 0), std::max(top, 0), width, height));
    }
    const auto shape = LoadMaskRegion(maskPath_, maskColor);
    host_->SetOwnerShape(shape);
    return shape ? 1 : 0;
}

void TSkin::UpdateImage(bool force) {
    if ((force || surface_.dirty) && host_) {
        host_->Publish(surface_.work);
    }
    // Cleared even when there is no host to publish to.
    surface_.dirty = false;
}

void TSkin::RedrawAll() {
    for (const auto& button : elements_) {
        button->DrawElement(surface_);
    }
    UpdateImage(true);
}

void TSkin::Redraw(TSkinButton& button, bool publish) {
    button.DrawElement(surface_);
    // Passing false lets a caller draw several buttons and publish them together afterwards.
    if (publish) {
        UpdateImage(false);
    }
}

void TSkin::ResetMouse() {
    MouseUpdate(0, 0, false, false);
}

void TSkin::BringToFront() {
    if (host_) {
        host_->BringImageToFront();
    }
}

void TSkin::SetFont(const QString& name, int charset, bool redraw) {
    bool change = false;
    // An empty name means keep the current font, while the charset is compared in every case.
    if (!name.isEmpty() && name != surface_.fontName) {
        surface_.fontName = name;
        change = true;
    }
    if (charset != surface_.charset) {
        surface_.charset = charset;
        change = true;
    }
    // With redraw off the new values are stored but not shown, and a later call with the same
    // values sees no change and won't redraw either.
    if (redraw && change) {
        RedrawAll();
    }
}

void TSkin::SetDragEnabled(bool on) {
    dragEnabled_ = on;
    // Any call ends a drag in progress, even one that switches dragging on.
    dragging_ = false;
}

// Returns the first exact, case-sensitive match, or -1 if there is none.
int IndexOfName(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return i;
        }
    }
    return -1;
}

} // namespace kavix
