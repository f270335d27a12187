#pragma once

#include "SkinTestSupport.h"

namespace kavix::test {

// A window with one element of every kind, listed out of reading order, a caption without a
// look of its own ("Label": its Over and Down pictures equal Normal), a hidden and a disabled
// button, and a cancel button.
inline const QStringList kKeyboardSkinElements = {
    "Ok,300,250,60,20",    "Label,10,10,100,20",  "Track,10,100,200,20",
    "Name,10,40,60,20",    "Check,200,41,20,20",  "Progress,10,150,200,10",
    "Hidden,100,40,40,20", "Off,150,40,40,20",    "BUTTON_CANCEL,200,250,60,20",
    "Radio2,40,200,20,20", "Radio1,10,200,20,20",
};

// The order Tab visits them in: rows from the top, each from the left.
inline const std::vector<QString> kKeyboardSkinOrder = {
    "Name", "Check", "Track", "Radio1", "Radio2", "BUTTON_CANCEL", "Ok"};

inline void WriteKeyboardSkin(TSkinFolder& folder) {
    folder.WriteSkin("keys.ini", kKeyboardSkinElements);
    for (const char* file : {"o.bmp", "d.bmp"}) {
        QImage picture = SolidImage(400, 300, file[0] == 'o' ? kOver : kDown);
        for (int y = 10; y < 30; ++y) {
            for (int x = 10; x < 110; ++x) {
                picture.setPixelColor(x, y, kNormal);
            }
        }
        WriteBmp(folder.Path() + file, picture);
    }
}

inline void PrepareKeyboardSkin(TSkin& skin) {
    skin.SetCheckGroup("Check", -1);
    skin.SetCheckGroup(QStringList{"Radio1", "Radio2"}, 1);
    skin.MakeTrackBar("Track", 0, 100, 50, false);
    skin.MakeProgress("Progress", 0, 100, 30, 0, false, false);
    skin.SetVisible("Hidden", false);
    skin.SetEnabled("Off", false);
    skin.SetHint("Ok", "Save and close", true, false);
    skin.SetCaption("Name", "NAME");
}

} // namespace kavix::test
