#include "app/window/ProgramLook.h"

#include "skin/SkinCaption.h"
#include "skin/SkinTheme.h"
#include "skin/SkinWidget.h"

#include <QApplication>
#include <QToolTip>

namespace kavix {
namespace {

// The widgets that take the look, with everything inside them.
constexpr const char* kLookClasses[] = {"QMenu", "QDialog"};

// Menus and dialogs are written at the size of the skins' small captions.
constexpr int kFontPoints = 10;

QColor ToQColor(TSkinColor c) {
    return QColor(SkinRed(c), SkinGreen(c), SkinBlue(c));
}

} // namespace

QPalette ProgramLookPalette() {
    using namespace theme;
    QPalette palette;
    const struct {
        QPalette::ColorRole role;
        TSkinColor color;
    } roles[] = {
        {QPalette::Window, kPanelTop},
        {QPalette::WindowText, kWhite},
        {QPalette::Base, kPanelBottom},
        {QPalette::AlternateBase, kPanelTop},
        {QPalette::Text, kWhite},
        {QPalette::PlaceholderText, kGrey},
        {QPalette::Button, kButtonTop},
        {QPalette::ButtonText, kWhite},
        {QPalette::BrightText, kWhite},
        {QPalette::Highlight, kAccent},
        {QPalette::HighlightedText, kWhite},
        {QPalette::Light, kEdgeLight},
        {QPalette::Midlight, kEdge},
        {QPalette::Mid, kEdge},
        {QPalette::Dark, kGroove},
        {QPalette::Shadow, kGroove},
        {QPalette::ToolTipBase, kPanelTop},
        {QPalette::ToolTipText, kWhite},
        {QPalette::Link, kAccent},
        {QPalette::LinkVisited, kAccentDark},
    };
    for (const auto& r : roles) {
        palette.setColor(r.role, ToQColor(r.color));
    }
    // A control that cannot be used now reads grey on a flat panel, as disabled captions of
    // the skinned windows do.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, ToQColor(kGrey));
    }
    palette.setColor(QPalette::Disabled, QPalette::Button, ToQColor(kPanelTop));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, ToQColor(kAccentDark));
    return palette;
}

QFont ProgramLookFont() {
    return MakeSkinFont(QString::fromUtf8(theme::kFontFamily), TSkinFont{kFontPoints, fsNone, 0});
}

void ApplyProgramLook() {
    const QPalette palette = ProgramLookPalette();
    const QFont font = ProgramLookFont();
    SetSkinFocusRingColor(ToQColor(theme::kAccent));
    for (const char* name : kLookClasses) {
        QApplication::setPalette(palette, name);
        QApplication::setFont(font, name);
    }
    // The skinned windows' element hints are Qt's tool tips.
    QToolTip::setPalette(palette);
    QToolTip::setFont(font);
}

} // namespace kavix
