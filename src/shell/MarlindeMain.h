#pragma once

namespace marlinde {

// The whole program behind main(): the batch commands, or the windows.
int MarlindeMain(int argc, char** argv);

// Picks Qt's offscreen platform when no window can or should be shown: for
// every batch command, and when there is no display at all. A platform the
// user chose with QT_QPA_PLATFORM is kept.
void ChooseQtPlatform(bool batch);

} // namespace marlinde
