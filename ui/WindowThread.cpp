#include "ui/WindowThread.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <thread>

bool OnWindowThreadNow()
{
    return QCoreApplication::instance() == nullptr ||
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

void OnWindowThread(const std::function<void()>& Work)
{
    if (OnWindowThreadNow()) {
        Work();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), Work, Qt::BlockingQueuedConnection);
}

void PostToWindowThread(std::function<void()> Work)
{
    if (OnWindowThreadNow()) {
        Work();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(Work), Qt::QueuedConnection);
}

namespace {

// Hands every call of the batch flow on the worker to the window thread's
// front end and waits for its answer.
class TWindowThreadFrontEnd : public TBatchFrontEnd {
public:
    explicit TWindowThreadFrontEnd(TBatchFrontEnd& Windows) : Windows_(Windows) {}
    TWindowThreadFrontEnd(const TWindowThreadFrontEnd&) = delete;
    TWindowThreadFrontEnd& operator=(const TWindowThreadFrontEnd&) = delete;

    void Skipped(const std::string& Path, const std::string& Reason) override
    {
        OnWindowThread([&] { Windows_.Skipped(Path, Reason); });
    }
    void Collected() override
    {
        OnWindowThread([&] { Windows_.Collected(); });
    }
    bool ChooseOrder(TStringList& Files) override
    {
        return Ask([&] { return Windows_.ChooseOrder(Files); });
    }
    bool AskOutputName(std::string& OutputName) override
    {
        return Ask([&] { return Windows_.AskOutputName(OutputName); });
    }
    bool MayReplace(const std::string& OutputName) override
    {
        return Ask([&] { return Windows_.MayReplace(OutputName); });
    }
    bool ConversionStarts(const std::string& OutputName) override
    {
        return Ask([&] { return Windows_.ConversionStarts(OutputName); });
    }
    // The view is made, and later destroyed, on the window thread; it is
    // the registered view until then and passes the worker's reports to its
    // window itself.
    std::unique_ptr<TProgressView> CreateProgressView() override
    {
        OnWindowThread([&] { View_ = Windows_.CreateProgressView(); });
        return nullptr;
    }
    void ReportError(const std::exception& Error) override
    {
        OnWindowThread([&] { Windows_.ReportError(Error); });
    }
    void LostCharacters(const std::string& Path, int64_t Lost, const std::string& Packages) override
    {
        OnWindowThread([&] { Windows_.LostCharacters(Path, Lost, Packages); });
    }
    void Warning(const std::string& Message) override
    {
        OnWindowThread([&] { Windows_.Warning(Message); });
    }
    void Converted(const std::string& OutputName) override
    {
        OnWindowThread([&] { Windows_.Converted(OutputName); });
    }
    void OpenInViewer(const std::string& OutputName) override
    {
        OnWindowThread([&] { Windows_.OpenInViewer(OutputName); });
    }

private:
    bool Ask(const std::function<bool()>& Question)
    {
        bool Answer = false;
        OnWindowThread([&] { Answer = Question(); });
        return Answer;
    }

    TBatchFrontEnd& Windows_;
    std::unique_ptr<TProgressView> View_;
};

} // namespace

TBatchResult RunBatchOnWorker(const TStringList& Paths, const TBatchOptions& Options,
                              TBatchFrontEnd& FrontEnd)
{
    TWindowThreadFrontEnd Relay(FrontEnd);
    std::atomic<bool> Done{false};
    TBatchResult Result = TBatchResult::brFailed;
    std::thread Worker([&] {
        Result = RunBatch(Paths, Options, Relay);
        Done = true;
        // Wakes the waiting loop below.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    });
    // Not a nested exec(): an application asked to quit (a signal) still
    // serves the worker's questions until it has ended.
    while (!Done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Worker.join();
    return Result; // the relay's progress view goes here, on this thread
}
