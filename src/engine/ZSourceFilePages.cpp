#include "engine/ZSourceFile.h"

namespace marlinde {

// The page layout fills these in: PrepareScan drops the pages, the soft page
// breaks counted for this file (and takes them off the application's total)
// and the display cursor; after a successful scan the pages are built and the
// pages that need printing are marked.
void ZSourceFile::ResetPageModel() {}

void ZSourceFile::BuildPageModel() {}

} // namespace marlinde
