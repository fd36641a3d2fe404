// Finished page contents on their way to the file: compressed on worker
// threads while the next pages are built, then kept in a block store (an
// unnamed temporary file) until the save copies them.
#pragma once

#include "pdf/PDF_Types.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

// Where one page's content stands: 16 bytes, one per page until the save.
// HandedOver and Level are set when the content is submitted, on the
// submitting thread; the rest by the spool under its lock, to be read after
// Wait. Why a content could not be stored is kept by the spool.
struct TPDFContentSlot {
    int64_t Offset = 0;       // of the stream data in the block store
    uint32_t Size = 0;        // bytes of stream data (compressed or not)
    bool HandedOver = false;  // the content has left the canvas
    bool Stored = false;      // its stream data is in the block store, or Failed
    bool Failed = false;      // it could not be stored (see TPDFContentSpool::Wait)
    TPDFCompressionLevel Level = pdfNone; // the level it is compressed at
};

// Tells whether the work should stop; checked before each content.
using TPDFCancelCheck = std::function<bool()>;

class TPDFContentSpool {
public:
    explicit TPDFContentSpool(std::unique_ptr<TBlockStore> Store);
    ~TPDFContentSpool();
    TPDFContentSpool(const TPDFContentSpool&) = delete;
    TPDFContentSpool& operator=(const TPDFContentSpool&) = delete;

    // Threads that work on contents, the caller's own included; 1 keeps all
    // work on the caller's thread. The bytes never depend on it.
    void SetJobs(int Jobs);
    int Jobs() const { return Jobs_; }
    void SetCancelCheck(TPDFCancelCheck Check);

    // Takes Content over for Slot: compressed at Level unless pdfNone and
    // stored. Returns once queued; the caller helps when the queue is full.
    void Submit(TPDFContentSlot& Slot, std::string Content, TPDFCompressionLevel Level);
    // Throws the first failure of any content so far, so that work stops soon.
    void ThrowIfFailed();
    // Waits until Slot's data is stored (running queued work meanwhile) and
    // throws what stopped it.
    void Wait(TPDFContentSlot& Slot);
    // The stored stream data of a waited-for slot.
    std::string Read(const TPDFContentSlot& Slot);
    // Appends the stored stream data of a waited-for slot to Stream.
    void CopyTo(const TPDFContentSlot& Slot, TStream& Stream);

private:
    struct TJob {
        TPDFContentSlot* Slot;
        std::string Content;
        TPDFCompressionLevel Level;
    };

    void StartWorkers();
    void StopWorkers();
    void WorkerLoop();
    // Runs one job; called without the lock held.
    void Run(TJob& Job);
    bool RunQueuedJob(std::unique_lock<std::mutex>& Lock);

    std::unique_ptr<TBlockStore> Store_;
    TPDFCancelCheck CancelCheck_;
    int Jobs_ = 1;
    std::mutex Mutex_;
    std::condition_variable WorkReady_;
    std::condition_variable JobDone_;
    std::deque<TJob> Queue_;
    std::exception_ptr FirstError_;
    // Why a failed slot's content could not be stored; few, if any.
    std::unordered_map<const TPDFContentSlot*, std::exception_ptr> Errors_;
    bool Stopping_ = false;
    std::vector<std::thread> Workers_;
};
