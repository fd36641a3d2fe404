// The settings window's controls read from and written to the settings file; Apply.
#include "ui/SettingsWindowPrivate.h"

#include "ui/MessageBoxes.h"
#include "ui/SettingsWindowControls.h"
#include "convert/ConvertSettings.h"
#include "platform/CodePage.h"
#include "platform/Messages.h"
#include "platform/ProfileFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <cerrno>
#include <optional>

using namespace SettingsWindowShared;

namespace {

// The edit fields are read through a buffer of this many bytes.
constexpr size_t EditBufferSize = 500;

// Texts cross to and from the settings file as ANSI.
std::string Ansi(const QString& Text)
{
    return AnsiFromNative(Text.toStdString());
}
QString Native(const std::string& Ansi)
{
    return QString::fromStdString(NativeFromAnsi(Ansi));
}

// Checks or unchecks a radio button. Qt refuses to uncheck the checked
// button of an exclusive set, so exclusivity is lifted for that moment.
void SetRadioChecked(QRadioButton* Button, bool Checked)
{
    if (Checked || !Button->isChecked()) {
        Button->setChecked(Checked);
        return;
    }
    Button->setAutoExclusive(false);
    Button->setChecked(false);
    Button->setAutoExclusive(true);
}

// The default of a list's stored index, chosen by the list's Tag.
int ListDefault(int Tag)
{
    switch (Tag) {
    case 0: return 1;  // paper size: A4
    case 1: return 0;  // font: MS Gothic
    case 2: return 6;  // font size: 9
    case 3: return 2;  // open action: fit width
    case 4: return 2;  // page layout: continuous
    case 5: return 0;  // binding: left
    case 6: return 0;  // wrap: at the character
    default: return -1;
    }
}

// The header and footer template fields: empty means absent.
bool IsTemplateField(const QLineEdit* Field)
{
    static const QStringList Names = {
        QStringLiteral("HeaderLeft"), QStringLiteral("HeaderCenter"), QStringLiteral("HeaderRight"),
        QStringLiteral("FooterLeft"), QStringLiteral("FooterCenter"), QStringLiteral("FooterRight")};
    return Names.contains(Field->objectName());
}

bool IsHeaderField(const QLineEdit* Field)
{
    return Field->objectName().startsWith(QStringLiteral("Header"));
}

// Lists whose items stand for stored texts ("Values", one per item) rather
// than for their index. A stored value that no item stands for is shown as
// the list's text (an editable list) or as the first item, and is written
// back as it was while the user leaves the list alone.
bool HasStoredValues(const QComboBox* Box)
{
    return Box->property("Values").isValid();
}

void ShowStoredValue(QComboBox* Box, const std::optional<std::string>& Stored)
{
    const QStringList Values = Box->property("Values").toStringList();
    const QString Text = Stored ? Native(*Stored).trimmed() : QString();
    int Index = Text.isEmpty() ? 0 : -1; // empty: the first item (off, the default)
    for (int I = 0; I < Values.size() && Index < 0; ++I)
        if (Values[I].compare(Text, Qt::CaseInsensitive) == 0)
            Index = I;
    if (Index < 0 && Box->isEditable())
        Box->setEditText(Text);
    else
        Box->setCurrentIndex(std::max(Index, 0));
    Box->setProperty("Loaded", Stored ? QVariant(Native(*Stored)) : QVariant());
    Box->setProperty("LoadedText", Box->currentText());
}

std::string StoredValueOf(const QComboBox* Box)
{
    const QVariant Loaded = Box->property("Loaded");
    if (Loaded.isValid() && Box->currentText() == Box->property("LoadedText").toString())
        return Ansi(Loaded.toString());
    const QStringList Values = Box->property("Values").toStringList();
    const int Index = Box->findText(Box->currentText());
    if (Index >= 0 && Index < Values.size())
        return Ansi(Values[Index]);
    return Ansi(Box->currentText().trimmed());
}

bool IsGraphicControl(const QWidget* Control)
{
    return qobject_cast<const QLabel*>(Control) || qobject_cast<const TBevel*>(Control) ||
           qobject_cast<const TSpeedButton*>(Control);
}

} // namespace

