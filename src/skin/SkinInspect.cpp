#include "skin/SkinInspect.h"

#include "skin/SkinRequired.h"

#include <QFileInfo>

namespace kavix {
namespace {

// Positions that are set can be read back, while drawing calls are dropped. The pointer counts as
// gone with no button down, so TSkin::OnLeaveTick ends its timer at the first tick on this host.
class TOffscreenHost final : public TSkinHost {
public:
    void Publish(const QImage&) override {}
    QPoint ImagePos() const override { return pos_; }
    void SetImagePos(QPoint pos) override { pos_ = pos; }
    void BringImageToFront() override {}
    QRect OwnerGeometry() const override { return owner_; }
    void SetOwnerGeometry(const QRect& bounds) override { owner_ = bounds; }
    void SetOwnerShape(const std::optional<QRegion>&) override {}
    void PostMoved() override {}
    QSize ScreenSize() const override { return {1920, 1080}; }
    QPoint CursorPos() const override { return {}; }
    bool PrimaryButtonDown() const override { return false; }
    bool PointerGone() const override { return true; }
    void SetHandCursor(bool) override {}
    void ShowBalloon(QPoint, bool, const QString&) override {}
    void CancelBalloon() override {}
    bool BalloonShowing() const override { return false; }

private:
    QPoint pos_;
    QRect owner_;
};

} // namespace

std::unique_ptr<TSkinHost> MakeOffscreenSkinHost() {
    return std::make_unique<TOffscreenHost>();
}

std::unique_ptr<TSkin> LoadSkinFile(const QString& path) {
    const QFileInfo info(path);
    // path() drops the final slash, so it is put back: "skins/main.txt" gives "skins/" and
    // "main.txt", and a bare "main.txt" gives "./".
    return TSkin::Load(info.path() + u'/', info.fileName(), MakeOffscreenSkinHost(), {}, 0, 0);
}

QStringList ListSkinElements(const TSkin& skin) {
    QStringList lines;
    for (const auto& b : skin.Elements()) {
        const TSkinRect& r = b->elementRect;
        const TSkinRect& t = b->textRect;
        const TSkinColor key = b->keyColor;
        const auto n = [](int32_t v) {
            return QString::number(v);
        };
        // Zero padding keeps the key at six digits: red 10, green 0, blue 255 gives "0A00FF".
        const QString hex = QStringLiteral("%1%2%3")
                                .arg(SkinRed(key), 2, 16, QLatin1Char('0'))
                                .arg(SkinGreen(key), 2, 16, QLatin1Char('0'))
                                .arg(SkinBlue(key), 2, 16, QLatin1Char('0'))
                                .toUpper();
        // Built by concatenation: a name may itself contain '%'.
        lines << b->name + u'\t' + n(r.left) + u',' + n(r.top) + u',' + n(r.Width()) + u',' +
                     n(r.Height()) + QStringLiteral("\ttext:") + n(t.left) + u',' + n(t.top) +
                     u',' + n(t.right) + u',' + n(t.bottom) + QStringLiteral("\tslant:") +
                     n(b->slant.x) + u',' + n(b->slant.y) + QStringLiteral("\tkey:") + hex;
    }
    return lines;
}

TSkinCheck CheckSkinNames(const TSkin& skin, const TSkinWindowNames& names) {
    TSkinCheck check;
    check.knownWindow = !names.required.isEmpty() || !names.optional.isEmpty();
    for (const QString& name : names.required) {
        if (!skin.FindButton(name)) {
            check.missingRequired << name;
        }
    }
    for (const QString& name : names.optional) {
        if (!skin.FindButton(name)) {
            check.missingOptional << name;
        }
    }
    return check;
}

} // namespace kavix
