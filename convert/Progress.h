// Progress of a running conversion: the view a front end shows, and the
// captions it shows while pages are built and while the file is written.
#pragma once

#include "platform/Messages.h"

#include <cstddef>
#include <cstdint>
#include <string>

// What a front end shows while a conversion runs. A view is the one the
// conversions report to for as long as it lives: it registers itself when it
// is created and gives the place back to the view before it when destroyed.
// With none alive, nothing is shown.
class TProgressView {
public:
    TProgressView();
    virtual ~TProgressView();
    TProgressView(const TProgressView&) = delete;
    TProgressView& operator=(const TProgressView&) = delete;

    virtual void ShowProgress() = 0;
    virtual void HideProgress() = 0;
    virtual void SetCaption(const std::string& Caption) = 0; // UTF-8
    virtual void UpdateProgress(int Min, int Max, int Position) = 0;
    // The file being converted now: its path as shown (native), its number
    // from 1 and the number of files. A view that names no file ignores it.
    virtual void SetFile(const std::string& Path, size_t Number, size_t Count);

private:
    TProgressView* Previous_;
};
// The view conversions report to now, or nullptr.
TProgressView* ProgressView();
void UpdateProgress(int Min, int Max, int Position);
void ProgressFile(const std::string& Path, size_t Number, size_t Count);

// Shows the view for the life of one conversion and restores it however
// the conversion ends.
class TProgressSession {
public:
    TProgressSession();
    ~TProgressSession();
    TProgressSession(const TProgressSession&) = delete;
    TProgressSession& operator=(const TProgressSession&) = delete;
    void SetCaption(const std::string& Caption);

private:
    TProgressView* View_;
};

// Captions of the progress window while pages are built and while the file
// is written.
inline constexpr const char* kCaptionCreating = TrNoop("PDF オブジェクトを作成中・・・");
inline constexpr const char* kCaptionJoining = TrNoop("PDF オブジェクトを連結中・・・");

// Rounds Value * Numerator / Denominator to the nearest integer (halves away
// from zero); -1 when Denominator is 0.
int MulDiv(int64_t Value, int64_t Numerator, int64_t Denominator);
