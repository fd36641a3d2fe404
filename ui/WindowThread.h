// The window thread and the worker thread of a conversion. Widgets live on
// the window thread only; a batch run works on a worker thread and reaches
// the windows through these calls.
#pragma once

#include "batch/Batch.h"

#include <functional>

// True on the thread the application object lives on.
bool OnWindowThreadNow();

// Runs Work on the window thread and waits for it (at once when called
// there).
void OnWindowThread(const std::function<void()>& Work);

// Runs Work on the window thread later, without waiting (at once when called
// there).
void PostToWindowThread(std::function<void()> Work);

// The batch run over Paths on a worker thread. Every question and report of
// the batch flow reaches FrontEnd on the window thread, which keeps
// processing events meanwhile: windows repaint, the cancel button and
// Escape work wherever the conversion is.
TBatchResult RunBatchOnWorker(const TStringList& Paths, const TBatchOptions& Options,
                              TBatchFrontEnd& FrontEnd);
