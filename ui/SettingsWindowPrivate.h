// What the settings window's files share: the control-making template and small helpers.
// Only the settings window's own files include it.
#pragma once

#include "ui/SettingsWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <utility>

// Creates a control of kind T in Container, named as in the settings file
// (the settings walk visits a container's controls in creation order).
template <class T, class... Args>
T* TfrmMain::Add(QWidget* Container, const char* Name, Args&&... Arguments)
{
    T* Control = new T(Container, std::forward<Args>(Arguments)...);
    Control->setObjectName(QString::fromLatin1(Name));
    Register(Container, Control);
    return Control;
}

namespace SettingsWindowShared {

// The five faces head the font list (stored as their index); the installed
// families after them are stored by name under "FontFamily".
inline constexpr int kFaceCount = 5;

// Enables a window again when it goes out of scope, however the work that
// had it disabled ends.
struct TEnableAgain {
    QWidget* Window;
    ~TEnableAgain() { Window->setEnabled(true); }
};

inline QLabel* NewLabel(QLabel* Label, const QString& Caption, QWidget* Buddy)
{
    Label->setText(Caption);
    if (Buddy)
        Label->setBuddy(Buddy);
    return Label;
}

template <class TButton>
TButton* WithCaption(TButton* Button, const QString& Caption, bool Checked)
{
    Button->setText(Caption);
    Button->setChecked(Checked);
    return Button;
}

inline void FillList(QComboBox* Box, const QStringList& Items, int Tag)
{
    Box->addItems(Items);
    Box->setCurrentIndex(-1);
    Box->setProperty("Tag", Tag);
}

// A document of the program (readme.txt, README.md): beside it in a build
// folder, in the installed documentation otherwise.
QString ProgramDocument(const QString& Name);

} // namespace SettingsWindowShared