std::vector<QWidget*> TfrmMain::Controls(QWidget* Container) const
{
    std::vector<QWidget*> Ordered;
    const auto Found = Children_.find(Container);
    if (Found == Children_.end())
        return Ordered;
    for (QWidget* Control : Found->second)
        if (IsGraphicControl(Control))
            Ordered.push_back(Control);
    for (QWidget* Control : Found->second)
        if (!IsGraphicControl(Control))
            Ordered.push_back(Control);
    return Ordered;
}

void TfrmMain::LoadSettings(QWidget* Container)
{
    const ProfileFile Profile(SettingsFile_);
    const std::string Section = Ansi(Container->objectName());
    for (QWidget* Control : Controls(Container)) {
        const std::string Key = Ansi(Control->objectName());
        if (auto* Radio = qobject_cast<QRadioButton*>(Control)) {
            const int Value = Profile.ReadInteger(Section, Key, -1);
            if (Value == 0 || Value == 1)
                SetRadioChecked(Radio, Value == 1);
        } else if (auto* Check = qobject_cast<QCheckBox*>(Control)) {
            const int Value = Profile.ReadInteger(Section, Key, -1);
            if (Value == 0 || Value == 1)
                Check->setChecked(Value == 1);
        } else if (auto* Speed = qobject_cast<TSpeedButton*>(Control)) {
            const int Value = Profile.ReadInteger(Section, Key, -1);
            if (Value == 0 || Value == 1)
                Speed->SetDown(Value == 1);
        } else if (auto* Box = qobject_cast<QComboBox*>(Control); Box && HasStoredValues(Box)) {
            ShowStoredValue(Box, Profile.HasKey(Section, Key)
                                     ? std::optional(Profile.ReadString(Section, Key, "", EditBufferSize))
                                     : std::nullopt);
        } else if (auto* Box = qobject_cast<QComboBox*>(Control)) {
            const int Value = Profile.ReadInteger(Section, Key, ListDefault(Box->property("Tag").toInt()));
            if (Value >= 0 && Value < Box->count())
                Box->setCurrentIndex(Value);
            // A family wins over the face; one no longer installed is
            // shown (and kept) as it is.
            if (Box == FntNameConbo)
                if (const QString Family = Native(Profile.ReadString(Section, "FontFamily", "", 256));
                    !Family.isEmpty()) {
                    int Index = Box->findText(Family, Qt::MatchFixedString);
                    if (Index < kFaceCount) {
                        Box->addItem(Family);
                        Index = Box->count() - 1;
                    }
                    Box->setCurrentIndex(Index);
                }
            // A size off the list wins over the list's index.
            if (Box == FntSizeConbo)
                if (const std::string Points = Profile.ReadString(Section, "FontSizePoints", "", 64);
                    !Points.empty())
                    Box->setEditText(Native(Points).trimmed());
        } else if (auto* Spin = qobject_cast<QSpinBox*>(Control)) {
            const int Value = Profile.ReadInteger(Section, Key, Spin->value());
            if (Value >= Spin->minimum() && Value <= Spin->maximum())
                Spin->setValue(Value);
        } else if (auto* Field = qobject_cast<QLineEdit*>(Control)) {
            Field->setText(Native(Profile.ReadString(Section, Key, "", EditBufferSize)));
        }
        if (!IsGraphicControl(Control) && Children_.count(Control) && !Children_.at(Control).empty())
            LoadSettings(Control);
    }
}

bool TfrmMain::SaveSettings(QWidget* Container, QString* Failure)
{
    ProfileFile Profile(SettingsFile_);
    return SaveSettingsTo(Profile, Container, Failure);
}

