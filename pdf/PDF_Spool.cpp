#include "pdf/PDF_Spool.h"

#include <system_error>

namespace {
// Contents queued per thread before the submitting thread helps out: enough
// to keep the workers busy, few enough to keep memory flat.
constexpr size_t kQueuedPerJob = 4;
// A sleeping worker is woken once this many contents wait, or one this large:
// waking it for every small page costs more than compressing the page.
constexpr size_t kWakeAt = 4;
constexpr size_t kWakeBytes = 64 << 10;
} // namespace

TPDFContentSpool::TPDFContentSpool(std::unique_ptr<TBlockStore> Store) : Store_(std::move(Store))
{
}

TPDFContentSpool::~TPDFContentSpool()
{
    // The pages whose contents are still queued are going away too.
    {
        std::lock_guard<std::mutex> lock(Mutex_);
        Queue_.clear();
    }
    StopWorkers();
}

void TPDFContentSpool::SetJobs(int Jobs)
{
    Jobs = Jobs < 1 ? 1 : Jobs;
    if (Jobs == Jobs_)
        return;
    StopWorkers();
    Jobs_ = Jobs;
}

void TPDFContentSpool::SetCancelCheck(TPDFCancelCheck Check)
{
    std::lock_guard<std::mutex> lock(Mutex_);
    CancelCheck_ = std::move(Check);
}

void TPDFContentSpool::StartWorkers()
{
    Stopping_ = false;
    for (int i = 1; i < Jobs_; ++i) {
        try {
            Workers_.emplace_back([this] { WorkerLoop(); });
        } catch (const std::system_error&) {
            // No room for another thread (a memory or process limit): the
            // threads started and the submitting one share the work.
            Jobs_ = i;
            break;
        }
    }
}

void TPDFContentSpool::StopWorkers()
{
    {
        std::unique_lock<std::mutex> lock(Mutex_);
        // Queued work is finished, not dropped: its slots are waited for.
        while (RunQueuedJob(lock)) {
        }
        Stopping_ = true;
    }
    WorkReady_.notify_all();
    for (std::thread& worker : Workers_)
        worker.join();
    Workers_.clear();
}

void TPDFContentSpool::WorkerLoop()
{
    std::unique_lock<std::mutex> lock(Mutex_);
    for (;;) {
        WorkReady_.wait(lock, [this] { return Stopping_ || !Queue_.empty(); });
        if (!RunQueuedJob(lock))
            return;
    }
}

bool TPDFContentSpool::RunQueuedJob(std::unique_lock<std::mutex>& Lock)
{
    if (Queue_.empty())
        return false;
    TJob job = std::move(Queue_.front());
    Queue_.pop_front();
    // More work waits: a worker that sleeps may take it.
    if (!Queue_.empty() && !Workers_.empty())
        WorkReady_.notify_one();
    Lock.unlock();
    Run(job);
    Lock.lock();
    JobDone_.notify_all();
    return true;
}

void TPDFContentSpool::Run(TJob& Job)
{
    std::exception_ptr error;
    std::string_view data = Job.Content;
    try {
        bool cancelled = false;
        {
            std::lock_guard<std::mutex> lock(Mutex_);
            cancelled = CancelCheck_ && CancelCheck_();
        }
        if (cancelled)
            throw EAbort("cancelled");
        if (Job.Level != pdfNone)
            data = CompressToThreadBuffer(Job.Content, Job.Level);
    } catch (...) {
        error = std::current_exception();
    }

    std::lock_guard<std::mutex> lock(Mutex_);
    TPDFContentSlot& slot = *Job.Slot;
    if (!error && data.size() > UINT32_MAX)
        error = std::make_exception_ptr(EInOutError(Tr("PDF ファイルが大きすぎます。")));
    if (!error) {
        try {
            slot.Offset = Store_->Append(data);
        } catch (...) {
            error = std::current_exception();
        }
    }
    slot.Size = error ? 0 : static_cast<uint32_t>(data.size());
    slot.Stored = true;
    if (error) {
        slot.Failed = true;
        Errors_[&slot] = error;
        if (!FirstError_)
            FirstError_ = error;
    }
    TrimThreadBuffer();
}

void TPDFContentSpool::Submit(TPDFContentSlot& Slot, std::string Content,
                              TPDFCompressionLevel Level)
{
    std::unique_lock<std::mutex> lock(Mutex_);
    if (Slot.Failed)
        Errors_.erase(&Slot);
    Slot = TPDFContentSlot{};
    Slot.HandedOver = true;
    Slot.Level = Level;
    TJob job{&Slot, std::move(Content), Level};
    if (Jobs_ <= 1) {
        lock.unlock();
        Run(job);
        return;
    }
    // A full queue means the workers lag behind: the caller takes a turn.
    while (Queue_.size() >= kQueuedPerJob * static_cast<size_t>(Jobs_))
        RunQueuedJob(lock);
    const bool wake = Queue_.size() + 1 >= kWakeAt || job.Content.size() >= kWakeBytes;
    Queue_.push_back(std::move(job));
    // The workers start only once there is work worth waking them for: a
    // document of a page or two is done on the caller's thread (its queued
    // contents run in Wait), without a thread to start and join.
    if (wake && Workers_.empty())
        StartWorkers();
    lock.unlock();
    if (wake)
        WorkReady_.notify_one();
}

void TPDFContentSpool::ThrowIfFailed()
{
    std::lock_guard<std::mutex> lock(Mutex_);
    if (FirstError_)
        std::rethrow_exception(FirstError_);
}

void TPDFContentSpool::Wait(TPDFContentSlot& Slot)
{
    std::unique_lock<std::mutex> lock(Mutex_);
    while (!Slot.Stored) {
        if (!RunQueuedJob(lock))
            JobDone_.wait(lock, [&] { return Slot.Stored || !Queue_.empty(); });
    }
    if (Slot.Failed) {
        const auto Found = Errors_.find(&Slot);
        std::rethrow_exception(Found != Errors_.end() ? Found->second : FirstError_);
    }
}

std::string TPDFContentSpool::Read(const TPDFContentSlot& Slot)
{
    std::string data(static_cast<size_t>(Slot.Size), '\0');
    std::lock_guard<std::mutex> lock(Mutex_);
    Store_->ReadAt(Slot.Offset, data.data(), data.size());
    return data;
}

void TPDFContentSpool::CopyTo(const TPDFContentSlot& Slot, TStream& Stream)
{
    // Under the lock: a worker may be appending meanwhile.
    std::lock_guard<std::mutex> lock(Mutex_);
    Store_->CopyTo(Slot.Offset, Slot.Size, Stream);
}
