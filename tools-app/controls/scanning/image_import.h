#pragma once

#include <cstddef>

class CGuardedItemArray;

// Scans from the source of "Application.Scanner" on a worker thread, with the main window disabled,
// and shows what fails. Then it adds the pictures to the list, also those that came before a
// failure, as its only marked items. Returns their number.
size_t Ui_ImportImages(CGuardedItemArray& list);
