// The settings window (placeholder until the full window lands).
#pragma once

#include <QWidget>

#include <string>

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    // SettingsFile: the native path of the settings file.
    explicit TfrmMain(const std::string& SettingsFile, QWidget* Parent = nullptr);
    const std::string& SettingsFile() const { return SettingsFile_; }

private:
    std::string SettingsFile_;
};
