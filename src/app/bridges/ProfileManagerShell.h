#pragma once

#include <QRect>

namespace kavix {

class THostServices;
class TMainWindow;
struct TProfileListRecord;

// The host service behind the profile management buttons. mode 0: fill the list from the
// current class, run the profile manager, write the names and paths back and select the chosen
// profile; mode -1: only fill and write back; mode 1: only write back what the list holds.
// Answers the selected profile, or -1 when the window was cancelled or there is no class.
int RunProfileManager(THostServices& services, TMainWindow& main, int mode, const QRect& rect);

// The list from the current class's profile records, and back.
bool FillProfileList(TMainWindow& main, TProfileListRecord& record);
void WriteProfileList(TMainWindow& main, const TProfileListRecord& record);

} // namespace kavix
