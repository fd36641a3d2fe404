// The progress view conversions report to, and percentages for it.
#include "convert/Progress.h"

namespace {
// The views form a stack: this is its top, and each view keeps the one below it in Previous_.
TProgressView* CurrentView = nullptr;
} // namespace

// The session keeps the view that is current at its start; a view created later during the
// conversion gets no show or hide from it.
TProgressSession::TProgressSession() : View_(CurrentView)
{
    if (View_)
        View_->ShowProgress();
}

TProgressSession::~TProgressSession()
{
    if (!View_)
        return;
    try {
        View_->HideProgress();
        // The caption goes back to kCaptionCreating, ready for the next conversion.
        View_->SetCaption(Tr(kCaptionCreating));
    } catch (...) {
        // A front end that fails to hide its view must not replace the
        // conversion's own result or error.
    }
}

void TProgressSession::SetCaption(const std::string& Caption)
{
    if (View_)
        View_->SetCaption(Caption);
}

TProgressView::TProgressView() : Previous_(CurrentView)
{
    CurrentView = this;
}

TProgressView::~TProgressView()
{
    if (CurrentView == this)
        CurrentView = Previous_;
}

TProgressView* ProgressView()
{
    return CurrentView;
}

void UpdateProgress(int Min, int Max, int Position)
{
    if (CurrentView)
        CurrentView->UpdateProgress(Min, Max, Position);
}

void TProgressView::SetFile(const std::string&, size_t, size_t) {}

void ProgressFile(const std::string& Path, size_t Number, size_t Count)
{
    if (CurrentView)
        CurrentView->SetFile(Path, Number, Count);
}

int MulDiv(int64_t Value, int64_t Numerator, int64_t Denominator)
{
    if (Denominator == 0)
        return -1;
    int64_t Product = Value * Numerator;
    bool Negative = (Product < 0) != (Denominator < 0);
    if (Product < 0)
        Product = -Product;
    if (Denominator < 0)
        Denominator = -Denominator;
    // (2P + D) / (2D) is P/D + 1/2 rounded down: 7 * 1 / 2 gives 16 / 4 = 4, and 5 * 1 / 3 gives
    // 13 / 6 = 2. The sign is applied afterwards, so halves round away from zero.
    const int64_t Result = (Product * 2 + Denominator) / (Denominator * 2);
    return static_cast<int>(Negative ? -Result : Result);
}