bool TfrmMain::SaveSettingsTo(ProfileFile& Profile, QWidget* Container, QString* Failure)
{
    const std::string Section = Ansi(Container->objectName());
    bool Written = true;
    // Every control is tried; the first failure is the one told.
    const auto Told = [&](bool Done) {
        if (Done || !Written)
            return;
        const int Error = errno;
        Written = false;
        if (Failure)
            *Failure = QString::fromStdString(SystemErrorText(Error ? Error : EIO));
    };
    const auto Write = [&](const std::string& Key, const std::string& Value) {
        Told(Profile.WriteString(Section, Key, Value));
    };
    for (QWidget* Control : Controls(Container)) {
        const std::string Key = Ansi(Control->objectName());
        if (auto* Radio = qobject_cast<QRadioButton*>(Control)) {
            Write(Key, Radio->isChecked() ? "1" : "0");
        } else if (auto* Check = qobject_cast<QCheckBox*>(Control)) {
            Write(Key, Check->isChecked() ? "1" : "0");
        } else if (auto* Box = qobject_cast<QComboBox*>(Control); Box && HasStoredValues(Box)) {
            Write(Key, StoredValueOf(Box));
        } else if (Control == FntSizeConbo) {
            // A size of the list as its index (as ever), any other in its
            // own key; a size that cannot be read was refused before.
            double Points = 0;
            if (!ParseFontSize(FntSizeConbo->currentText().toStdString(), Points))
                continue;
            if (const int Index = FontSizeIndex(Points); Index >= 0) {
                Write(Key, std::to_string(Index));
                if (Profile.HasKey(Section, "FontSizePoints"))
                    Told(Profile.DeleteKey(Section, "FontSizePoints"));
            } else {
                Write("FontSizePoints", FormatFontSize(Points));
            }
        } else if (Control == FntNameConbo && FntNameConbo->currentIndex() >= kFaceCount) {
            Write("FontFamily", Ansi(FntNameConbo->currentText()));
        } else if (auto* Box = qobject_cast<QComboBox*>(Control)) {
            Write(Key, std::to_string(Box->currentIndex()));
            if (Box == FntNameConbo && Profile.HasKey(Section, "FontFamily"))
                Told(Profile.DeleteKey(Section, "FontFamily"));
        } else if (auto* Speed = qobject_cast<TSpeedButton*>(Control)) {
            Write(Key, Speed->Down() ? "1" : "0");
        } else if (auto* Spin = qobject_cast<QSpinBox*>(Control)) {
            Write(Key, std::to_string(Spin->value()));
        } else if (auto* Field = qobject_cast<QLineEdit*>(Control)) {
            // A header or footer field left empty keeps today's text: its key
            // is absent (a stored empty field, which blanks it, stays as it
            // was unless the user emptied the field).
            // With the header off its fields are neither printed nor kept
            // (the conversion prints a template whatever the switch says).
            const bool Dropped = !CheckBox3->isChecked() && IsHeaderField(Field);
            if (!Dropped && (!IsTemplateField(Field) || !Field->text().isEmpty()))
                Write(Key, Ansi(Field->text()));
            else if (Field->isModified() || Dropped)
                Told(Profile.DeleteKey(Section, Key));
        }
        if (!IsGraphicControl(Control) && Children_.count(Control) && !Children_.at(Control).empty()) {
            QString Inner;
            if (!SaveSettingsTo(Profile, Control, &Inner) && Written) {
                Written = false;
                if (Failure)
                    *Failure = Inner;
            }
        }
    }
    return Written;
}

bool TfrmMain::Button3Click()
{
    if (RefuseFieldProblems())
        return false;
    QString Failure;
    {
        setEnabled(false);
        const TEnableAgain EnableAgain{this};
        if (SaveSettings(this, &Failure) && SavePlacement(&Failure)) {
            for (QLineEdit* Field : findChildren<QLineEdit*>())
                Field->setModified(false);
            Button3->setEnabled(false);
            return true;
        }
    }
    // Nothing is lost: the window stays open with the changes, Apply stays
    // available for another try.
    Button3->setEnabled(true);
    ShowMessageBox(this,
                   tr("設定ファイル %1 に書き込めません。\n%2\n変更はまだ保存されていません。")
                       .arg(QString::fromStdString(SettingsFile_), Failure),
                   QMessageBox::Critical, QMessageBox::Ok);
    return false;
}
